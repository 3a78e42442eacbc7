#pragma once

#include "core/discovery/ServiceInstance.h"

#include <wx/string.h>

#include <map>

// Which device each resolved service instance announced, so that a
// withdrawal goes to the device of that very announcement (found by its MAC
// address), never to whatever else carries the same instance name. A device
// announced under several instances (IPv4 and IPv6, two interfaces) is gone
// only once the last of them is withdrawn. Used on the browsing thread only.
class AnnouncedInstances
{
public:
    // Anyone on the network can announce instances: beyond this many, new
    // ones are not remembered (their withdrawal then removes nothing). The
    // dispatcher lists far fewer devices than this anyway.
    static constexpr size_t MaxInstances = 1024;

    // The instance was resolved and names the device `mac`.
    void Resolved(const ServiceInstance& instance, const wxString& mac);

    // The instance is withdrawn (or announced anew, which drops what it said
    // before). Returns the MAC address of the device that is no longer
    // announced at all because of it; empty when the instance named no
    // device, or when its device is still announced under another instance.
    wxString Withdrawn(const ServiceInstance& instance);

private:
    bool StillAnnounces(const wxString& mac) const;

    std::map<ServiceInstance, wxString> m_macs;
};
