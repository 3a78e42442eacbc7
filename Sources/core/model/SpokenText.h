#pragma once

#include <wx/string.h>

class VelDevice;
class VelShare;

// What a screen reader says for the rows the program draws itself: the
// texts a sighted user reads on them, and what their pictures show.
class SpokenText
{
public:
    // "Office, SK mini, 192.168.1.20": the name and model the row shows,
    // and the address that tells two devices of one name apart.
    static wxString DeviceRow(const VelDevice& device);
    // "Docs, mounted, protocol samba, mounts automatically".
    static wxString VolumeRow(const VelShare& share, bool autoMount);
    // What the row's drive picture and badge show.
    static wxString MountState(const VelShare& share);
    // The name of the row's auto-mount check box, which has no label.
    static wxString AutoMountBox(const wxString& shareName);
};
