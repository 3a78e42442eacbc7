#pragma once

// Where the keyboard takes the selection of a list of equal rows, and how
// far the list scrolls so that the selected row is seen.
class RowNavigation
{
public:
    // The row that `key` (a wxKeyCode) selects when `current` is selected
    // among `count` rows of which `pageRows` are seen at a time: Up and
    // Down move by one, Page Up and Page Down by a page, Home and End go to
    // the ends; the ends stop the move. -1 when `key` moves nothing or the
    // list is empty.
    static int Target(int key, int current, int count, int pageRows);

    // The first row to show when `row` is to be seen and `firstShown` is
    // the first row shown now: the list scrolls only as far as needed.
    static int FirstShownRow(int row, int firstShown, int pageRows);
};
