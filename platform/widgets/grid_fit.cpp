#include "platform/widgets/grid_fit.h"

#include <algorithm>
#include <numeric>

namespace widgets {
namespace {

// Spreads `amount` over the columns in proportion to their `share`, each at most its
// share, rounding up so that the whole amount is spread.
std::vector<int> Spread(const std::vector<int>& share, long amount)
{
    const long total = std::accumulate(share.begin(), share.end(), 0L);
    std::vector<int> parts(share.size(), 0);
    amount = std::min(amount, total);
    long left = amount;
    for (size_t i = 0; i < share.size() && left > 0; ++i) {
        const long part = std::min<long>({left, share[i], (share[i] * amount + total - 1) / total});
        parts[i] = int(part);
        left -= part;
    }
    return parts;
}

} // namespace

std::vector<int> FitColumnWidths(const std::vector<ColumnRoom>& columns, int room)
{
    // Every column at its content's width at most; what room is left goes first to the
    // columns cut short, then back to those given more than their content.
    std::vector<int> widths, beyond, short_;
    for (const ColumnRoom& c : columns) {
        widths.push_back(std::min(c.given, c.content));
        beyond.push_back(std::max(0, c.given - c.content));
        short_.push_back(std::max(0, c.content - c.given));
    }
    long left = room - std::accumulate(widths.begin(), widths.end(), 0L);
    for (const std::vector<int>* wanting : {&short_, &beyond}) {
        if (left <= 0)
            break;
        const std::vector<int> parts = Spread(*wanting, left);
        for (size_t i = 0; i < widths.size(); ++i) {
            widths[i] += parts[i];
            left -= parts[i];
        }
    }
    return widths;
}

} // namespace widgets
