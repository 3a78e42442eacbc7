// What the screen shows of the pictures the configuration window draws
// itself: the rendering made for the screen's scale (GDK_SCALE), not the
// picture of another scale made larger, in the room the layout gives it.
#include "RenderingFiles.h"
#include "VolumesWorld.h"

#include "ui/configuration/VelElement.h"
#include "ui/controls/KvProgressIndicator.h"

#include <algorithm>
#include <cmath>

// Last: Xlib defines macros (Status, None) that other headers use as names.
#include "ScreenCapture.h"
#include "VelShareOnListTestAccess.h"

namespace
{
// The picture laid over a plain background, as the screen shows it.
wxImage OnBackground(const wxImage& picture, const wxColour& background)
{
    wxImage shown(picture.GetSize());
    for (int y = 0; y < picture.GetHeight(); ++y)
    {
        for (int x = 0; x < picture.GetWidth(); ++x)
        {
            const int alpha = picture.HasAlpha() ? picture.GetAlpha(x, y) : 255;
            const auto blend = [alpha](int front, int back) { return (front * alpha + back * (255 - alpha)) / 255; };
            shown.SetRGB(x, y, blend(picture.GetRed(x, y), background.Red()),
                         blend(picture.GetGreen(x, y), background.Green()),
                         blend(picture.GetBlue(x, y), background.Blue()));
        }
    }
    return shown;
}

// The window manager puts a window at a whole screen pixel, which on a
// scaled screen need not be a whole logical pixel: a window's logical place
// may be one screen pixel off, and pictures are compared at each shift up
// to that much.
constexpr int Slack = 2;

// The mean difference, per colour channel, of `picture` and the part of
// `shown` that lies under it when shifted by `shift`.
double Difference(const wxImage& picture, const wxImage& shown, const wxPoint& shift)
{
    double sum = 0;
    for (int y = 0; y < picture.GetHeight(); ++y)
    {
        for (int x = 0; x < picture.GetWidth(); ++x)
        {
            const int sx = x + shift.x;
            const int sy = y + shift.y;
            sum += std::abs(picture.GetRed(x, y) - shown.GetRed(sx, sy)) +
                   std::abs(picture.GetGreen(x, y) - shown.GetGreen(sx, sy)) +
                   std::abs(picture.GetBlue(x, y) - shown.GetBlue(sx, sy));
        }
    }
    return sum / (3.0 * picture.GetWidth() * picture.GetHeight());
}

// The smallest difference of `picture` with `shown` (which is larger by the
// slack on each side) at any shift within the slack.
double BestDifference(const wxImage& picture, const wxImage& shown)
{
    double best = 255;
    for (int dy = 0; dy <= 2 * Slack; ++dy)
    {
        for (int dx = 0; dx <= 2 * Slack; ++dx)
            best = std::min(best, Difference(picture, shown, wxPoint(dx, dy)));
    }
    return best;
}

// What the screen shows of `window` in `area`, given in logical pixels,
// with the slack around it.
wxImage ShownArea(wxWindow* window, const wxRect& area)
{
    const int scale = static_cast<int>(ScreenScale());
    const wxImage shot = Capture(window);
    EXPECT_EQ(window->GetSize().GetWidth() * scale, shot.GetWidth()) << "the window keeps its logical size";
    const wxRect screen =
        wxRect(area.x * scale, area.y * scale, area.width * scale, area.height * scale).Inflate(Slack);
    return shot.Size(screen.GetSize(), -screen.GetPosition(), 255, 255, 255);
}

// The screen shows the rendering of its scale in `shown`, on white; at
// scale 2 that is clearly not the scale-1 picture made twice as large.
void ExpectRenderingOfTheScreensScale(const wxImage& shown, const wxString& file)
{
    const wxColour background = *wxWHITE;
    const double scale = ScreenScale();
    const wxImage rendering = ReadRendering(file, scale);
    ASSERT_EQ(rendering.GetSize(), shown.GetSize() - wxSize(2 * Slack, 2 * Slack)) << file;
    const double difference = BestDifference(OnBackground(rendering, background), shown);
    EXPECT_LT(difference, 1.0) << file;
    if (scale == 2)
    {
        // Pictures this smooth stay close to their enlarged selves, but
        // several times farther than to their own rendering.
        const wxImage enlarged = ReadRendering(file, 1).Scale(rendering.GetWidth(), rendering.GetHeight());
        EXPECT_GT(BestDifference(OnBackground(enlarged, background), shown), 3 * difference + 0.5) << file;
    }
}

} // namespace

TEST_F(VolumesTest, RowsDrawTheRenderingOfTheScreensScale)
{
    if (!OnX11Display())
        GTEST_SKIP() << "the window's pixels are compared on an X display";
    AnnounceOffice();
    ListVolumes({{"Docs"}, {"Media"}});
    // The second row: not selected, on white, not mounted.
    VelShareItem* row = VolumeList()->GetRows().at(1);
    const wxImage drive = ShownArea(row, wxRect(15, 15, 32, 32));
    ExpectRenderingOfTheScreensScale(drive, "hdd_unmount_32x32.png");

    // The device's picture in its row, at the place the layout gives it.
    VelElement* device = List()->GetRow(0);
    const int x = VelElement::PictureX(List()->GetRowCount());
    device->Deselect();
    const wxImage picture = ShownArea(device, wxRect(x, VelElement::PictureY, 48, 48));
    ExpectRenderingOfTheScreensScale(picture, "SK_mini_48x48.png");
    device->Select();
}

TEST_F(VolumesTest, TheSpinnerTurnsTheRenderingOfTheScreensScale)
{
    if (!OnX11Display())
        GTEST_SKIP() << "the window's pixels are compared on an X display";
    AnnounceOffice();
    ListVolumes({}, ShareListRequested);
    KvProgressIndicator* spinner = Controls(VolumeList()).GetSpinner();
    ASSERT_TRUE(YieldUntil([spinner] { return spinner->IsShown(); }));
    spinner->Stop();
    for (int tick = 0; tick < KvProgressIndicator::Steps && spinner->GetFrame() != 0; ++tick)
        spinner->Tick();
    ASSERT_EQ(0, spinner->GetFrame()) << "the picture unturned";
    EXPECT_EQ(wxSize(32, 32), spinner->GetSize());
    const wxImage shown = ShownArea(spinner, wxRect(0, 0, 32, 32));
    ExpectRenderingOfTheScreensScale(shown, "progress_32x32.png");
}
