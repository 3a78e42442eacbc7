// The Vossel receiver on its real ports (4445, 4446) inside the test
// network, fed with real datagrams.
#include "support/SimulatedDevice.h"
#include "support/UdpSocket.h"
#include "core/discovery/VelVossel.h"
#include "core/netsettings/VosselCommand.h"
#include "support/EventSink.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr unsigned short RequestPort = VelVossel::RequestPort;
constexpr unsigned short AnswerPort = VelVossel::AnswerPort;

// The receiver, listening, with the listener as its LOOK browser.
struct Vossel : testing::Test
{
    void SetUp() override
    {
        // The browser is set before Start(), so that the first datagram the receiver handles can
        // already reach the listener.
        receiver.SetLookBrowser(&listener);
        ASSERT_TRUE(receiver.Start());
        // A failed assertion in SetUp ends the test before its body runs, so every TEST_F body
        // starts with a listening receiver.
        ASSERT_TRUE(WaitForStatus(VelVossel::Listening, 1, 5));
    }
    void TearDown() override
    {
        receiver.RequestStop(true);
        receiver.Join();
    }

    bool WaitForStatus(int status, size_t count, double seconds)
    {
        // Counts are cumulative over the fixture's life: after a restart the earlier Listening
        // event is still there, so a count of 2 means listening again.
        return EventSink::WaitUntil([&] { return StatusCount(status) >= count; }, seconds);
    }
    size_t StatusCount(int status) const
    {
        size_t count = 0;
        for (const auto& event : listener.events)
            count += event->Kind == VosselStatus && event->GetId() == status ? 1 : 0;
        return count;
    }

    // "kind:Text" of every outcome event (118, 119), in order.
    std::vector<std::string> Outcomes() const
    {
        std::vector<std::string> outcomes;
        for (const auto& event : listener.events)
        {
            // Only the two outcome kinds are kept, in arrival order. Their text is whatever the
            // receiver took from the datagram, so an empty text gives a string such as "118:".
            if (event->Kind == VosselFailed || event->Kind == VosselApplied)
                outcomes.push_back(std::to_string(event->Kind) + ":" + event->Text.utf8_string());
        }
        return outcomes;
    }

    // "id:text" of every command event, in order.
    std::vector<std::string> Commands() const
    {
        std::vector<std::string> commands;
        // The command text keeps its original bytes, converted back to UTF-8 for comparison.
        for (const auto& command : listener.commands)
            commands.push_back(std::to_string(command.id) + ":" + command.text.utf8_string());
        return commands;
    }

    EventSink listener;
    VelVossel receiver;
};

// Waits until the last outcome is `sentinel`, which the test sent last: every
// datagram sent before it has been handled by then.
bool WaitForSentinel(const Vossel& test, const std::string& sentinel)
{
    return EventSink::WaitUntil(
        [&] {
            const auto outcomes = test.Outcomes();
            // The sentinel must be the last outcome, not just present, so an outcome arriving
            // after it would make the wait fail.
            return !outcomes.empty() && outcomes.back() == sentinel;
        },
        5);
}
} // namespace

TEST_F(Vossel, AnswersAreClassifiedOnRealDatagrams)
{
    // "OK_CONF/" is 8 bytes, so exactly1024 is exactly MaxDatagram long. "CONF/" is 5 bytes, so
    // conf1024 is MaxDatagram long too. "ERR_PASS/" is 9 bytes, so over1024 is MaxDatagram + 1
    // bytes and is expected to be dropped whole.
    const std::string exactly1024 = "OK_CONF/" + std::string(VelVossel::MaxDatagram - 8, 'a');
    const std::string conf1024 = "CONF/" + std::string(VelVossel::MaxDatagram - 5, 'c');
    const std::string over1024 = "ERR_PASS/" + std::string(VelVossel::MaxDatagram - 8, 'b');
    struct Case
    {
        std::string datagram;
        std::string outcome; // "" when none
        std::string command; // "" when none
    };
    // Expected rules per case: the outcome text is the part between the first and second '/', so a
    // trailing "/x" is cut off and a datagram with no '/' gives empty text. ERROR counts as a
    // failure (118). OK_NET and unknown words give nothing. A CONF datagram on the answer port
    // becomes command 6002 carrying the whole datagram.
    const Case cases[] = {
        {"OK_CONF/00:11:22:33:44:55", "119:00:11:22:33:44:55", ""},
        {"ERR_PASS/00:11:22:33:44:55", "118:00:11:22:33:44:55", ""},
        {"ERR_PASS", "118:", ""},
        {"ERR_CONF/aa:bb:cc:dd:ee:ff/x", "118:aa:bb:cc:dd:ee:ff", ""},
        {"ERROR/aa:bb:cc:dd:ee:01", "118:aa:bb:cc:dd:ee:01", ""},
        {"OK_NET/aa:bb:cc:dd:ee:02", "", ""},
        {"HELLO/aa:bb:cc:dd:ee:03", "", ""},
        {"CONF/00-11-22-33-44-55/true/192.0.2.9/255.255.255.0/192.0.2.1/192.0.2.1/0.0.0.0", "",
         "6002:CONF/00-11-22-33-44-55/true/192.0.2.9/255.255.255.0/192.0.2.1/192.0.2.1/0.0.0.0"},
        {exactly1024, "119:" + exactly1024.substr(8), ""},
        {conf1024, "", "6002:" + conf1024},
        {over1024, "", ""}, // not taken as its first 1024 bytes
    };
    UdpSocket sender;
    std::vector<std::string> outcomes;
    std::vector<std::string> commands;
    for (const Case& c : cases)
    {
        // All cases are sent before any waiting. Expectations are collected in send order, so the
        // comparisons below also check that the order is kept.
        ASSERT_TRUE(sender.Send(c.datagram, AnswerPort));
        if (!c.outcome.empty())
            outcomes.push_back(c.outcome);
        if (!c.command.empty())
            commands.push_back(c.command);
    }
    const std::string sentinel = "OK_CONF/sentinel";
    ASSERT_TRUE(sender.Send(sentinel, AnswerPort));
    outcomes.push_back("119:sentinel");
    // Waiting for the sentinel replaces a fixed sleep: once its outcome is last, every earlier
    // datagram has been handled.
    ASSERT_TRUE(WaitForSentinel(*this, "119:sentinel"));
    EXPECT_EQ(outcomes, Outcomes());
    EXPECT_EQ(commands, Commands());
}

// The host's own LOOK requests and configuration commands arrive on the
// request port too, broadcast like a device's error notices.
TEST_F(Vossel, OnlyErrorNoticesOnTheRequestPortRestartTheLookBrowser)
{
    // The "ERR_PASS" prefix plus MaxDatagram bytes makes this datagram 8 bytes over the limit, so
    // it must not count as an error notice.
    const std::string overLong = "ERR_PASS" + std::string(VelVossel::MaxDatagram, 'x');
    const std::string datagrams[] = {
        "LOOK",
        "CONF/00:11:22:33:44:55/false/secret/192.0.2.9/255.255.255.0/192.0.2.1/192.0.2.1/0.0.0.0",
        "OK_CONF/00:11:22:33:44:55",
        overLong,
        "ERR_PASS/00:11:22:33:44:55",
        "LOOK",
        "ERR_CONF/00:11:22:33:44:55",
    };
    UdpSocket sender;
    for (const std::string& datagram : datagrams)
        ASSERT_TRUE(sender.Send(datagram, RequestPort, "255.255.255.255"));
    // The sentinel goes to the answer port, a different socket from the one the request-port
    // datagrams use. This is why a short settle follows: it lets the request port finish too.
    ASSERT_TRUE(sender.Send("OK_CONF/sentinel", AnswerPort));
    ASSERT_TRUE(WaitForSentinel(*this, "119:sentinel"));
    EventSink::Settle(0.1);
    // Only the two in-limit error notices (ERR_PASS and ERR_CONF) each restart the browser with
    // command 6003 and empty text. LOOK, CONF, OK_CONF and the over-long notice give nothing, and
    // the request port yields no outcome events.
    EXPECT_EQ((std::vector<std::string>{"6003:", "6003:"}), Commands());
    EXPECT_EQ((std::vector<std::string>{"119:sentinel"}), Outcomes());
}

TEST_F(Vossel, StopRequestIsSeenWithinASecond)
{
    receiver.RequestStop(true);
    const auto begin = Clock::now();
    receiver.Join();
    // The limit is the test's one second plus a margin for thread scheduling.
    EXPECT_LT(Clock::now() - begin, 1500ms);
    // After Join the receiver must report itself stopped, so a following Start() begins from a
    // clean state.
    EXPECT_FALSE(receiver.IsRunning());
}

// A stop request that nobody joined, then a new start (Vossel Support
// switched off and on again while a configuration answer was awaited).
TEST_F(Vossel, StartAfterAnUnjoinedStopListensAgain)
{
    receiver.RequestStop(true);
    // The settle is longer than the second within which a stop request is seen, so the thread has
    // ended before the new Start().
    EventSink::Settle(1.5); // the thread sees the request and ends
    ASSERT_TRUE(receiver.Start());
    EXPECT_TRUE(WaitForStatus(VelVossel::Listening, 2, 5));
    UdpSocket sender;
    ASSERT_TRUE(sender.Send("OK_CONF/again", AnswerPort));
    EXPECT_TRUE(WaitForSentinel(*this, "119:again"));
}

TEST(VosselPorts, TakenPortsGive604UntilTheyAreFree)
{
    // Each port is held in turn with its own listener and receiver, so a failure is reported with
    // the port that caused it.
    for (unsigned short port : {AnswerPort, RequestPort})
    {
        EventSink listener;
        auto count = [&](int status) {
            size_t n = 0;
            for (const auto& event : listener.events)
                n += event->Kind == VosselStatus && event->GetId() == status ? 1 : 0;
            return n;
        };
        UdpSocket holder;
        // The holder keeps the port bound, so the receiver's bind attempt fails and reports status
        // 604.
        ASSERT_TRUE(holder.Hold(port)) << port;
        VelVossel receiver;
        ASSERT_TRUE(receiver.Start());
        ASSERT_TRUE(EventSink::WaitUntil([&] { return count(604) >= 1; }, 5)) << port;
        const auto first = Clock::now();
        ASSERT_TRUE(EventSink::WaitUntil([&] { return count(604) >= 2; }, 5)) << port;
        // Attempts are paused, not repeated back to back.
        EXPECT_GE(Clock::now() - first, 800ms) << port;
        // While either port is held no 600 status may appear, so the receiver never claims to be
        // listening on half of its ports.
        EXPECT_EQ(0u, count(600)) << port;

        holder.Close();
        // Releasing the port lets a later attempt succeed without restarting the receiver.
        EXPECT_TRUE(EventSink::WaitUntil([&] { return count(600) >= 1; }, 5)) << port;
        receiver.RequestStop(true);
        const auto stopping = Clock::now();
        receiver.Join();
        EXPECT_LT(Clock::now() - stopping, 1500ms) << port;
    }
}

TEST(VosselPorts, StopRequestIsSeenDuringThePauseBetweenAttempts)
{
    EventSink listener;
    UdpSocket holder;
    ASSERT_TRUE(holder.Hold(AnswerPort));
    VelVossel receiver;
    ASSERT_TRUE(receiver.Start());
    // Stopping right after the first 604 puts the request inside the pause between attempts, which
    // must also end within the limit.
    ASSERT_TRUE(EventSink::WaitUntil([&] { return listener.Find(VosselStatus, 604) != nullptr; }, 5));
    receiver.RequestStop(true);
    const auto begin = Clock::now();
    receiver.Join();
    EXPECT_LT(Clock::now() - begin, 1500ms);
}

TEST(VosselIdle, SocketsAreRecycledAfterTheIdleBudget)
{
    EventSink listener;
    // With 2 passed to the constructor, a second 600 status is expected no sooner than 1.8 s after
    // the first: the sockets are reopened once the idle time passes, not at once.
    VelVossel receiver(2);
    ASSERT_TRUE(receiver.Start());
    auto actives = [&] {
        size_t n = 0;
        for (const auto& event : listener.events)
            n += event->Kind == VosselStatus && event->GetId() == 600 ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(EventSink::WaitUntil([&] { return actives() >= 1; }, 5));
    const auto first = Clock::now();
    // The second 600 is given 6 s, well beyond the 2 s budget, so only an early reopening or none
    // at all fails.
    ASSERT_TRUE(EventSink::WaitUntil([&] { return actives() >= 2; }, 6));
    EXPECT_GE(Clock::now() - first, 1800ms);
    receiver.RequestStop(true);
    receiver.Join();
}

// The configuration command goes out to the simulated device, whose answer
// comes back to the receiver.
TEST_F(Vossel, ConfigurationCommandReachesTheDeviceAndItsAnswerComesBack)
{
    SimulatedDevice device({"--no-dnssd", "--mac", "02:10:20:11:22:77", "--ip", SimulatedDevice::DeviceIp(),
                            "--admin-password", "s3cret/\xC3\xA9"});
    ASSERT_TRUE(device.IsReady());
    ConfigurationCommand settings;
    settings.mac = "02:10:20:11:22:77";
    settings.network.ip = "192.0.2.2";
    settings.network.mask = "255.255.255.0";
    settings.network.gateway = "192.0.2.1";
    settings.network.dns = "192.0.2.1";
    settings.network.wins = "0.0.0.0";
    struct Case
    {
        wxString password;
        bool sent;
    };
    // The wrong password is sent and rejected (118). A password of MaxLength characters is refused
    // by Send itself, which returns false so nothing goes out. The correct password is applied
    // (119). The expected order follows from the two datagrams that are sent.
    const Case cases[] = {
        {"wrong", true},
        {wxString('x', VosselCommand::MaxLength), false},
        {wxString::FromUTF8("s3cret/\xC3\xA9"), true},
    };
    for (const Case& c : cases)
    {
        settings.password = c.password;
        EXPECT_EQ(c.sent, VosselCommand::Send(settings));
    }
    ASSERT_TRUE(EventSink::WaitUntil([&] { return Outcomes().size() >= 2; }, 5));
    // The settle after two outcomes gives a third, unexpected outcome time to show up before the
    // exact comparison.
    EventSink::Settle(0.3);
    EXPECT_EQ((std::vector<std::string>{"118:02:10:20:11:22:77", "119:02:10:20:11:22:77"}), Outcomes());
}

// A configuration command's answer counts only from the device's address:
// the outcome events say where they came from. The receiver can be waited
// for until it listens, so that an answer to a command sent next is heard.
TEST_F(Vossel, OutcomesCarryTheSendersAddressOnceTheReceiverListens)
{
    // The receiver is already listening after SetUp, so this call must return true at once rather
    // than wait for a new Listening event.
    ASSERT_TRUE(receiver.WaitUntilListening(std::chrono::seconds(5)));
    UdpSocket sender;
    ASSERT_TRUE(sender.Send("OK_CONF/00:11:22:33:44:55", AnswerPort));
    ASSERT_TRUE(sender.Send("ERR_PASS/00:11:22:33:44:55", AnswerPort));
    ASSERT_TRUE(EventSink::WaitUntil([&] { return Outcomes().size() >= 2; }, 5));
    for (const auto& event : listener.events)
    {
        if (event->Kind == VosselFailed || event->Kind == VosselApplied)
        {
            // Detail carries the sender's address. UdpSocket sends from the loopback address, so
            // the exact string is checked on every outcome event.
            EXPECT_EQ("127.0.0.1", event->Detail) << event->Kind;
        }
    }
    receiver.RequestStop(true);
    receiver.Join();
    // Once stopped, the wait gives up after its 100 ms instead of returning true from an earlier
    // Listening state.
    EXPECT_FALSE(receiver.WaitUntilListening(std::chrono::milliseconds(100))) << "a stopped receiver hears nothing";
}
