// LOOK discovery end to end: the browser's request goes out as a broadcast,
// simulated devices on the device side answer, the receiver hands the
// answers to the browser.
#include "support/SimulatedDevice.h"
#include "core/discovery/VelLOOKBrowser.h"
#include "core/discovery/VelVossel.h"
#include "support/EventSink.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(Look, DevicesAnsweringTheRequestAreFoundOncePerMac)
{
    // The same device twice, writing its MAC with "-" and with ":".
    SimulatedDevice dashes({"--no-dnssd", "--mac", "02:10:20:11:22:88", "--mac-dashes", "--ip", "192.0.2.2"});
    SimulatedDevice colons({"--no-dnssd", "--mac", "02:10:20:11:22:88", "--ip", "192.0.2.2"});
    SimulatedDevice other({"--no-dnssd", "--mac", "02:10:20:11:22:99", "--ip", "192.0.2.3", "--dhcp"});
    ASSERT_TRUE(dashes.IsReady() && colons.IsReady() && other.IsReady());

    EventSink listener;
    VelVossel receiver;
    VelLOOKBrowser browser(receiver);
    browser.StartLooking();
    ASSERT_TRUE(EventSink::WaitUntil([&] { return listener.Find(VosselStatus, 600) != nullptr; }, 5));
    // No request before the send timer fires, 31 to 40 s after the start.
    EXPECT_TRUE(browser.SendTimer().IsRunning());
    EXPECT_GE(browser.SendTimer().GetInterval(), 31000);
    EXPECT_LE(browser.SendTimer().GetInterval(), 40000);
    EventSink::Settle(0.3);
    EXPECT_EQ(0u, listener.CountOf(LegacyDeviceFound));

    browser.SendLookRequest();
    browser.SendLookRequest();
    ASSERT_TRUE(EventSink::WaitUntil([&] { return listener.CountOf(LegacyDeviceFound) >= 2; }, 5));
    EventSink::Settle(0.5);
    EXPECT_EQ(2u, listener.CountOf(LegacyDeviceFound));
    ASSERT_EQ(2u, browser.Devices().size());
    std::vector<wxString> macs;
    for (const auto& event : listener.events)
    {
        if (event->Kind != LegacyDeviceFound)
            continue;
        const auto device = VelLOOKDevice::FromEvent(*event);
        ASSERT_TRUE(device);
        macs.push_back(device->Record.mac);
        EXPECT_EQ(device->Record.mac == "02:10:20:11:22:99", device->Record.network.dhcp);
        // Each is named and addressed where its answer came from: the
        // device side's address, whatever address the answer names (the
        // other device's says 192.0.2.3, which the device side does not
        // have).
        EXPECT_EQ(SimulatedDevice::DeviceIp(), device->Name.utf8_string());
        EXPECT_EQ(SimulatedDevice::DeviceIp(), device->Record.network.ip.utf8_string());
    }
    std::sort(macs.begin(), macs.end());
    EXPECT_EQ((std::vector<wxString>{"02:10:20:11:22:88", "02:10:20:11:22:99"}), macs);

    listener.events.clear();
    receiver.RequestStop(true);
    browser.StopLooking();
    EXPECT_FALSE(receiver.IsRunning());
    EventSink::Settle(0);
    EXPECT_EQ(2u, listener.CountOf(LegacyDeviceLost));
    EXPECT_TRUE(browser.Devices().empty());
}
