/*
 * Runs the account dialog for one device. ShowFor takes the owner's current device, records its
 * MAC, fills every field from its record and runs the dialog modally. The fields follow the radio
 * choice: guest writes the translated guest name into the name field, clears the password and
 * disables the name, password and remember box; registered enables them again. Confirm builds an
 * AccountChoice, posts it with the recorded MAC and tells the owner. Cancel stores nothing. Both
 * end through EndRun. A remembered password missing from the record comes later from the
 * credential store and is dropped once m_alive is gone.
 */
#include "ui/login/VelAuthentificationForShareListing.h"

#include "ui/accessibility/Accessible.h"
#include "ui/controls/FixedClientSize.h"
#include "ui/login/LoginDialogOwner.h"
#include "core/credentials/CredentialStore.h"
#include "core/model/AccountChoice.h"
#include "core/model/VelDevice.h"
#include "core/model/VelEvent.h"
#include "ui/controls/Images.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// Fixed client size; every control below is placed at absolute coordinates inside it.
const wxSize DialogSize(400, 240);
const wxSize LabelSize(130, 20);
const wxSize ButtonSize(120, 25);
constexpr int ExplanationWrap = 300;
} // namespace

wxBEGIN_EVENT_TABLE(VelAuthentificationForShareListing, wxDialog)
    EVT_RADIOBUTTON(VelAuthentificationForShareListing::GuestId, VelAuthentificationForShareListing::OnGuest)
    EVT_RADIOBUTTON(VelAuthentificationForShareListing::RegisteredId, VelAuthentificationForShareListing::OnRegistered)
    EVT_TEXT(VelAuthentificationForShareListing::NameId, VelAuthentificationForShareListing::OnNameChanged)
    EVT_BUTTON(VelAuthentificationForShareListing::OkId, VelAuthentificationForShareListing::OnOk)
    EVT_BUTTON(VelAuthentificationForShareListing::CancelId, VelAuthentificationForShareListing::OnCancel)
    EVT_PAINT(VelAuthentificationForShareListing::OnPaint)
    EVT_CLOSE(VelAuthentificationForShareListing::OnClose)
wxEND_EVENT_TABLE()

VelAuthentificationForShareListing::VelAuthentificationForShareListing(LoginDialogOwner* owner, wxWindowID id,
                                                                       const wxString& title)
    : wxDialog(owner->LoginParent(), id, title, wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog"),
      m_owner(owner),
      m_icon(Images::Load("Application_icon_48x48.png"))
{
    FixedClientSize::Apply(*this, DialogSize);
    m_explanation = new wxStaticText(this, wxID_ANY, wxString(), wxPoint(80, 20));
    new wxStaticText(this, wxID_ANY, _("Connect as:"), wxPoint(80, 73));
    // wxRB_GROUP starts a group, so Guest and Registered User exclude each other.
    m_guest = new wxRadioButton(this, GuestId, _("Guest"), wxPoint(230, 70), wxDefaultSize, wxRB_GROUP);
    m_registered = new wxRadioButton(this, RegisteredId, _("Registered User"), wxPoint(230, 90));
    auto nameLabel = new wxStaticText(this, wxID_ANY, _("Name:"), wxPoint(80, 115), LabelSize,
                                      wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_name = new wxTextCtrl(this, NameId, wxString(), wxPoint(220, 115));
    Accessible::SetLabel(m_name, nameLabel);
    auto passwordLabel = new wxStaticText(this, wxID_ANY, _("Password:"), wxPoint(80, 145), LabelSize,
                                          wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_password = new wxTextCtrl(this, wxID_ANY, wxString(), wxPoint(220, 145), wxDefaultSize, wxTE_PASSWORD);
    Accessible::SetLabel(m_password, passwordLabel);
    m_remember = new wxCheckBox(this, wxID_ANY, _("Remember password"), wxPoint(80, 175));
    m_cancelButton = new wxButton(this, CancelId, _("Cancel"), wxPoint(150, 210), ButtonSize);
    m_okButton = new wxButton(this, OkId, _("OK"), wxPoint(276, 210), ButtonSize);
}

VelAuthentificationForShareListing::~VelAuthentificationForShareListing() = default;

void VelAuthentificationForShareListing::ShowFor()
{
    const VelDevice* device = m_owner->LoginDevice();
    // Without a device nothing is filled or shown, and m_lastResult keeps its earlier value.
    if (!device)
        return;
    // Recorded now so that Confirm stores the account for this device even if the owner's device
    // changes meanwhile.
    m_mac = device->MacAddress;
    m_explanation->SetLabel(
        wxString::Format(_("This user account will be used when mounting the volumes of %s."), device->DeviceName));
    m_explanation->Wrap(ExplanationWrap);
    Fill(*device);
    RunModal();
}

// A quit that ended the run goes on once the run has returned.
void VelAuthentificationForShareListing::RunModal()
{
    // A new loop starts only when none is running; either way the stored result decides whether a
    // quit request is posted.
    if (!IsModal())
        m_lastResult = ShowModal();
    if (m_lastResult == QuitReturnCode)
        VelEvent::QuitRequest().Post();
}

void VelAuthentificationForShareListing::Fill(const VelDevice& device)
{
    // Only a registered and remembered record fills the account fields. A record with
    // AuthenAsGuest false and Remember false opens as Guest with the box unchecked.
    if (!device.AuthenAsGuest && device.Remember)
    {
        m_registered->SetValue(true);
        // ChangeValue sends no text event, so filling the field does not run OnNameChanged.
        m_name->ChangeValue(device.UserName);
        m_password->ChangeValue(device.Password);
        m_remember->SetValue(true);
        EnableAccountFields(true);
        FillRememberedPassword(device);
        return;
    }
    m_guest->SetValue(true);
    m_remember->SetValue(false);
    ChooseGuest();
}

// The record may not hold the password yet: the keyring answers later.
void VelAuthentificationForShareListing::FillRememberedPassword(const VelDevice& device)
{
    // No lookup without a store, when the record already holds a password, or for an empty or
    // guest user name.
    if (!m_credentials || !device.Password.empty() || device.UserName.empty() || device.UserName == GuestAccount)
        return;
    const wxString user = device.UserName;
    // The callback holds only a weak copy, so it can tell whether the dialog has gone before it
    // touches `this`.
    std::weak_ptr<bool> alive = m_alive;
    m_credentials->WhenLookedUp(device.MacAddress, user, [this, alive, user](bool found, const wxString& password) {
        // The answer is also dropped if the user changed the name or typed a password since the
        // lookup started.
        if (alive.expired() || !found || m_name->GetValue() != user || !m_password->GetValue().empty())
            return;
        m_password->ChangeValue(password);
    });
}

void VelAuthentificationForShareListing::ChooseGuest()
{
    // This leaves the translated name in the field, which ChosenAccount later maps back to
    // GuestAccount.
    m_name->ChangeValue(_("Guest"));
    m_password->ChangeValue(wxString());
    EnableAccountFields(false);
}

void VelAuthentificationForShareListing::ChooseRegistered()
{
    EnableAccountFields(true);
}

void VelAuthentificationForShareListing::EnableAccountFields(bool enable)
{
    m_name->Enable(enable);
    m_password->Enable(enable);
    m_remember->Enable(enable);
}

// The account goes to the device the dialog was opened for; if that device
// went away meanwhile, nothing is stored.
void VelAuthentificationForShareListing::Confirm()
{
    const AccountChoice account = ChosenAccount();
    VelEvent::CredentialsChanged(m_mac, account).Post();
    m_owner->ShowChosenAccount(m_mac, account.UserName);
    EndRun(wxID_OK);
}

AccountChoice VelAuthentificationForShareListing::ChosenAccount() const
{
    AccountChoice account;
    account.Guest = m_guest->GetValue();
    account.Remember = m_remember->GetValue();
    if (account.Guest)
    {
        // For a guest the name and password fields are ignored; Password stays as AccountChoice
        // sets it by default.
        account.UserName = GuestAccount;
        return account;
    }
    account.UserName = m_name->GetValue();
    // The guest choice puts its translated name in the field, where a
    // registered choice after it leaves it: it still means the guest account.
    if (account.UserName == _("Guest"))
        account.UserName = GuestAccount;
    account.Password = m_password->GetValue();
    return account;
}

void VelAuthentificationForShareListing::Cancel()
{
    EndRun(wxID_CANCEL);
}

void VelAuthentificationForShareListing::EndRun(int code)
{
    if (IsModal())
    {
        EndModal(code);
        return;
    }
    // With no modal loop running, the code is kept for GetLastResult and a later RunModal, and the
    // dialog is hidden.
    m_lastResult = code;
    Hide();
}

void VelAuthentificationForShareListing::OnGuest(wxCommandEvent&)
{
    ChooseGuest();
}

void VelAuthentificationForShareListing::OnRegistered(wxCommandEvent&)
{
    ChooseRegistered();
}

// A tab typed at the end of the name moves on to the password.
void VelAuthentificationForShareListing::OnNameChanged(wxCommandEvent&)
{
    const wxString name = m_name->GetValue();
    if (!name.empty() && name.Last() == '\t')
    {
        m_password->Enable();
        m_okButton->Enable();
    }
}

void VelAuthentificationForShareListing::OnOk(wxCommandEvent&)
{
    Confirm();
}

void VelAuthentificationForShareListing::OnCancel(wxCommandEvent&)
{
    Cancel();
}

// The close box is a Cancel, also for a suspended run, which has no modal
// loop to end.
void VelAuthentificationForShareListing::OnClose(wxCloseEvent&)
{
    Cancel();
}

void VelAuthentificationForShareListing::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Drawn on every paint at 10, 10 with its mask, only when the image loaded.
    if (m_icon.IsOk())
        dc.DrawBitmap(m_icon.GetBitmapFor(this), 10, 10, true);
}
