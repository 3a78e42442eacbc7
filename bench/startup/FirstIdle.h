#pragma once

#include <wx/app.h>

// Once the main loop is first idle, writes "<realtime ns> <peak resident KiB>"
// on standard output and ends the program, so the launcher can time exec →
// first idle and know the peak resident size of the start-up itself (the
// exit that follows is not part of it; the launcher reads the whole run's
// peak too).
class FirstIdle
{
public:
    static void WatchFor(wxApp& app);
};
