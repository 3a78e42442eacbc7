#pragma once

#include <wx/bmpbndl.h>
#include <wx/dialog.h>

#include <memory>

struct AccountChoice;
class CredentialStore;
class LoginDialogOwner;
class VelDevice;
class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

// Chooses the account the program uses with a device, for listing its
// volumes and for mounting them: the guest account or a registered user with
// a password. The dialog belongs to the device it was opened for (by MAC
// address), even when the window shows another one by the time it is
// confirmed. OK hands the choice to the dispatcher, which stores it and asks
// for the volumes again; Cancel and the close box store nothing.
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

private:
    friend class VelAuthentificationForShareListingTestAccess;

    // Every field, from the device's record: nothing of an earlier run for
    // another device stays.
    void Fill(const VelDevice& device);
    // The remembered password of `device`'s account, once the credential
    // store knows it, if the field still waits for it.
    void FillRememberedPassword(const VelDevice& device);
    // The name, the password and the remember box go with the registered
    // choice.
    void EnableAccountFields(bool enable);
    AccountChoice ChosenAccount() const;
    // Ends the modal run, or a run the preferences suspended (which the
    // window then does not bring back).
    void EndRun(int code);

    void OnGuest(wxCommandEvent& event);
    void OnRegistered(wxCommandEvent& event);
    void OnNameChanged(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxRadioButton* m_guest;
    wxRadioButton* m_registered;
    wxTextCtrl* m_name;
    wxTextCtrl* m_password;
    wxCheckBox* m_remember;
    wxStaticText* m_explanation;
    LoginDialogOwner* m_owner;
    wxString m_mac;
    wxButton* m_okButton;
    wxButton* m_cancelButton;
    wxBitmapBundle m_icon;
    int m_lastResult = 0;
    CredentialStore* m_credentials = nullptr;
    // Answers of the credential store that come after the dialog is gone
    // are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    wxDECLARE_EVENT_TABLE();
};
