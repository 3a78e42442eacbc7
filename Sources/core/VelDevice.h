#pragma once

#include "VelListShare.h"

#include <wx/string.h>

#include <memory>

// Share-list status codes kept in VelDevice::ShareListStatus. Listing jobs
// may deliver further codes, which are stored as they come.
enum ShareListCode
{
    ShareListParsed = 900,
    ShareListEmpty = 901,
    ShareListRequested = 902,
    ShareListChallengeFailed = 904,
    ShareListSidFailed = 905,
    ShareListRequestFailed = 906,
    ShareListNoAddress = 907,
    ShareListUnavailable = 908,
};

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
    wxString IpAddress;
    int ModelCode = 0;
    wxString MacAddress; // six hexadecimal pairs joined by ":"
    bool DHCP = false;
    wxString Netmask;
    wxString Gateway;
    wxString DNS;
    wxString WINS;
    wxString Version;
    wxString Model;
    int ModelFamily = 0;
    int ShareListStatus = 0;
};
