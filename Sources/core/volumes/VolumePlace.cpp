/*
 * Builds a volume's SMB address and its mount folder under the home directory, escaping each
 * network name to one path component.
 */
#include "core/volumes/VolumePlace.h"

#include "core/base/PathComponent.h"

#include <wx/utils.h>

wxString VolumePlace::SmbAddress(const wxString& ip, const wxString& share)
{
    return "//" + ip + "/" + share;
}

wxString VolumePlace::MountFolder(const wxString& device, const wxString& share)
{
    return wxGetHomeDir() + "/kelvo_mount/" + PathComponent::Escaped(device) + "/" + PathComponent::Escaped(share);
}
