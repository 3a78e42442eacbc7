/*
 * Turns the browsing library's callbacks into application events on a thread of its own. start()
 * creates a pthread that runs the inherited run() loop, and stop() calls quit() and then joins
 * that thread. Each callback decodes the instance name from UTF-8 and posts one event. Resolution
 * also records the MAC address each exact instance announced, so that its later removal can name
 * the device.
 */
#include "core/discovery/VelAvahi.h"

#include "core/base/Diagnostics.h"
#include "core/base/Utf8Text.h"
#include "core/model/VelEvent.h"

namespace
{
wxString NameOf(const ServiceInstance& instance)
{
    return Utf8Text::Decode(instance.name.data(), instance.name.size());
}
} // namespace

VelAvahi::~VelAvahi()
{
    stop();
}

bool VelAvahi::start()
{
    if (m_started)
        return true;
    // m_started is set only when pthread_create returned 0, so a failed start() can be tried
    // again.
    m_started = pthread_create(&m_thread, nullptr, &VelAvahi::ThreadBody, this) == 0;
    return m_started;
}

void VelAvahi::stop()
{
    quit();
    if (!m_started)
        return;
    // quit() ran first, so run() returns and this join does not wait forever.
    pthread_join(m_thread, nullptr);
    m_started = false;
}

void* VelAvahi::ThreadBody(void* self)
{
    static_cast<VelAvahi*>(self)->run();
    return nullptr;
}

// The event carries no MAC address when the instance named no device, or
// when its device is still announced under another instance: then nobody
// goes.
void VelAvahi::service_removed(const ServiceInstance& instance)
{
    VelEvent::DeviceRemoved(NameOf(instance), m_announced.Withdrawn(instance)).Post();
}

void VelAvahi::service_resolved(const ServiceInstance& instance, const std::vector<std::string>& txt)
{
    std::vector<wxString> items;
    for (const std::string& item : txt)
        items.push_back(Utf8Text::Decode(item.data(), item.size()));
    const std::optional<AnnouncedDevice> record = AnnouncedDevice::FromTxtItems(items);
    if (!record)
    {
        Diagnostics::Print("announcement", "Announcement without a valid MAC and IPv4 address ignored");
        return;
    }
    // The MAC address is stored under the full instance key (name, interface, protocol, domain)
    // before the event is posted, so that withdrawing the same instance finds it.
    m_announced.Resolved(instance, record->mac);
    VelEvent::DeviceResolved(NameOf(instance), *record).Post();
}

void VelAvahi::resolve_failed(const ServiceInstance& instance)
{
    VelEvent::DeviceResolveFailed(NameOf(instance)).Post();
}
