/*
 * Keeps one device's network settings while they are edited. They are seeded from and reset to
 * `device.Network`, and are pending while Modifies reports a difference.
 */
#include "core/model/PendingNetworkSettings.h"

#include "core/model/VelDevice.h"

PendingNetworkSettings::PendingNetworkSettings(const VelDevice& device) : m_values(device.Network)
{
}

void PendingNetworkSettings::Discard(const VelDevice& device)
{
    m_values = device.Network;
}

bool PendingNetworkSettings::IsModified(const VelDevice& device) const
{
    return m_values.Modifies(device.Network);
}
