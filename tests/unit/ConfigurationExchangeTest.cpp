// The configuration command and its answer, through the dispatcher: the
// command goes to the device Apply was pressed for, the receiver listens
// before it goes out, and only the first answer of that device, from its
// address or the one being applied, counts while the command waits.
#include "support/DispatcherWorld.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using W = DispatcherWorld;
using Dialog = DispatcherWindows::Dialog;
using Calls = std::vector<std::string>;

const Calls Applied = {"ShowAdminApplied", "NotifyConfiguration(00:11:22:33:44:55,1)"};
const Calls Failed = {"ShowAdminFailed(Office)"};

// Office's command went out with Vossel Support off and a new address of
// 127.0.0.50; Office is at 127.0.0.2.
void SendToOffice(W& w)
{
    w.windows.exists[Dialog::AdminPassword] = true;
    w.dispatcher.Dispatch(W::ApplyToOffice(false, {"127.0.0.50", "255.0.0.0"}));
    ASSERT_EQ(1u, w.commands.size());
    w.windows.calls.clear();
    w.receiverCalls.clear();
}

VelEvent TimeOutOf(const W& w)
{
    return w.delayed.back().first;
}

struct AnswerCase
{
    const char* name;
    // What reaches the dispatcher after the command went out.
    std::function<std::vector<VelEvent>(const W&)> events;
    Calls calls;
    bool receiverStopped;
};

const AnswerCase answerCases[] = {
    {"applied, from the device's address",
     [](const W&) { return std::vector<VelEvent>{VelEvent::VosselApplied(W::OfficeMac, "127.0.0.2")}; }, Applied,
     true},
    {"applied, from the address being applied",
     [](const W&) { return std::vector<VelEvent>{VelEvent::VosselApplied(W::OfficeMac, "127.0.0.50")}; }, Applied,
     true},
    {"applied, the MAC address written with \"-\" (MacAddress for the case)",
     [](const W&) { return std::vector<VelEvent>{VelEvent::VosselApplied("00-11-22-33-44-55", "127.0.0.2")}; },
     Applied, true},
    {"failed, from the device",
     [](const W&) { return std::vector<VelEvent>{VelEvent::VosselFailed(W::OfficeMac, "127.0.0.2")}; }, Failed,
     true},
    {"OK_CONF from another host does not count, the device's own does",
     [](const W&) {
         return std::vector<VelEvent>{VelEvent::VosselApplied(W::OfficeMac, "127.0.0.77"),
                                      VelEvent::VosselApplied(W::OfficeMac, "127.0.0.2")};
     },
     Applied, true},
    {"ERR_PASS from another host does not count",
     [](const W&) { return std::vector<VelEvent>{VelEvent::VosselFailed(W::OfficeMac, "127.0.0.77")}; }, {},
     false},
    {"an answer for another device does not count",
     [](const W&) { return std::vector<VelEvent>{VelEvent::VosselApplied(W::BackupMac, "127.0.0.2")}; }, {}, false},
    {"only the first answer counts",
     [](const W&) {
         return std::vector<VelEvent>{VelEvent::VosselFailed(W::OfficeMac, "127.0.0.2"),
                                      VelEvent::VosselApplied(W::OfficeMac, "127.0.0.2")};
     },
     Failed, true},
    {"no answer: the time-out shows the failure",
     [](const W& w) { return std::vector<VelEvent>{TimeOutOf(w)}; }, Failed, true},
    {"an answer after the time-out does not count",
     [](const W& w) {
         return std::vector<VelEvent>{TimeOutOf(w), VelEvent::VosselApplied(W::OfficeMac, "127.0.0.2")};
     },
     Failed, true},
    {"the time-out after the answer changes nothing",
     [](const W& w) {
         return std::vector<VelEvent>{VelEvent::VosselApplied(W::OfficeMac, "127.0.0.2"), TimeOutOf(w)};
     },
     Applied, true},
};
} // namespace

TEST(ConfigurationExchange, AnswersToTheCommand)
{
    for (const AnswerCase& c : answerCases)
    {
        SCOPED_TRACE(c.name);
        W w;
        SendToOffice(w);
        for (const VelEvent& event : c.events(w))
            w.dispatcher.Dispatch(event);
        EXPECT_EQ(c.calls, w.windows.calls);
        EXPECT_EQ(c.receiverStopped ? Calls{"Stop"} : Calls{}, w.receiverCalls);
    }
}

TEST(ConfigurationExchange, TheReceiverListensBeforeTheCommandAndATimeOutIsSet)
{
    W w;
    SendToOffice(w);
    EXPECT_EQ((Calls{"Start", "Send"}), w.sequence);
    ASSERT_EQ(1u, w.delayed.size());
    EXPECT_EQ(ConfigurationTimedOut, w.delayed[0].first.Kind);
    EXPECT_EQ(W::OfficeMac, w.delayed[0].first.Text);
    EXPECT_EQ(EventDispatcher::AnswerTimeoutMs, w.delayed[0].second);
    EXPECT_EQ(10000, EventDispatcher::AnswerTimeoutMs);
}

// Without a command waiting, no answer counts: anyone can send OK_CONF.
TEST(ConfigurationExchange, AnswersWithoutACommandDoNothing)
{
    W w;
    w.windows.vosselEnabled = false;
    w.windows.exists[Dialog::AdminPassword] = true;
    w.windows.selectedMac = W::OfficeMac;
    w.dispatcher.Dispatch(VelEvent::VosselApplied(W::OfficeMac, "127.0.0.2"));
    w.dispatcher.Dispatch(VelEvent::VosselFailed(W::OfficeMac, "127.0.0.2"));
    EXPECT_TRUE(w.windows.calls.empty());
    EXPECT_TRUE(w.receiverCalls.empty());
    EXPECT_EQ(2u, w.devices.GetCount());
}

// A time-out of an earlier command does not end the one that waits now.
TEST(ConfigurationExchange, AnEarlierCommandsTimeOutDoesNotEndTheNextOne)
{
    W w;
    SendToOffice(w);
    const VelEvent first = TimeOutOf(w);
    w.dispatcher.Dispatch(W::ApplyToOffice(true));
    w.windows.calls.clear();
    w.dispatcher.Dispatch(first);
    EXPECT_TRUE(w.windows.calls.empty());
    w.dispatcher.Dispatch(VelEvent::VosselApplied(W::OfficeMac, "127.0.0.2"));
    EXPECT_EQ(Applied, w.windows.calls);
}

// The device the command was meant for went away while the password was
// typed: nothing is sent, to it or to any other device.
TEST(ConfigurationExchange, NothingIsSentForADeviceThatIsGone)
{
    W w;
    w.windows.exists[Dialog::AdminPassword] = true;
    w.windows.selectedMac = W::BackupMac;
    w.devices.RemoveByMac(W::OfficeMac);
    w.dispatcher.Dispatch(W::ApplyToOffice(true, {}, "typed for Office"));
    EXPECT_TRUE(w.commands.empty());
    EXPECT_TRUE(w.delayed.empty());
    EXPECT_EQ((Calls{"StartAdminProgress", "ShowAdminFailed(Office)"}), w.windows.calls);
    EXPECT_EQ(Calls{"Stop"}, w.receiverCalls);
}

// The command goes to the MAC address Apply was pressed for, whatever device
// the window shows when the event is handled.
TEST(ConfigurationExchange, TheCommandGoesToTheDeviceApplyWasPressedFor)
{
    W w;
    w.windows.selectedMac = W::BackupMac;
    w.dispatcher.Dispatch(W::ApplyToOffice(false, {"127.0.0.50", "255.0.0.0"}, "office pw"));
    ASSERT_EQ(1u, w.commands.size());
    EXPECT_EQ(W::OfficeMac, w.commands[0].mac);
    EXPECT_EQ("office pw", w.commands[0].password);
    EXPECT_EQ("127.0.0.50", w.commands[0].network.ip);
}
