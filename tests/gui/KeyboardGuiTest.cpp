// The configuration window used from the keyboard alone: real key presses
// from the X server (XTest), or on Wayland from GNOME Shell's own virtual
// keyboard or from wtype's under sway, through the toolkit's own key
// handling and GTK's own Tab traversal. Only giving the window the input
// focus uses the pointer (on X) or the compositor.
#include "VolumesWorld.h"

#include "ui/configuration/VelShareItem.h"

#include <gtest/gtest.h>

#include <wx/notebook.h>
#include <wx/uiaction.h>

// Xlib's macros clash with names in the headers above.
#include "ScreenCapture.h"
#include "VelBoxConfigurationTestAccess.h"

namespace
{
// Brighter than any red of a highlighted row.
constexpr unsigned char LightRed = 160;

class KeyboardWalk : public VolumesTest
{
protected:
    void SetUp() override
    {
        VolumesTest::SetUp();
        SKIP_WITHOUT_REAL_INPUT();
    }

    // Two devices, the second with two SMB volumes; the window shows the
    // first device's Network page and has the X input focus (without a
    // window manager the keyboard goes where the pointer is; openbox gives
    // it to the window clicked).
    void ShowTwoDevices()
    {
        DeviceSpec attic{"Attic", "02:00:00:00:00:32"};
        attic.ip = "192.168.1.32";
        Announce(attic);
        AnnounceOffice();
        ListVolumes({{"Docs"}, {"Media"}});
        Controls(Window()).GetNotebook()->ChangeSelection(VelBoxConfiguration::NetworkPage);
        ASSERT_EQ(Devices().FindByMac("02:00:00:00:00:32"), Window()->GetCurrentDevice());
        ASSERT_TRUE(YieldUntil([] { return Window()->IsShownOnScreen(); }));
        if (UnderDrivenWaylandSession())
        {
            ASSERT_TRUE(ActivateOnScreen(Window())) << "the window has no input focus";
            Settle(200);
            return;
        }
        const wxRect page = Controls(Window()).GetNotebook()->GetScreenRect();
        wxUIActionSimulator pointer;
        pointer.MouseMove(page.GetBottomLeft() + wxPoint(20, -20));
        if (!YieldUntil([] { return Window()->IsActive(); }, 2))
            pointer.MouseClick();
        ASSERT_TRUE(YieldUntil([] { return Window()->IsActive(); })) << "the window has no input focus";
        Settle(200);
    }

    static void Press(int key, int modifiers = wxMOD_NONE)
    {
        PressKey(key, modifiers);
        Settle(200);
    }

    // Presses `key` until `reached` says so, at most `presses` times.
    template <typename Reached> static bool PressUntil(int key, int modifiers, Reached reached, int presses = 12)
    {
        for (int press = 0; press < presses && !reached(); ++press)
            Press(key, modifiers);
        return reached();
    }

    static wxWindow* Focused() { return wxWindow::FindFocus(); }
    static VelElement* FocusedDeviceRow() { return dynamic_cast<VelElement*>(Focused()); }
    static VelShareItem* FocusedVolumeRow() { return dynamic_cast<VelShareItem*>(Focused()); }
    static bool FocusIsInNotebook()
    {
        for (wxWindow* window = Focused(); window; window = window->GetParent())
        {
            if (window == Controls(Window()).GetNotebook())
                return true;
        }
        return false;
    }

    // The light dots of the focus frame down the left of a selected row (on
    // its blue highlight), as the screen shows them; the line may be
    // smoothed over two pixel columns.
    static int FrameDots(wxWindow* row)
    {
        row->Refresh();
        row->Update();
        Settle(200);
        const wxImage shot = CaptureScreen(row->GetScreenRect());
        int dots = 0;
        for (int y = 2; y < shot.GetHeight() - 2; ++y)
            dots += std::max(shot.GetRed(1, y), shot.GetRed(2, y)) > LightRed;
        return dots;
    }

    // The menu runs a loop of its own while it is up: it is looked for, then
    // closed with Escape, from a timer (a Wayland popup may take a while).
    // The modifiers are let go of from there too, once the menu is up (or
    // had its moment), as a person's fingers leave them.
    static bool MenuOpensOn(VelShareItem* row, int key, int modifiers)
    {
        bool up = false;
        bool held = true;
        int looks = 0;
        wxTimer look;
        look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            up = row->IsMenuOpen();
            if (held && (up || looks >= 3))
            {
                ReleaseModifiers(modifiers);
                held = false;
            }
            if (!up && ++looks < 30)
                return;
            look.Stop();
            PressKey(WXK_ESCAPE);
        });
        look.Start(100);
        PressKeyHoldingModifiers(key, modifiers);
        Settle(200);
        EXPECT_TRUE(YieldUntil([&] { return !look.IsRunning(); }, 5));
        EXPECT_TRUE(YieldUntil([&] { return !row->IsMenuOpen(); }, 5)) << "the menu did not close";
        return up;
    }
};
} // namespace

TEST_F(KeyboardWalk, ChooseADeviceOpenItsVolumesMountOneAndOpenItsMenu)
{
    ShowTwoDevices();
    PostedEvents posted;

    // Tab reaches the device list, on its current row only.
    ASSERT_TRUE(PressUntil(WXK_TAB, wxMOD_NONE, [] { return FocusedDeviceRow() != nullptr; }))
        << "Tab never reached the device list";
    EXPECT_EQ(List()->GetRow(0), FocusedDeviceRow());

    // Down chooses the second device, as a click on it does.
    Press(WXK_DOWN);
    VelElement* office = List()->GetRow(1);
    EXPECT_EQ(Mac, Window()->GetCurrentDevice()->MacAddress);
    EXPECT_EQ(std::vector<VelElement*>{office}, Highlighted());
    EXPECT_EQ(office, FocusedDeviceRow()) << "the focus goes with the selection";
    EXPECT_EQ(1u, posted.CountOf(ShareListRefresh));
    Press(WXK_UP);
    EXPECT_EQ(List()->GetRow(0), Window()->GetCurrentRow());
    Press(WXK_END);
    EXPECT_EQ(office, Window()->GetCurrentRow());
    posted.Clear();
    Press(WXK_DOWN);
    EXPECT_EQ(office, FocusedDeviceRow()) << "Down stops at the last row";
    EXPECT_EQ(0u, posted.CountOf(ShareListRefresh)) << "the device is not loaded again";
    EXPECT_GT(FrameDots(office), 10) << "the focused row shows its frame";

    // The list is one Tab stop: Tab leaves it for the notebook, Shift+Tab
    // comes back to the current row.
    Press(WXK_TAB);
    EXPECT_TRUE(FocusIsInNotebook()) << "Tab did not leave the device list";
    EXPECT_EQ(0, FrameDots(office)) << "the frame goes with the focus";
    Press(WXK_TAB, wxMOD_SHIFT);
    EXPECT_EQ(office, FocusedDeviceRow());
    Press(WXK_TAB);
    ASSERT_TRUE(FocusIsInNotebook());

    // The notebook's tabs: Right turns to the Volumes page.
    Press(WXK_RIGHT);
    ASSERT_EQ(VelBoxConfiguration::VolumesPage, Controls(Window()).GetNotebook()->GetSelection());
    ASSERT_TRUE(YieldUntil([] { return VolumeList()->GetRows().size() == 2; }));

    // Tab reaches the volume list, on its selected row.
    ASSERT_TRUE(PressUntil(WXK_TAB, wxMOD_NONE, [] { return FocusedVolumeRow() != nullptr; }, 6))
        << "Tab never reached the volume list";
    EXPECT_EQ(Row(0), FocusedVolumeRow());
    Press(WXK_DOWN);
    EXPECT_EQ(Row(1), Window()->GetCurrentVolume());
    EXPECT_EQ(Row(1), FocusedVolumeRow());
    EXPECT_FALSE(Row(0)->IsSelected());
    Press(WXK_HOME);
    ASSERT_EQ(Row(0), FocusedVolumeRow());
    EXPECT_TRUE(Row(0)->IsSelected());
    EXPECT_GT(FrameDots(Row(0)), 10) << "the focused row shows its frame";

    // A new listing rebuilds the rows under the focus: the list keeps it.
    ListVolumes({{"Docs"}, {"Media"}});
    ASSERT_EQ(2u, VolumeList()->GetRows().size());
    EXPECT_EQ(Row(0), FocusedVolumeRow()) << "the focus was lost with the old rows";

    // Enter opens the volume as a double click does: mounted first.
    posted.Clear();
    Press(WXK_RETURN);
    const std::vector<VelEvent> mounts = posted.Of(MountRequest);
    ASSERT_EQ(1u, mounts.size());
    EXPECT_EQ("Docs", mounts[0].Text);
    EXPECT_EQ("Office", mounts[0].Detail);
    EXPECT_EQ(Mac, mounts[0].Name);
    EXPECT_EQ(OpenAfterMount, mounts[0].GetId());

    // Shift+F10 and the Menu key open the volume menu of the focused row.
    ASSERT_TRUE(YieldUntil([] { return FocusedVolumeRow() != nullptr; })) << "the focus was lost";
    EXPECT_TRUE(MenuOpensOn(FocusedVolumeRow(), WXK_F10, wxMOD_SHIFT)) << "Shift+F10";
    ASSERT_NE(nullptr, FocusedVolumeRow());
    EXPECT_TRUE(MenuOpensOn(FocusedVolumeRow(), WXK_MENU, wxMOD_NONE)) << "the Menu key";

    // The volume list is one Tab stop too, and Tab goes round the window
    // without being caught: back to the device list's current row.
    ASSERT_NE(nullptr, FocusedVolumeRow());
    Press(WXK_TAB);
    EXPECT_EQ(nullptr, FocusedVolumeRow()) << "Tab did not leave the volume list";
    EXPECT_TRUE(PressUntil(WXK_TAB, wxMOD_NONE, [] { return FocusedDeviceRow() != nullptr; }))
        << "Tab never came back to the device list";
    EXPECT_EQ(Window()->GetCurrentRow(), FocusedDeviceRow());

    // The focused device goes away: the focus stays in the list, on the
    // device that becomes current.
    Withdraw("Office");
    ASSERT_EQ(1u, List()->GetRowCount());
    EXPECT_EQ(List()->GetRow(0), FocusedDeviceRow());
}

// A list longer than its view scrolls so that the row the keys choose is
// seen.
TEST_F(KeyboardWalk, TheKeysScrollTheChosenDeviceIntoView)
{
    ShowTwoDevices();
    AnnounceNumbered(5);
    ASSERT_TRUE(PressUntil(WXK_TAB, wxMOD_NONE, [] { return FocusedDeviceRow() != nullptr; }));
    const wxRect view(List()->GetScreenPosition(), List()->GetClientSize());
    const auto seen = [&](size_t index) { return view.Contains(List()->GetRow(index)->GetScreenRect()); };
    ASSERT_FALSE(seen(6));
    const size_t page = List()->GetClientSize().GetHeight() / VelDeviceOnList::RowPitch;
    ASSERT_GE(page, 2u);
    const struct
    {
        int key;
        size_t row;
    } moves[] = {{WXK_END, 6}, {WXK_PAGEUP, 6 - page}, {WXK_HOME, 0}, {WXK_PAGEDOWN, page}, {WXK_DOWN, page + 1}};
    for (const auto& move : moves)
    {
        SCOPED_TRACE(move.key);
        Press(move.key);
        EXPECT_EQ(List()->GetRow(move.row), Window()->GetCurrentRow());
        EXPECT_EQ(List()->GetRow(move.row), FocusedDeviceRow());
        EXPECT_TRUE(seen(move.row));
    }
    Click(List()->GetRow(1));
    EXPECT_EQ(List()->GetRow(1), FocusedDeviceRow()) << "a click takes the focus that was in the list along";
}

// Space checks the auto-mount box of the focused volume as a click on it
// does: the choice is kept and the volume mounted, without opening it.
TEST_F(KeyboardWalk, SpaceChecksTheAutoMountBox)
{
    ShowTwoDevices();
    ASSERT_TRUE(PressUntil(WXK_TAB, wxMOD_NONE, [] { return FocusedDeviceRow() != nullptr; }));
    Press(WXK_DOWN);
    Press(WXK_TAB);
    Press(WXK_RIGHT);
    ASSERT_TRUE(YieldUntil([] { return VolumeList()->GetRows().size() == 2; }));
    ASSERT_TRUE(PressUntil(WXK_TAB, wxMOD_NONE, [] { return FocusedVolumeRow() != nullptr; }, 6));
    Press(WXK_DOWN);
    ASSERT_EQ(Row(1), FocusedVolumeRow());

    PostedEvents posted;
    Press(WXK_SPACE);
    const std::vector<VelEvent> mounts = posted.Of(MountRequest);
    ASSERT_EQ(1u, mounts.size());
    EXPECT_EQ("Media", mounts[0].Text);
    EXPECT_EQ(0, mounts[0].GetId()) << "mounted without opening";
    EXPECT_EQ(1u, posted.CountOf(AutoMountChosen));
}
