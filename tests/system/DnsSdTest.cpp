// DNS-SD browsing against real Avahi daemons: the device side announces
// with kelvosim, the application side's daemon sees it over mDNS on the
// test network, and VelAvahi reports it.
#include "support/SimulatedDevice.h"
#include "core/discovery/GenericAvahi.h"
#include "core/discovery/VelAvahi.h"
#include "support/EventSink.h"
#include "support/NetworkSettingsPrinter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

struct DnsSd : testing::Test
{
    // The events about one instance, in the order they came.
    std::vector<const VelEvent*> EventsFor(const wxString& name) const
    {
        std::vector<const VelEvent*> found;
        for (const auto& event : listener.events)
        {
            if (event->Name == name)
                found.push_back(event.get());
        }
        return found;
    }

    bool WaitForEvents(const wxString& name, size_t count, double seconds)
    {
        return EventSink::WaitUntil([&] { return EventsFor(name).size() >= count; }, seconds);
    }

    EventSink listener;
};
} // namespace

TEST_F(DnsSd, AnnouncedDeviceIsRemovedThenResolvedWithItsTxtRecord)
{
    struct Case
    {
        const char* name; // UTF-8
        const char* mac;
        const char* version; // UTF-8
    };
    const Case cases[] = {
        {"Kelvo Office", "02:10:20:11:22:33", "2.0.1"},
        {"B\xC3\xBCro \xE2\x80\x93 Kelvo \xE6\x9D\xB1\xE4\xBA\xAC", "02:10:20:11:22:44", "2.1 \xCE\xB2"},
    };
    std::vector<std::unique_ptr<SimulatedDevice>> devices;
    for (const Case& c : cases)
    {
        devices.push_back(std::make_unique<SimulatedDevice>(std::vector<std::string>{
            "--no-vossel", "--name", c.name, "--mac", c.mac, "--mac-dashes", "--ip", "192.0.2.2", "--model",
            "Torvik Duo", "--version", c.version, "--dhcp"}));
        ASSERT_TRUE(devices.back()->IsReady()) << c.name;
    }
    VelAvahi avahi;
    ASSERT_TRUE(avahi.start());
    for (const Case& c : cases)
    {
        const wxString name = wxString::FromUTF8(c.name);
        ASSERT_TRUE(WaitForEvents(name, 2, 15)) << c.name;
        const auto events = EventsFor(name);
        EXPECT_EQ(DeviceRemoved, events[0]->Kind) << c.name;
        EXPECT_EQ(DeviceResolved, events[1]->Kind) << c.name;

        // Sent with "-" in the MAC address, read with ":".
        const AnnouncedDevice& record = events[1]->Record;
        EXPECT_EQ("Torvik Duo", record.model);
        EXPECT_EQ(wxString::FromUTF8(c.version), record.version);
        EXPECT_EQ(c.mac, record.mac);
        EXPECT_EQ(c.mac, events[1]->Text);
        EXPECT_EQ((NetworkSettings{true, "192.0.2.2", "255.255.255.0", "0.0.0.0", "0.0.0.0", "0.0.0.0"}),
                  record.network);
    }
    avahi.stop();
}

// A TXT value that is not UTF-8 costs that value only.
TEST_F(DnsSd, TxtValueThatIsNotUtf8SpoilsNothingElse)
{
    SimulatedDevice device({"--no-vossel", "--name", "Kelvo Bytes", "--mac", "02:10:20:11:22:55", "--ip",
                            "192.0.2.2", "--txt", "TYPE=\xFF\xFE", "--txt", "VERSION=3.0"});
    ASSERT_TRUE(device.IsReady());
    VelAvahi avahi;
    ASSERT_TRUE(avahi.start());
    ASSERT_TRUE(WaitForEvents("Kelvo Bytes", 2, 15));
    const VelEvent* resolved = EventsFor("Kelvo Bytes")[1];
    ASSERT_EQ(DeviceResolved, resolved->Kind);
    // TYPE, which the bytes spoilt, is read by nobody (GenericAvahiTxtItems
    // shows what becomes of such bytes).
    EXPECT_EQ("3.0", resolved->Record.version);
    EXPECT_EQ("02:10:20:11:22:55", resolved->Record.mac);
    EXPECT_EQ("192.0.2.2", resolved->Record.network.ip);
}

TEST_F(DnsSd, WithdrawnDeviceIsRemoved)
{
    SimulatedDevice device({"--no-vossel", "--name", "Kelvo Leaving", "--mac", "02:10:20:11:22:66"});
    ASSERT_TRUE(device.IsReady());
    VelAvahi avahi;
    ASSERT_TRUE(avahi.start());
    ASSERT_TRUE(WaitForEvents("Kelvo Leaving", 2, 15));
    ASSERT_TRUE(device.Withdraw());
    ASSERT_TRUE(WaitForEvents("Kelvo Leaving", 3, 15));
    const auto events = EventsFor("Kelvo Leaving");
    EXPECT_EQ(DeviceRemoved, events[0]->Kind);
    EXPECT_EQ("", events[0]->Text) << "nothing was announced under it yet";
    EXPECT_EQ(DeviceResolved, events[1]->Kind);
    EXPECT_EQ(DeviceRemoved, events[2]->Kind);
    EXPECT_EQ("02:10:20:11:22:66", events[2]->Text) << "the withdrawal names the device it announced";
}

// The ghost is announced without the records a resolver needs; Avahi gives
// up on it after its resolver timeout (about 5 s).
TEST_F(DnsSd, InstanceThatCannotBeResolvedIsRemovedThenFailed)
{
    SimulatedDevice ghost({"--no-vossel", "--ghost", "--name", "Kelvo Ghost"});
    ASSERT_TRUE(ghost.IsReady());
    VelAvahi avahi;
    ASSERT_TRUE(avahi.start());
    ASSERT_TRUE(WaitForEvents("Kelvo Ghost", 2, 20));
    const auto events = EventsFor("Kelvo Ghost");
    EXPECT_EQ(DeviceRemoved, events[0]->Kind);
    EXPECT_EQ(DeviceResolveFailed, events[1]->Kind);
}

TEST_F(DnsSd, StoppingWhileAResolutionIsPendingReturnsPromptly)
{
    SimulatedDevice ghost({"--no-vossel", "--ghost", "--name", "Kelvo Pending"});
    ASSERT_TRUE(ghost.IsReady());
    VelAvahi avahi;
    ASSERT_TRUE(avahi.start());
    // DeviceRemoved comes when the resolver starts; it cannot succeed.
    ASSERT_TRUE(WaitForEvents("Kelvo Pending", 1, 15));
    const auto begin = Clock::now();
    avahi.stop();
    EXPECT_LT(Clock::now() - begin, std::chrono::seconds(1));
    EventSink::Settle(0.2);
    EXPECT_EQ(1u, EventsFor("Kelvo Pending").size());
}

// quit() from the loop's own thread, right after the resolver was started,
// before anything else: run() ends, freeing the pending resolver.
TEST_F(DnsSd, QuitFromAHookEndsTheLoop)
{
    class QuitAtFirstSight : public GenericAvahi
    {
    public:
        std::atomic<int> removed{0};

    protected:
        void service_removed(const ServiceInstance&) override
        {
            ++removed;
            quit();
        }
    };
    SimulatedDevice ghost({"--no-vossel", "--ghost", "--name", "Kelvo Glimpse"});
    ASSERT_TRUE(ghost.IsReady());
    QuitAtFirstSight avahi;
    std::atomic<bool> ended{false};
    int result = -1;
    std::thread loop([&] {
        result = avahi.run();
        ended = true;
    });
    const bool endedInTime = EventSink::WaitUntil([&] { return ended.load(); }, 15);
    if (!endedInTime)
        avahi.quit();
    loop.join();
    EXPECT_TRUE(endedInTime);
    EXPECT_EQ(0, result);
    EXPECT_GE(avahi.removed.load(), 1);
}

TEST_F(DnsSd, StopRightAfterStartReturnsPromptly)
{
    VelAvahi avahi;
    ASSERT_TRUE(avahi.start());
    const auto begin = Clock::now();
    avahi.stop();
    EXPECT_LT(Clock::now() - begin, std::chrono::seconds(1));
}
