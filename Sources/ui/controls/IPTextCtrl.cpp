#include "ui/controls/IPTextCtrl.h"

#include "core/base/IPAddressRules.h"

#include <algorithm>

wxBEGIN_EVENT_TABLE(IPTextCtrl, wxTextCtrl)
    EVT_KILL_FOCUS(IPTextCtrl::OnKillFocus)
    EVT_TEXT(wxID_ANY, IPTextCtrl::OnText)
wxEND_EVENT_TABLE()

IPTextCtrl::IPTextCtrl(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& position,
                       const wxSize& size, long style, const wxValidator& validator)
    : wxTextCtrl(parent, id, value, position, size, style, validator, "text"), m_plausible(value)
{
}

void IPTextCtrl::ChangeValue(const wxString& value)
{
    m_plausible = value;
    wxTextCtrl::ChangeValue(value);
}

void IPTextCtrl::SetValue(const wxString& value)
{
    m_plausible = value;
    m_setByProgram = true;
    wxTextCtrl::SetValue(value);
    m_setByProgram = false;
}

// Keys and pastes were filtered before they reached the text, so only the
// other ways of editing are ever undone here; the window hears only of the
// edits that stay.
void IPTextCtrl::OnText(wxCommandEvent& event)
{
    const wxString text = GetValue();
    wxString judged = text;
    if (m_setByProgram || !IPAddressRules::IsInvalid(judged, IPAddressRules::Check::WhileTyping))
    {
        m_plausible = text;
        event.Skip();
        return;
    }
    const long caret = GetInsertionPoint();
    ChangeValue(m_plausible);
    SetInsertionPoint(std::min(caret, GetLastPosition()));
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
