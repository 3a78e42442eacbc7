#pragma once

#include <wx/bitmap.h>
#include <wx/string.h>

#include "core/model/IconNames.h"

// Pictures read as PNG from the icons folder.
class Images
{
public:
    // An invalid bitmap when the file is missing or unreadable.
    static wxBitmap Load(const wxString& file);

    static wxBitmap VolumeStateImage(IconNames::VolumePicture picture);
    // The model's picture, or the application icon when the model has none;
    // spaces in `model` become "_" in place.
    static wxBitmap DeviceImage(wxString& model);
    static wxBitmap MountStateImage(ShareMountState state, bool& shown);
};
