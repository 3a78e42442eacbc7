// The tray icon as a StatusNotifierItem, inside the application: when its
// exported menu is built anew. Runs beside a panel on a private session bus
// (tests/sni/with-panel), in a run of its own.
#include "GuiPlaces.h"
#include "GuiTest.h"

#include "core/model/ShareListCode.h"
#include "core/model/VelListDevice.h"
#include "ui/tray/VelTaskbar.h"

#include <gtest/gtest.h>

#include <wx/menu.h>
#include <wx/process.h>
#include <wx/utils.h>

#include <vector>

namespace
{
class StatusNotifierTray : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(YieldUntil([this] { return m_taskbar.IsStatusNotifierItem(); }))
            << "no StatusNotifierWatcher on the session bus";
        ASSERT_TRUE(YieldUntil([this] { return !m_taskbar.HasExportPending(); }));
    }
    void TearDown() override
    {
        App().GetDevices()->Clear();
        m_taskbar.DevicesMayHaveChanged();
        YieldUntil([this] { return !m_taskbar.HasExportPending(); });
    }

    void AddDevice(int number, int shares)
    {
        auto device = new VelDevice;
        device->MacAddress = wxString::Format("02:10:20:00:00:%02x", number);
        device->DeviceName = wxString::Format("Device %d", number);
        device->Network.ip = wxString::Format("127.0.0.%d", number + 2);
        device->ShareListStatus = ShareListParsed;
        for (int share = 0; share < shares; ++share)
        {
            auto record = new VelShare;
            record->ShareName = wxString::Format("Volume %d", share);
            device->Shares->Append(record);
        }
        App().GetDevices()->Append(device);
    }

    // Waits for the exports under way, then lets the interval between two
    // exports pass, so that the next change is exported in its own turn.
    void Quiet()
    {
        ASSERT_TRUE(YieldUntil([this] { return !m_taskbar.HasExportPending(); }));
        Settle(VelTaskbar::MinExportIntervalMs + 50);
    }

    VelTaskbar& m_taskbar = *App().GetTaskbar();
};
} // namespace

TEST_F(StatusNotifierTray, ChangesOfOneTurnAreExportedOnceAndOnlyWhenTheMenuChanges)
{
    ASSERT_NE(nullptr, m_taskbar.ExportedMenu()) << "the menu is exported from the start";
    Quiet();
    const int exports = m_taskbar.ExportCount();
    m_taskbar.DevicesMayHaveChanged();
    Quiet();
    EXPECT_EQ(exports, m_taskbar.ExportCount()) << "nothing the menu shows changed";

    for (int device = 0; device < 20; ++device)
    {
        AddDevice(device, 3);
        m_taskbar.DevicesMayHaveChanged();
    }
    Quiet();
    EXPECT_EQ(exports + 1, m_taskbar.ExportCount()) << "twenty changes in one turn, one export";
    EXPECT_EQ(20u + 6, m_taskbar.ExportedMenu()->GetMenuItemCount()) << "a submenu per device, the fixed items";
    EXPECT_EQ(60u, m_taskbar.VolumeItemCount()) << "the exported menu's volume items are bound";
}

TEST_F(StatusNotifierTray, AChangeRightAfterAnExportIsExportedWhenTheIntervalIsOver)
{
    Quiet();
    const int exports = m_taskbar.ExportCount();
    AddDevice(0, 2);
    m_taskbar.DevicesMayHaveChanged();
    ASSERT_TRUE(YieldUntil([&] { return m_taskbar.ExportCount() == exports + 1; }));

    AddDevice(1, 1);
    m_taskbar.DevicesMayHaveChanged();
    EXPECT_TRUE(m_taskbar.HasExportPending());
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(exports + 1, m_taskbar.ExportCount()) << "not in this turn: the last export was just now";
    ASSERT_TRUE(YieldUntil([&] { return m_taskbar.ExportCount() == exports + 2; }, 2)) << "the change was lost";
    EXPECT_EQ(2u + 6, m_taskbar.ExportedMenu()->GetMenuItemCount());
    Settle(50);
    EXPECT_EQ(3u, m_taskbar.VolumeItemCount()) << "the replaced menu took only its own bindings along";
}

// Beside a watcher, the icon is the StatusNotifierItem from the start: the
// toolkit's icon is never put up for an X11 tray to embed and lose at once.
TEST_F(StatusNotifierTray, TheToolkitIconIsNeverPutUpWhenTheWatcherAnswers)
{
    EXPECT_TRUE(m_taskbar.IsIconDecided());
    EXPECT_EQ(0, m_taskbar.ToolkitIconsPutUp());
}

namespace
{
// tests/sni/click-later, run beside the test: it finds an entry of the
// exported menu over D-Bus, then clicks it when told to, as a panel does.
class LaterClick : public wxProcess
{
public:
    explicit LaterClick(const std::vector<wxString>& labels)
    {
        Redirect();
        wxString command = wxString(SNI_TOOLS) + "/click-later";
        for (const wxString& label : labels)
            command += " '" + label + "'";
        wxExecute(command, wxEXEC_ASYNC, this);
    }
    // Lets the main loop run (the program answers the script's calls)
    // until the script says `word`.
    bool Says(const wxString& word)
    {
        wxString said;
        YieldUntil([&] {
            while (!m_ended && IsInputAvailable() && !said.EndsWith("\n"))
                said += wxString(static_cast<char>(GetInputStream()->GetC()));
            return said.EndsWith("\n") || m_ended;
        });
        return said.Trim() == word;
    }
    void Go()
    {
        GetOutputStream()->Write("go\n", 3);
        CloseOutput();
    }
    bool Ended() { return YieldUntil([this] { return m_ended; }); }

private:
    void OnTerminate(int, int) override { m_ended = true; }
    bool m_ended = false;
};
} // namespace

// A panel's click (a dbusmenu Event) on an entry of a device that went,
// arriving before the menu is exported anew, does nothing; and the menu is
// exported anew at once, not after the interval between exports.
TEST_F(StatusNotifierTray, AClickOnAnEntryOfADeviceThatWentDoesNothingAndTheMenuIsExportedAtOnce)
{
    std::vector<wxString>& opened = GuiPlaces::WebPagesOpened();
    opened.clear();
    AddDevice(0, 0);
    AddDevice(1, 0);
    m_taskbar.DevicesMayHaveChanged();
    Quiet();
    ASSERT_EQ(2u + 6, m_taskbar.ExportedMenu()->GetMenuItemCount());

    LaterClick click({"Device 0", "Web Access…"});
    ASSERT_TRUE(click.Says("ready")) << "the script did not find the entry";
    // As the dispatcher removes a record: the record is freed; the export
    // follows once the event has been handled.
    App().GetDevices()->RemoveByMac("02:10:20:00:00:00");
    click.Go();
    EXPECT_TRUE(click.Says("sent"));
    EXPECT_TRUE(click.Ended());
    Settle(200);
    EXPECT_TRUE(opened.empty()) << "opened " << opened.front();

    const int exports = m_taskbar.ExportCount();
    m_taskbar.DevicesMayHaveChanged();
    EXPECT_EQ(exports + 1, m_taskbar.ExportCount()) << "the removal waits for the next export";
    EXPECT_EQ(1u + 6, m_taskbar.ExportedMenu()->GetMenuItemCount());
}
