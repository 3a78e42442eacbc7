#pragma once

#include <string>
#include <utility>
#include <vector>

// The system's table of mounted file systems, asked whether a volume is
// mounted. An object holds the SMB entries of the table as it was read when
// the object was made, for callers that ask about many volumes at once;
// IsMounted reads the table afresh. Safe from any thread.
class MountTable
{
public:
    // Reads the table now. An unreadable table counts as "nothing mounted".
    MountTable();

    // Whether `address` ("//IP/SHARE") is mounted on `folder` as an SMB file
    // system. Both are byte strings in the current multibyte encoding.
    bool Holds(const std::string& address, const std::string& folder) const;
    static bool IsMounted(const std::string& address, const std::string& folder);

    // The table read; "/etc/mtab" unless a test points it at a file of its
    // own. An empty path restores the default.
    static void SetPathForTests(const std::string& path);

private:
    std::vector<std::pair<std::string, std::string>> m_smbMounts; // address, folder
};
