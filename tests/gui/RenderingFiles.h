#pragma once

#include "core/base/InstallPaths.h"
#include "ui/controls/PictureRenderings.h"

#include <wx/image.h>
#include <wx/utils.h>

// The renderings of the pictures as the build wrote them, and the scale of
// the screen the test runs on.

// 2 on a screen scaled to 200 % (GDK_SCALE=2), 1 otherwise.
inline double ScreenScale()
{
    wxString scale;
    return wxGetEnv("GDK_SCALE", &scale) && scale == "2" ? 2.0 : 1.0;
}

// NAME.png of the icons folder at scale 1, NAME@2x.png at scale 2.
inline wxImage ReadRendering(const wxString& file, double scale)
{
    const wxString path = InstallPaths::IconsFolder() + file;
    wxImage image;
    image.LoadFile(scale == 2 ? PictureRenderings::DoublePath(path) : path, wxBITMAP_TYPE_PNG);
    return image;
}
