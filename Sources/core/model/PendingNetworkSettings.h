#pragma once

#include "core/model/NetworkSettings.h"

class VelDevice;

// The network settings a user edited for one device but has not applied
// yet. They start as the device reported them; they are kept while the user
// looks at other devices, and live only in memory.
class PendingNetworkSettings
{
public:
    explicit PendingNetworkSettings(const VelDevice& device);

    // Whether the settings hold edits the page is to show again.
    bool HasPending() const { return m_hasPending; }
    void SetHasPending(bool pending) { m_hasPending = pending; }

    const NetworkSettings& Values() const { return m_values; }
    void SetValues(const NetworkSettings& values) { m_values = values; }

    // What the Network page shows for this device: the edits when there
    // are any, else the device's reported settings.
    NetworkSettings Shown(const VelDevice& device) const;

    // The values go back to the device's reported settings; the pending
    // flag is left as it is.
    void Discard(const VelDevice& device);

    // Whether applying the values would change the device's settings.
    bool IsModified(const VelDevice& device) const;

private:
    bool m_hasPending = false;
    NetworkSettings m_values;
};
