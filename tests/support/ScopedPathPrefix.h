#pragma once

#include <cstdlib>
#include <string>

// Puts a folder in front of PATH for as long as it lives, so that programs
// run by name are found there first; PATH comes back as it was.
class ScopedPathPrefix
{
public:
    explicit ScopedPathPrefix(const std::string& folder)
    {
        const char* path = std::getenv("PATH");
        m_previous = path ? path : "";
        ::setenv("PATH", (folder + ":" + m_previous).c_str(), 1);
    }
    ~ScopedPathPrefix() { ::setenv("PATH", m_previous.c_str(), 1); }

    ScopedPathPrefix(const ScopedPathPrefix&) = delete;
    ScopedPathPrefix& operator=(const ScopedPathPrefix&) = delete;

private:
    std::string m_previous;
};
