// What a host on the network can announce, through the dispatcher: only
// announcements that name a device properly become records, a stored
// account goes only to the model it was stored for, and the number of
// records is bounded.
#include "support/Announcements.h"
#include "support/DispatcherWorld.h"
#include "support/EventSink.h"

#include "core/base/Diagnostics.h"
#include "core/discovery/VelAvahi.h"
#include "core/discovery/VelLOOKDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{
using W = DispatcherWorld;
using Announcements::Resolved;
using Announcements::Txt;

// Exposes the hooks the browsing thread calls.
class HookedAvahi : public VelAvahi
{
public:
    using VelAvahi::service_removed;
    using VelAvahi::service_resolved;
};

// The TXT record reaches the DNS-SD browser as the library hands it over,
// and whatever the browser posts goes to the dispatcher.
void AnnounceThroughTheBrowser(W& w, const wxString& instance, const std::vector<wxString>& items)
{
    EventSink sink([&w](const VelEvent& event) { w.dispatcher.Dispatch(event); });
    std::vector<std::string> bytes;
    for (const wxString& item : items)
        bytes.push_back(item.utf8_string());
    HookedAvahi().service_resolved({instance.utf8_string()}, bytes);
    EventSink::Settle(0.05);
}

std::string SettingsText(const W& w)
{
    std::ifstream file(w.home.File(".Vantrel").utf8_string());
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}
} // namespace

TEST(HostileAnnouncement, OnlyAProperMacAndIPv4AddressMakeARecord)
{
    const struct
    {
        const char* name;
        const char* mac;
        const char* ip;
    } cases[] = {
        {"MAC with a line break", "02:10:20:11:22:33\n[00:11:22:33:44:55]\nUsername=eve", "127.0.0.9"},
        {"MAC too short", "02:10:20:11:22", "127.0.0.9"},
        {"MAC with a slash", "02:10:20:11:22/33", "127.0.0.9"},
        {"MAC of letters", "zz:10:20:11:22:33", "127.0.0.9"},
        {"MAC with a percent", "02:10:20:11:22:%3", "127.0.0.9"},
        {"host name for address", "02:10:20:11:22:33", "evil.example"},
        {"address with a path", "02:10:20:11:22:33", "127.0.0.9/x"},
        {"IPv6 address", "02:10:20:11:22:33", "::1"},
        {"address out of range", "02:10:20:11:22:33", "127.0.0.256"},
        {"no address", "02:10:20:11:22:33", ""},
        {"no MAC", "", "127.0.0.9"},
    };
    for (const auto& c : cases)
    {
        W w;
        EXPECT_FALSE(AnnouncedDevice::FromTxtItems(Txt("Torvik Duo", c.mac, c.ip))) << c.name;
        AnnounceThroughTheBrowser(w, "Box", Txt("Torvik Duo", c.mac, c.ip));
        EXPECT_EQ(2u, w.devices.GetCount()) << c.name;
        EXPECT_TRUE(w.listings.empty()) << c.name;
        EXPECT_EQ(std::string::npos, SettingsText(w).find("eve")) << c.name;
        EXPECT_EQ(std::string::npos, SettingsText(w).find("Box")) << c.name;
    }
}

// Each part is read in decimal, as the address entry reads it, and the
// record keeps the canonical form: the address shown (and named in the
// folder) is the one the listing, the mounts and the browser contact. (The
// system's resolver would read "010" as octal 8.)
TEST(HostileAnnouncement, AddressesWithLeadingZerosAreKeptInTheFormThatIsContacted)
{
    W w;
    w.windows.vosselEnabled = true;
    AnnounceThroughTheBrowser(w, "Box", Txt("Torvik Duo", "02:10:20:11:22:33", "127.000.000.010",
                                            {"MASK=255.000.000.000", "GTWY=127.0.0.01"}));
    const VelDevice* announced = w.devices.FindByMac("02:10:20:11:22:33");
    ASSERT_NE(nullptr, announced);
    EXPECT_EQ("127.0.0.10", announced->Network.ip);
    EXPECT_EQ("255.0.0.0", announced->Network.mask);
    EXPECT_EQ("127.0.0.1", announced->Network.gateway);
    ASSERT_EQ(1u, w.listings.size());
    EXPECT_EQ("127.0.0.10", w.listings[0].ip);

    const auto look = VelLOOKDevice::FromAnswer("CONF/02:10:20:11:22:44/true/127.0.0.077/255.0.0.0/127.0.0.1/127.0.0.53/0.0.0.0", "127.0.0.77");
    ASSERT_TRUE(look);
    w.dispatcher.Dispatch(look->FoundEvent());
    const VelDevice* legacy = w.devices.FindByMac("02:10:20:11:22:44");
    ASSERT_NE(nullptr, legacy);
    EXPECT_EQ("127.0.0.77", legacy->Network.ip);
    EXPECT_EQ("127.0.0.77", legacy->DeviceName);
}

// Two devices announced under one instance name, on two interfaces (the
// same name on IPv4 and IPv6 is one device's two announcements): a
// withdrawal drops only the device that very announcement named, and a
// device goes only once none of its announcements is left.
TEST(HostileAnnouncement, AWithdrawalRemovesOnlyTheDeviceItsInstanceAnnounced)
{
    W w;
    EventSink sink([&w](const VelEvent& event) { w.dispatcher.Dispatch(event); });
    HookedAvahi avahi;
    const ServiceInstance first{"Kelvo", 2, 0, "local"};
    const ServiceInstance firstOverIPv6{"Kelvo", 2, 1, "local"};
    const ServiceInstance second{"Kelvo", 3, 0, "local"};
    const auto txt = [](const char* mac) {
        std::vector<std::string> bytes;
        for (const wxString& item : Txt("Torvik Duo", mac, "127.0.0.9"))
            bytes.push_back(item.utf8_string());
        return bytes;
    };
    avahi.service_resolved(first, txt("02:10:20:11:22:01"));
    avahi.service_resolved(firstOverIPv6, txt("02:10:20:11:22:01"));
    avahi.service_resolved(second, txt("02:10:20:11:22:02"));
    EventSink::Settle(0.05);
    ASSERT_EQ(4u, w.devices.GetCount());
    const auto gone = [&w] {
        std::vector<std::string> calls;
        for (const std::string& call : w.windows.calls)
        {
            if (call.find(",1)") != std::string::npos)
                calls.push_back(call);
        }
        return calls;
    };

    avahi.service_removed(second);
    EventSink::Settle(0.05);
    EXPECT_EQ(std::vector<std::string>{"NotifyConfiguration(02:10:20:11:22:02,1)"}, gone());

    // The same withdrawal again, or one of an instance never resolved,
    // names nobody.
    avahi.service_removed(second);
    avahi.service_removed({"Kelvo", 4, 0, "local"});
    avahi.service_removed(firstOverIPv6);
    EventSink::Settle(0.05);
    EXPECT_EQ(1u, gone().size()) << "the first device is still announced over IPv4";

    avahi.service_removed(first);
    EventSink::Settle(0.05);
    EXPECT_EQ((std::vector<std::string>{"NotifyConfiguration(02:10:20:11:22:02,1)",
                                        "NotifyConfiguration(02:10:20:11:22:01,1)"}),
              gone());
    EXPECT_EQ(w.devices.GetCount(), 4u) << "records go only through the window's DeviceForgotten";
}

TEST(HostileAnnouncement, MacWrittenWithDashesIsTheMacWithColons)
{
    W w;
    AnnounceThroughTheBrowser(w, "Box", Txt("Torvik Duo", "02-10-20-11-22-33", "127.0.0.9"));
    ASSERT_EQ(3u, w.devices.GetCount());
    EXPECT_TRUE(w.devices.HasMac("02:10:20:11:22:33"));
    AnnounceThroughTheBrowser(w, "Other", Txt("Torvik Duo", "02:10:20:11:22:33", "127.0.0.8"));
    EXPECT_EQ(3u, w.devices.GetCount());
}

// Someone announcing the MAC address of a device with a stored account, but
// another model (one that would take the password in clear): the password
// stays home, the device is listed as a guest and what is stored is kept.
TEST(HostileAnnouncement, StoredAccountGoesOnlyToTheModelItWasStoredFor)
{
    const char* mac = "02:10:20:11:22:33";
    const struct
    {
        const char* model;
        bool accountUsed;
    } cases[] = {{"Torvik Duo", true}, {"SK", false}, {"Torvik Quint", false}, {"KelvoCloister", false}};
    for (const auto& c : cases)
    {
        W w;
        w.WriteSetting(SettingsStore::DeviceKey(mac, "Username"), wxString("ann"));
        w.WriteSetting(SettingsStore::DeviceKey(mac, "modele"), wxString("Torvik Duo"));
        w.credentials.Store(mac, "ann", "secret");
        w.dispatcher.Dispatch(Resolved("Box", Txt(c.model, mac, "127.0.0.66")));
        ASSERT_EQ(3u, w.devices.GetCount()) << c.model;
        const VelDevice& device = *w.devices.FindByMac(mac);
        EXPECT_EQ(c.accountUsed ? "secret" : "", device.Password) << c.model;
        EXPECT_EQ("Torvik Duo", w.ReadSetting(SettingsStore::DeviceKey(mac, "modele"))) << c.model;
        for (const auto& listing : w.listings)
        {
            EXPECT_EQ(c.accountUsed ? "secret" : "", listing.password) << c.model;
            EXPECT_EQ(c.accountUsed ? "ann" : "", listing.user) << c.model;
        }
    }
}

TEST(HostileAnnouncement, LegacyAnnouncementOfAStoredDeviceGetsNoPassword)
{
    W w;
    w.windows.vosselEnabled = true;
    const char* mac = "02:10:20:11:22:33";
    w.WriteSetting(SettingsStore::DeviceKey(mac, "Username"), wxString("ann"));
    w.WriteSetting(SettingsStore::DeviceKey(mac, "modele"), wxString("Torvik Duo"));
    w.credentials.Store(mac, "ann", "secret");
    const auto look = VelLOOKDevice::FromAnswer(wxString("CONF/") + mac + "/true/127.0.0.7/255.0.0.0/127.0.0.1/127.0.0.53/0.0.0.0", "127.0.0.7");
    ASSERT_TRUE(look);
    w.dispatcher.Dispatch(look->FoundEvent());
    ASSERT_EQ(3u, w.devices.GetCount());
    EXPECT_EQ("", w.devices.FindByMac(mac)->Password);
}

TEST(HostileAnnouncement, NewDevicesBeyondTheBoundAreIgnored)
{
    W w;
    w.windows.vosselEnabled = true;
    for (size_t i = w.devices.GetCount(); i < EventDispatcher::MaxDevices + 20; ++i)
    {
        const wxString mac = wxString::Format("02:00:00:00:%02x:%02x", static_cast<int>(i / 256), static_cast<int>(i % 256));
        w.dispatcher.Dispatch(Resolved("Box", Txt("SK mini", mac, "127.0.0.9")));
    }
    EXPECT_EQ(EventDispatcher::MaxDevices, w.devices.GetCount());
    const auto look = VelLOOKDevice::FromAnswer("CONF/02:ff:00:00:00:01/true/127.0.0.7/255.0.0.0/127.0.0.1/127.0.0.53/0.0.0.0", "127.0.0.7");
    w.dispatcher.Dispatch(look->FoundEvent());
    EXPECT_EQ(EventDispatcher::MaxDevices, w.devices.GetCount());
}

TEST(HostileAnnouncement, AFloodPrintsABoundedNumberOfLines)
{
    W w;
    testing::internal::CaptureStdout();
    HookedAvahi avahi;
    const std::vector<std::string> refused = {"NAME=SK", "IP=127.0.0.9", "MAC=not a mac"};
    for (int i = 0; i < 500; ++i)
        avahi.service_resolved({"Box"}, refused);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_LE(std::count(printed.begin(), printed.end(), '\n'), Diagnostics::MaxPerMinute + 1);
}

// A configuration command that did not go out gets no answer: the listener
// started only to hear it stops.
TEST(HostileAnnouncement, CommandNotSentStopsTheListenerStartedForIt)
{
    W w;
    w.windows.selectedMac = W::OfficeMac;
    w.commandGoesOut = false;
    w.dispatcher.Dispatch(W::ApplyToOffice(true));
    EXPECT_EQ((std::vector<std::string>{"Start", "Stop"}), w.receiverCalls);
}
