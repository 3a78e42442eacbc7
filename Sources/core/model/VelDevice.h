#pragma once

#include "core/model/NetworkSettings.h"
#include "core/model/ShareListCode.h"
#include "core/model/VelListShare.h"

#include <wx/string.h>

#include <memory>

// What the program knows of one storage device; keyed by its MAC address.
class VelDevice
{
public:
    VelDevice();
    VelDevice(const VelDevice&) = delete;
    VelDevice& operator=(const VelDevice&) = delete;

    std::unique_ptr<VelListShare> Shares;
    wxString UserName;   // "Guest" for the guest account; empty when none stored
    wxString Password;
    bool Remember = false;
    bool AuthenAsGuest = false;
    wxString DeviceName;
    // The settings the device reported; `Network.ip` is where it is reached.
    NetworkSettings Network;
    int ModelCode = 0;
    wxString MacAddress; // six hexadecimal pairs joined by ":"
    wxString Version;
    wxString Model;
    int ModelFamily = 0;
    int ShareListStatus = 0; // a ShareListCode once asked for
    // Shown at an address its saved account does not go to yet: listed as
    // the guest at most, nothing mounted by itself, until there is evidence
    // that the device is there or the user said so.
    bool Unconfirmed = false;
};
