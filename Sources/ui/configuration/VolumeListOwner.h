#pragma once

class VelDevice;
class VelShareItem;
class VolumeJobs;

// What the volume list asks of the window whose current device's volumes it
// shows.
class VolumeListOwner
{
public:
    // The device whose volumes the list shows; null when none is current.
    virtual VelDevice* GetCurrentDevice() const = 0;
    // The selected volume row; null when none is.
    virtual VelShareItem* GetCurrentVolume() const = 0;
    virtual void SetCurrentVolume(VelShareItem* row) = 0;
    // The window's login and reload buttons, which wait while a listing runs.
    virtual void EnableListingButtons(bool enable) = 0;
    // Mounts and opens volumes, and opens folders and locations.
    virtual const VolumeJobs& Volumes() const = 0;

protected:
    ~VolumeListOwner() = default;
};
