#include "FirstIdle.h"

#include <cstdio>
#include <ctime>

void FirstIdle::WatchFor(wxApp& app)
{
    app.Bind(wxEVT_IDLE, [&app](wxIdleEvent& event) {
        static bool seen = false;
        event.Skip();
        if (seen)
            return;
        seen = true;
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fflush(stdout);
        app.ExitMainLoop();
    });
}
