#pragma once

// SIGTERM while the program is still starting, before the application
// object handles it (the session ends at once, a test stops a fresh start):
// remembered, so that the start ends in a normal quit with status 0 rather
// than in the signal's default death.
class EarlyTermination
{
public:
    static void Catch();
    static bool Caught();
};
