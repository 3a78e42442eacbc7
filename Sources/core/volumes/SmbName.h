#pragma once

#include <wx/string.h>

#include <string>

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

    // "smb://IP/SHARE", the volume's location for GIO, in UTF-8. The share
    // is percent-encoded, so that "#", "?", "%" or a space stay part of it.
    static std::string Location(const wxString& ip, const wxString& share);
    // "ftp://IP/SHARE", the same volume served over FTP, encoded the same
    // way.
    static std::string FtpLocation(const wxString& ip, const wxString& share);
    // Whether the location `uri` (as GIO gives a mount's root: escaped, the
    // share perhaps in other case, perhaps with a final "/") is the volume
    // `share` of `ip`. Server and share are compared without regard to case,
    // as SMB servers do.
    static bool SameVolume(const std::string& uri, const wxString& ip, const wxString& share);
};
