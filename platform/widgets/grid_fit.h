#pragma once
// Column widths that fit a grid's room. A column takes what its content needs (title, the
// values in sight, footer) before another keeps the room it was given beyond its content:
// the room left after every column's content goes first to the columns given less than
// their content, then back to those given more, in proportion, never past what each was
// given or needs. When even the contents do not fit, the grid scrolls.
#include <vector>

namespace widgets {

struct ColumnRoom {
    int given = 0;   // the width configured for the column
    int content = 0; // the width its content takes
};

std::vector<int> FitColumnWidths(const std::vector<ColumnRoom>& columns, int room);

} // namespace widgets
