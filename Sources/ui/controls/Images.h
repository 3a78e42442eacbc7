#pragma once

#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>
#include <wx/string.h>

class wxWindow;

#include "core/model/IconNames.h"

// Pictures of the icons folder, each a bundle of its renderings at scale 1
// and 2 (NAME.png and NAME@2x.png), so that a window draws the one that
// fits its screen's scale. A picture is read on the first request for it
// and kept for the run; the user-interface thread alone asks for pictures.
class Images
{
public:
    // An empty bundle when the file is missing or unreadable.
    static wxBitmapBundle Load(const wxString& file);

    static wxBitmapBundle VolumeStateImage(IconNames::VolumePicture picture);
    // The model's picture, or the application icon when the model has none;
    // spaces in `model` become "_" in place.
    static wxBitmapBundle DeviceImage(wxString& model);
    static wxBitmapBundle MountStateImage(ShareMountState state, bool& shown);

    // The icon of `window`: the picture at scale 1, and on a scaled screen
    // its rendering for that scale too, for the window manager to choose
    // from. A screen at 100 % does without the scale-2 rendering.
    static wxIconBundle Icons(const wxBitmapBundle& picture, const wxWindow* window);
};
