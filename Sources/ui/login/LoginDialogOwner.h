#pragma once

class VelDevice;
class wxString;
class wxWindow;

// What the login dialog needs from the window that opens it: the device it
// chooses the account for, and the place that shows the account in use.
class LoginDialogOwner
{
public:
    // The parent window of the dialog.
    virtual wxWindow* LoginParent() = 0;
    // The device the account is chosen for when the dialog opens; null when
    // there is none.
    virtual const VelDevice* LoginDevice() const = 0;
    // Shows `userName` ("Guest" for the guest account) as the account the
    // device with MAC address `mac` is used with, if that device is still
    // the one the window shows.
    virtual void ShowChosenAccount(const wxString& mac, const wxString& userName) = 0;

protected:
    ~LoginDialogOwner() = default;
};
