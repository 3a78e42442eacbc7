// The cost of a check of a volume's folder made in the folder helper (a
// process started per call, as the program makes it) against the same read
// made in the program's own process, alternately, median of N runs each:
//   bench_folder_check [FOLDER [RUNS]]
// FOLDER defaults to the temporary folder; give a mounted volume's folder
// (a link into gvfsd-fuse's folder) to include the server's answer.
#include "core/volumes/FolderHelper.h"
#include "core/volumes/FolderService.h"
#include "core/volumes/VolumeChecks.h"

#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

template <typename Check> double TimedMs(Check check, bool& ok)
{
    const auto start = Clock::now();
    ok = check() && ok;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}
} // namespace

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    const std::string folder = argc > 1 ? argv[1] : "/tmp";
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
    const FolderHelper helper;
    std::vector<double> inHelper, inProcess;
    bool ok = true;
    for (int run = 0; run < runs; ++run)
    {
        inHelper.push_back(TimedMs([&] { return helper.Reads(folder, folder, VolumeChecks::Limit); }, ok));
        inProcess.push_back(TimedMs(
            [&] { return FolderService::Serve({FolderService::Reads, folder, "1", "0"}) == FolderService::Yes; }, ok));
    }
    if (!ok)
    {
        std::fprintf(stderr, "bench_folder_check: %s did not answer\n", folder.c_str());
        return 1;
    }
    std::printf("folder check of %s, median of %d\n", folder.c_str(), runs);
    std::printf("in the folder helper:      %.3f ms\n", Median(inHelper));
    std::printf("in the program's process:  %.3f ms\n", Median(inProcess));
    std::printf("the helper's cost per call: %.3f ms\n", Median(inHelper) - Median(inProcess));
    return 0;
}
