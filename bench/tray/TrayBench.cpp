// The tray menu at the device-record bound (256 devices of 8 volumes each):
// time from the click to the menu being built, against a plain menu of the
// same entries built side by side; and resident memory across 10 000
// share-list refreshes of one device with its menu opened and closed in
// between, against the same refreshes without the menu.
#include "LargeDeviceList.h"
#include "ui/configuration/VelBoxConfiguration.h"
#include "core/base/AssertReporter.h"
#include "core/model/VelListDevice.h"
#include "ui/tray/VelTaskbar.h"

#include <wx/app.h>
#include <wx/init.h>
#include <wx/menu.h>

#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

using namespace LargeDeviceList;

namespace
{
constexpr int Rounds = 21;
constexpr int Refreshes = 10000;
// The windows open no web page here.
void NoBrowser(const wxString&)
{
}

double Milliseconds(const std::function<wxMenu*()>& build, std::unique_ptr<wxMenu>& built)
{
    const auto start = std::chrono::steady_clock::now();
    built.reset(build());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Resident growth over the refreshes, after a warm-up.
long GrowthKilobytes(VelDevice& device, const std::function<void()>& afterRefresh)
{
    for (int i = 0; i < 200; ++i)
    {
        FillShares(device);
        afterRefresh();
    }
    const long before = ResidentKilobytes();
    for (int i = 0; i < Refreshes; ++i)
    {
        FillShares(device);
        afterRefresh();
    }
    return ResidentKilobytes() - before;
}
} // namespace

wxIMPLEMENT_APP_NO_MAIN(wxApp);

int main(int argc, char** argv)
{
    // A toolkit assertion prints one line instead of waiting in a message
    // box that nobody answers.
    AssertReporter::Install();
    wxEntryStart(argc, argv);
    if (!wxTheApp || !wxTheApp->CallOnInit())
        return 2;
    // The labels are UTF-8, as in the program.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    {
        VelListDevice devices;
        auto configuration = new VelBoxConfiguration("Vantrel", wxIcon(), &devices, SystemPlaces(), NoBrowser);
        VelTaskbar taskbar(wxIcon(), wxIcon(), devices,
                               [configuration](const wxString& mac) { configuration->ShowDeviceVolumes(mac); },
                               SystemPlaces(), NoBrowser);

        AddDevices(devices, Devices);
        std::vector<double> tray, plain;
        std::unique_ptr<wxMenu> built;
        for (int round = 0; round < Rounds; ++round)
        {
            tray.push_back(Milliseconds([&] { return taskbar.NewMenu(); }, built));
            built.reset();
            plain.push_back(Milliseconds(PlainMenu, built));
            built.reset();
        }
        const double trayMs = Median(tray), plainMs = Median(plain);
        std::printf("menu of %d devices x %d volumes: tray %.2f ms, plain menu %.2f ms, ratio %.2f (goal: <= 20 ms)\n",
                    Devices, SharesPerDevice, trayMs, plainMs, trayMs / plainMs);

        devices.Clear();
        AddDevices(devices, 1);
        VelDevice& device = *devices.GetFirst()->GetData();
        const long alone = GrowthKilobytes(device, [] {});
        const long withMenu = GrowthKilobytes(device, [&] { std::unique_ptr<wxMenu>(taskbar.NewMenu()); });
        std::printf("%d refreshes: resident growth %ld KB with the menu opened and closed, %ld KB without "
                    "(goal: < 1024 KB)\n",
                    Refreshes, withMenu, alone);
        configuration->Destroy();
    }
    wxEntryCleanup();
    return 0;
}
