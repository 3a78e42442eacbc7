// The pictures as the program loads them: bundles of the renderings made at
// build time, NAME.png at scale 1 and NAME@2x.png at scale 2, and drawn at
// the scale of the screen the test runs on (GDK_SCALE).
#include "GuiTest.h"
#include "RenderingFiles.h"

#include "ui/configuration/VelElement.h"
#include "ui/controls/Images.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/image.h>

#include <algorithm>
#include <cstring>

namespace
{
struct Picture
{
    const char* file;
    int size; // at scale 1
};

// Every picture the program draws, by where it shows.
const Picture Pictures[] = {
    // device rows (and the application icon of the dialogs and of models
    // without a picture)
    {"Application_icon_48x48.png", 48}, {"SK_48x48.png", 48}, {"SK_mini_48x48.png", 48},
    {"Stordeck_48x48.png", 48}, {"Stordeck_Tower_48x48.png", 48}, {"Torvik_Duo_48x48.png", 48},
    {"Torvik_Quint_48x48.png", 48}, {"KelvoAtrium_48x48.png", 48}, {"KelvoCloister_48x48.png", 48},
    {"Orin_Network_48x48.png", 48}, {"Tower_Network_48x48.png", 48},
    // drives of the volume rows, and their badges
    {"hdd_mount_32x32.png", 32}, {"hdd_unmount_32x32.png", 32}, {"network_32x32.png", 32},
    {"green_16x16.png", 16}, {"error_16x16.png", 16}, {"grey_16x16.png", 16},
    // spinners, the listing's error picture, the reload button
    {"progress_16x16.png", 16}, {"progress_32x32.png", 32}, {"error_32x32.png", 32}, {"reload.png", 22},
    // the tray icon, at rest and blinking
    {"StatusItemDefault.png", 22}, {"StatusItemBlinking.png", 22},
};

// Same size and the same colour and transparency at every pixel.
bool SamePixels(const wxImage& a, const wxImage& b)
{
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize() || a.HasAlpha() != b.HasAlpha())
        return false;
    const size_t pixels = static_cast<size_t>(a.GetWidth()) * a.GetHeight();
    return std::memcmp(a.GetData(), b.GetData(), pixels * 3) == 0 &&
           (!a.HasAlpha() || std::memcmp(a.GetAlpha(), b.GetAlpha(), pixels) == 0);
}
} // namespace

TEST(Renderings, EveryPictureAtScaleTwoIsItsDoubleRendering)
{
    for (const Picture& picture : Pictures)
    {
        SCOPED_TRACE(picture.file);
        const wxBitmapBundle bundle = Images::Load(picture.file);
        ASSERT_TRUE(bundle.IsOk());
        const wxSize normal(picture.size, picture.size);
        EXPECT_EQ(normal, bundle.GetDefaultSize());
        EXPECT_EQ(normal, bundle.GetPreferredBitmapSizeAtScale(1));
        EXPECT_EQ(normal * 2, bundle.GetPreferredBitmapSizeAtScale(2));

        const wxBitmap atOne = bundle.GetBitmap(normal);
        const wxBitmap atTwo = bundle.GetBitmap(normal * 2);
        EXPECT_EQ(2.0, atTwo.GetScaleFactor());
        EXPECT_EQ(normal, atTwo.GetLogicalSize()) << "it takes the room of the picture at scale 1";
        EXPECT_TRUE(SamePixels(ReadRendering(picture.file, 1), atOne.ConvertToImage()));
        EXPECT_TRUE(SamePixels(ReadRendering(picture.file, 2), atTwo.ConvertToImage()));
        const wxImage enlarged = atOne.ConvertToImage().Scale(normal.x * 2, normal.y * 2);
        EXPECT_FALSE(SamePixels(enlarged, atTwo.ConvertToImage())) << "not the scale-1 picture made larger";
    }
}

TEST(Renderings, TheChoosersGiveBothRenderings)
{
    wxString model = "Torvik Duo";
    bool shown = false;
    const wxBitmapBundle chosen[] = {Images::DeviceImage(model),
                                     Images::VolumeStateImage(IconNames::MountedPicture),
                                     Images::MountStateImage(ShareMountFailed, shown)};
    const char* const files[] = {"Torvik_Duo_48x48.png", "hdd_mount_32x32.png", "error_16x16.png"};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(files[i]);
        const wxSize doubled = chosen[i].GetDefaultSize() * 2;
        EXPECT_TRUE(SamePixels(ReadRendering(files[i], 2), chosen[i].GetBitmap(doubled).ConvertToImage()));
    }
}

// On the test's screen, at 100 % or at 200 %, a window gets the rendering
// made for its scale.
TEST(Renderings, AWindowGetsTheRenderingOfItsScreensScale)
{
    auto frame = new wxFrame(nullptr, wxID_ANY, "scale");
    frame->Show();
    const double scale = ScreenScale();
    EXPECT_EQ(scale, frame->GetDPIScaleFactor()) << "the screen's scale is GDK_SCALE";
    for (const Picture& picture : Pictures)
    {
        SCOPED_TRACE(picture.file);
        const wxBitmap drawn = Images::Load(picture.file).GetBitmapFor(frame);
        EXPECT_EQ(scale, drawn.GetScaleFactor());
        EXPECT_EQ(wxSize(picture.size, picture.size), drawn.GetLogicalSize());
        EXPECT_TRUE(SamePixels(ReadRendering(picture.file, scale), drawn.ConvertToImage()));
    }
    frame->Destroy();
}

// At scale 2 a window's icon holds both renderings; at scale 1 only the
// first, so that the second is never read there.
TEST(Renderings, WindowIconsHoldTheRenderingOfTheScreensScale)
{
    auto frame = new wxFrame(nullptr, wxID_ANY, "icons");
    const wxIconBundle icons = Images::Icons(Images::Load("StatusItemDefault.png"), frame);
    const bool scaled = ScreenScale() == 2;
    ASSERT_EQ(scaled ? 2u : 1u, icons.GetIconCount());
    EXPECT_EQ(wxSize(22, 22), icons.GetIconByIndex(0).GetSize());
    if (scaled)
    {
        EXPECT_EQ(wxSize(44, 44), icons.GetIconByIndex(1).GetSize());
    }
    EXPECT_EQ(0u, Images::Icons(Images::Load("no_such_picture.png"), frame).GetIconCount());
    frame->Destroy();
}

// The mirror under a device's picture is made from the rendering drawn, and
// drawn at its scale: at scale 2 it has twice the pixels in the same room.
TEST(Renderings, TheMirrorOfTheDoubleRenderingKeepsItsScale)
{
    const wxBitmap picture = Images::Load("SK_48x48.png").GetBitmap(wxSize(96, 96));
    const wxBitmap mirror = VelElement::Mirrored(picture);
    EXPECT_EQ(wxSize(96, 48), mirror.GetSize());
    EXPECT_EQ(2.0, mirror.GetScaleFactor());
    EXPECT_EQ(wxSize(48, 24), mirror.GetLogicalSize());
    const wxImage faded = mirror.ConvertToImage();
    const wxImage upright = picture.ConvertToImage();
    // The top row of the mirror is the picture's bottom row, half transparent.
    for (int column = 0; column < 96; ++column)
    {
        EXPECT_EQ(upright.GetRed(column, 95), faded.GetRed(column, 0)) << column;
        EXPECT_EQ(std::max(0, upright.GetAlpha(column, 95) - 127), faded.GetAlpha(column, 0)) << column;
    }
}

// A screen at 100 % never reads the scale-2 rendering; once read, it is kept.
TEST(Renderings, TheDoubleRenderingIsReadOnFirstNeedAndKept)
{
    TempHome folder;
    const wxString icons = InstallPaths::IconsFolder();
    const wxString path = folder.File("drive.png");
    ASSERT_TRUE(wxCopyFile(icons + "hdd_mount_32x32.png", path));
    ASSERT_TRUE(wxCopyFile(icons + "hdd_mount_32x32@2x.png", PictureRenderings::DoublePath(path)));
    const wxBitmapBundle bundle = wxBitmapBundle::FromImpl(PictureRenderings::Read(path));
    ASSERT_TRUE(bundle.IsOk());
    EXPECT_EQ(wxSize(32, 32), bundle.GetBitmap(wxSize(32, 32)).GetSize());

    // Replaced after the bundle was made, before anyone asked for scale 2.
    ASSERT_TRUE(wxCopyFile(icons + "network_32x32@2x.png", PictureRenderings::DoublePath(path)));
    const wxImage network = ReadRendering("network_32x32.png", 2);
    EXPECT_TRUE(SamePixels(network, bundle.GetBitmap(wxSize(64, 64)).ConvertToImage())) << "read when first asked";
    ASSERT_TRUE(wxCopyFile(icons + "hdd_unmount_32x32@2x.png", PictureRenderings::DoublePath(path)));
    EXPECT_TRUE(SamePixels(network, bundle.GetBitmap(wxSize(64, 64)).ConvertToImage())) << "and kept";
}

TEST(Renderings, APictureWithoutItsDoubleRenderingIsEnlarged)
{
    TempHome folder;
    const wxString path = folder.File("alone.png");
    ASSERT_TRUE(wxCopyFile(InstallPaths::IconsFolder() + "green_16x16.png", path));
    const wxBitmapBundle bundle = wxBitmapBundle::FromImpl(PictureRenderings::Read(path));
    ASSERT_TRUE(bundle.IsOk());
    EXPECT_EQ(wxSize(32, 32), bundle.GetPreferredBitmapSizeAtScale(2));
    const wxBitmap enlarged = bundle.GetBitmap(wxSize(32, 32));
    EXPECT_EQ(wxSize(32, 32), enlarged.GetSize());
    EXPECT_EQ(wxSize(16, 16), enlarged.GetLogicalSize());
    EXPECT_EQ(nullptr, PictureRenderings::Read(folder.File("missing.png")));
}
