#include "core/engine/MountMethodChoice.h"

#include "core/base/WorkerThread.h"
#include "core/volumes/GioVolumes.h"
#include "core/volumes/MountMethod.h"
#include "core/volumes/VolumeJobs.h"

#include <cstdio>

namespace
{
// The events whose handling depends on the method: they mount, unmount or
// open a volume, or tell whether one is mounted.
bool WaitsForMethod(int kind)
{
    switch (kind)
    {
    case ShareListReceived:
    case MountRequest:
    case VolumeMounted:
    case UnmountRequest:
    case FtpOpenRequest:
    case MountsChanged: return true;
    default: return false;
    }
}
} // namespace

MountMethodChoice::MountMethodChoice(std::function<bool()> canMount) : m_canMount(std::move(canMount))
{
}

void MountMethodChoice::Start(const wxString& entry)
{
    const MountMethod::Kind setting = MountMethod::Parse(entry);
    if (setting != MountMethod::Auto)
    {
        Use(setting);
        return;
    }
    m_decided = false;
    const std::function<bool()> canMount = m_canMount;
    const auto decide = [canMount] {
        VelEvent::MountMethodDecided(MountMethod::Resolve(MountMethod::Auto, canMount())).Post();
    };
    // Without a thread the answer is awaited here, as it has to be given.
    if (!WorkerThread::Start(decide))
        decide();
}

bool MountMethodChoice::Hold(const VelEvent& event)
{
    if (m_decided || !WaitsForMethod(event.Kind))
        return false;
    m_held.emplace_back(static_cast<VelEvent*>(event.Clone()));
    return true;
}

std::vector<std::unique_ptr<VelEvent>> MountMethodChoice::Decide(const VelEvent& decided)
{
    if (m_decided)
        return {};
    Use(decided.GetId());
    m_decided = true;
    return std::move(m_held);
}

void MountMethodChoice::Use(int method)
{
    const auto used = static_cast<MountMethod::Kind>(method);
    std::fputs(MountMethod::Announcement(used), stderr);
    VolumeJobs::UseMethod(used);
    if (used == MountMethod::Gio)
        GioVolumes::Watch();
}
