// The network moving under the program, with real parts: Avahi daemons on
// both sides of the test network, the simulated device, a fake logind on the
// application side's private system bus, and the device side's link and
// addresses changed from outside. The application's dispatcher runs with its
// real listing jobs, address probes and system notices; the windows are a
// recorder that forgets a gone device's record as the configuration window
// does.
#include "support/EventSink.h"
#include "support/LineCount.h"
#include "support/FakeWindows.h"
#include "support/SimulatedDevice.h"
#include "support/TempHome.h"
#include "support/UdpSocket.h"

#include "core/engine/EventDispatcher.h"
#include "core/engine/SystemChangeWatch.h"
#include "core/base/UdpBroadcast.h"
#include "core/credentials/MemoryCredentialStore.h"
#include "core/model/VelDevice.h"
#include "core/model/VelListDevice.h"
#include "core/wake/MagicPacket.h"
#include "core/discovery/VelAvahi.h"
#include "core/discovery/VelLOOKBrowser.h"
#include "core/discovery/VelVossel.h"
#include "core/engine/AddressQuestion.h"
#include "core/settings/SettingsStore.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <map>
#include <memory>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
using Clock = std::chrono::steady_clock;

std::string Here()
{
    return SYSTEM_TESTS_DIR;
}

// `command` as run on the device side of the test network.
std::string DeviceSideCommand(const std::string& command)
{
    return "nsenter -t " + std::string(std::getenv("VANTREL_DEVICE_SIDE_PID")) + " -n -m -- " + command;
}

// Runs a command on the device side; its output.
std::string OnDeviceSide(const std::string& command, int* status = nullptr)
{
    const std::string line = DeviceSideCommand(command) + " 2>&1";
    std::string output;
    if (FILE* pipe = popen(line.c_str(), "r"))
    {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        const int result = pclose(pipe);
        if (status)
            *status = result;
    }
    return output;
}

// The application side's address in the test network.
std::string AppIp()
{
    const char* ip = std::getenv("VANTREL_APP_IP");
    return ip ? ip : "192.0.2.1";
}

// The device side's end of the test network.
std::string DeviceInterface()
{
    const std::string line = OnDeviceSide("ip -o -4 addr show to " + SimulatedDevice::DeviceIp());
    // "2: vtl123d    inet 192.0.2.2/24 ..."
    const size_t start = line.find(": ") + 2;
    return line.substr(start, line.find_first_of(" \t", start) - start);
}

// The simulated device's request log.
std::string LogText(const std::string& path)
{
    std::ifstream file(path);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// How many times the simulated device's request log holds `text`.
size_t LogCount(const std::string& path, const std::string& text)
{
    const std::string all = LogText(path);
    size_t count = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
        ++count;
    return count;
}

// How many requests in the simulated device's log carry the saved user bob:
// the simulator writes the user it read from a request in its outcome (a
// challenge for bob, a session of bob); a Basic authorization carries it in
// Base64 ("Ym9i").
size_t RequestsWithBob(const std::string& path)
{
    return LogCount(path, "bob") + LogCount(path, "Ym9i");
}

// The device side's interface lent to one device for a test: it holds `ip`
// besides its usual address and, when a MAC address is given, carries it as
// its link-layer address, so that the application side's neighbour entry
// names the device itself. The destructor gives both back. The application
// side forgets its neighbours at each change: an entry left by another test
// would name the interface's earlier address.
class LentInterface
{
public:
    LentInterface(const std::string& ip, const std::string& mac = "")
        : m_link(DeviceInterface()), m_ip(ip), m_original(OnDeviceSide("cat /sys/class/net/" + m_link + "/address"))
    {
        m_original.erase(m_original.find_last_not_of(" \n") + 1);
        int added = -1;
        OnDeviceSide("ip addr add " + m_ip + "/32 dev " + m_link, &added);
        int changed = 0;
        if (!mac.empty())
            OnDeviceSide("ip link set dev " + m_link + " address " + mac, &changed);
        m_ready = !m_link.empty() && added == 0 && changed == 0;
        ForgetNeighbours();
    }
    ~LentInterface()
    {
        OnDeviceSide("ip link set dev " + m_link + " address " + m_original);
        OnDeviceSide("ip addr add " + SimulatedDevice::DeviceIp() + "/24 dev " + m_link);
        OnDeviceSide("ip route replace default dev " + m_link);
        OnDeviceSide("ip addr del " + m_ip + "/32 dev " + m_link);
        ForgetNeighbours();
    }
    LentInterface(const LentInterface&) = delete;
    LentInterface& operator=(const LentInterface&) = delete;

    bool IsReady() const { return m_ready; }
    // The interface's usual address goes (silence there) or comes back.
    bool DropUsualAddress() { return Run("ip addr del " + SimulatedDevice::DeviceIp() + "/24 dev " + m_link); }
    bool RestoreUsualAddress()
    {
        return Run("ip addr add " + SimulatedDevice::DeviceIp() + "/24 dev " + m_link) &&
               Run("ip route replace default dev " + m_link);
    }

private:
    static bool Run(const std::string& command)
    {
        int status = -1;
        OnDeviceSide(command, &status);
        return status == 0;
    }
    static void ForgetNeighbours() { std::system("ip neigh flush all >/dev/null 2>&1"); }

    std::string m_link;
    std::string m_ip;
    std::string m_original;
    bool m_ready = false;
};

// Forgets a gone device's record, as the configuration window answers.
class ForgettingWindows : public FakeWindows
{
public:
    void NotifyConfiguration(const wxString& mac, DeviceListChange change) override
    {
        FakeWindows::NotifyConfiguration(mac, change);
        if (change == DeviceGone)
            VelEvent::DeviceForgotten(mac).Post();
    }
};

// The application's dispatcher with its real services, fed by the real
// DNS-SD browser and the system's notices.
struct NetworkMoves : testing::Test
{
    NetworkMoves()
        : locale(std::setlocale(LC_CTYPE, nullptr)),
          dispatcher(devices, credentials, windows, Services()),
          sink([this](const VelEvent& event) { dispatcher.Dispatch(event); })
    {
        // The texts are written in UTF-8 ("…"), as the application reads them.
        std::setlocale(LC_CTYPE, "C.UTF-8");
    }
    ~NetworkMoves() override
    {
        browser.stop();
        std::setlocale(LC_CTYPE, locale.c_str());
    }

    EventDispatcher::Services Services()
    {
        EventDispatcher::Services services;
        services.sendLookRequest = [this] {
            ++looks;
            const char look[] = {'L', 'O', 'O', 'K'};
            UdpBroadcast::Send(look, sizeof look, VelVossel::RequestPort);
        };
        services.askAboutAddress = [this](const AddressQuestion& question) {
            questions.push_back(question.mac.utf8_string() + " at " + question.newAddress.utf8_string());
        };
        // The toolkit's timers need a main loop, which these tests do not
        // run: the waits below post what is due.
        services.postLater = [this](const VelEvent& event, int milliseconds) {
            later[event.Kind] = {Clock::now() + std::chrono::milliseconds(milliseconds), event};
        };
        return services;
    }

    void PostWhatIsDue()
    {
        for (auto due = later.begin(); due != later.end();)
        {
            if (due->second.first > Clock::now())
            {
                ++due;
                continue;
            }
            due->second.second.Post();
            due = later.erase(due);
        }
    }

    // Handles events (and the GLib sources of the system notices, and the
    // events posted later) until `done` holds or `seconds` have passed.
    bool WaitUntil(const std::function<bool()>& done, double seconds)
    {
        return EventSink::WaitUntil(
            [&] {
                while (g_main_context_iteration(nullptr, FALSE))
                {
                }
                PostWhatIsDue();
                return done();
            },
            seconds);
    }

    VelDevice* Device(const char* mac) const { return devices.FindByMac(mac); }

    // Until the device is known and its shares listed.
    bool Listed(const char* mac, double seconds)
    {
        return WaitUntil(
            [&] {
                const VelDevice* device = Device(mac);
                return device && device->ShareListStatus == ShareListParsed;
            },
            seconds);
    }

    size_t Progress(const std::string& text) const
    {
        return std::count(windows.calls.begin(), windows.calls.end(), "ShowWakeOnLanProgress(" + text + ")");
    }

    // An account saved for the device in an earlier run: the user name in
    // the settings, the password in the credential store.
    void SaveAccount(const std::string& mac, const std::string& user, const std::string& password)
    {
        SettingsStore settings;
        wxConfigBase& config = settings.Config();
        config.Write(SettingsStore::DeviceKey(mac, SettingsEntry::Username), wxString::FromUTF8(user));
        config.Write(SettingsStore::DeviceKey(mac, SettingsEntry::Remember), true);
        config.Flush();
        credentials.Store(mac, user, password);
    }

    std::string locale;
    // The questions asked about a device's address: "MAC at address".
    std::vector<std::string> questions;
    // The events posted later, by kind: when, and what.
    std::map<int, std::pair<Clock::time_point, VelEvent>> later;
    TempHome home;
    VelListDevice devices;
    MemoryCredentialStore credentials;
    ForgettingWindows windows;
    int looks = 0;
    EventDispatcher dispatcher;
    EventSink sink;
    VelAvahi browser;
};
} // namespace

TEST_F(NetworkMoves, AResumeSendsLookAndListsTheSharesAgain)
{
    const char* mac = "02:10:20:77:00:01";
    const std::string log = home.File("http.jsonl").utf8_string();
    SimulatedDevice device({"--http", "--http-log", log, "--name", "Sleeper", "--mac", mac, "--ip",
                            SimulatedDevice::DeviceIp()});
    ASSERT_TRUE(device.IsReady());
    windows.vosselEnabled = true;
    UdpSocket answers;
    ASSERT_TRUE(answers.Listen(VelVossel::AnswerPort));
    SystemChangeWatch system;
    ASSERT_TRUE(browser.start());
    ASSERT_TRUE(Listed(mac, 30));
    // The notices of the start (the monitor's first look) have settled.
    WaitUntil([] { return false; }, 3);
    const size_t before = LineCount(log);
    const int looksBefore = looks;

    // Any program on the system bus can send logind's signal: only logind's
    // own is heard.
    const std::string impostor = Here() + "/fake-logind --impostor --asleep 0.5";
    ASSERT_EQ(0, std::system(impostor.c_str()));
    WaitUntil([] { return false; }, 3);
    EXPECT_EQ(before, LineCount(log)) << "a resume signalled by another than logind listed the device";
    EXPECT_EQ(looksBefore, looks) << "a resume signalled by another than logind sent a LOOK request";

    const std::string command = Here() + "/fake-logind --asleep 0.5";
    ASSERT_EQ(0, std::system(command.c_str()));
    const Clock::time_point resumed = Clock::now();
    EXPECT_TRUE(WaitUntil([&] { return LineCount(log) > before && looks > looksBefore; }, 5))
        << "share requests " << LineCount(log) - before << ", LOOK requests " << looks - looksBefore;
    EXPECT_LT(Clock::now() - resumed, std::chrono::seconds(5));
    // The LOOK request went out on the network: the device answered it.
    std::string answer;
    bool heard = false;
    for (int i = 0; i < 20 && !heard; ++i)
        heard = answers.Receive(answer, 250) && answer.rfind("CONF/", 0) == 0;
    EXPECT_TRUE(heard);
    EXPECT_EQ(ShareListParsed, Device(mac)->ShareListStatus);
    EXPECT_EQ(1u, devices.GetCount());
}

TEST_F(NetworkMoves, ALinkDownAndUpBringsTheDeviceBackListedOnce)
{
    const char* mac = "02:10:20:77:00:02";
    const std::string log = home.File("http.jsonl").utf8_string();
    SimulatedDevice device({"--no-vossel", "--http", "--http-log", log, "--name", "Flaky link", "--mac", mac,
                            "--ip", SimulatedDevice::DeviceIp(), "--shares", "Public", "Photos"});
    ASSERT_TRUE(device.IsReady());
    SystemChangeWatch system;
    ASSERT_TRUE(browser.start());
    ASSERT_TRUE(Listed(mac, 30));
    WaitUntil([] { return false; }, 3);
    const size_t before = LineCount(log);

    const std::string link = DeviceInterface();
    ASSERT_FALSE(link.empty());
    int status = -1;
    OnDeviceSide("ip link set " + link + " down", &status);
    ASSERT_EQ(0, status);
    WaitUntil([] { return false; }, 10);
    OnDeviceSide("ip link set " + link + " up", &status);
    ASSERT_EQ(0, status);
    OnDeviceSide("ip route replace default dev " + link);

    EXPECT_TRUE(WaitUntil([&] { return Device(mac) && LineCount(log) > before; }, 20));
    ASSERT_TRUE(Listed(mac, 10));
    // Whatever else comes (the monitor's notices, the announcements again)
    // lists it no more.
    WaitUntil([] { return false; }, 6);
    EXPECT_EQ(before + 1, LineCount(log));
    EXPECT_EQ(1u, devices.GetCount());
    const VelDevice& back = *Device(mac);
    EXPECT_EQ(2u, back.Shares->GetCount());
    EXPECT_EQ(SimulatedDevice::DeviceIp(), back.Network.ip.utf8_string());
}

// The device's old address goes away while its announcement stays (no
// goodbye), and it is announced from its new address.
TEST_F(NetworkMoves, ADeviceThatMovedKeepsItsOneRowAndIsListedAtItsNewAddress)
{
    const char* mac = "02:10:20:77:00:03";
    const std::string oldIp = SimulatedDevice::DeviceIp();
    const std::string newIp = "192.0.2.3";
    const std::string oldLog = home.File("old.jsonl").utf8_string();
    const std::string newLog = home.File("new.jsonl").utf8_string();
    const std::string link = DeviceInterface();
    SimulatedDevice before({"--no-vossel", "--http", "--http-log", oldLog, "--name", "Mover", "--mac", mac, "--ip",
                            oldIp});
    ASSERT_TRUE(before.IsReady());
    ASSERT_TRUE(browser.start());
    ASSERT_TRUE(Listed(mac, 30));

    int status = -1;
    OnDeviceSide("ip addr add " + newIp + "/32 dev " + link, &status);
    ASSERT_EQ(0, status);
    OnDeviceSide("ip addr del " + oldIp + "/24 dev " + link, &status);
    SimulatedDevice after({"--no-vossel", "--http", "--http-log", newLog, "--name", "Mover at home", "--mac", mac,
                           "--ip", newIp});
    const bool moved = after.IsReady() && WaitUntil(
                                              [&] {
                                                  const VelDevice* device = Device(mac);
                                                  return device && device->Network.ip == newIp &&
                                                         LineCount(newLog) > 0;
                                              },
                                              30);
    // The other tests use the device's address.
    OnDeviceSide("ip addr add " + oldIp + "/24 dev " + link);
    OnDeviceSide("ip route replace default dev " + link);
    after.Withdraw();
    OnDeviceSide("ip addr del " + newIp + "/32 dev " + link);
    ASSERT_EQ(0, status);
    EXPECT_TRUE(moved);
    EXPECT_EQ(1u, devices.GetCount());
    EXPECT_EQ("Mover", Device(mac)->DeviceName);
    EXPECT_EQ(1u, std::count(windows.calls.begin(), windows.calls.end(),
                             "NotifyConfiguration(" + std::string(mac) + ",0)"))
        << "one row";
    EXPECT_EQ(1u, std::count(windows.calls.begin(), windows.calls.end(),
                             "DeviceMoved(" + std::string(mac) + "," + oldIp + ")"));
}

// A device of the previous generation, known from its answer to the LOOK
// request, moves: its old address goes away, and it answers the next LOOK
// request from its new one. The record follows it, in its one row.
TEST_F(NetworkMoves, ALegacyDeviceThatMovedIsFollowedThroughItsLookAnswer)
{
    const char* mac = "02:10:20:77:00:06";
    const std::string oldIp = SimulatedDevice::DeviceIp();
    const std::string newIp = "192.0.2.3";
    const std::string link = DeviceInterface();
    windows.vosselEnabled = true;
    VelVossel receiver;
    VelLOOKBrowser look(receiver);
    look.StartLooking();
    auto before = std::make_unique<SimulatedDevice>(
        std::vector<std::string>{"--no-dnssd", "--http", "--mac", mac, "--ip", oldIp});
    ASSERT_TRUE(before->IsReady());
    look.SendLookRequest();
    ASSERT_TRUE(WaitUntil([&] { return Device(mac) != nullptr; }, 10)) << "found by its LOOK answer";
    ASSERT_EQ(oldIp, Device(mac)->Network.ip.utf8_string());

    int status = -1;
    OnDeviceSide("ip addr add " + newIp + "/32 dev " + link, &status);
    ASSERT_EQ(0, status);
    before.reset();
    OnDeviceSide("ip addr del " + oldIp + "/24 dev " + link, &status);
    SimulatedDevice after({"--no-dnssd", "--http", "--mac", mac, "--ip", newIp});
    const bool ready = after.IsReady();
    if (ready)
        look.SendLookRequest();
    const bool moved =
        ready && WaitUntil([&] { return Device(mac) && Device(mac)->Network.ip == newIp; }, 15);
    // The other tests use the device's address.
    OnDeviceSide("ip addr add " + oldIp + "/24 dev " + link);
    OnDeviceSide("ip route replace default dev " + link);
    after.Withdraw();
    OnDeviceSide("ip addr del " + newIp + "/32 dev " + link);
    receiver.RequestStop(true);
    look.StopLooking();
    ASSERT_EQ(0, status);
    EXPECT_TRUE(moved);
    EXPECT_EQ(1u, std::count(windows.calls.begin(), windows.calls.end(),
                             "NotifyConfiguration(" + std::string(mac) + ",0)"))
        << "one row";
    EXPECT_EQ(1u, std::count(windows.calls.begin(), windows.calls.end(),
                             "DeviceMoved(" + std::string(mac) + "," + oldIp + ")"));
}

// A known device, moved to another address on the same link, answers from
// there with a LOOK answer naming a third address, while nothing serves its
// web interface at the old one. The third address is never contacted: the
// answer addresses the device at its sender.
TEST_F(NetworkMoves, ALookAnswerNamingAnotherAddressIsAddressedAtItsSender)
{
    const char* mac = "02:10:20:77:00:07";
    const std::string namedIp = "192.0.2.5";
    const std::string senderIp = "192.0.2.6";
    const std::string namedLog = home.File("named.jsonl").utf8_string();
    const std::string senderLog = home.File("sender.jsonl").utf8_string();
    const std::string link = DeviceInterface();
    windows.vosselEnabled = true;
    VelVossel receiver;
    VelLOOKBrowser look(receiver);
    look.StartLooking();
    ASSERT_TRUE(receiver.WaitUntilListening(std::chrono::seconds(5)));
    // Announced, with no web interface: the device asleep, say.
    SimulatedDevice device({"--no-vossel", "--name", "Dozing", "--mac", mac, "--ip", SimulatedDevice::DeviceIp()});
    ASSERT_TRUE(device.IsReady());
    ASSERT_TRUE(browser.start());
    ASSERT_TRUE(WaitUntil([&] { return Device(mac) != nullptr; }, 30));

    OnDeviceSide("ip addr add " + namedIp + "/32 dev " + link);
    // The device itself answers, from its new address.
    auto moved = std::make_unique<LentInterface>(senderIp, mac);
    auto named = std::make_unique<SimulatedDevice>(std::vector<std::string>{
        "--no-dnssd", "--no-vossel", "--http", "--http-log", namedLog, "--mac", "02:10:20:77:00:08", "--ip", namedIp});
    auto sender = std::make_unique<SimulatedDevice>(std::vector<std::string>{
        "--no-dnssd", "--no-vossel", "--http", "--http-log", senderLog, "--mac", "02:10:20:77:00:09", "--ip", senderIp});
    const bool ready = named->IsReady() && sender->IsReady();
    testing::internal::CaptureStdout();
    const std::string answer = std::string("CONF/") + mac + "/false/" + namedIp + "/255.255.255.0/192.0.2.1/0.0.0.0/0.0.0.0";
    const std::string send = "/usr/bin/python3 -c \"import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); "
                             "s.bind(('" + senderIp + "', 0)); [s.sendto(b'" + answer + "', ('" + AppIp() +
                             "', 4446)) for _ in range(5)]\"";
    int status = -1;
    if (ready)
        OnDeviceSide(send, &status);
    const bool addressed = status == 0 && WaitUntil([&] { return LineCount(senderLog) > 0; }, 15);
    // Whatever else would come of it has time to come.
    WaitUntil([] { return false; }, 3);
    const std::string printed = testing::internal::GetCapturedStdout();
    named.reset();
    sender.reset();
    OnDeviceSide("ip addr del " + namedIp + "/32 dev " + link);
    const bool lent = moved->IsReady();
    moved.reset();
    receiver.RequestStop(true);
    look.StopLooking();
    ASSERT_TRUE(lent);
    ASSERT_TRUE(ready);
    ASSERT_EQ(0, status);
    EXPECT_EQ(0u, LineCount(namedLog)) << "nothing goes to the address the answer named";
    EXPECT_TRUE(addressed) << "the device is listed where the answer came from";
    ASSERT_NE(nullptr, Device(mac));
    EXPECT_EQ(senderIp, Device(mac)->Network.ip.utf8_string());
    EXPECT_EQ(1u, devices.GetCount());
    const std::string diagnostic = "names " + namedIp + " but came from " + senderIp;
    size_t told = 0;
    for (size_t at = printed.find(diagnostic); at != std::string::npos; at = printed.find(diagnostic, at + 1))
        ++told;
    EXPECT_EQ(1u, told) << printed;
}

// DHCP gave the device another address and its announcement changed in
// place, without a goodbye: the record follows it, and its account with it
// without a question, since the device's own interface answers at the new
// address. The old address still answers (it is the device side's own).
TEST_F(NetworkMoves, AnAddressChangedWithoutAGoodbyeIsFollowed)
{
    const std::string mac = "02:10:20:77:00:06";
    const std::string newIp = "192.0.2.6";
    const std::string log = home.File("new.jsonl").utf8_string();
    SaveAccount(mac, "bob", "secret");
    const std::string items = " 'NAME=Torvik Duo' VERSION=2.0.1 TYPE=NAS MAC=" + mac + " IP=";
    ASSERT_TRUE(browser.start());
    const std::string command = DeviceSideCommand("/usr/bin/python3 " + Here() + "/publish-updatable In-place" +
                                                  items + SimulatedDevice::DeviceIp() + " --then" + items + newIp +
                                                  " >/dev/null");
    FILE* publisher = popen(command.c_str(), "w");
    ASSERT_NE(nullptr, publisher);
    const bool announced = WaitUntil([&] { return Device(mac.c_str()) != nullptr; }, 30);
    const bool withAccount = announced && Device(mac.c_str())->UserName == "bob";

    LentInterface moved(newIp, mac);
    SimulatedDevice device({"--no-dnssd", "--no-vossel", "--http", "--http-log", log, "--mac", mac, "--ip", newIp});
    const bool ready = moved.IsReady() && device.IsReady();
    std::fputs("update\n", publisher);
    std::fflush(publisher);
    const bool followed = ready && announced &&
                          WaitUntil([&] { return Device(mac.c_str())->Network.ip == newIp && LineCount(log) > 0; }, 20);
    // Whatever else would come of it has time to come.
    WaitUntil([] { return false; }, 2);
    // First: the simulator holds the publisher's input open too.
    device.Withdraw();
    pclose(publisher);
    ASSERT_TRUE(announced);
    ASSERT_TRUE(ready);
    EXPECT_TRUE(withAccount) << "the record was made at the account's first address";
    EXPECT_TRUE(followed);
    EXPECT_EQ(1u, devices.GetCount());
    EXPECT_EQ(1u, std::count(windows.calls.begin(), windows.calls.end(), "NotifyConfiguration(" + mac + ",0)"));
    EXPECT_FALSE(Device(mac.c_str())->Unconfirmed);
    EXPECT_LT(0u, LogCount(log, "session of bob")) << "listed at the new address with the saved account: " << LogText(log);
    EXPECT_TRUE(questions.empty()) << questions.front();
}

// The device (its account saved, and used at its address) goes quiet. A
// second host, with its own link-layer address, announces the device's MAC
// address from another address: the record is shown there, unconfirmed, and
// nothing of the account goes there; the user is asked. The device comes
// back at its address and answers a LOOK request: its record returns, with
// its account.
TEST_F(NetworkMoves, ASecondHostAnnouncingTheMacWhileTheDeviceSleepsGetsNothingOfTheAccount)
{
    const std::string mac = "02:10:20:77:00:10";
    const std::string hostIp = "192.0.2.7";
    const std::string deviceLog = home.File("device.jsonl").utf8_string();
    const std::string hostLog = home.File("host.jsonl").utf8_string();
    SaveAccount(mac, "bob", "secret");
    windows.vosselEnabled = true;
    VelVossel receiver;
    VelLOOKBrowser look(receiver);
    look.StartLooking();
    ASSERT_TRUE(receiver.WaitUntilListening(std::chrono::seconds(5)));
    SimulatedDevice device({"--http", "--http-log", deviceLog, "--name", "Vault", "--mac", mac, "--ip",
                            SimulatedDevice::DeviceIp()});
    ASSERT_TRUE(device.IsReady());
    ASSERT_TRUE(browser.start());
    ASSERT_TRUE(WaitUntil([&] { return LogCount(deviceLog, "session of bob") > 0; }, 30)) << "listed with its account at its address";

    // Asleep: nothing answers at its address; its announcement stays.
    LentInterface host(hostIp);
    const bool asleep = host.IsReady() && host.DropUsualAddress();
    WaitUntil([] { return false; }, 2);
    SimulatedDevice forger(
        {"--no-vossel", "--http", "--http-log", hostLog, "--name", "Vault (2)", "--mac", mac, "--ip", hostIp});
    const bool shown = asleep && forger.IsReady() &&
                       WaitUntil([&] { return Device(mac.c_str())->Network.ip == hostIp && LineCount(hostLog) > 0; },
                                 30);
    // Whatever else would come of it has time to come.
    WaitUntil([] { return false; }, 3);
    const bool unconfirmed = Device(mac.c_str())->Unconfirmed;
    const std::string userAtHost = Device(mac.c_str())->UserName.utf8_string();
    const size_t hostGotAccount = RequestsWithBob(hostLog);
    const std::vector<std::string> asked = questions;

    const size_t listingsBefore = LogCount(deviceLog, "session of bob");
    const bool awake = host.RestoreUsualAddress();
    if (awake)
        look.SendLookRequest();
    const bool back =
        awake && WaitUntil([&] { return Device(mac.c_str())->Network.ip == SimulatedDevice::DeviceIp() &&
                                        LogCount(deviceLog, "session of bob") > listingsBefore; },
                           15);
    receiver.RequestStop(true);
    look.StopLooking();
    ASSERT_TRUE(asleep);
    ASSERT_TRUE(shown) << "shown at the other host's address";
    EXPECT_TRUE(unconfirmed);
    EXPECT_NE("bob", userAtHost);
    EXPECT_EQ(0u, hostGotAccount) << "the other host received the saved user: " << LogText(hostLog);
    ASSERT_EQ(1u, asked.size());
    EXPECT_EQ(mac + " at " + hostIp, asked.front());
    EXPECT_TRUE(back);
    ASSERT_NE(nullptr, Device(mac.c_str()));
    EXPECT_FALSE(Device(mac.c_str())->Unconfirmed);
    EXPECT_EQ("bob", Device(mac.c_str())->UserName);
    EXPECT_LT(listingsBefore, LogCount(deviceLog, "session of bob")) << "listed again with its account: "
                                                                      << LogText(deviceLog);
    EXPECT_EQ(1u, devices.GetCount());
}

// The device (its account saved, and used at its address) withdrew its
// announcement, and its record went. A second host, with its own link-layer
// address, announces the device's MAC address from another address: the new
// record is unconfirmed, nothing of the account goes there, and the user is
// asked.
TEST_F(NetworkMoves, ASecondHostAnnouncingTheMacOfAWithdrawnDeviceGetsNothingOfTheAccount)
{
    const std::string mac = "02:10:20:77:00:11";
    const std::string hostIp = "192.0.2.8";
    const std::string deviceLog = home.File("device.jsonl").utf8_string();
    const std::string hostLog = home.File("host.jsonl").utf8_string();
    SaveAccount(mac, "bob", "secret");
    auto device = std::make_unique<SimulatedDevice>(std::vector<std::string>{
        "--no-vossel", "--http", "--http-log", deviceLog, "--name", "Vault", "--mac", mac, "--ip",
        SimulatedDevice::DeviceIp()});
    ASSERT_TRUE(device->IsReady());
    ASSERT_TRUE(browser.start());
    ASSERT_TRUE(WaitUntil([&] { return LogCount(deviceLog, "session of bob") > 0; }, 30))
        << "listed with its account at its address";
    device.reset();
    ASSERT_TRUE(WaitUntil([&] { return Device(mac.c_str()) == nullptr; }, 15)) << "its record went";

    LentInterface host(hostIp);
    SimulatedDevice forger(
        {"--no-vossel", "--http", "--http-log", hostLog, "--name", "Vault (2)", "--mac", mac, "--ip", hostIp});
    const bool shown = host.IsReady() && forger.IsReady() &&
                       WaitUntil([&] { return Device(mac.c_str()) && LineCount(hostLog) > 0; }, 30);
    // Whatever else would come of it has time to come.
    WaitUntil([] { return false; }, 3);
    ASSERT_TRUE(shown) << "shown at the other host's address";
    EXPECT_EQ(hostIp, Device(mac.c_str())->Network.ip.utf8_string());
    EXPECT_TRUE(Device(mac.c_str())->Unconfirmed);
    EXPECT_NE("bob", Device(mac.c_str())->UserName);
    EXPECT_EQ(0u, RequestsWithBob(hostLog))
        << "the other host received the saved user: " << LogText(hostLog);
    ASSERT_EQ(1u, questions.size());
    EXPECT_EQ(mac + " at " + hostIp, questions.front());
}

// Another host announces the device's MAC address while the device answers
// where it is: nothing changes, and that is said once.
TEST_F(NetworkMoves, ASecondHostAnnouncingTheMacWhileTheFirstAnswersChangesNothing)
{
    const char* mac = "02:10:20:77:00:04";
    const std::string rivalIp = "192.0.2.4";
    const std::string log = home.File("rival.jsonl").utf8_string();
    const std::string link = DeviceInterface();
    SimulatedDevice device({"--no-vossel", "--http", "--name", "Genuine", "--mac", mac, "--ip",
                            SimulatedDevice::DeviceIp()});
    ASSERT_TRUE(device.IsReady());
    ASSERT_TRUE(browser.start());
    ASSERT_TRUE(Listed(mac, 30));

    OnDeviceSide("ip addr add " + rivalIp + "/32 dev " + link);
    testing::internal::CaptureStderr();
    SimulatedDevice rival({"--no-vossel", "--http", "--http-log", log, "--name", "Impostor", "--mac", mac, "--ip",
                           rivalIp});
    const bool probed = rival.IsReady() &&
                        WaitUntil([&] { return sink.CountOf(AddressProbed) > 0; }, 30);
    WaitUntil([] { return false; }, 3);
    const std::string diagnostic = testing::internal::GetCapturedStderr();
    rival.Withdraw();
    OnDeviceSide("ip addr del " + rivalIp + "/32 dev " + link);
    ASSERT_TRUE(probed);
    EXPECT_EQ(SimulatedDevice::DeviceIp(), Device(mac)->Network.ip.utf8_string());
    EXPECT_EQ("Genuine", Device(mac)->DeviceName);
    EXPECT_EQ(1u, devices.GetCount());
    EXPECT_EQ(0u, LineCount(log)) << "nothing goes to the other host";
    EXPECT_EQ(1u, std::count(diagnostic.begin(), diagnostic.end(), '\n')) << diagnostic;
    EXPECT_NE(std::string::npos, diagnostic.find(rivalIp)) << diagnostic;
}

// The device comes up 20 s after the packet.
TEST_F(NetworkMoves, AWokenDeviceThatAppearsIsReportedAwake)
{
    const char* mac = "02:10:20:77:00:05";
    const wxString label = wxString("Sleepy (") + mac + ")";
    ASSERT_TRUE(browser.start());
    ASSERT_TRUE(MagicPacket::SendMagicPacket(mac, "255.255.255.255"));
    // As the Wake-on-LAN dialog posts it once the packet went out.
    VelEvent::WakeUpSent(mac, label).Post();
    ASSERT_TRUE(WaitUntil([&] { return later.count(WakeUpTimedOut) == 1; }, 5));
    WaitUntil([] { return false; }, 20);
    EXPECT_EQ(0u, Progress(label.utf8_string() + " is awake.")) << "nothing before the device is there";

    SimulatedDevice device({"--no-vossel", "--name", "Sleepy", "--mac", mac, "--model", "Torvik Quint", "--ip",
                            SimulatedDevice::DeviceIp()});
    ASSERT_TRUE(device.IsReady());
    EXPECT_TRUE(WaitUntil([&] { return Progress(label.utf8_string() + " is awake.") == 1; }, 15));
}
