#pragma once

#include <string>

// The system's table of mounted file systems, asked whether a volume is
// mounted. Read afresh at every call; safe from any thread.
class MountTable
{
public:
    // Whether `address` ("//IP/SHARE") is mounted on `folder` as an SMB file
    // system. Both are byte strings in the current multibyte encoding. An
    // unreadable table counts as "nothing mounted".
    static bool IsMounted(const std::string& address, const std::string& folder);

    // The table read by IsMounted; "/etc/mtab" unless a test points it at a
    // file of its own. An empty path restores the default.
    static void SetPathForTests(const std::string& path);
};
