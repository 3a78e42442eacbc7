#pragma once

#include <wx/string.h>

class VelDevice;
class TrayMenuOwner;
class wxMenu;

// The volume items of a tray menu or device submenu: one per share of the
// device, with ids from `nextId` up, each bound to the tray icon with its
// job record. Returns the id after the last one.
class VolumeItems
{
public:
    static int Append(wxMenu& menu, const VelDevice& device, TrayMenuOwner& owner, int nextId, const wxString& indent);
    // Removes the bindings of the ids [first, end).
    static void Unbind(TrayMenuOwner& owner, int first, int end);
};
