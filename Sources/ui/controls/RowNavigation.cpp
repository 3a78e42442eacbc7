/*
 * A key maps to a signed step, and both the selected row and the first shown row are clamped to
 * the list.
 */
#include "ui/controls/RowNavigation.h"

#include <wx/defs.h>

#include <algorithm>

namespace
{
// How far a key moves; Home and End go as far as the list goes.
constexpr int ToTheEnd = 1 << 20;

bool Step(int key, int pageRows, int& step)
{
    switch (key)
    {
    case WXK_UP:
    case WXK_NUMPAD_UP: step = -1; return true;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: step = 1; return true;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: step = -pageRows; return true;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: step = pageRows; return true;
    // Home and End step further than any list, and the clamp in Target cuts that to the first or
    // last row.
    case WXK_HOME:
    case WXK_NUMPAD_HOME: step = -ToTheEnd; return true;
    case WXK_END:
    case WXK_NUMPAD_END: step = ToTheEnd; return true;
    default: return false;
    }
}
} // namespace

int RowNavigation::Target(int key, int current, int count, int pageRows)
{
    int step = 0;
    // A pageRows of zero or less counts as one, so the Page keys still move.
    if (count <= 0 || !Step(key, std::max(pageRows, 1), step))
        return -1;
    // A current outside the list, such as -1 for no selection, is clamped first: with 5 rows, Down
    // from -1 gives row 1.
    const int from = std::clamp(current, 0, count - 1);
    return std::clamp(from + step, 0, count - 1);
}

int RowNavigation::FirstShownRow(int row, int firstShown, int pageRows)
{
    if (row < firstShown)
        return row;
    // With firstShown 3 and pageRows 4, rows 3 to 6 are seen; row 8 gives 8 - 4 + 1 = 5, which
    // puts it last on the page.
    const int lastShown = firstShown + std::max(pageRows, 1) - 1;
    if (row > lastShown)
        return row - std::max(pageRows, 1) + 1;
    return firstShown;
}
