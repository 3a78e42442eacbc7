#include "core/model/PendingNetworkSettings.h"

PendingNetworkSettings::PendingNetworkSettings(const VelDevice& device) : m_values(NetworkFields::Reported(device))
{
}

NetworkFields PendingNetworkSettings::Shown(const VelDevice& device) const
{
    return m_hasPending ? m_values : NetworkFields::Reported(device);
}

void PendingNetworkSettings::Discard(const VelDevice& device)
{
    m_values = NetworkFields::Reported(device);
}

bool PendingNetworkSettings::IsModified(const VelDevice& device) const
{
    return m_values.Modifies(NetworkFields::Reported(device));
}
