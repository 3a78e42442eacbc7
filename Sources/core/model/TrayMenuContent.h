#pragma once

#include <wx/string.h>

class VelListDevice;

// What the tray menu shows of the device list, and what its items act on, as
// one comparable value: every device's name and address, whether it is a
// legacy device, whether its share list came back empty, and its share names
// with whether each is unavailable, in list order. Two lists of equal content
// give menus that look and act the same, so a menu kept on show need not be
// rebuilt for changes elsewhere in the records (other mount states,
// accounts, network settings).
class TrayMenuContent
{
public:
    static wxString Of(const VelListDevice& devices);
};
