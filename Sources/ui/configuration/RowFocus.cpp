/*
 * Helps list rows work from the keyboard. Follow hooks focus changes to a repaint, and SetTabStop
 * lets only the selected row take the focus. DrawMark draws the focused row's dotted frame, and
 * the key helpers recognise the menu and Enter keys. Target and ScrollTo turn a key and the list's
 * visible height into a target row index and a scroll position through RowNavigation, measuring
 * rows by a fixed pitch in pixels.
 */
#include "ui/configuration/RowFocus.h"

#include "ui/controls/RowNavigation.h"

#include <wx/dc.h>
#include <wx/event.h>
#include <wx/scrolwin.h>

namespace
{
constexpr int MarkInset = 2;

void RepaintAndPassOn(wxFocusEvent& event)
{
    if (auto row = dynamic_cast<wxWindow*>(event.GetEventObject()))
        row->Refresh();
    // Skip lets the toolkit and other handlers still see the focus change.
    event.Skip();
}
} // namespace

void RowFocus::Follow(wxWindow& row)
{
    row.Bind(wxEVT_SET_FOCUS, &RepaintAndPassOn);
    row.Bind(wxEVT_KILL_FOCUS, &RepaintAndPassOn);
    // A new row is unselected, so it starts outside Tab traversal.
    SetTabStop(row, false);
}

// GTK's own Tab traversal skips a widget that cannot take the focus: the
// rows that are not selected stay out of it, so Tab leaves the list at once.
void RowFocus::SetTabStop(wxWindow& row, bool tabStop)
{
    row.SetCanFocus(tabStop);
}

void RowFocus::DrawMark(const wxWindow& row, wxDC& dc, const wxColour& colour)
{
    if (!row.HasFocus())
        return;
    dc.SetPen(wxPen(colour, 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    // The frame sits 2 pixels inside the client area: a 200×30 row gets a 196×26 frame at (2,2).
    dc.DrawRectangle(wxRect(row.GetClientSize()).Deflate(MarkInset));
}

bool RowFocus::AsksForMenu(const wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // F10 counts only with Shift alone; Ctrl+Shift+F10 does not.
    return key == WXK_MENU || key == WXK_WINDOWS_MENU || (key == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT);
}

bool RowFocus::IsEnter(const wxKeyEvent& event)
{
    return event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER;
}

int RowFocus::Target(const wxWindow& list, int pitch, int current, int count, int key)
{
    // The page size is the number of whole rows shown: a 100-pixel list with 24-pixel rows gives
    // 4.
    return RowNavigation::Target(key, current, count, list.GetClientSize().GetHeight() / pitch);
}

void RowFocus::ScrollTo(wxScrollHelper& list, int pitch, int index)
{
    int firstShown = 0;
    list.GetViewStart(nullptr, &firstShown);
    // Assumes the list scrolls in units of one row, since both the view start and the Scroll
    // target are row indices.
    const int pageRows = list.GetTargetWindow()->GetClientSize().GetHeight() / pitch;
    // -1 leaves the horizontal position unchanged.
    list.Scroll(-1, RowNavigation::FirstShownRow(index, firstShown, pageRows));
}
