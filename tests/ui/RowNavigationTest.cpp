/*
 * Checks that RowNavigation::Target turns a key into the row to select, clamped to the list, and
 * that FirstShownRow scrolls just enough to bring a row into view.
 */
#include "ui/controls/RowNavigation.h"

#include <wx/defs.h>

#include <gtest/gtest.h>

// A target of -1 means nothing moves: Left, Return, a letter, or any key on an empty list.
// PageDown from 1 of 9 with 3 rows a page gives 4, from 7 it stops at 8, and with 0 rows a page it
// moves one row. A current row out of range still gives a row inside the list.
TEST(RowNavigation, KeysMoveTheSelectionAndStopAtTheEnds)
{
    const struct
    {
        int key;
        int current;
        int count;
        int pageRows;
        int target;
    } cases[] = {
        {WXK_DOWN, 0, 3, 2, 1},      {WXK_DOWN, 2, 3, 2, 2},          {WXK_UP, 2, 3, 2, 1},
        {WXK_UP, 0, 3, 2, 0},        {WXK_NUMPAD_DOWN, 1, 3, 2, 2},   {WXK_NUMPAD_UP, 1, 3, 2, 0},
        {WXK_HOME, 4, 9, 3, 0},      {WXK_END, 4, 9, 3, 8},           {WXK_NUMPAD_HOME, 4, 9, 3, 0},
        {WXK_NUMPAD_END, 0, 9, 3, 8}, {WXK_PAGEDOWN, 1, 9, 3, 4},     {WXK_PAGEDOWN, 7, 9, 3, 8},
        {WXK_PAGEUP, 5, 9, 3, 2},    {WXK_PAGEUP, 1, 9, 3, 0},        {WXK_NUMPAD_PAGEDOWN, 0, 9, 3, 3},
        {WXK_PAGEDOWN, 0, 9, 0, 1},  {WXK_DOWN, 7, 3, 2, 2},          {WXK_DOWN, -1, 3, 2, 1},
        {WXK_LEFT, 1, 3, 2, -1},     {WXK_RETURN, 1, 3, 2, -1},       {'a', 1, 3, 2, -1},
        {WXK_DOWN, 0, 0, 2, -1},     {WXK_END, 0, 1, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.target, RowNavigation::Target(c.key, c.current, c.count, c.pageRows))
            << "key " << c.key << " from " << c.current << " of " << c.count << ", " << c.pageRows << " a page";
}

// Row 8 below a 4-row page starting at 0 becomes the last row shown, so the first is 5. A row
// above the page becomes the first, as does any row when a page holds at most one row.
TEST(RowNavigation, TheListScrollsOnlyAsFarAsTheRowNeeds)
{
    const struct
    {
        int row;
        int firstShown;
        int pageRows;
        int first;
    } cases[] = {
        {0, 0, 4, 0}, {3, 0, 4, 0}, {4, 0, 4, 1}, {8, 0, 4, 5}, {2, 5, 4, 2},
        {5, 5, 4, 5}, {6, 5, 1, 6}, {6, 5, 0, 6}, {3, 3, 2, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.first, RowNavigation::FirstShownRow(c.row, c.firstShown, c.pageRows))
            << "row " << c.row << " with " << c.firstShown << " first of " << c.pageRows;
}
