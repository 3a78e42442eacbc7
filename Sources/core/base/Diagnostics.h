#pragma once

#include <string>

// Plain diagnostics on standard output about what hosts on the network send
// (ignored announcements, datagrams, documents). A host can send as much as
// it likes, so each kind of line is printed at most MaxPerMinute times a
// minute; the first line held back says so. Safe from any thread.
class Diagnostics
{
public:
    static constexpr int MaxPerMinute = 10;

    // Prints `line` and a line break, unless `kind` is over its count.
    static void Print(const std::string& kind, const std::string& line);
};
