#pragma once

#include <wx/validate.h>

// The validator of an address entry (IPTextCtrl): swallows keystrokes and
// pastes that would leave a text that cannot become an IPv4 address, and
// judges the whole address when the control loses the focus. The control's
// window id is its AddressField, which tells how it is judged
// (NetworkSettings::CheckOf).
class IPValidator : public wxValidator
{
public:
    IPValidator() = default;
    IPValidator(const IPValidator& other);

    wxObject* Clone() const override;

    // The verdict on the control's text as a complete address. Read the
    // other way round from the toolkit's usual validators: true when the
    // text is refused; false when it is accepted (it is then written back
    // in canonical form) or empty.
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override { return true; }
    bool TransferFromWindow() override { return true; }

private:
    void OnChar(wxKeyEvent& event);
    void OnPaste(wxClipboardTextEvent& event);

    wxDECLARE_EVENT_TABLE();
};
