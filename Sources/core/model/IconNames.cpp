/*
 * Maps volume states, model names and share mount states to picture file names; a model name is
 * checked against DeviceModels before it becomes part of one.
 */
#include "core/model/IconNames.h"

#include "core/model/DeviceModels.h"

const char* const IconNames::ApplicationIcon = "Application_icon_48x48.png";
const char* const IconNames::TrayDefault = "StatusItemDefault";
const char* const IconNames::TrayBlinking = "StatusItemBlinking";

wxString IconNames::VolumeState(VolumePicture picture)
{
    switch (picture)
    {
    case MountedPicture:
        return "hdd_mount_32x32.png";
    case NetworkPicture:
        return "network_32x32.png";
    default:
        return "hdd_unmount_32x32.png";
    }
}

wxString IconNames::DeviceModel(wxString& model)
{
    // The model name comes from the network: only a name of the model table
    // becomes part of a file name.
    if (!DeviceModels::IsKnown(model))
        return wxString();
    // Example: "Torvik Duo" becomes "Torvik_Duo" in the caller's string and gives
    // "Torvik_Duo_48x48.png".
    model.Replace(" ", "_");
    return model + "_48x48.png";
}

wxString IconNames::MountState(ShareMountState state, bool& shown)
{
    // shown is true exactly for the three states that have a picture below, so it never disagrees
    // with an empty name.
    shown = state == ShareMounted || state == ShareMountFailed || state == ShareUnavailable;
    switch (state)
    {
    case ShareMounted:
        return "green_16x16.png";
    case ShareMountFailed:
        return "error_16x16.png";
    case ShareUnavailable:
        return "grey_16x16.png";
    default:
        return wxString();
    }
}
