/*
 * Each keystroke and paste into an address entry is judged by building the text the edit would
 * leave; the event goes on to the control only when IPAddressRules finds that text still plausible
 * while typing. Validate judges the whole text with the check NetworkSettings picks for the
 * control's id. Selection and caret are read fresh on each event, so nothing is kept between
 * events.
 */
#include "ui/controls/IPValidator.h"

#include "core/base/IPAddressRules.h"
#include "core/model/NetworkSettings.h"

#include <wx/clipbrd.h>
#include <wx/textctrl.h>

namespace
{
// The text typed so far, with the selection and the caret, of the control a
// validator serves; null when it serves no text control.
wxTextCtrl* TextControlOf(wxWindow* window)
{
    return dynamic_cast<wxTextCtrl*>(window);
}

wxString ClipboardText()
{
    wxString text;
    // When the clipboard cannot be opened or holds no text, the paste is judged as inserting an
    // empty string.
    if (wxTheClipboard->Open())
    {
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT))
        {
            wxTextDataObject data;
            if (wxTheClipboard->GetData(data))
                text = data.GetText();
        }
        wxTheClipboard->Close();
    }
    return text;
}

// Lets the edit through when what it leaves could still become an address.
void LetThroughIfPlausible(wxEvent& event, wxString after)
{
    // Without Skip the event is swallowed, so the edit never reaches the control.
    if (!IPAddressRules::IsInvalid(after, IPAddressRules::Check::WhileTyping))
        event.Skip();
}
} // namespace

wxBEGIN_EVENT_TABLE(IPValidator, wxValidator)
    EVT_CHAR(IPValidator::OnChar)
    EVT_TEXT_PASTE(wxID_ANY, IPValidator::OnPaste)
wxEND_EVENT_TABLE()

IPValidator::IPValidator(const IPValidator& other) : wxValidator()
{
    // Copy carries over the base validator's state, which Clone needs when the toolkit copies a
    // validator.
    Copy(other);
}

wxObject* IPValidator::Clone() const
{
    return new IPValidator(*this);
}

bool IPValidator::Validate(wxWindow*)
{
    wxTextCtrl* control = TextControlOf(GetWindow());
    if (!control)
        return false;
    wxString text = control->GetValue();
    // An empty text is never refused, even when the check finds it invalid; an accepted text is
    // written back as IsInvalid leaves it.
    if (IPAddressRules::IsInvalid(text, NetworkSettings::CheckOf(control->GetId())) && !text.empty())
        return true;
    // SetValue sends a text event; IPTextCtrl's SetValue marks that event as its own, so it is not
    // judged again.
    control->SetValue(text);
    return false;
}

void IPValidator::OnChar(wxKeyEvent& event)
{
    wxTextCtrl* control = TextControlOf(GetWindow());
    // Keys without a code point give 0 here and are judged by their key code.
    const int unicodeKey = static_cast<int>(event.GetUnicodeKey());
    const int keyCode = event.GetKeyCode();
    if (!control || IPAddressRules::IsNeverFiltered(unicodeKey, keyCode))
    {
        event.Skip();
        return;
    }
    long from = 0, to = 0;
    control->GetSelection(&from, &to);
    const int key = unicodeKey != 0 ? unicodeKey : keyCode;
    LetThroughIfPlausible(event, IPAddressRules::TextAfterKey(control->GetValue(), from, to,
                                                              control->GetInsertionPoint(), key));
}

void IPValidator::OnPaste(wxClipboardTextEvent& event)
{
    wxTextCtrl* control = TextControlOf(GetWindow());
    if (!control)
    {
        event.Skip();
        return;
    }
    long from = 0, to = 0;
    control->GetSelection(&from, &to);
    LetThroughIfPlausible(event, IPAddressRules::TextAfterPaste(control->GetValue(), from, to,
                                                                control->GetInsertionPoint(), ClipboardText()));
}
