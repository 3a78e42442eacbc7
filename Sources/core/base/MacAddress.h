#pragma once

#include <wx/string.h>

#include <optional>

// A device's hardware address: the key of everything the program keeps about
// a device (its record, its settings group, its keyring entry, the command
// line's and the events' references to it). Devices and users write it with
// "-" or ":" and in either case; it is read here once and always written in
// one form, "00:1A:2B:3C:4D:5E", so that two spellings of one address are
// never two devices.
class MacAddress
{
public:
    // Six two-digit hexadecimal groups joined by ":" or by "-" (one kind of
    // separator throughout), letters in any case; nothing else.
    static std::optional<MacAddress> Parse(const wxString& text);

    // The one written form of `text` when it is a MAC address; otherwise
    // `text` as it is (it then matches no address).
    static wxString Normalised(const wxString& text);

    // Whether two texts name the same address, whatever their spelling.
    // Texts that are no addresses are the same only when equal.
    static bool Same(const wxString& one, const wxString& other);

    const wxString& Text() const { return m_text; }

    bool operator==(const MacAddress& other) const { return m_text == other.m_text; }
    bool operator!=(const MacAddress& other) const { return m_text != other.m_text; }
    bool operator<(const MacAddress& other) const { return m_text < other.m_text; }

private:
    explicit MacAddress(wxString text) : m_text(std::move(text)) {}

    wxString m_text;
};
