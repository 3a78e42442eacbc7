// The tray icon as a StatusNotifierItem, inside the application: when its
// exported menu is built anew. Runs beside a panel on a private session bus
// (tests/sni/with-panel), in a run of its own.
#include "GuiTest.h"

#include "core/model/ShareListCode.h"
#include "core/model/VelListDevice.h"
#include "tray/VelTaskbar.h"

#include <gtest/gtest.h>

#include <wx/menu.h>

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
