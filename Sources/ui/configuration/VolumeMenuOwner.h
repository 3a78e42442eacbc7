#pragma once

class VelDevice;
class VelShare;

// What the volume popup menu needs from the row it pops up over: the volume
// it offers choices for, and where a choice goes.
class VolumeMenuOwner
{
public:
    virtual const VelDevice& MenuDevice() const = 0;
    virtual const VelShare& MenuShare() const = 0;
    // Whether the volume is mounted now (the menu offers to unmount it).
    virtual bool IsMenuVolumeMounted() const = 0;
    // A choice of the menu, by its item id.
    virtual void OnVolumeMenu(int id) = 0;

protected:
    ~VolumeMenuOwner() = default;
};
