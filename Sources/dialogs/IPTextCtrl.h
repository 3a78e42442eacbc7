#pragma once

#include <wx/textctrl.h>

// A single-line entry for an IPv4 address. Its validator (an IPValidator)
// filters what is typed and pasted; when the entry loses the focus the
// validator judges the whole text and OnChecked reacts to the verdict.
class IPTextCtrl : public wxTextCtrl
{
public:
    IPTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position, const wxSize& size,
               long style, const wxValidator& validator);

    // The verdict on the text when the focus went away: a refused text is
    // emptied.
    virtual void OnChecked(bool accepted);

    // What losing the focus does; public so that it can be driven without a
    // window manager handing the focus around.
    void CheckText();

private:
    void OnKillFocus(wxFocusEvent& event);

    wxDECLARE_EVENT_TABLE();
};
