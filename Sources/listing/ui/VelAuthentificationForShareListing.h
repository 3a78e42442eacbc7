#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

#include <memory>

class CredentialStore;
class LoginDialogOwner;
class VelDevice;
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

// Chooses the account the program uses with its owner's device, for listing its volumes and for mounting them: the guest
// account or a registered user with a password. OK stores the choice in the
// device's record and in the settings, and asks for the volumes again; the
// password goes to the credential store, and only when it is to be
// remembered. Cancel stores nothing.
class VelAuthentificationForShareListing : public wxDialog
{
public:
    enum ControlId
    {
        NameId = 888,
        OkId = 889,
        RegisteredId = 890,
        GuestId = 891,
        CancelId = 892,
    };

    VelAuthentificationForShareListing(LoginDialogOwner* owner, wxWindowID id, const wxString& title);
    ~VelAuthentificationForShareListing() override;

    // Where remembered passwords go; the application's store, which never
    // makes the interface wait.
    void SetCredentials(CredentialStore* credentials) { m_credentials = credentials; }

    // Fills the dialog for the window's current device and runs it.
    void ShowFor();
    // Runs the dialog as it is filled (again after a suspended run).
    void RunModal();
    int GetLastResult() const { return m_lastResult; }

    // What the user does, as the handlers do it.
    void ChooseGuest();
    void ChooseRegistered();
    void Confirm();
    void Cancel();

    wxRadioButton* GetGuestChoice() const { return m_guest; }
    wxRadioButton* GetRegisteredChoice() const { return m_registered; }
    wxTextCtrl* GetNameField() const { return m_name; }
    wxTextCtrl* GetPasswordField() const { return m_password; }
    wxCheckBox* GetRememberBox() const { return m_remember; }
    wxStaticText* GetExplanation() const { return m_explanation; }

private:
    void Fill(const VelDevice& device);
    // The remembered password of `device`'s account, once the credential
    // store knows it, if the field still waits for it.
    void FillRememberedPassword(const VelDevice& device);
    // The name, the password and the remember box go with the registered
    // choice.
    void EnableAccountFields(bool enable);
    void StorePassword(const VelDevice& device, const wxString& password, bool remember);
    void EndRun(int code);

    void OnGuest(wxCommandEvent& event);
    void OnRegistered(wxCommandEvent& event);
    void OnNameChanged(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxRadioButton* m_guest;
    wxRadioButton* m_registered;
    wxTextCtrl* m_name;
    wxTextCtrl* m_password;
    wxCheckBox* m_remember;
    wxStaticText* m_explanation;
    LoginDialogOwner* m_owner;
    wxButton* m_okButton;
    wxButton* m_cancelButton;
    wxBitmap m_icon;
    int m_lastResult = 0;
    CredentialStore* m_credentials = nullptr;
    // Answers of the credential store that come after the dialog is gone
    // are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    wxDECLARE_EVENT_TABLE();
};
