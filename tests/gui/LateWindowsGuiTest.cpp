// The windows the tray opens are built when first shown, not at start-up.
// Each test here runs in an application of its own (one ctest run each), so
// that what happened before the window was built is all the window has to
// go by.
#include "GuiTest.h"
#include "VelBoxConfigurationTestAccess.h"
#include "support/Announcements.h"

#include "ui/configuration/VelBoxConfiguration.h"
#include "ui/configuration/VelDeviceOnList.h"
#include "ui/configuration/VelElement.h"
#include "ui/configuration/VelShareOnList.h"
#include "core/model/VelDevice.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"
#include "ui/dialogs/VelBoxPreferences.h"
#include "ui/dialogs/VelWakeOnLan.h"
#include "ui/dialogs/VelWakeOnLanMessage.h"
#include "core/discovery/VelVossel.h"
#include "ui/tray/VelTaskbar.h"

#include <gtest/gtest.h>

#include <wx/notebook.h>
#include <wx/stattext.h>

namespace
{
// The top-level windows of type T the application has built so far.
template <typename T> int Built()
{
    int count = 0;
    for (wxWindow* window : wxTopLevelWindows)
        count += dynamic_cast<T*>(window) ? 1 : 0;
    return count;
}

void ExpectNoHiddenWindowBuilt()
{
    EXPECT_EQ(0, Built<VelBoxConfiguration>());
    EXPECT_EQ(0, Built<VelBoxPreferences>());
    EXPECT_EQ(0, Built<VelWakeOnLan>());
    EXPECT_EQ(0, Built<VelWakeOnLanMessage>());
}

wxString Mac(int device)
{
    return wxString::Format("02:00:00:00:00:%02d", device);
}

wxString Ip(int device)
{
    return wxString::Format("192.168.1.%d", 20 + device);
}

// Devices 1 to 3 announced (the model lists no volumes, so nothing goes to
// the network), then device 2 gone again: all before any window exists.
void AnnounceThreeAndWithdrawTheSecond()
{
    for (int device = 1; device <= 3; ++device)
    {
        Announcements::Resolved(wxString::Format("Device %d", device),
                                Announcements::Txt("SK mini", Mac(device), Ip(device), {"DHCP=no"}))
            .Post();
    }
    ASSERT_TRUE(YieldUntil([] { return App().GetDevices()->GetCount() == 3; }));
    VelEvent::DeviceRemoved("Device 2", Mac(2)).Post();
    ASSERT_TRUE(YieldUntil([] { return !App().GetDevices()->HasMac(Mac(2)); }))
        << "a device gone before the window existed kept its record";
}

// The rows of the window, by MAC address.
std::vector<wxString> RowMacs(const VelBoxConfiguration& window)
{
    std::vector<wxString> macs;
    for (const VelElement* row : window.GetDeviceList()->GetRows())
        macs.push_back(row->GetDevice()->MacAddress);
    return macs;
}

const VelBoxConfiguration* ShownConfiguration()
{
    for (wxWindow* window : wxTopLevelWindows)
    {
        auto configuration = dynamic_cast<VelBoxConfiguration*>(window);
        if (configuration && configuration->IsShown())
            return configuration;
    }
    return nullptr;
}
} // namespace

// "Configuration Window…" from the tray after devices came and went: the
// window built then holds a row for each device known, in the order they
// came, with the first one current and loaded, and is past its
// "no device yet" state.
TEST(LateWindows, ConfigurationShownLateHoldsEveryKnownDeviceWithTheFirstCurrent)
{
    ExpectNoHiddenWindowBuilt();
    AnnounceThreeAndWithdrawTheSecond();
    EXPECT_EQ(0, Built<VelBoxConfiguration>()) << "announcements built the window";

    VelEvent::ShowConfiguration().Post();
    ASSERT_TRUE(YieldUntil([] { return ShownConfiguration() != nullptr; }));
    const VelBoxConfiguration& window = *ShownConfiguration();
    EXPECT_EQ(1, Built<VelBoxConfiguration>());
    EXPECT_EQ((std::vector<wxString>{Mac(1), Mac(3)}), RowMacs(window));
    ASSERT_NE(nullptr, window.GetCurrentDevice());
    EXPECT_EQ(Mac(1), window.GetCurrentDevice()->MacAddress);
    EXPECT_TRUE(window.GetCurrentRow()->IsSelected());
    EXPECT_EQ(Mac(1), Controls(window).GetMacValue()->GetLabel());
    // The listing state of the record: this model lists no volumes.
    EXPECT_EQ(ShareListUnavailable, Controls(window).GetVolumeList()->GetState());
    EXPECT_EQ(window.GetCurrentDevice()->ShareListStatus, Controls(window).GetVolumeList()->GetState());
    EXPECT_FALSE(window.IsWaitingForFirstDevice());
    EXPECT_EQ(VelBoxConfiguration::NetworkPage, Controls(window).GetNotebook()->GetSelection());
    EXPECT_EQ(0, Built<VelBoxPreferences>() + Built<VelWakeOnLan>()) << "other windows were built with it";
}

// The tray's "show the volumes of this device" before the window exists:
// that device's row is current and the Volumes page is open when it shows.
TEST(LateWindows, TrayAsksForVolumesOfADeviceBeforeTheWindowExists)
{
    ExpectNoHiddenWindowBuilt();
    AnnounceThreeAndWithdrawTheSecond();
    App().GetTaskbar()->ShowVolumesOf(Mac(3));
    VelEvent::ShowConfiguration().Post();
    ASSERT_TRUE(YieldUntil([] { return ShownConfiguration() != nullptr; }));
    const VelBoxConfiguration& window = *ShownConfiguration();
    EXPECT_EQ((std::vector<wxString>{Mac(1), Mac(3)}), RowMacs(window));
    ASSERT_NE(nullptr, window.GetCurrentDevice());
    EXPECT_EQ(Mac(3), window.GetCurrentDevice()->MacAddress);
    EXPECT_EQ(VelBoxConfiguration::VolumesPage, Controls(window).GetNotebook()->GetSelection());
}

// The preferences shown late show Vossel Support as it stands (on, with the
// status the receiver reported last), and the Wake-on-LAN dialog with its
// result dialog come when asked for.
TEST(LateWindows, PreferencesAndWakeOnLanShownLateShowTheCurrentState)
{
    ExpectNoHiddenWindowBuilt();
    ASSERT_TRUE(GuiScenario::current.vosselOn) << "run with Vossel Support on";
    // The receiver's own report goes first.
    ASSERT_TRUE(VelVossel::Instance().WaitUntilListening(std::chrono::seconds(5)));
    YieldUntil([] { return false; }, 1);
    VelEvent::VosselStatus(VelVossel::PortsTaken).Post();
    VelEvent::ShowPreferences().Post();
    ASSERT_TRUE(YieldUntil([] { return Built<VelBoxPreferences>() == 1; }));
    VelBoxPreferences* preferences = App().GetPreferences();
    EXPECT_TRUE(YieldUntil([&] { return preferences->IsShown(); }));
    EXPECT_TRUE(preferences->IsVosselEnabled());
    EXPECT_EQ("Deactivate", preferences->GetVosselButton()->GetLabel());
    EXPECT_NE(wxNOT_FOUND, Unwrapped(preferences->GetVosselStatusText()).Find("4445"));
    EXPECT_EQ(0, Built<VelWakeOnLan>());

    VelEvent::ShowWakeOnLan().Post();
    ASSERT_TRUE(YieldUntil([] { return Built<VelWakeOnLan>() == 1 && App().GetWakeOnLan()->IsShown(); }));
    EXPECT_EQ(1, Built<VelWakeOnLanMessage>());
    EXPECT_EQ(App().GetWakeOnLan()->GetSize().GetWidth() + 10, App().GetWakeOnLanMessage()->GetSize().GetWidth());
    EXPECT_EQ(0, Built<VelBoxConfiguration>());
}
