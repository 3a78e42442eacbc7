#pragma once

#include <wx/string.h>

// Checks of the address texts that devices send about themselves. Such texts
// end up in folder names, URLs and datagrams, so only their plain forms are
// accepted.
class AddressText
{
public:
    // Dotted-decimal IPv4 in canonical form: four decimal numbers from 0 to
    // 255, written without leading zeros, nothing else. A part such as
    // "010" is refused: the system's resolver reads it as octal (8), so the
    // address shown and the one contacted would differ.
    static bool IsIPv4(const wxString& text);

    // The canonical form of a dotted-decimal IPv4 address whose parts may
    // have leading zeros (each part read in decimal, as the address entry
    // reads it: "192.168.001.010" is "192.168.1.10"); empty when the text is
    // no such address.
    static wxString CanonicalIPv4(const wxString& text);
};
