// Times challenge-login listings of the account bob against a device at the
// given address and prints the median time of one listing in milliseconds.
//   bench_listing <ip> <runs>
#include "core/listing/VelShareListingLinux1.h"

#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <ip> <runs>\n", argv[0]);
        return 2;
    }
    wxInitializer toolkit;
    const wxString ip = argv[1];
    const int runs = std::max(1, std::atoi(argv[2]));
    std::vector<double> milliseconds;
    for (int run = 0; run < runs; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        VelShareListingLinux1 listing(ip);
        listing.SetCredentials("bob", "secret");
        const VelShareListing::Result result = listing.List();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        milliseconds.push_back(std::chrono::duration<double, std::milli>(elapsed).count());
        if (result.code != ShareListParsed || !result.document.Contains("name=\"bob\""))
        {
            std::fprintf(stderr, "listing failed with code %d\n", result.code);
            return 1;
        }
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("%.3f\n", milliseconds[milliseconds.size() / 2]);
    return 0;
}
