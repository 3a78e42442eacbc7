#pragma once

#include <wx/string.h>

#include "core/model/VelShare.h"

// File names of the pictures that depend on a state or a model; the user
// interface reads them from the icons folder.
class IconNames
{
public:
    static const char* const ApplicationIcon;
    // The tray icon at rest and while it blinks, without the ".png" of their
    // files: a StatusNotifierItem host looks them up by these names.
    static const char* const TrayDefault;
    static const char* const TrayBlinking;

    // The drive picture of a volume row.
    enum VolumePicture
    {
        NotMountedPicture = 0,
        MountedPicture = 1,
        NetworkPicture = 2,
    };
    // Any value outside VolumePicture shows the unmounted drive.
    static wxString VolumeState(VolumePicture picture);
    // "<model>_48x48.png" with every space of `model` turned into "_"; the
    // caller's string is changed in place. Empty (no picture) for a model
    // the model table does not know.
    static wxString DeviceModel(wxString& model);
    // The badge of a share's mount state: mounted, failed or unavailable;
    // empty (and `shown` false) otherwise.
    static wxString MountState(ShareMountState state, bool& shown);
};
