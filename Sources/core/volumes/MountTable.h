#pragma once

#include <string>
#include <utility>
#include <vector>

// The system's table of mounted file systems, asked whether a volume is
// mounted. An object holds the SMB entries of the table as it was read when
// the object was made. Safe from any thread.
class MountTable
{
public:
    // Reads the table at `path` (SystemPlaces::mountTable) now. An
    // unreadable table counts as "nothing mounted".
    explicit MountTable(const std::string& path);

    // Whether `address` ("//IP/SHARE") is mounted on `folder` as an SMB file
    // system. Both are byte strings in the current multibyte encoding.
    bool Holds(const std::string& address, const std::string& folder) const;

private:
    std::vector<std::pair<std::string, std::string>> m_smbMounts; // address, folder
};
