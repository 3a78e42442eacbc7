#pragma once

// The toolkit checks its own preconditions and, by default, answers a failed
// check with a modal message box (or a stack dump on the console). A damaged
// settings file is enough to trip one of those checks, and a tray program
// must not stop the desktop with a box about it: failed checks are written
// as one line on standard error instead.
class AssertReporter
{
public:
    static void Install();
};
