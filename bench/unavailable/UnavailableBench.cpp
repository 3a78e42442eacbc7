// A device going away under a mounted volume and coming back, through the
// program (GIO method) against a real smbd, side by side with references
// measured in the same run:
//   (a) the server stopped (the user choosing the volume then) or killed
//       with its announcement withdrawn, until the volume shows unavailable;
//   (b) the device announced again until a file is served through the
//       volume's folder, against `gio mount` + reading the file by hand from
//       the moment the device is announced;
//   (c) the user-interface thread answering a queued call and building the
//       tray menu (what the exported menu's answer costs) with a stalled
//       mount against none;
//   (d) the exit with a stalled mount and its unmount under way.
// Run by run-unavailable-bench.sh, which gives the server's control pipe.
#include "GuestVolume.h"
#include "MainLoopTiming.h"

#include "app/VelApp.h"
#include "support/AppWithPlaces.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"
#include "core/volumes/VolumeJobs.h"
#include "core/volumes/VolumePlace.h"
#include "ui/tray/VelTaskbar.h"

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using MainLoopTiming::Clock;
using MainLoopTiming::Median;
using MainLoopTiming::RunUntil;
using MainLoopTiming::Seconds;
using GuestVolume::Location;
using GuestVolume::PublicState;

void Order(const char* order)
{
    const char* pipe = std::getenv("VANTREL_SMB_CONTROL");
    std::ofstream(pipe ? pipe : "/dev/null") << order << "\n";
}

std::string Folder()
{
    return VolumePlace::MountFolder("Guesthouse", "Public").utf8_string();
}

bool ServedThroughFolder()
{
    std::ifstream file(Folder() + "/hello.txt");
    std::stringstream text;
    text << file.rdbuf();
    return text.str() == "served by smbd\n";
}

bool MountPublic()
{
    if (PublicState() != ShareMounted)
        VelEvent::MountRequest("Public", "Guesthouse", false, GuestVolume::Mac).Post();
    return RunUntil([] { return PublicState() == ShareMounted; }, 60);
}

// The server stops, and the volume is then chosen in the tray menu, as a
// user would: the hint the program learns of it by. The order goes through
// a pipe: a choice made at once could be served before the stop.
void StopServerAndChoose()
{
    Order("stop");
    RunUntil([] { return false; }, 0.3);
    VelEvent::VolumeMounted("Public", "Guesthouse", true, GuestVolume::Mac).Post();
}

// What the exported menu's answer costs the user-interface thread: a queued
// call run, and the menu built.
double MenuAnswerMs(int rounds)
{
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round)
    {
        const auto start = Clock::now();
        bool answered = false;
        wxTheApp->CallAfter([&] {
            std::unique_ptr<wxMenu> menu(wxGetApp().GetTaskbar()->NewMenu());
            answered = true;
        });
        RunUntil([&] { return answered; }, 5);
        times.push_back(Seconds(start) * 1000);
        RunUntil([] { return false; }, 0.02);
    }
    return Median(times);
}

struct Figures
{
    std::vector<double> stalledShown, goneShown, servedAgain, byHand;
    double menuNone = 0, menuStalled = 0;
};

// (a) and (b) through the program, then (b)'s reference by hand.
bool GoAndComeBack(Figures& figures)
{
    if (!MountPublic())
        return false;
    auto start = Clock::now();
    StopServerAndChoose();
    if (!RunUntil([] { return PublicState() == ShareUnavailable; }, 30))
        return false;
    figures.stalledShown.push_back(Seconds(start));
    std::printf("stalled -> unavailable %.2f s\n", figures.stalledShown.back());
    Order("continue");
    VelEvent::ProbeVolumes().Post();
    if (!RunUntil([] { return PublicState() == ShareMounted; }, 30))
        return false;

    start = Clock::now();
    Order("kill");
    Order("withdraw");
    if (!RunUntil([] { return PublicState() == ShareUnavailable; }, 30))
        return false;
    figures.goneShown.push_back(Seconds(start));
    std::printf("gone -> unavailable %.2f s\n", figures.goneShown.back());
    Order("start");
    Order("announce");
    if (!RunUntil([] { return PublicState() != ShareUnavailable; }, 60))
        return false;
    start = Clock::now();
    if (!RunUntil([] { return PublicState() == ShareMounted; }, 30))
        return false;
    std::printf("announced -> mounted %.2f s\n", Seconds(start));
    if (!RunUntil([] { return ServedThroughFolder(); }, 30))
        return false;
    figures.servedAgain.push_back(Seconds(start));
    std::printf("announced -> served %.2f s\n", figures.servedAgain.back());

    // By hand: the same return, with the volume unmounted first, and the
    // user mounting it and reading the file once the device is announced.
    VelEvent::UnmountRequest("Guesthouse", "Public", GuestVolume::Mac).Post();
    if (!RunUntil([] { return PublicState() == ShareNotMounted; }, 30))
        return false;
    Order("kill");
    Order("withdraw");
    if (!RunUntil([] { return GuestVolume::Device() == nullptr; }, 30))
        return false;
    Order("start");
    Order("announce");
    if (!RunUntil([] { return GuestVolume::Device() != nullptr; }, 60))
        return false;
    start = Clock::now();
    const std::string byHand =
        std::string("gio mount -a ") + Location + " </dev/null && gio cat " + Location + "/hello.txt >/dev/null";
    if (std::system(byHand.c_str()) != 0)
        return false;
    figures.byHand.push_back(Seconds(start));
    std::printf("announced -> by hand %.2f s\n", figures.byHand.back());
    std::system((std::string("gio mount -u ") + Location).c_str());
    return RunUntil([] { return PublicState() == ShareNotMounted; }, 10);
}

void Report(const Figures& f)
{
    std::printf("(a) server stopped, volume chosen -> shown unavailable: median %.2f s (goal <= 10 s)\n",
                Median(f.stalledShown));
    std::printf("(a) server killed, device withdrawn -> shown unavailable: median %.2f s (goal <= 10 s)\n",
                Median(f.goneShown));
    std::printf("(b) device announced again -> file served through the folder: median %.2f s (goal <= 5 s)\n",
                Median(f.servedAgain));
    std::printf("    gio mount + reading the file by hand from the announcement: median %.2f s; ratio %.2f "
                "(goal: within 1.2)\n",
                Median(f.byHand), Median(f.servedAgain) / Median(f.byHand));
    std::printf("(c) menu answer, no stalled mount: median %.2f ms; with a stalled mount: %.2f ms; ratio %.2f "
                "(goal: within 1.1)\n",
                f.menuNone, f.menuStalled, f.menuStalled / f.menuNone);
}
} // namespace

int main(int argc, char** argv)
{
    // Each figure goes out as soon as it is known, whatever ends the run.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    char pattern[] = "/tmp/vantrel-bench-unavailable-XXXXXX";
    const std::string home = ::mkdtemp(pattern);
    ::setenv("HOME", home.c_str(), 1);
    wxFFile(home + "/.Vantrel", "w").Write("MountMethod=gio\n");

    int result = 1;
    AppPlaces().fileManagers = {home + "/none", home + "/none"};
    AppPlaces().defaultHandler = "/bin/true";
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 1;
    Figures figures;
    bool ok = RunUntil([] { return PublicState() >= 0; }, 60);
    for (int run = 0; ok && run < runs; ++run)
        ok = GoAndComeBack(figures);
    if (ok && MountPublic())
    {
        figures.menuNone = MenuAnswerMs(50);
        StopServerAndChoose();
        RunUntil([] { return PublicState() == ShareUnavailable; }, 30);
        figures.menuStalled = MenuAnswerMs(50);
        // (d): the stalled volume's unmount under way as well.
        VelEvent::UnmountRequest("Guesthouse", "Public", GuestVolume::Mac).Post();
        RunUntil([] { return false; }, 0.5);
        Report(figures);
        result = 0;
    }
    else
        std::puts("bench_unavailable: a step did not finish");
    const auto quit = Clock::now();
    wxTheApp->OnExit();
    wxEntryCleanup();
    std::printf("(d) exit with a stalled mount and its unmount under way: %.2f s (goal <= 3 s)\n", Seconds(quit));
    Order("continue");
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
    return result;
}
