/*
 * Maps each remembered instance to its MAC address; Withdrawn scans every entry, so a MAC is
 * reported gone only after its last instance is erased.
 */
#include "core/discovery/AnnouncedInstances.h"

#include <algorithm>

void AnnouncedInstances::Resolved(const ServiceInstance& instance, const wxString& mac)
{
    // At the cap a known instance may still be updated; only new ones are refused.
    if (m_macs.size() >= MaxInstances && m_macs.count(instance) == 0)
        return;
    m_macs[instance] = mac;
}

wxString AnnouncedInstances::Withdrawn(const ServiceInstance& instance)
{
    const auto found = m_macs.find(instance);
    if (found == m_macs.end())
        return wxString();
    const wxString mac = found->second;
    m_macs.erase(found);
    return StillAnnounces(mac) ? wxString() : mac;
}

bool AnnouncedInstances::StillAnnounces(const wxString& mac) const
{
    return std::any_of(m_macs.begin(), m_macs.end(), [&](const auto& entry) { return entry.second == mac; });
}
