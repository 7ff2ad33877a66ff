#pragma once
// What the user typed into the controls of a dataset and did not hand over yet: a grid
// cell still open, an edit box not left. A post asks for it (the dataset's UpdateRecord);
// a navigator has it written before any of its buttons acts, through every source that
// shows the dataset, so that no action drops or misplaces what is on the screen.
namespace db {
class DataSet;
}

namespace widgets {

class DataSource;

// Kept by every DataSource as it starts (`showing`) or stops showing a dataset.
void NoteSourceOf(db::DataSet* ds, DataSource* source, bool showing);
// The controls on `ds` write what they hold; an error of one raises (a refused value has
// had its message and raises db::AbortSilently).
void WritePendingInput(db::DataSet& ds);

} // namespace widgets
