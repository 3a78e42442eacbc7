/*
 * Checks SMB server and share names, builds percent-encoded smb and ftp locations through GLib,
 * and matches a GIO mount root against a volume by unescaping and case-folding both sides.
 */
#include "core/volumes/SmbName.h"

#include "core/base/AddressText.h"

#include <glib.h>

#include <memory>

namespace
{
using GText = std::unique_ptr<char, decltype(&g_free)>;

// Case-folded; empty when the text is not valid UTF-8.
std::string Folded(const char* text)
{
    // The -1 length reads up to the terminating nul; null or invalid text gives "", which
    // SameVolume treats as no match.
    if (!text || !g_utf8_validate(text, -1, nullptr))
        return {};
    GText folded(g_utf8_casefold(text, -1), &g_free);
    return folded.get();
}

std::string Unescaped(const std::string& escaped)
{
    // An escape GLib cannot decode yields null, and so an empty result.
    GText plain(g_uri_unescape_string(escaped.c_str(), nullptr), &g_free);
    return Folded(plain.get());
}

std::string LocationOf(const char* scheme, const wxString& ip, const wxString& share)
{
    // No reserved characters are allowed and UTF-8 is not kept, so everything but unreserved ASCII
    // is escaped: "My Docs" becomes "My%20Docs".
    GText escaped(g_uri_escape_string(share.utf8_str(), nullptr, FALSE), &g_free);
    return std::string(scheme) + "://" + ip.utf8_string() + "/" + escaped.get();
}
} // namespace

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
        // Control characters are those below 0x20, plus DEL at 0x7f.
        if (c == '/' || c == '\\' || c == ',' || c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

std::string SmbName::Location(const wxString& ip, const wxString& share)
{
    return LocationOf("smb", ip, share);
}

std::string SmbName::FtpLocation(const wxString& ip, const wxString& share)
{
    return LocationOf("ftp", ip, share);
}

bool SmbName::SameVolume(const std::string& uri, const wxString& ip, const wxString& share)
{
    const std::string prefix = "smb://";
    if (uri.compare(0, prefix.size(), prefix) != 0)
        return false;
    std::string rest = uri.substr(prefix.size());
    if (!rest.empty() && rest.back() == '/')
        rest.pop_back();
    const size_t slash = rest.find('/');
    if (slash == std::string::npos || rest.find('/', slash + 1) != std::string::npos)
        return false;
    const std::string host = Unescaped(rest.substr(0, slash));
    const std::string name = Unescaped(rest.substr(slash + 1));
    return !host.empty() && !name.empty() && host == Folded(ip.utf8_str()) && name == Folded(share.utf8_str());
}
