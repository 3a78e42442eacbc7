// The whole road of a device: announced over DNS-SD by the simulated device,
// resolved by the browser, recorded by the dispatcher, listed over HTTP by a
// listing job (with the challenge login for a stored account) and parsed
// into the device's share records. Runs in the discovery test network.
#include "SimulatedDevice.h"
#include "unit/FakeWindows.h"
#include "unit/TempHome.h"

#include "core/EventDispatcher.h"
#include "core/MemoryCredentialStore.h"
#include "core/SettingsStore.h"
#include "core/VelDevice.h"
#include "core/VelEvent.h"
#include "core/VelListDevice.h"
#include "discovery/VelAvahi.h"

#include <gtest/gtest.h>

#include <wx/app.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Hands every posted event to the dispatcher, as the application does.
class Dispatching : public wxEvtHandler
{
public:
    explicit Dispatching(EventDispatcher& dispatcher) : m_dispatcher(dispatcher)
    {
        Bind(VelEventType, &Dispatching::OnEvent, this);
        VelEvent::SetTarget(this);
    }
    ~Dispatching() override { VelEvent::SetTarget(nullptr); }

private:
    void OnEvent(VelEvent& event) { m_dispatcher.Dispatch(event); }

    EventDispatcher& m_dispatcher;
};

std::vector<wxString> ShareNames(const VelDevice& device)
{
    std::vector<wxString> names;
    for (auto node = device.Shares->GetFirst(); node; node = node->GetNext())
        names.push_back(node->GetData()->ShareName);
    return names;
}

size_t LineCount(const std::string& path)
{
    std::ifstream file(path);
    size_t lines = 0;
    for (std::string line; std::getline(file, line);)
        ++lines;
    return lines;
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
        Dispatching dispatching(dispatcher);
        VelAvahi browser;
        ASSERT_TRUE(browser.start());

        const VelDevice* found = nullptr;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline)
        {
            wxAppConsole::GetInstance()->ProcessPendingEvents();
            found = devices.FindByMac(c.mac);
            if (found && found->ShareListStatus != ShareListRequested)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        browser.stop();
        ASSERT_NE(nullptr, found) << c.mac;
        EXPECT_EQ(ShareListParsed, found->ShareListStatus) << c.mac;
        EXPECT_EQ(c.shares, ShareNames(*found)) << c.mac;
        EXPECT_EQ(c.requests, LineCount(log)) << c.mac;
    }
}
