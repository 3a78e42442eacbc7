// The tray menu exported as a StatusNotifierItem menu, at the device-record
// bound (256 devices of 8 volumes each). Needs a session bus on which a
// StatusNotifierWatcher and host run (run-sni-bench.sh).
//
// 1. Rebuild: the interface thread's time to build the tray menu anew after
//    a change and export it, against a plain menu of the same entries built
//    and exported through the same mirror side by side (median of N); and
//    the time destroying the replaced menu takes, which the tray icon spends
//    in a later turn of the main loop.
// 2. Flood: devices announced one by one from a worker thread, 2 ms apart,
//    as a burst of announcements arrives: how many rebuilds the changes
//    cost, and the longest the interface thread stayed busy.
#include "LargeDeviceList.h"
#include "ui/configuration/VelBoxConfiguration.h"
#include "core/base/AssertReporter.h"
#include "core/model/VelListDevice.h"
#include "ui/tray/DbusMenuMirror.h"
#include "ui/tray/VelTaskbar.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/menu.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

using namespace LargeDeviceList;

namespace
{
using Clock = std::chrono::steady_clock;

constexpr int FloodDevices = 256;
constexpr auto FloodSpacing = std::chrono::milliseconds(2);
// The windows open no web page here.
void NoBrowser(const wxString&)
{
}

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the main loop until `done` (bounded); false on time-out.
bool RunUntil(wxEventLoopBase& loop, const std::function<bool()>& done, double seconds)
{
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done())
    {
        if (Clock::now() > deadline)
            return false;
        loop.DispatchTimeout(10);
        wxTheApp->ProcessPendingEvents();
    }
    return true;
}

// Lets the host read what was exported, outside the measured time.
void Settle(wxEventLoopBase& loop)
{
    const auto until = Clock::now() + std::chrono::milliseconds(400);
    RunUntil(loop, [&] { return Clock::now() > until; }, 1);
}

void MeasureRebuilds(wxEventLoopBase& loop, VelListDevice& devices, VelTaskbar& taskbar, int rounds)
{
    DbusMenuMirror reference("/Reference/Menu");
    std::unique_ptr<wxMenu> plain(PlainMenu());
    reference.Show(*plain);
    std::vector<double> tray, plainBuild, plainExport, plainDestroy, plainRebuild;
    for (int round = 0; round < rounds; ++round)
    {
        // A change the menu shows: one device's first share renamed.
        VelDevice& device = *devices.Item(round % Devices)->GetData();
        device.Shares->GetFirst()->GetData()->ShareName = wxString::Format("Renamed %d", round);
        Settle(loop);
        const wxMenu* before = taskbar.ExportedMenu();
        const auto start = Clock::now();
        taskbar.DevicesMayHaveChanged();
        RunUntil(loop, [&] { return taskbar.ExportedMenu() != before; }, 5);
        tray.push_back(Milliseconds(Clock::now() - start));

        // The same steps for the plain menu: build and export; then, as the
        // tray icon does in a later turn, destroy the menu it replaced.
        Settle(loop);
        const auto built = Clock::now();
        std::unique_ptr<wxMenu> next(PlainMenu());
        const auto exported = Clock::now();
        reference.Show(*next);
        const auto destroyed = Clock::now();
        plain = std::move(next);
        const auto end = Clock::now();
        plainBuild.push_back(Milliseconds(exported - built));
        plainExport.push_back(Milliseconds(destroyed - exported));
        plainDestroy.push_back(Milliseconds(end - destroyed));
        plainRebuild.push_back(Milliseconds(destroyed - built));
    }
    const double trayMs = Median(tray), plainMs = Median(plainRebuild);
    std::printf("rebuild and export, %d devices x %d volumes, median of %d: tray %.2f ms, plain menu %.2f ms "
                "(build %.2f, export %.2f), ratio %.2f (goal: <= 30 ms); destroying the replaced menu, "
                "in a later turn: %.2f ms\n",
                Devices, SharesPerDevice, rounds, trayMs, plainMs, Median(plainBuild), Median(plainExport),
                trayMs / plainMs, Median(plainDestroy));
}

void MeasureFlood(wxEventLoopBase& loop, VelListDevice& devices, VelTaskbar& taskbar)
{
    devices.Clear();
    Settle(loop);
    int rebuilds = 0;
    const wxMenu* exported = taskbar.ExportedMenu();
    double longestBusy = 0;
    std::atomic<int> announced{0};
    wxEvtHandler receiver;
    receiver.Bind(wxEVT_THREAD, [&](wxThreadEvent& event) {
        devices.Append(NewDevice(event.GetInt()));
        taskbar.DevicesMayHaveChanged();
    });
    const auto start = Clock::now();
    std::thread announcer([&] {
        for (int i = 0; i < FloodDevices; ++i)
        {
            auto event = new wxThreadEvent;
            event->SetInt(i);
            receiver.QueueEvent(event);
            announced = i + 1;
            std::this_thread::sleep_for(FloodSpacing);
        }
    });
    const auto countRebuilds = [&] {
        if (taskbar.ExportedMenu() != exported)
        {
            exported = taskbar.ExportedMenu();
            ++rebuilds;
        }
    };
    const auto deadline = start + std::chrono::seconds(30);
    const auto settled = [&] {
        return announced == FloodDevices && devices.GetCount() == FloodDevices &&
               Clock::now() - start > std::chrono::milliseconds(VelTaskbar::MinExportIntervalMs * 2) &&
               !taskbar.HasExportPending();
    };
    while (!settled() && Clock::now() < deadline)
    {
        const auto turn = Clock::now();
        loop.DispatchTimeout(1);
        wxTheApp->ProcessPendingEvents();
        longestBusy = std::max(longestBusy, Milliseconds(Clock::now() - turn));
        countRebuilds();
    }
    announcer.join();
    std::printf("flood of %d announcements %d ms apart (%.0f ms): %d rebuilds, longest main-loop turn %.1f ms\n",
                FloodDevices, static_cast<int>(FloodSpacing.count()), Milliseconds(Clock::now() - start), rebuilds,
                longestBusy);
}
} // namespace

wxIMPLEMENT_APP_NO_MAIN(wxApp);

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 21;
    AssertReporter::Install();
    int toolkitArgc = 1;
    wxEntryStart(toolkitArgc, argv);
    if (!wxTheApp || !wxTheApp->CallOnInit())
        return 2;
    std::setlocale(LC_CTYPE, "C.UTF-8");
    int status = 0;
    {
        wxEventLoop loop;
        wxEventLoopActivator active(&loop);
        VelListDevice devices;
        auto configuration = new VelBoxConfiguration("Vantrel", wxIcon(), &devices, SystemPlaces(), NoBrowser);
        {
            VelTaskbar taskbar(wxIcon(), wxIcon(), devices,
                               [configuration](const wxString& mac) { configuration->ShowDeviceVolumes(mac); },
                               SystemPlaces(), NoBrowser);
            if (!RunUntil(loop, [&] { return taskbar.IsStatusNotifierItem(); }, 10))
            {
                std::fputs("no StatusNotifierWatcher on the session bus\n", stderr);
                status = 77;
            }
            else
            {
                AddDevices(devices, Devices);
                MeasureRebuilds(loop, devices, taskbar, rounds);
                MeasureFlood(loop, devices, taskbar);
            }
        }
        configuration->Destroy();
    }
    wxEntryCleanup();
    return status;
}
