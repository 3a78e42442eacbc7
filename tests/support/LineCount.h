#pragma once

#include <fstream>
#include <string>

// The number of lines of a text file (0 when it cannot be read): the
// simulated device's request log holds one line per request.
inline size_t LineCount(const std::string& path)
{
    std::ifstream file(path);
    size_t lines = 0;
    for (std::string line; std::getline(file, line);)
        ++lines;
    return lines;
}
