/*
 * Maps volume states, device models and share mount states to icon file names.
 */
#include "IconNames.h"

#include "VelShare.h"

const char* const IconNames::ApplicationIcon = "Application_icon_48x48.png";

wxString IconNames::VolumeState(int state)
{
    switch (state)
    {
    case 1:
        return "hdd_mount_32x32.png";
    case 2:
        return "network_32x32.png";
    default:
        return "hdd_unmount_32x32.png";
    }
}

// Changes the caller's string: "Box One" becomes "Box_One", and the result is "Box_One_48x48.png".
wxString IconNames::DeviceModel(wxString& model)
{
    model.Replace(" ", "_");
    return model + "_48x48.png";
}

wxString IconNames::MountState(int state, bool& shown)
{
    // Only mounted or failed shares get an icon. Every other state returns empty text and sets
    // `shown` to false.
    shown = state == ShareMounted || state == ShareMountFailed;
    switch (state)
    {
    case ShareMounted:
        return "green_16x16.png";
    case ShareMountFailed:
        return "error_16x16.png";
    default:
        return wxString();
    }
}
