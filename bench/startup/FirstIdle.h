#pragma once

#include <wx/app.h>

// Once the main loop is first idle, writes "<realtime ns>" on standard output
// and ends the program, so the launcher can time exec → first idle and read
// the peak resident size of the whole start-up.
class FirstIdle
{
public:
    static void WatchFor(wxApp& app);
};
