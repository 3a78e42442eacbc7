#pragma once

#include "core/model/NetworkSettings.h"

class VelDevice;

// The network settings the Network page holds for one device: they start as
// the device reported them and follow every edit, also while the user looks
// at other devices; they live only in memory. They are pending when they
// differ from what the device reports.
class PendingNetworkSettings
{
public:
    explicit PendingNetworkSettings(const VelDevice& device);

    const NetworkSettings& Values() const { return m_values; }
    void SetValues(const NetworkSettings& values) { m_values = values; }

    // The values go back to the device's reported settings.
    void Discard(const VelDevice& device);

    // Whether applying the values would change the device's settings.
    bool IsModified(const VelDevice& device) const;

private:
    NetworkSettings m_values;
};
