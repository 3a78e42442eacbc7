#include "ui/controls/Images.h"

#include "core/base/InstallPaths.h"
#include "core/model/IconNames.h"
#include "ui/controls/PictureRenderings.h"

#include <map>

// The icons folder is the running program's, the same for the whole run. A
// missing picture is remembered too: a row of a model without a picture
// asks at every paint.
wxBitmapBundle Images::Load(const wxString& file)
{
    static std::map<wxString, wxBitmapBundle> read;
    const auto known = read.find(file);
    if (known != read.end())
        return known->second;
    wxBitmapBundle picture;
    if (PictureRenderings* renderings = PictureRenderings::Read(InstallPaths::IconsFolder() + file))
        picture = wxBitmapBundle::FromImpl(renderings);
    read.emplace(file, picture);
    return picture;
}

wxBitmapBundle Images::VolumeStateImage(IconNames::VolumePicture picture)
{
    return Load(IconNames::VolumeState(picture));
}

wxBitmapBundle Images::DeviceImage(wxString& model)
{
    const wxBitmapBundle picture = Load(IconNames::DeviceModel(model));
    return picture.IsOk() ? picture : Load(IconNames::ApplicationIcon);
}

wxBitmapBundle Images::MountStateImage(ShareMountState state, bool& shown)
{
    const wxString file = IconNames::MountState(state, shown);
    return shown ? Load(file) : wxBitmapBundle();
}

wxIconBundle Images::Icons(const wxBitmapBundle& picture, const wxWindow* window)
{
    wxIconBundle icons;
    if (!picture.IsOk())
        return icons;
    const wxSize size = picture.GetDefaultSize();
    icons.AddIcon(picture.GetIcon(size));
    const wxSize scaled = picture.GetPreferredBitmapSizeFor(window);
    if (scaled != size)
        icons.AddIcon(picture.GetIcon(scaled));
    return icons;
}
