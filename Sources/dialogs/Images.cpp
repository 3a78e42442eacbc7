/*
 * Loads PNG pictures from the installed icons folder, with a missing or unreadable file giving an
 * invalid bitmap. It also maps volume states, device models and mount states to file names through
 * IconNames.
 */
#include "dialogs/Images.h"

#include "core/model/IconNames.h"
#include "core/base/InstallPaths.h"

#include <wx/filename.h>
#include <wx/log.h>

wxBitmap Images::Load(const wxString& file)
{
    wxBitmap bitmap;
    const wxString path = InstallPaths::IconsFolder() + file;
    // An empty name would make the path the icons folder itself, so it is refused before the
    // existence check.
    if (!file.empty() && wxFileName::FileExists(path))
    {
        // Messages that wxWidgets would log about an unreadable file are suppressed only while
        // this block runs.
        wxLogNull quiet;
        bitmap.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    return bitmap;
}

wxBitmap Images::VolumeStateImage(IconNames::VolumePicture picture)
{
    return Load(IconNames::VolumeState(picture));
}

wxBitmap Images::DeviceImage(wxString& model)
{
    const wxBitmap picture = Load(IconNames::DeviceModel(model));
    return picture.IsOk() ? picture : Load(IconNames::ApplicationIcon);
}

wxBitmap Images::MountStateImage(ShareMountState state, bool& shown)
{
    const wxString file = IconNames::MountState(state, shown);
    // When MountState sets `shown` false, no file is read and an invalid bitmap comes back.
    return shown ? Load(file) : wxBitmap();
}
