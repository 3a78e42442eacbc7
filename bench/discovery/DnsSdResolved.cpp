// Runs the program's DNS-SD browser (VelAvahi) and prints one line
// "<realtime ns> <instance name>" for every DeviceResolved event as its
// handler runs in an event loop, until standard input closes.
//   bench_dnssd_resolved
#include "core/model/VelEvent.h"
#include "core/discovery/VelAvahi.h"

#include <wx/evtloop.h>
#include <wx/init.h>

#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <thread>

namespace
{
class Printer : public wxEvtHandler
{
public:
    Printer()
    {
        Bind(VelEventType, &Printer::OnEvent, this);
        VelEvent::OpenChannel(this);
    }
    ~Printer() override { VelEvent::OpenChannel(nullptr); }

private:
    void OnEvent(VelEvent& event)
    {
        if (event.Kind != DeviceResolved)
            return;
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        std::printf("%lld %s\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                    static_cast<const char*>(event.Name.utf8_str()));
        std::fflush(stdout);
    }
};

// Ends `loop` once standard input closes; the loop is told through its own
// event queue, the only thread-safe way in.
void EndAtEndOfInput(wxEvtHandler& handler, wxEventLoopBase& loop)
{
    std::thread([&handler, &loop] {
        char byte;
        while (read(STDIN_FILENO, &byte, 1) > 0)
        {
        }
        handler.CallAfter([&loop] { loop.Exit(); });
    }).detach();
}
} // namespace

int main(int argc, char** argv)
{
    wxInitializer toolkit(argc, argv);
    if (!toolkit.IsOk())
        return 2;
    Printer printer;
    VelAvahi avahi;
    if (!avahi.start())
        return 1;
    // A real event loop, woken by every posted event as the application's is.
    wxConsoleEventLoop loop;
    EndAtEndOfInput(printer, loop);
    loop.Run();
    avahi.stop();
    return 0;
}
