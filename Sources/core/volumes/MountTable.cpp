#include "core/volumes/MountTable.h"

#include <mntent.h>

#include <cstring>

namespace
{
// The kernel names SMB mounts "cifs" (or "smb3" when mounted through that
// alias); "smbfs" is the name older systems used.
bool IsSmbType(const char* type)
{
    return std::strcmp(type, "cifs") == 0 || std::strcmp(type, "smb3") == 0 || std::strcmp(type, "smbfs") == 0;
}
} // namespace

MountTable::MountTable(const std::string& path)
{
    FILE* table = ::setmntent(path.c_str(), "r");
    if (!table)
        return;
    mntent entry;
    char buffer[4096];
    // getmntent_r keeps its strings in our buffer, so workers asking at the
    // same time do not overwrite each other's entries.
    while (::getmntent_r(table, &entry, buffer, sizeof buffer))
    {
        if (IsSmbType(entry.mnt_type))
            m_smbMounts.emplace_back(entry.mnt_fsname, entry.mnt_dir);
    }
    ::endmntent(table);
}

bool MountTable::Holds(const std::string& address, const std::string& folder) const
{
    for (const auto& [mountedAddress, mountedFolder] : m_smbMounts)
    {
        if (mountedAddress == address && mountedFolder == folder)
            return true;
    }
    return false;
}
