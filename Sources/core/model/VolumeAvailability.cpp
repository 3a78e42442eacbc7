/*
 * Moves shares between mounted and unavailable and reports which changed: DeviceLost applies
 * PathLost to each share of a device, PathAnswered turns it back, and ToMountAgain, HasUnavailable
 * and HasMounted read the states. Transient and CarryOver keep mounting and unavailable states
 * across a share list read again: the states are taken from the old list before it is cleared,
 * then given to each new share.
 */
#include "core/model/VolumeAvailability.h"

#include "core/model/VelDevice.h"
#include "core/model/VelListShare.h"

std::vector<wxString> VolumeAvailability::DeviceLost(VelDevice& device)
{
    std::vector<wxString> lost;
    for (auto node = device.Shares->GetFirst(); node; node = node->GetNext())
    {
        if (PathLost(*node->GetData()))
            lost.push_back(node->GetData()->ShareName);
    }
    return lost;
}

bool VolumeAvailability::PathLost(VelShare& share)
{
    // Only a mounted share changes; a mounting, failed or already unavailable one reports false,
    // so a repeated loss is not reported twice.
    if (share.MountState != ShareMounted)
        return false;
    share.MountState = ShareUnavailable;
    return true;
}

bool VolumeAvailability::PathAnswered(VelShare& share)
{
    if (share.MountState != ShareUnavailable)
        return false;
    share.MountState = ShareMounted;
    return true;
}

std::vector<wxString> VolumeAvailability::ToMountAgain(const VelDevice& device)
{
    std::vector<wxString> names;
    for (auto node = device.Shares->GetFirst(); node; node = node->GetNext())
    {
        if (node->GetData()->MountState == ShareUnavailable)
            names.push_back(node->GetData()->ShareName);
    }
    return names;
}

bool VolumeAvailability::HasUnavailable(const VelDevice& device)
{
    return !ToMountAgain(device).empty();
}

bool VolumeAvailability::HasMounted(const VelDevice& device)
{
    for (auto node = device.Shares->GetFirst(); node; node = node->GetNext())
    {
        const int state = node->GetData()->MountState;
        if (state == ShareMounted || state == ShareUnavailable)
            return true;
    }
    return false;
}

VolumeAvailability::States VolumeAvailability::Transient(const VelListShare& old)
{
    States states;
    for (auto node = old.GetFirst(); node; node = node->GetNext())
    {
        const VelShare& share = *node->GetData();
        if (share.MountState == ShareMounting || share.MountState == ShareUnavailable)
            states.emplace_back(share.ShareName, share.MountState);
    }
    return states;
}

void VolumeAvailability::CarryOver(const States& known, VelShare& fresh)
{
    for (const auto& [name, state] : known)
    {
        // No break: when a name repeats in the old states, the last one wins; a share absent from
        // them keeps its own state.
        if (name == fresh.ShareName)
            fresh.MountState = state;
    }
}
