#pragma once

#include <wx/string.h>

class VelDevice;
class VelListDevice;
class VelShare;

// What the command line asks of the device list: a device by its name or
// its MAC address, and the list of devices as text or JSON. Everything runs
// on the user-interface thread, which alone touches the records.
class DeviceQuery
{
public:
    explicit DeviceQuery(const VelListDevice& devices) : m_devices(devices) {}

    // The device whose MAC address is `text` (however written), else the
    // first whose name is `text`, else the first whose name matches it
    // without regard to case; null when none.
    VelDevice* Find(const wxString& text) const;
    static VelShare* FindVolume(const VelDevice& device, const wxString& name);

    // One line per device: name, address, then each volume with its state
    // ("Docs (mounted: /home/u/kelvo_mount/Office/Docs)", "Public (not mounted)").
    wxString Text() const;
    // [{"name", "address", "mac", "model", "volumes": [{"name", "mounted", "folder"}]}]
    wxString Json() const;

    // `text` as a JSON string, quotes included.
    static wxString JsonString(const wxString& text);

private:
    const VelListDevice& m_devices;
};
