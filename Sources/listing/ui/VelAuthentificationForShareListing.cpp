/*
 * A dialog that chooses the account used with the owner's device. ShowFor fills the fields from
 * the device record and runs the dialog modally. OK goes through Confirm, which writes the choice
 * to the record, the settings and the credential store, lets the owner show it, and posts
 * CredentialsChanged. Cancel only ends the run. The device is asked of the owner again at confirm
 * time, and a remembered password may arrive from the credential store after filling, dropped once
 * the dialog is gone through m_alive.
 */
#include "listing/ui/VelAuthentificationForShareListing.h"

#include "dialogs/FixedClientSize.h"
#include "listing/ui/LoginDialogOwner.h"
#include "core/credentials/CredentialStore.h"
#include "core/settings/SettingsStore.h"
#include "core/model/VelDevice.h"
#include "core/model/VelEvent.h"
#include "dialogs/Images.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// Controls below sit at absolute pixel positions inside this fixed client area.
const wxSize DialogSize(400, 240);
const wxSize LabelSize(130, 20);
const wxSize ButtonSize(120, 25);
constexpr int ExplanationWrap = 300;
// The guest account's user name, as stored and as the device knows it.
const char* const GuestUser = "Guest";
} // namespace

// Radio buttons switch the account fields, the name handler watches for a typed tab, and OK and
// Cancel end the run through Confirm and Cancel.
wxBEGIN_EVENT_TABLE(VelAuthentificationForShareListing, wxDialog)
    EVT_RADIOBUTTON(VelAuthentificationForShareListing::GuestId, VelAuthentificationForShareListing::OnGuest)
    EVT_RADIOBUTTON(VelAuthentificationForShareListing::RegisteredId, VelAuthentificationForShareListing::OnRegistered)
    EVT_TEXT(VelAuthentificationForShareListing::NameId, VelAuthentificationForShareListing::OnNameChanged)
    EVT_BUTTON(VelAuthentificationForShareListing::OkId, VelAuthentificationForShareListing::OnOk)
    EVT_BUTTON(VelAuthentificationForShareListing::CancelId, VelAuthentificationForShareListing::OnCancel)
    EVT_PAINT(VelAuthentificationForShareListing::OnPaint)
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
    // wxRB_GROUP starts the group the registered button joins, so only one of the two is selected.
    m_guest = new wxRadioButton(this, GuestId, _("Guest"), wxPoint(230, 70), wxDefaultSize, wxRB_GROUP);
    m_registered = new wxRadioButton(this, RegisteredId, _("Registered User"), wxPoint(230, 90));
    new wxStaticText(this, wxID_ANY, _("Name:"), wxPoint(80, 115), LabelSize, wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_name = new wxTextCtrl(this, NameId, wxString(), wxPoint(220, 115));
    new wxStaticText(this, wxID_ANY, _("Password:"), wxPoint(80, 145), LabelSize,
                     wxALIGN_RIGHT | wxST_NO_AUTORESIZE);
    m_password = new wxTextCtrl(this, wxID_ANY, wxString(), wxPoint(220, 145), wxDefaultSize, wxTE_PASSWORD);
    m_remember = new wxCheckBox(this, wxID_ANY, _("Remember password"), wxPoint(80, 175));
    m_cancelButton = new wxButton(this, CancelId, _("Cancel"), wxPoint(150, 210), ButtonSize);
    m_okButton = new wxButton(this, OkId, _("OK"), wxPoint(276, 210), ButtonSize);
}

VelAuthentificationForShareListing::~VelAuthentificationForShareListing() = default;

void VelAuthentificationForShareListing::ShowFor()
{
    const VelDevice* device = m_owner->LoginDevice();
    if (!device)
        return;
    m_explanation->SetLabel(
        wxString::Format(_("This user account will be used when mounting the volumes of %s."), device->DeviceName));
    m_explanation->Wrap(ExplanationWrap);
    Fill(*device);
    // Runs after Fill, which may switch to the registered choice, so the fields match the radio
    // button shown.
    EnableAccountFields(!m_guest->GetValue());
    RunModal();
}

// A quit that ended the run goes on once the run has returned.
void VelAuthentificationForShareListing::RunModal()
{
    // A run already in progress is not started again; the result of the last finished run is
    // checked instead.
    if (!IsModal())
        m_lastResult = ShowModal();
    // The quit is posted only after the modal loop has returned, so it is handled outside the
    // dialog's run.
    if (m_lastResult == QuitReturnCode)
        VelEvent::QuitRequest().Post();
}

void VelAuthentificationForShareListing::Fill(const VelDevice& device)
{
    // Only a remembered registered account refills the fields; otherwise the name shows the guest
    // user, the password is empty and the radio buttons are left as they stand.
    if (!device.AuthenAsGuest && device.Remember)
    {
        m_name->ChangeValue(device.UserName);
        m_password->ChangeValue(device.Password);
        m_remember->SetValue(true);
        m_guest->SetValue(false);
        m_registered->SetValue(true);
        FillRememberedPassword(device);
        return;
    }
    m_name->ChangeValue(GuestUser);
    m_password->ChangeValue(wxString());
}

// The record may not hold the password yet: the keyring answers later.
void VelAuthentificationForShareListing::FillRememberedPassword(const VelDevice& device)
{
    // Looks up only when there is a store, the record holds no password and the account is a
    // named, non-guest user.
    if (!m_credentials || !device.Password.empty() || device.UserName.empty() || device.UserName == GuestUser)
        return;
    const wxString user = device.UserName;
    // The callback holds only a weak copy, so destroying the dialog expires it and later answers
    // are dropped.
    std::weak_ptr<bool> alive = m_alive;
    m_credentials->WhenLookedUp(device.MacAddress, user, [this, alive, user](bool found, const wxString& password) {
        // An answer is dropped if the name was changed or a password typed meanwhile, e.g. record
        // user "ann" renamed to "bob" in the field.
        if (alive.expired() || !found || m_name->GetValue() != user || !m_password->GetValue().empty())
            return;
        m_password->ChangeValue(password);
    });
}

void VelAuthentificationForShareListing::ChooseGuest()
{
    // The field shows the translated word, but Confirm stores the untranslated GuestUser and never
    // reads this field for a guest.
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

void VelAuthentificationForShareListing::Confirm()
{
    // With no device nothing is written and the run ends as a cancel.
    VelDevice* device = m_owner->LoginDevice();
    if (!device)
    {
        EndRun(wxID_CANCEL);
        return;
    }
    const wxString mac = device->MacAddress;
    const bool guest = m_guest->GetValue();
    const bool remember = m_remember->GetValue();
    {
        // Scoped so the settings store is gone before CredentialsChanged is posted.
        SettingsStore settings;
        wxConfigBase& config = settings.Config();
        // The password never goes into the settings file: the credential
        // store keeps it when it is to be remembered.
        config.Write(SettingsStore::DeviceKey(mac, SettingsEntry::Password), wxString());
        if (guest)
        {
            device->UserName = GuestUser;
            device->Password.clear();
            config.Write(SettingsStore::DeviceKey(mac, SettingsEntry::Username), wxString(GuestUser));
            m_owner->ShowAccount(GuestUser);
        }
        else
        {
            const wxString name = m_name->GetValue();
            device->UserName = name;
            device->Password = m_password->GetValue();
            config.Write(SettingsStore::DeviceKey(mac, SettingsEntry::Username), name);
            // Called after device->UserName is set, since StorePassword keys the store by it.
            StorePassword(*device, device->Password, remember);
            m_owner->ShowAccount(name);
        }
        config.Write(SettingsStore::DeviceKey(mac, SettingsEntry::AuthenAs), guest);
        config.Write(SettingsStore::DeviceKey(mac, SettingsEntry::Remember), remember);
        // The next run of the dialog opens with this choice.
        device->AuthenAsGuest = guest;
        device->Remember = remember;
    }
    VelEvent::CredentialsChanged(mac).Post();
    EndRun(wxID_OK);
}

// A password not to be remembered is forgotten by the store too, so that
// an older remembered one cannot come back in its place.
void VelAuthentificationForShareListing::StorePassword(const VelDevice& device, const wxString& password,
                                                       bool remember)
{
    if (!m_credentials || device.UserName.empty() || device.UserName == GuestUser)
        return;
    // Remember with an empty password erases, as does not remembering.
    if (remember && !password.empty())
        m_credentials->Store(device.MacAddress, device.UserName, password);
    else
        m_credentials->Erase(device.MacAddress, device.UserName);
}

void VelAuthentificationForShareListing::Cancel()
{
    EndRun(wxID_CANCEL);
}

void VelAuthentificationForShareListing::EndRun(int code)
{
    // EndModal is only for a modal run; a dialog shown otherwise is hidden.
    if (IsModal())
        EndModal(code);
    else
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
    // The tab stays in the name; it only enables the password field and the OK button.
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

void VelAuthentificationForShareListing::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // An icon that failed to load is not drawn; the true argument draws it with its mask.
    if (m_icon.IsOk())
        dc.DrawBitmap(m_icon, 10, 10, true);
}
