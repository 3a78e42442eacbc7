// Starts Vantrel and the minimal tray program alternately, several times
// each, and prints the median time from exec to the first idle moment of the
// main loop and the median peak resident size up to that moment, with
// Vantrel's ratios to the floor; and, for reference, the median peak
// resident size of the whole run, its exit included.
//   bench_startup VANTREL_BENCH MINIMAL_TRAY ICON_PNG [RUNS]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace
{
struct Sample
{
    double milliseconds;
    // Up to the first idle moment, as the program read it then.
    long peakKiB;
    // Of the whole run, as the kernel counted it.
    long wholeRunKiB;
};

long long NowNs()
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

bool RunOnce(const char* program, const char* argument, Sample& sample)
{
    int output[2];
    if (pipe(output) != 0)
        return false;
    const long long started = NowNs();
    const pid_t child = fork();
    if (child == 0)
    {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        execl(program, program, argument, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(output[1]);
    std::string text;
    char buffer[64];
    ssize_t got;
    while ((got = read(output[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(got));
    close(output[0]);
    int status = 0;
    rusage usage{};
    long long idleNs = 0;
    if (wait4(child, &status, 0, &usage) != child ||
        std::sscanf(text.c_str(), "%lld %ld", &idleNs, &sample.peakKiB) != 2)
        return false;
    sample.milliseconds = (idleNs - started) / 1e6;
    sample.wholeRunKiB = usage.ru_maxrss;
    return true;
}

template <typename T> T Median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 4)
    {
        std::fprintf(stderr, "usage: %s VANTREL_BENCH MINIMAL_TRAY ICON_PNG [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 15;
    std::vector<double> vantrelMs, floorMs;
    std::vector<long> vantrelKiB, floorKiB, vantrelRunKiB, floorRunKiB;
    for (int run = 0; run < runs; ++run)
    {
        Sample vantrel{}, floor{};
        if (!RunOnce(argv[1], "", vantrel) || !RunOnce(argv[2], argv[3], floor))
        {
            std::fprintf(stderr, "a run failed (is DISPLAY set?)\n");
            return 1;
        }
        vantrelMs.push_back(vantrel.milliseconds);
        floorMs.push_back(floor.milliseconds);
        vantrelKiB.push_back(vantrel.peakKiB);
        floorKiB.push_back(floor.peakKiB);
        vantrelRunKiB.push_back(vantrel.wholeRunKiB);
        floorRunKiB.push_back(floor.wholeRunKiB);
    }
    const double vMs = Median(vantrelMs), fMs = Median(floorMs);
    const long vKiB = Median(vantrelKiB), fKiB = Median(floorKiB);
    const long vRunKiB = Median(vantrelRunKiB), fRunKiB = Median(floorRunKiB);
    std::printf("%-22s %12s %14s %18s\n", "", "first idle", "peak RSS", "(whole run, exit)");
    std::printf("%-22s %9.1f ms %10ld KiB %14ld KiB\n", "Vantrel", vMs, vKiB, vRunKiB);
    std::printf("%-22s %9.1f ms %10ld KiB %14ld KiB\n", "minimal tray program", fMs, fKiB, fRunKiB);
    std::printf("%-22s %11.2fx %13.2fx %17.2fx   (goal: within 1.1x on the first two)\n", "ratio", vMs / fMs,
                static_cast<double>(vKiB) / fKiB, static_cast<double>(vRunKiB) / fRunKiB);
    return 0;
}
