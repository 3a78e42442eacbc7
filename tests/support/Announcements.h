#pragma once

#include "core/model/AnnouncedDevice.h"
#include "core/model/VelEvent.h"

#include <gtest/gtest.h>

#include <vector>

// DNS-SD announcements as the tests make them: the items of a device's TXT
// record, and the event the DNS-SD browser posts once it has read them.
namespace Announcements
{
// NAME, IP and MAC (left out when empty), then `extra` items.
inline std::vector<wxString> Txt(const wxString& model, const wxString& mac, const wxString& ip = "127.0.0.9",
                                 const std::vector<wxString>& extra = {})
{
    std::vector<wxString> items = {"NAME=" + model, "IP=" + ip};
    if (!mac.empty())
        items.push_back("MAC=" + mac);
    items.insert(items.end(), extra.begin(), extra.end());
    return items;
}

// DeviceResolved for `instance` as the DNS-SD browser posts it; the test
// fails when the browser would refuse the items.
inline VelEvent Resolved(const wxString& instance, const std::vector<wxString>& items)
{
    const std::optional<AnnouncedDevice> record = AnnouncedDevice::FromTxtItems(items);
    if (!record)
        ADD_FAILURE() << "the DNS-SD browser refuses this TXT record";
    return VelEvent::DeviceResolved(instance, record.value_or(AnnouncedDevice()));
}
} // namespace Announcements
