#pragma once

#include <wx/textctrl.h>

// A single-line entry for an IPv4 address. Its validator (an IPValidator)
// filters what is typed and pasted; when the entry loses the focus the
// validator judges the whole text and OnChecked reacts to the verdict.
// Edits that reach the text without a key or paste event (a middle-click
// paste, a drop, a cut) are judged as they happen: one that leaves a text
// that cannot become an address is undone before anyone hears of it.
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

    // Texts the program puts in are taken as they are, and kept as the text
    // an impossible edit returns to.
    void ChangeValue(const wxString& value) override;
    void SetValue(const wxString& value) override;

private:
    void OnKillFocus(wxFocusEvent& event);
    void OnText(wxCommandEvent& event);

    wxString m_plausible;        // the text before the edit under way
    bool m_setByProgram = false; // SetValue's own text event

    wxDECLARE_EVENT_TABLE();
};
