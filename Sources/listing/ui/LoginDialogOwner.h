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
    // The device the account is chosen for; null when there is none.
    virtual VelDevice* LoginDevice() const = 0;
    // Shows `userName` ("Guest" for the guest account) as the account the
    // device is used with.
    virtual void ShowAccount(const wxString& userName) = 0;

protected:
    ~LoginDialogOwner() = default;
};
