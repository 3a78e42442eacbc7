/*
 * Checks how LOOK answers become device records and how VelLOOKBrowser keeps them. The
 * VelLOOKDevice tests parse answer text with FromAnswer: a slash-separated datagram of the word
 * CONF, a MAC, a DHCP flag and address fields. They also round-trip records through FoundEvent and
 * FromEvent. The BrowserTest fixture feeds answers into the browser's event queue, lets pending
 * events be processed, and then reads both the browser's device list and the events collected by
 * the EventSink listener. The later tests drive the send and ageing timers through restart, forget
 * and stop, and check that a browser destroyed with an answer still queued delivers nothing.
 */
#include "support/EventSink.h"
#include "support/NetworkSettingsPrinter.h"
#include "core/discovery/VelLOOKBrowser.h"
#include "core/discovery/VelVossel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
// One full answer with the MAC written with dashes and DHCP off, then the address, mask, gateway,
// DNS and WINS fields in that order, as the NetworkSettings comparison in RecordFromAnAnswer
// shows. Its named address equals OfficeIp, so sender and named address agree.
const wxString OfficeAnswer = "CONF/00-11-22-33-44-55/false/192.168.1.9/255.255.255.0/192.168.1.1/192.168.1.2/0.0.0.0";
const wxString OfficeIp = "192.168.1.9";

// A browser whose receiver is never started: these tests hand it answers the
// way the receiver would, through its event queue.
struct BrowserTest : testing::Test
{
    // Hands one answer to the browser as the receiver would, by queuing the event LookAnswer
    // builds and releasing ownership of it to the wxWidgets queue. It then lets the queue be
    // processed, so the browser's handler has run before the test looks at anything.
    void Answer(const wxString& text, const wxString& sender)
    {
        browser.QueueEvent(VelVossel::LookAnswer(text, sender).release());
        EventSink::Settle(0);
    }

    // Collects every event the browser reports; the tests read it through CountOf, Find and its
    // events list.
    EventSink listener;
    // Declared before the browser, which takes it by reference in its initializer, so member order
    // guarantees it is built first and destroyed last.
    VelVossel receiver;
    VelLOOKBrowser browser{receiver};
};
} // namespace

TEST(VelLOOKDevice, RecordFromAnAnswer)
{
    const auto device = VelLOOKDevice::FromAnswer(OfficeAnswer, OfficeIp);
    ASSERT_TRUE(device);
    EXPECT_TRUE(device->Seen);
    EXPECT_EQ("192.168.1.9", device->Name);
    // Dashes in the answer's MAC are turned into colons, so 00-11-22-33-44-55 becomes
    // 00:11:22:33:44:55.
    EXPECT_EQ("00:11:22:33:44:55", device->Record.mac);
    EXPECT_EQ((NetworkSettings{false, "192.168.1.9", "255.255.255.0", "192.168.1.1", "192.168.1.2", "0.0.0.0"}),
              device->Record.network);
    EXPECT_TRUE(device->Record.model.empty()) << "a LOOK answer names no model";
}

// The device is addressed where its answer came from, whatever address the
// answer names: that one is only told.
TEST(VelLOOKDevice, TheAddressIsTheSenders)
{
    const struct
    {
        const char* answeredIp;
        const char* sender;
        bool accepted;
        bool namedAnother;
    } cases[] = {
        {"192.168.1.9", "192.168.1.9", true, false},
        {"192.168.001.009", "192.168.1.9", true, false},
        {"10.9.9.9", "192.168.1.9", true, true},
        {"127.0.0.1", "192.168.1.9", true, true},
        {"192.168.1.9", "192.168.1.10", true, true},
        {"not-an-ip", "192.168.1.9", false, false},
        {"", "192.168.1.9", false, false},
        {"192.168.1.9", "", false, false},
        {"192.168.1.9", "evil.example", false, false},
    };
    for (const auto& c : cases)
    {
        // The answer stops after the gateway field, so these records are built without DNS and
        // WINS fields at all.
        const wxString answer = wxString("CONF/00-11-22-33-44-55/false/") + c.answeredIp + "/255.255.255.0/192.168.1.1";
        const auto device = VelLOOKDevice::FromAnswer(answer, c.sender);
        ASSERT_EQ(c.accepted, device.has_value()) << c.answeredIp << " from " << c.sender;
        if (!device)
            continue;
        EXPECT_EQ(c.sender, device->Record.network.ip) << c.answeredIp;
        EXPECT_EQ(c.sender, device->Name) << c.answeredIp;
        EXPECT_EQ(c.namedAnother, device->NamedAnotherAddress()) << c.answeredIp << " from " << c.sender;
        // The sender's address must survive the round trip through the found event, not just the
        // parsing.
        const auto told = VelLOOKDevice::FromEvent(device->FoundEvent());
        ASSERT_TRUE(told);
        EXPECT_EQ(c.sender, told->Record.network.ip) << "the event carries the sender's address";
        EXPECT_EQ(c.sender, told->Name);
    }
}

TEST(VelLOOKDevice, OnlyTheWordTrueMeansDhcp)
{
    // Only the exact lowercase word true turns DHCP on. Any other text, including TRUE, yes or an
    // empty field, still gives an accepted record with DHCP off. These answers end at the address
    // field, so four fields are enough for a record.
    const struct
    {
        const char* dhcp;
        bool expected;
    } cases[] = {{"true", true}, {"false", false}, {"yes", false}, {"TRUE", false}, {"", false}};
    for (const auto& c : cases)
    {
        const auto device =
            VelLOOKDevice::FromAnswer(wxString::Format("CONF/00:11:22:33:44:55/%s/10.0.0.2", c.dhcp), "10.0.0.2");
        ASSERT_TRUE(device) << c.dhcp;
        EXPECT_EQ(c.expected, device->Record.network.dhcp) << c.dhcp;
    }
}

// The IP address becomes the device's name, hence a mount folder name and a
// URL host: only a plain dotted-decimal address is taken.
TEST(VelLOOKDevice, AnswersThatCannotNameADeviceAreRefused)
{
    // Each answer is refused for its own reason: too few fields to reach an address, an address
    // that is a path or a host with a port, a MAC field that is not a MAC, or a MAC of only five
    // pairs.
    const char* refused[] = {
        "CONF",
        "CONF/",
        "CONF/00:11:22:33:44:55",
        "CONF/00:11:22:33:44:55/true/../../etc",
        "CONF/00:11:22:33:44:55/true/evil.example:80",
        "CONF/not a mac/true/192.168.1.9",
        "CONF/00:11:22:33:44/true/192.168.1.9",
    };
    for (const char* answer : refused)
        EXPECT_FALSE(VelLOOKDevice::FromAnswer(answer, OfficeIp)) << answer;
}

TEST(VelLOOKDevice, OddAddressFieldsAreLeftEmptyAndExtraFieldsIgnored)
{
    const auto device =
        VelLOOKDevice::FromAnswer("CONF/00:11:22:33:44:55/true/10.0.0.2/255.0.0.0/x/y/z/ninth/tenth", "10.0.0.2");
    ASSERT_TRUE(device);
    EXPECT_EQ("255.0.0.0", device->Record.network.mask);
    EXPECT_TRUE(device->Record.network.gateway.empty());
    EXPECT_TRUE(device->Record.network.dns.empty());
    EXPECT_TRUE(device->Record.network.wins.empty());
}

TEST(VelLOOKDevice, FoundEventCarriesAWholeCopy)
{
    // The trailing slash leaves the WINS field empty. The record is dropped right after the event
    // is made, so everything checked below has to come from the event itself.
    auto original = VelLOOKDevice::FromAnswer("CONF/aa-bb-cc-dd-ee-ff/true/10.1.2.3/255.255.0.0/10.1.0.1/10.1.0.2/", "10.1.2.3");
    ASSERT_TRUE(original);
    const VelEvent event = original->FoundEvent();
    original.reset();
    EXPECT_EQ(LegacyDeviceFound, event.Kind);
    // The event carries the MAC in upper case in Text and the address in Detail, with Name empty.
    // FromEvent below still recovers the mask, gateway and DNS, so they travel elsewhere in the
    // event.
    EXPECT_EQ("AA:BB:CC:DD:EE:FF", event.Text);
    EXPECT_EQ("10.1.2.3", event.Detail);
    EXPECT_TRUE(event.Name.empty()) << "the answer is not carried as text";

    const auto copy = VelLOOKDevice::FromEvent(event);
    ASSERT_TRUE(copy);
    EXPECT_EQ("AA:BB:CC:DD:EE:FF", copy->Record.mac);
    EXPECT_TRUE(copy->Record.network.dhcp);
    EXPECT_EQ("10.1.2.3", copy->Record.network.ip);
    EXPECT_EQ("10.1.2.3", copy->Name);
    EXPECT_EQ("255.255.0.0", copy->Record.network.mask);
    EXPECT_EQ("10.1.0.1", copy->Record.network.gateway);
    EXPECT_EQ("10.1.0.2", copy->Record.network.dns);
    EXPECT_TRUE(copy->Record.network.wins.empty());

    // FromEvent reads only found events, so the same event relabelled as lost yields no record.
    VelEvent other = event;
    other.Kind = LegacyDeviceLost;
    EXPECT_FALSE(VelLOOKDevice::FromEvent(other));
}

TEST_F(BrowserTest, SameMacWithDashesOrColonsIsOneDevice)
{
    // Office answers twice with the same MAC, once in dash form and once in colon form, and with
    // DHCP flipped. The second answer neither adds a record nor changes the kept one, and it
    // raises no second found event.
    Answer(OfficeAnswer, OfficeIp);
    Answer("CONF/00:11:22:33:44:55/true/192.168.1.9/255.255.255.0/192.168.1.1/192.168.1.2/0.0.0.0", OfficeIp);
    ASSERT_EQ(1u, browser.Devices().size());
    EXPECT_FALSE(browser.Devices()[0].Record.network.dhcp) << "the first answer is kept as it was";
    EXPECT_EQ(1u, listener.CountOf(LegacyDeviceFound));
    const VelEvent* found = listener.Find(LegacyDeviceFound);
    ASSERT_TRUE(found);
    EXPECT_EQ("00:11:22:33:44:55", found->Text);
}

// Another address for a known device is told once, for the application to
// decide whether the device moved; the device stays one record.
TEST_F(BrowserTest, AKnownDeviceAnsweringFromAnotherAddressIsToldOnce)
{
    Answer(OfficeAnswer, OfficeIp);
    const wxString moved = "CONF/00:11:22:33:44:55/true/192.168.1.77/255.255.255.0/192.168.1.1/192.168.1.2/0.0.0.0";
    Answer(moved, "192.168.1.77");
    Answer(moved, "192.168.1.77");
    ASSERT_EQ(1u, browser.Devices().size());
    EXPECT_EQ("192.168.1.77", browser.Devices()[0].Record.network.ip);
    ASSERT_EQ(2u, listener.CountOf(LegacyDeviceFound));
    const auto told = VelLOOKDevice::FromEvent(*listener.events.back());
    ASSERT_TRUE(told);
    EXPECT_EQ("192.168.1.77", told->Record.network.ip);
    EXPECT_EQ("00:11:22:33:44:55", told->Record.mac);
}

// A host answering in a device's name with another address gets the device
// addressed at the host itself, and says so once, not with every answer.
TEST_F(BrowserTest, AnAnswerNamingAnotherAddressIsAddressedAtItsSender)
{
    testing::internal::CaptureStdout();
    for (int i = 0; i < 50; ++i)
        Answer(OfficeAnswer, "192.168.1.66");
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(1u, browser.Devices().size());
    EXPECT_EQ("192.168.1.66", browser.Devices()[0].Record.network.ip);
    ASSERT_EQ(1u, listener.CountOf(LegacyDeviceFound));
    const auto told = VelLOOKDevice::FromEvent(*listener.Find(LegacyDeviceFound));
    ASSERT_TRUE(told);
    EXPECT_EQ("192.168.1.66", told->Record.network.ip);
    EXPECT_EQ("192.168.1.66", told->Name);
    EXPECT_EQ(1, std::count(printed.begin(), printed.end(), '\n')) << printed;
    EXPECT_NE(std::string::npos, printed.find("names 192.168.1.9 but came from 192.168.1.66")) << printed;
}

// An answer the receiver could not name a sender for (0.0.0.0 stands for
// none) addresses nothing.
TEST_F(BrowserTest, AnAnswerWithoutSenderAddsNothing)
{
    for (const char* sender : {"", "0.0.0.0"})
        Answer(OfficeAnswer, sender);
    EXPECT_TRUE(browser.Devices().empty());
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(BrowserTest, RefusedAnswersAddNothing)
{
    // The named address ../x is not dotted decimal, so the answer is refused and the browser
    // neither records nor reports anything.
    Answer("CONF/00:11:22:33:44:55/true/../x", OfficeIp);
    EXPECT_TRUE(browser.Devices().empty());
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(BrowserTest, StopLookingReportsEveryDeviceLostInOrder)
{
    const char* macs[] = {"00:00:00:00:00:01", "00:00:00:00:00:02", "00:00:00:00:00:03"};
    for (int i = 0; i < 3; ++i)
        Answer(wxString::Format("CONF/%s/false/10.0.0.%d", macs[i], i + 1), wxString::Format("10.0.0.%d", i + 1));
    ASSERT_EQ(3u, listener.CountOf(LegacyDeviceFound));
    std::vector<VelEvent> found;
    for (const auto& event : listener.events)
        found.push_back(*event);
    listener.events.clear();

    // Stopping empties the list and reports each device lost in the order it was found, with its
    // MAC in Text and its address in Detail.
    browser.StopLooking();
    EventSink::Settle(0);
    EXPECT_TRUE(browser.Devices().empty());
    ASSERT_EQ(3u, listener.events.size());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(LegacyDeviceLost, listener.events[i]->Kind);
        EXPECT_EQ(macs[i], listener.events[i]->Text);
        EXPECT_EQ(wxString::Format("10.0.0.%d", i + 1), listener.events[i]->Detail);
    }
    // The found events still describe their devices after the list is gone.
    for (int i = 0; i < 3; ++i)
    {
        const auto device = VelLOOKDevice::FromEvent(found[i]);
        ASSERT_TRUE(device);
        EXPECT_EQ(macs[i], device->Record.mac);
    }
}

TEST_F(BrowserTest, AgeingKeepsDevicesThatWereSeen)
{
    Answer(OfficeAnswer, OfficeIp);
    listener.events.clear();
    // A device that has just answered is marked seen, as RecordFromAnAnswer shows, so one ageing
    // pass keeps it and reports nothing.
    browser.CheckAgeing();
    EventSink::Settle(0);
    EXPECT_EQ(1u, browser.Devices().size());
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(BrowserTest, RestartRearmsTheSendTimerAndStartsAnIdleAgeingTimer)
{
    EXPECT_FALSE(browser.SendTimer().IsRunning());
    // A restart event is queued by hand under LookRestartId. After it runs, the send timer must be
    // a one-shot whose interval is a whole number of seconds from 31 to 40, and the ageing timer a
    // one-shot of 30 seconds. StopLooking then stops both timers.
    browser.QueueEvent(new wxThreadEvent(LookRestartEvent, LookRestartId));
    EventSink::Settle(0);
    ASSERT_TRUE(browser.SendTimer().IsRunning());
    EXPECT_TRUE(browser.SendTimer().IsOneShot());
    EXPECT_GE(browser.SendTimer().GetInterval(), 31000);
    EXPECT_LE(browser.SendTimer().GetInterval(), 40000);
    EXPECT_EQ(0, browser.SendTimer().GetInterval() % 1000);
    ASSERT_TRUE(browser.AgeingTimer().IsRunning());
    EXPECT_EQ(30000, browser.AgeingTimer().GetInterval());
    EXPECT_TRUE(browser.AgeingTimer().IsOneShot());
    browser.StopLooking();
    EXPECT_FALSE(browser.SendTimer().IsRunning());
    EXPECT_FALSE(browser.AgeingTimer().IsRunning());
}

// The receiver may hand over an answer right before the browser goes away;
// the queued event goes with the browser and nothing is delivered to it
// afterwards.
TEST(VelLOOKBrowserLifetime, QueuedAnswersGoAwayWithTheBrowser)
{
    EventSink listener;
    VelVossel receiver;
    {
        // The answer is queued on a browser that is destroyed at the end of this block, before the
        // queue is processed. Settling afterwards, with a nonzero wait, must not reach the
        // listener.
        VelLOOKBrowser browser(receiver);
        browser.QueueEvent(VelVossel::LookAnswer(OfficeAnswer, OfficeIp).release());
    }
    EventSink::Settle(0.05);
    EXPECT_TRUE(listener.events.empty());
}

TEST_F(BrowserTest, AForgottenDeviceIsFoundAgainByItsNextAnswer)
{
    Answer(OfficeAnswer, OfficeIp);
    Answer("CONF/00:00:00:00:00:02/false/10.0.0.2", "10.0.0.2");
    ASSERT_EQ(2u, listener.CountOf(LegacyDeviceFound));
    // Once both devices have answered, the send timer is idle.
    EXPECT_FALSE(browser.SendTimer().IsRunning());

    // Forgetting one MAC removes only that record and starts the send timer again, in the same 31
    // to 40 second range a restart uses.
    browser.Forget("00:11:22:33:44:55");
    ASSERT_EQ(1u, browser.Devices().size());
    EXPECT_EQ("00:00:00:00:00:02", browser.Devices()[0].Record.mac);
    // The device answers only when asked: a request is due again.
    ASSERT_TRUE(browser.SendTimer().IsRunning());
    EXPECT_GE(browser.SendTimer().GetInterval(), 31000);
    EXPECT_LE(browser.SendTimer().GetInterval(), 40000);

    // The forgotten device's next answer comes from a new address with DHCP on. It counts as a new
    // find, and the found event carries that answer's settings.
    Answer("CONF/00:11:22:33:44:55/true/192.168.1.30/255.255.255.0/192.168.1.1/192.168.1.2/0.0.0.0", "192.168.1.30");
    ASSERT_EQ(3u, listener.CountOf(LegacyDeviceFound));
    const auto again = VelLOOKDevice::FromEvent(*listener.events.back());
    ASSERT_TRUE(again);
    EXPECT_EQ("192.168.1.30", again->Record.network.ip) << "the new answer's settings, not the forgotten ones";
    EXPECT_TRUE(again->Record.network.dhcp);
    browser.StopLooking();
}

TEST_F(BrowserTest, ForgettingAnUnknownDeviceChangesNothing)
{
    Answer(OfficeAnswer, OfficeIp);
    // Forgetting a MAC the browser never heard removes nothing and leaves the send timer idle.
    // Office's repeated answer afterwards is still recognised as known, so no second found event
    // follows.
    browser.Forget("00:00:00:00:00:09");
    EXPECT_EQ(1u, browser.Devices().size());
    EXPECT_FALSE(browser.SendTimer().IsRunning()) << "no request for a device that was never heard";
    Answer(OfficeAnswer, OfficeIp);
    EXPECT_EQ(1u, listener.CountOf(LegacyDeviceFound));
}
