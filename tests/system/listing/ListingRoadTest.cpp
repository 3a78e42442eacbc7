// The whole road of a device: announced over DNS-SD by the simulated device,
// resolved by the browser, recorded by the dispatcher, listed over HTTP by a
// listing job (with the challenge login for a stored account) and parsed
// into the device's share records. Runs in the discovery test network.
#include "support/SimulatedDevice.h"
#include "support/EventSink.h"
#include "support/LineCount.h"
#include "support/FakeWindows.h"
#include "support/TempHome.h"

#include "core/engine/EventDispatcher.h"
#include "core/credentials/MemoryCredentialStore.h"
#include "core/settings/SettingsStore.h"
#include "core/model/VelDevice.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"
#include "core/discovery/VelAvahi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<wxString> ShareNames(const VelDevice& device)
{
    std::vector<wxString> names;
    for (auto node = device.Shares->GetFirst(); node; node = node->GetNext())
        names.push_back(node->GetData()->ShareName);
    return names;
}
} // namespace

TEST(ListingRoad, AnnouncedDeviceEndsWithItsSharesFilled)
{
    const struct
    {
        const char* mac;
        const char* user; // stored account; null for none
        const char* password;
        std::vector<wxString> shares;
        size_t requests; // HTTP requests the device received
    } cases[] = {
        {"02:10:20:55:66:01", nullptr, nullptr, {"public"}, 1},
        {"02:10:20:55:66:02", "bob", "secret", {"public", "bob"}, 4},
    };
    for (const auto& c : cases)
    {
        TempHome home;
        MemoryCredentialStore credentials;
        if (c.user)
        {
            SettingsStore settings;
            settings.Config().Write(SettingsStore::DeviceKey(c.mac, SettingsEntry::Username), c.user);
            ASSERT_TRUE(credentials.Store(c.mac, c.user, c.password));
        }
        const std::string log = home.File("http.jsonl").utf8_string();
        SimulatedDevice device({"--no-vossel", "--http", "--http-log", log, "--name", std::string("Road ") + c.mac,
                                "--mac", c.mac, "--ip", SimulatedDevice::DeviceIp(), "--model", "Torvik Duo"});
        ASSERT_TRUE(device.IsReady());

        VelListDevice devices;
        FakeWindows windows;
        EventDispatcher dispatcher(devices, credentials, windows);
        // Every posted event goes to the dispatcher, as in the application.
        EventSink sink([&dispatcher](const VelEvent& event) { dispatcher.Dispatch(event); });
        VelAvahi browser;
        ASSERT_TRUE(browser.start());

        const VelDevice* found = nullptr;
        EventSink::WaitUntil(
            [&] {
                found = devices.FindByMac(c.mac);
                return found && found->ShareListStatus != ShareListRequested;
            },
            60);
        browser.stop();
        ASSERT_NE(nullptr, found) << c.mac;
        EXPECT_EQ(ShareListParsed, found->ShareListStatus) << c.mac;
        EXPECT_EQ(c.shares, ShareNames(*found)) << c.mac;
        EXPECT_EQ(c.requests, LineCount(log)) << c.mac;
    }
}
