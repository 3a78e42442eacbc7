#include "core/volumes/SmbName.h"

#include "core/base/AddressText.h"

bool SmbName::IsServer(const wxString& ip)
{
    return AddressText::IsIPv4(ip);
}

bool SmbName::IsShare(const wxString& share)
{
    if (share.empty())
        return false;
    for (wxUniChar c : share)
    {
        if (c == '/' || c == '\\' || c == ',' || c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}
