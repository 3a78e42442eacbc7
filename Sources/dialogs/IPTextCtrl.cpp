#include "dialogs/IPTextCtrl.h"

wxBEGIN_EVENT_TABLE(IPTextCtrl, wxTextCtrl)
    EVT_KILL_FOCUS(IPTextCtrl::OnKillFocus)
wxEND_EVENT_TABLE()

IPTextCtrl::IPTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                       const wxSize& size, long style, const wxValidator& validator)
    : wxTextCtrl(parent, id, value, position, size, style, validator, "text")
{
}

void IPTextCtrl::OnChecked(bool accepted)
{
    if (!accepted)
        SetValue(wxString());
}

void IPTextCtrl::CheckText()
{
    wxValidator* validator = GetValidator();
    // The validator answers true for a refused text.
    const bool refused = validator && validator->Validate(this);
    OnChecked(!refused);
}

void IPTextCtrl::OnKillFocus(wxFocusEvent& event)
{
    CheckText();
    // The toolkit's own focus handling (the caret, the selection) goes on.
    event.Skip();
}
