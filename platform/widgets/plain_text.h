#pragma once
// The text boxes of a dialog whose text is written to a database, checked before anything
// is written. A NUL character (only pasting brings one) would end a text early for the
// database: the first box holding one gets the focus and the action stops with the message
// that names its field, in the error box, as a field of a data-aware control refuses it.
#include <QList>
#include <QString>

class QLineEdit;

namespace widgets {

struct NamedTextBox {
    QString field; // the name the dialog shows the box with
    QLineEdit* box;
};

// Throws db::DbError for the first box holding a NUL; nothing when none does.
void RequirePlainText(const QList<NamedTextBox>& boxes);

} // namespace widgets
