#pragma once

#include <wx/window.h>

#include <algorithm>
#include <vector>

class wxColour;
class wxDC;
class wxKeyEvent;
class wxScrollHelper;

// What the rows of the device and volume lists share to be used from the
// keyboard. A list is one Tab stop: only its selected row takes the focus
// from the keyboard, and the keys move the selection and the focus
// together. The focused row shows a dotted frame.
class RowFocus
{
public:
    // Has `row` repaint itself whenever it gains or loses the focus (its
    // frame comes and goes); it starts as no Tab stop.
    static void Follow(wxWindow& row);
    // Only the selected row of a list is a Tab stop.
    static void SetTabStop(wxWindow& row, bool tabStop);

    // Drawn last in the row's painting, in the row's text colour.
    static void DrawMark(const wxWindow& row, wxDC& dc, const wxColour& colour);

    // Whether one of `rows` has the keyboard focus.
    template <typename Row> static bool IsHeldBy(const std::vector<Row*>& rows)
    {
        const wxWindow* focused = wxWindow::FindFocus();
        return focused && std::find(rows.begin(), rows.end(), focused) != rows.end();
    }

    // What choosing `row` of `rows` does, by the mouse, the keyboard or a
    // screen reader: `leave` takes the list's selection off its selected
    // row and records `row` as the selected one; `row` is highlighted, and
    // the keyboard focus, when one of `rows` has it, goes along.
    template <typename Row, typename Leave> static void Choose(const std::vector<Row*>& rows, Row* row, Leave leave)
    {
        const bool focused = IsHeldBy(rows);
        leave();
        row->Select();
        if (focused)
            row->SetFocus();
    }

    // What `key` pressed on `row` does: the row it leads to is chosen with
    // `choose` (unless it is `row`, at an end of the list) and scrolled into
    // view. False when the key moves nothing.
    template <typename Row, typename List, typename ChooseRow>
    static bool MoveSelection(List& list, int pitch, const std::vector<Row*>& rows, Row* row, int key,
                              ChooseRow choose)
    {
        const int target = KeyTarget(list, pitch, rows, row, key);
        if (target < 0)
            return false;
        if (rows[target] != row)
            choose(rows[target]);
        ScrollTo(list, pitch, target);
        return true;
    }

    // Shift+F10 and the Menu key ask for the row's menu.
    static bool AsksForMenu(const wxKeyEvent& event);
    static bool IsEnter(const wxKeyEvent& event);

private:
    // The index of the row that `key` pressed on `row` selects in `rows`,
    // which `list` shows `pitch` pixels apart; -1 when the key moves nothing.
    template <typename Row>
    static int KeyTarget(const wxWindow& list, int pitch, const std::vector<Row*>& rows, const Row* row, int key)
    {
        const auto from = std::find(rows.begin(), rows.end(), row);
        if (from == rows.end())
            return -1;
        return Target(list, pitch, static_cast<int>(from - rows.begin()), static_cast<int>(rows.size()), key);
    }
    // Scrolls `list` no further than needed for the row at `index` to be seen.
    static void ScrollTo(wxScrollHelper& list, int pitch, int index);

    static int Target(const wxWindow& list, int pitch, int current, int count, int key);
};
