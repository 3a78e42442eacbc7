#include "ui/configuration/VelBoxConfirm.h"

#include "ui/accessibility/Accessible.h"
#include "ui/controls/FixedClientSize.h"
#include "ui/controls/Images.h"
#include "ui/controls/KvProgressIndicator.h"
#include "core/model/IconNames.h"
#include "core/base/SecretText.h"
#include "core/model/VelEvent.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
const wxSize ButtonSize(100, 25);
const wxPoint OkPosition(295, 128);
constexpr int FailedWrap = 250;
constexpr int AppliedWrap = 300;
constexpr int PromptWrap = 300;
} // namespace

wxBEGIN_EVENT_TABLE(VelBoxConfirm, wxDialog)
    EVT_BUTTON(SendId, VelBoxConfirm::OnSend)
    EVT_TEXT_ENTER(PasswordId, VelBoxConfirm::OnSend)
    EVT_BUTTON(CloseId, VelBoxConfirm::OnDismiss)
    EVT_BUTTON(CancelId, VelBoxConfirm::OnDismiss)
    EVT_PAINT(VelBoxConfirm::OnPaint)
wxEND_EVENT_TABLE()

VelBoxConfirm::VelBoxConfirm(wxWindow* owner, wxWindowID id, const wxString& title,
                             const Target& target)
    : wxDialog(owner, id, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX,
               "dialog"),
      m_target(target),
      m_owner(owner),
      m_icon(Images::Load(IconNames::ApplicationIcon))
{
    FixedClientSize::Apply(*this, wxSize(400, 160));
    // The protocol carries the password as it is, to every host on the
    // local network: the user is told before typing it. The question ends
    // with the device's name, so the two sentences are joined by a full
    // stop of their own.
    m_prompt = new wxStaticText(
        this, wxID_ANY,
        wxString::Format(_("Please enter the administration password for %s"), m_target.deviceName) + ". " +
            _("It is sent across the local network in clear."),
        wxPoint(80, 15), wxSize(300, 50));
    m_prompt->Wrap(PromptWrap);
    m_passwordLabel = new wxStaticText(this, wxID_ANY, _("Admin password:"), wxPoint(80, 70), wxSize(140, 20));
    m_passwordBox = new wxTextCtrl(this, PasswordId, wxString(), wxPoint(225, 65), wxSize(150, 25),
                                   wxTE_PASSWORD | wxTE_PROCESS_ENTER);
    Accessible::SetLabel(m_passwordBox, m_passwordLabel);
    // The close button lies under the send button until the outcome.
    m_closeButton = new wxButton(this, CloseId, _("OK"), OkPosition, ButtonSize);
    m_closeButton->Disable();
    m_sendButton = new wxButton(this, SendId, _("OK"), OkPosition, ButtonSize);
    m_cancelButton = new wxButton(this, CancelId, _("Cancel"), wxPoint(185, 128), ButtonSize);
    m_statusText = new wxStaticText(this, wxID_ANY, wxString(), wxPoint(80, 30), wxSize(100, 60));
    m_progress = new KvProgressIndicator(this, Images::Load("progress_32x32.png"), wxPoint(150, 80));
}

void VelBoxConfirm::RunModal()
{
    if (!IsModal())
        m_returnCode = ShowModal();
    if (m_returnCode == QuitReturnCode)
        VelEvent::QuitRequest().Post();
    if (m_dismissed)
        NotifyDismissed();
}

// The window destroys the dialog when told: never while the dialog's modal
// run is still on the stack, so a dismissal during the run is told once
// the run has returned.
void VelBoxConfirm::NotifyDismissed()
{
    m_dismissed = false;
    wxCommandEvent dismissed(ConfirmDismissedEvent, ConfirmDismissedId);
    if (m_owner)
        m_owner->GetEventHandler()->AddPendingEvent(dismissed);
}

void VelBoxConfirm::OnSend(wxCommandEvent&)
{
    if (m_sent)
        return;
    // The password travels with the command it was typed for, and only
    // there: the entry's copy and this one go at once.
    wxString password = m_passwordBox->GetValue();
    m_passwordBox->ChangeValue(wxString());
    HidePasswordState();
    m_statusText->SetLabel(_("Loading configuration…"));
    m_sendButton->Disable();
    m_sendButton->Hide();
    m_sent = true;
    VelEvent::ApplyNetworkSettings(m_target.mac, m_target.deviceName, m_target.settings, password).Post();
    SecretText::Wipe(password);
}

void VelBoxConfirm::HidePasswordState()
{
    m_prompt->Hide();
    m_passwordLabel->Hide();
    m_passwordBox->Hide();
}

void VelBoxConfirm::StartProgress()
{
    m_progress->Run(true);
}

void VelBoxConfirm::ShowOutcome(const wxString& text, int wrapWidth)
{
    m_progress->StopAndHide();
    HidePasswordState();
    m_statusText->SetLabel(text);
    m_statusText->Wrap(wrapWidth);
    m_closeButton->Show();
    m_closeButton->Enable();
    m_cancelButton->Hide();
}

void VelBoxConfirm::ShowFailed(const wxString& deviceName)
{
    ShowOutcome(wxString::Format(_("The network configuration could not be applied on %s."), deviceName),
                FailedWrap);
}

void VelBoxConfirm::ShowApplied()
{
    ShowOutcome(_("New configuration applied.") + " " + _("The disk will reappear in a few moments."), AppliedWrap);
}

void VelBoxConfirm::OnDismiss(wxCommandEvent&)
{
    const bool running = IsModal();
    Hide();
    if (running)
        m_dismissed = true;
    else
        NotifyDismissed();
}

void VelBoxConfirm::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (m_icon.IsOk())
        dc.DrawBitmap(m_icon.GetBitmapFor(this), 10, 10, true);
}
