#pragma once

#include <wx/string.h>

// Checks of the address texts that devices send about themselves. Such texts
// end up in folder names, URLs and datagrams, so only their plain forms are
// accepted.
class AddressText
{
public:
    // Six two-digit hexadecimal groups joined by ":" (as the program keys
    // devices; callers turn "-" into ":" first).
    static bool IsMac(const wxString& text);

    // Dotted-decimal IPv4: four decimal numbers from 0 to 255, at most three
    // digits each, nothing else.
    static bool IsIPv4(const wxString& text);

    // Whether two MAC address texts name the same address, whatever their
    // separators ("-" or ":") and the case of their letters.
    static bool SameMac(const wxString& one, const wxString& other);
};
