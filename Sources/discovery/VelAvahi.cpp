/*
 * Runs the DNS-SD browsing loop on a pthread that is started once and joined on stop or
 * destruction. Each browser callback becomes a posted VelEvent: a removal, a resolution with its
 * TXT items decoded from UTF-8, or a failure.
 */
#include "discovery/VelAvahi.h"

#include "core/base/Diagnostics.h"
#include "core/base/Utf8Text.h"
#include "core/model/VelEvent.h"

VelAvahi::~VelAvahi()
{
    stop();
}

bool VelAvahi::start()
{
    if (m_started)
        return true;
    // m_started is set only when pthread_create succeeded, so stop joins a thread only when one
    // exists, and a failed start may be tried again.
    m_started = pthread_create(&m_thread, nullptr, &VelAvahi::ThreadBody, this) == 0;
    return m_started;
}

void VelAvahi::stop()
{
    // quit is called before the join, and even when no thread started, so that run is asked to end
    // before stop waits on it.
    quit();
    if (!m_started)
        return;
    pthread_join(m_thread, nullptr);
    m_started = false;
}

void* VelAvahi::ThreadBody(void* self)
{
    static_cast<VelAvahi*>(self)->run();
    return nullptr;
}

void VelAvahi::service_removed(const char* name)
{
    VelEvent::DeviceRemoved(Utf8Text::Decode(name)).Post();
}

void VelAvahi::service_resolved(const char* name, const std::vector<std::string>& txt)
{
    std::vector<wxString> items;
    for (const std::string& item : txt)
        items.push_back(Utf8Text::Decode(item.data(), item.size()));
    // A resolution whose TXT items give no record is not posted to the application; only a
    // diagnostic is printed.
    const std::optional<AnnouncedDevice> record = AnnouncedDevice::FromTxtItems(items);
    if (record)
        VelEvent::DeviceResolved(Utf8Text::Decode(name), *record).Post();
    else
        Diagnostics::Print("announcement", "Announcement without a valid MAC and IPv4 address ignored");
}

void VelAvahi::resolve_failed(const char* name)
{
    VelEvent::DeviceResolveFailed(Utf8Text::Decode(name)).Post();
}
