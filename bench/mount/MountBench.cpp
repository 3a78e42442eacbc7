// Choosing a volume until the file manager starts, through the program's
// GIO method, against `gio mount` of the same share followed by listing its
// root; and the resident size after start. Run by run-mount-bench.sh (as a
// normal user, on a session bus where gvfs can be started, beside a real
// smbd); the scenario "smb-gio" or "smb-cifs" chooses the method.
#include "GuestVolume.h"
#include "MainLoopTiming.h"

#include "app/VelApp.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"
#include "support/AppWithPlaces.h"

#include <wx/app.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
using MainLoopTiming::Clock;
using MainLoopTiming::Median;
using MainLoopTiming::RunUntil;
using MainLoopTiming::Seconds;
using GuestVolume::Location;
using GuestVolume::PublicState;

long ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    long value = 0;
    while (status >> key)
    {
        if (key == "VmRSS:" && status >> value)
            return value;
    }
    return 0;
}

size_t Lines(const std::string& path)
{
    std::ifstream file(path);
    return std::count(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>(), '\n');
}

// Mount and open through the program, then `gio mount` (anonymous, as the
// program mounts the guest volume) and list, `runs`
// times each, alternately. No file manager is there: the program opens
// with the default handler, which records what it opens.
int Compare(const std::string& home, int runs)
{
    const std::string opened = home + "/opened";
    std::ofstream(AppPlaces().defaultHandler) << "#!/bin/sh\necho \"$2\" >> '" << opened << "'\n";
    ::chmod(AppPlaces().defaultHandler.c_str(), 0755);
    const std::string reference =
        std::string("gio mount -a ") + Location + " </dev/null && gio list " + Location + " >/dev/null";
    std::vector<double> program, gio;
    for (int run = 0; run < runs; ++run)
    {
        auto start = Clock::now();
        VelEvent::MountRequest("Public", "Guesthouse", true, GuestVolume::Mac).Post();
        if (!RunUntil([&] { return Lines(opened) > static_cast<size_t>(run); }, 60))
            return 1;
        program.push_back(Seconds(start));
        VelEvent::UnmountRequest("Guesthouse", "Public", GuestVolume::Mac).Post();
        if (!RunUntil([] { return PublicState() == ShareNotMounted; }, 30))
            return 1;

        start = Clock::now();
        if (std::system(reference.c_str()) != 0)
            return 1;
        gio.push_back(Seconds(start));
        std::system((std::string("gio mount -u ") + Location).c_str());
        RunUntil([] { return PublicState() == ShareNotMounted; }, 10);
    }
    std::printf("choose volume -> file manager started: median %.3f s\n", Median(program));
    std::printf("gio mount + list root:                 median %.3f s\n", Median(gio));
    std::printf("ratio %.2f (goal: within 1.1)\n", Median(program) / Median(gio));
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fputs("usage: bench_mount smb-gio|smb-cifs [RUNS]\n", stderr);
        return 2;
    }
    const std::string scenario = argv[1];
    const int runs = argc > 2 ? std::atoi(argv[2]) : 10;
    char pattern[] = "/tmp/vantrel-bench-mount-XXXXXX";
    const std::string home = ::mkdtemp(pattern);
    ::setenv("HOME", home.c_str(), 1);
    wxFFile(home + "/.Vantrel", "w").Write(scenario == "smb-gio" ? "MountMethod=gio\n" : "MountMethod=cifs\n");

    AppPlaces().fileManagers = {home + "/none", home + "/none"};
    AppPlaces().defaultHandler = home + "/opener";
    int result = 1;
    if (wxEntryStart(argc, argv) && wxTheApp->CallOnInit())
    {
        if (RunUntil([] { return PublicState() >= 0; }, 60))
        {
            RunUntil([] { return false; }, 2);
            std::printf("%s: resident after start %ld kB\n", scenario.c_str(), ResidentKb());
            result = scenario == "smb-gio" ? Compare(home, runs) : 0;
        }
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
    wxFileName::Rmdir(home, wxPATH_RMDIR_RECURSIVE);
    return result;
}
