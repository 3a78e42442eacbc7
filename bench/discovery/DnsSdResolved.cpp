// Runs the program's DNS-SD browser (VelAvahi) and prints one line
// "<realtime ns> <instance name>" for every DeviceResolved event at the
// moment the application would handle it, until standard input closes.
//   bench_dnssd_resolved
#include "core/VelEvent.h"
#include "discovery/VelAvahi.h"

#include <wx/app.h>
#include <wx/init.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

namespace
{
class Printer : public wxEvtHandler
{
public:
    Printer()
    {
        Bind(VelEventType, &Printer::OnEvent, this);
        VelEvent::SetTarget(this);
    }
    ~Printer() override { VelEvent::SetTarget(nullptr); }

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

// Whether standard input is still open, waiting at most `milliseconds`.
bool InputOpen(int milliseconds)
{
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (::poll(&input, 1, milliseconds) <= 0)
        return true;
    char byte;
    return read(STDIN_FILENO, &byte, 1) > 0;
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
    // Events are handled every millisecond, as an idle main loop would at
    // once; the wait for input is the pause between two rounds.
    while (InputOpen(1))
        wxAppConsole::GetInstance()->ProcessPendingEvents();
    avahi.stop();
    return 0;
}
