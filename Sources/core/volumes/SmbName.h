#pragma once

#include <wx/string.h>

// The server and share parts of "//SERVER/SHARE" come from the network. The
// mount tools take the address apart at "/" and "\", and mount.cifs splits
// its option string (where it copies the address) at ","; a part holding
// one of these, or a control character, could choose another server, share
// or mount option.
class SmbName
{
public:
    // A dotted-decimal IPv4 address.
    static bool IsServer(const wxString& ip);
    // Not empty; no "/", "\", "," or control character.
    static bool IsShare(const wxString& share);
};
