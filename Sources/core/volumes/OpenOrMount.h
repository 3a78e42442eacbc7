#pragma once

#include <wx/string.h>

class VolumeJobs;

// Choosing a volume (its tray menu item, a double click or Enter on its
// row) asks for it to be opened: at once when it is mounted, once it is
// mounted otherwise.
class OpenOrMount
{
public:
    // Posts VolumeMounted for a mounted volume and MountRequest for one
    // that is not; `open` asks for the volume to be opened then.
    static void Post(const VolumeJobs& volumes, const wxString& ip, const wxString& device, const wxString& share,
                     const wxString& mac, bool open);
};
