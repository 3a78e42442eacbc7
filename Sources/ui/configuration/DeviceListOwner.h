#pragma once

#include <wx/string.h>

class VelElement;
class VelListDevice;

// What the device list asks of the window whose current device it chooses.
class DeviceListOwner
{
public:
    // The application's device list; null before there is one.
    virtual const VelListDevice* Devices() const = 0;

    // The row whose device the window shows; null when none is.
    virtual VelElement* GetCurrentRow() const = 0;
    // The window goes on showing the previous row's settings until the new
    // row is loaded (RefreshCurrentDevice).
    virtual void SetCurrentRow(VelElement* row) = 0;
    // Loads the current row's device into the window.
    virtual void RefreshCurrentDevice() = 0;

    // Takes what the Network page shows into the current row's edits.
    virtual void TakeUpNetworkFields() = 0;
    // The account the window says the volumes are listed with.
    virtual void ShowAccount(const wxString& userName) = 0;

protected:
    ~DeviceListOwner() = default;
};
