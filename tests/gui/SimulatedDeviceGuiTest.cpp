// End to end with simulated devices on the device side of the test network:
// one of the previous generation found by LOOK, configured through the
// configuration window with its administration password and found again at
// its new address; one found by DNS-SD, configured while Vossel Support is
// off.
#include "ConfigurationWorld.h"
#include "VelBoxConfigurationTestAccess.h"
#include "VelBoxConfirmTestAccess.h"

#include "ui/configuration/VelBoxConfirm.h"
#include "ui/dialogs/VelBoxPreferences.h"
#include "core/discovery/VelLOOKBrowser.h"
#include "core/discovery/VelVossel.h"
#include "support/SimulatedDevice.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <chrono>

namespace
{
const char* const SimulatedMac = "02:10:20:11:22:44";

VelBoxConfirm* Confirm()
{
    return App().GetConfiguration()->GetConfirm();
}

// The user applies the page's settings with `password` and reads the
// outcome, then dismisses the dialog.
wxString ApplyWithPassword(VelBoxConfiguration* window, const wxString& password)
{
    wxString outcome;
    wxTheApp->CallAfter([&] {
        VelBoxConfirm& dialog = *Confirm();
        Controls(dialog).GetPasswordBox()->ChangeValue(password);
        ClickButton(&dialog, VelBoxConfirm::SendId);
        EXPECT_TRUE(YieldUntil([&] { return Controls(dialog).GetCloseButton()->IsEnabled(); }, 15)) << "no answer";
        outcome = Controls(dialog).GetStatusText()->GetLabel();
        outcome.Replace("\n", " ");
        ClickButton(&dialog, Controls(dialog).GetCloseButton()->IsEnabled() ? VelBoxConfirm::CloseId : VelBoxConfirm::CancelId);
    });
    ClickButton(window, VelBoxConfiguration::ApplyId);
    EXPECT_TRUE(YieldUntil([] { return Confirm() == nullptr; }));
    return outcome;
}
} // namespace

TEST_F(ConfigurationTest, SimulatedLegacyDeviceIsConfiguredWithItsAdministrationPassword)
{
    if (SimulatedDevice::DeviceIp().empty())
        GTEST_SKIP() << "needs the test network of netns-run";
    SimulatedDevice device({"--no-dnssd", "--mac", SimulatedMac, "--ip", SimulatedDevice::DeviceIp(),
                            "--admin-password", "secret"});
    ASSERT_TRUE(device.IsReady());
    VelLOOKBrowser& look = *App().GetLookBrowser();

    look.SendLookRequest();
    ASSERT_TRUE(YieldUntil([] { return List()->GetRowCount() == 1; }, 15)) << "the LOOK answer did not come";
    VelDevice* found = Devices().FindByMac(SimulatedMac);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ("Stordeck", found->Model);
    EXPECT_EQ(wxString(SimulatedDevice::DeviceIp()), found->DeviceName);
    EXPECT_EQ(found, Window()->GetCurrentDevice());
    found->UserName = "bob";
    found->Password = "account pw";

    Choose(Controls(Window()).GetManualRadio());
    Type(IpField, "192.0.2.50");
    Type(GatewayField, "192.0.2.1");
    EXPECT_EQ("The network configuration could not be applied on " + found->DeviceName + ".",
              ApplyWithPassword(Window(), "wrong"));
    ASSERT_EQ(1u, List()->GetRowCount()) << "a refused configuration keeps the device";
    EXPECT_EQ("account pw", found->Password);

    EXPECT_EQ("New configuration applied. The disk will reappear in a few moments.",
              ApplyWithPassword(Window(), "secret"));
    EXPECT_TRUE(YieldUntil([] { return !Devices().HasMac(SimulatedMac); }));
    EXPECT_EQ(0u, List()->GetRowCount());

    // LOOK discovery forgot it with its record: its next answer brings it
    // back with the settings it took. The simulator cannot take the address
    // it was given and answers from the device side's address still: the
    // device is addressed (and its IP shown) where its answer came from,
    // never at the address the answer names.
    EXPECT_TRUE(look.SendTimer().IsRunning()) << "a request is due again";
    look.SendLookRequest();
    ASSERT_TRUE(YieldUntil([] { return List()->GetRowCount() == 1; }, 15)) << "the device did not come back";
    VelDevice* again = Devices().FindByMac(SimulatedMac);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(wxString(SimulatedDevice::DeviceIp()), again->Network.ip);
    EXPECT_EQ("192.0.2.1", again->Network.gateway);
    EXPECT_FALSE(again->Network.dhcp);
    EXPECT_EQ(wxString(SimulatedDevice::DeviceIp()), Shown(IpField));
}

// Runs with Vossel Support off (a run of its own): the receiver is started
// for the one command, and stopped once its outcome is in.
TEST_F(ConfigurationTest, VosselOffSimulatedDeviceFoundByDnsSdIsConfiguredToo)
{
    if (SimulatedDevice::DeviceIp().empty())
        GTEST_SKIP() << "needs the test network of netns-run";
    ASSERT_FALSE(App().GetPreferences()->IsVosselEnabled());
    ASSERT_FALSE(VelVossel::Instance().IsRunning());
    SimulatedDevice device({"--name", "Cellar", "--mac", SimulatedMac, "--ip", SimulatedDevice::DeviceIp(),
                            "--model", "SK mini", "--admin-password", "secret"});
    ASSERT_TRUE(device.IsReady());
    ASSERT_TRUE(YieldUntil([] { return List()->GetRowCount() == 1; }, 20)) << "the announcement did not come";
    EXPECT_EQ("Cellar", Window()->GetCurrentDevice()->DeviceName);

    Choose(Controls(Window()).GetDhcpRadio());
    EXPECT_EQ("New configuration applied. The disk will reappear in a few moments.",
              ApplyWithPassword(Window(), "secret"));
    EXPECT_TRUE(YieldUntil([] { return !Devices().HasMac(SimulatedMac); }));
    EXPECT_FALSE(VelVossel::Instance().IsRunning()) << "the receiver ran for this command only";
}

// Two devices answer LOOK with one address, hence one name: each has its
// row, and a configuration applied to one, whose answer writes the MAC
// address in lower case with "-", takes only that one's row.
TEST_F(ConfigurationTest, TwoLookDevicesWithOneNameAndAnOddlyWrittenAnswer)
{
    if (SimulatedDevice::DeviceIp().empty())
        GTEST_SKIP() << "needs the test network of netns-run";
    const char* const otherMac = "02:AB:CD:11:22:55";
    const char* const oddMac = "02:AB:CD:11:22:66";
    SimulatedDevice other({"--no-dnssd", "--mac", otherMac, "--ip", SimulatedDevice::DeviceIp(),
                           "--admin-password", "other"});
    SimulatedDevice odd({"--no-dnssd", "--mac", oddMac, "--ip", SimulatedDevice::DeviceIp(), "--admin-password",
                         "secret", "--answer-mac-lower-dashes"});
    ASSERT_TRUE(other.IsReady());
    ASSERT_TRUE(odd.IsReady());
    App().GetLookBrowser()->SendLookRequest();
    ASSERT_TRUE(YieldUntil([] { return List()->GetRowCount() == 2; }, 15)) << "a row each";
    VelDevice* target = Devices().FindByMac(oddMac);
    ASSERT_NE(nullptr, target);
    ASSERT_NE(nullptr, Devices().FindByMac(otherMac));
    EXPECT_EQ(target->DeviceName, Devices().FindByMac(otherMac)->DeviceName) << "one name";

    Click(RowOf(target));
    Choose(Controls(Window()).GetDhcpRadio());
    EXPECT_EQ("New configuration applied. The disk will reappear in a few moments.",
              ApplyWithPassword(Window(), "secret"));
    EXPECT_TRUE(YieldUntil([&] { return !Devices().HasMac(oddMac); }));
    Settle();
    EXPECT_TRUE(Devices().HasMac(otherMac)) << "the other device keeps its record";
    ASSERT_EQ(1u, List()->GetRowCount());
    EXPECT_EQ(otherMac, List()->GetRow(0)->GetDevice()->MacAddress);
}

// Runs with Vossel Support off: nobody answers, the command times out with
// the failure outcome, and the receiver that listened for the answer stops.
TEST_F(ConfigurationTest, VosselOffNoAnswerTimesOutAndStopsTheReceiver)
{
    ASSERT_FALSE(App().GetPreferences()->IsVosselEnabled());
    AnnounceNumbered(1, false);
    Choose(Controls(Window()).GetDhcpRadio());
    bool listened = false;
    wxString outcome;
    wxTheApp->CallAfter([&] {
        VelBoxConfirm& dialog = *Confirm();
        Controls(dialog).GetPasswordBox()->ChangeValue("pw");
        ClickButton(&dialog, VelBoxConfirm::SendId);
        EXPECT_TRUE(YieldUntil([] { return VelVossel::Instance().IsRunning(); }, 2));
        listened = VelVossel::Instance().IsRunning();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_TRUE(YieldUntil([&] { return Controls(dialog).GetCloseButton()->IsEnabled(); }, 15)) << "no time-out";
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(9));
        outcome = Unwrapped(Controls(dialog).GetStatusText()->GetLabel());
        ClickButton(&dialog, VelBoxConfirm::CloseId);
    });
    ClickButton(Window(), VelBoxConfiguration::ApplyId);
    EXPECT_TRUE(YieldUntil([] { return Confirm() == nullptr; }));
    EXPECT_TRUE(listened) << "the receiver listened for the answer";
    EXPECT_EQ("The network configuration could not be applied on Device 1.", outcome);
    EXPECT_FALSE(VelVossel::Instance().IsRunning()) << "and stopped once the command timed out";
}
