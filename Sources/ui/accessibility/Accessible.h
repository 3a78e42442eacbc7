#pragma once

#include <wx/string.h>

#include <functional>

class wxWindow;

// What assistive technology (a screen reader through AT-SPI) learns of the
// windows: names, roles and states. The windows say it through this class
// only; how the toolkit carries it (ATK on GTK) stays behind it.
class Accessible
{
public:
    // The name read for the window; set again whenever the text it stands
    // for changes (readers are told).
    static void SetName(wxWindow* window, const wxString& name);
    // A window that holds the rows of a list.
    static void MarkAsList(wxWindow* window, const wxString& name);
    // A text entry (or any control) whose label is the text before it: it
    // is read with the label's text and points at it.
    static void SetLabel(wxWindow* control, wxWindow* label);

    // A row the program draws itself, in a list: selectable, and `choose`
    // (what a click on it does) is its action.
    static void MarkAsListItem(wxWindow* row, std::function<void()> choose);
    static void SetSelected(wxWindow* row, bool selected);

    // A turning picture the program draws itself: a busy indicator, busy
    // while it turns.
    static void MarkAsBusyIndicator(wxWindow* indicator, const wxString& name);
    static void SetBusy(wxWindow* indicator, bool busy);
};
