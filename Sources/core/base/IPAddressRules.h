#pragma once

#include <wx/string.h>

// The rules of the IPv4 address entry, without the control: what a
// keystroke or a paste would make of the text, whether that text could
// still become an address while the user types, and the verdict on a
// complete address when the control loses the focus.
class IPAddressRules
{
public:
    // How a text is judged.
    enum class Check
    {
        // The partial test while typing: at most three dots, every part
        // empty or of at most three digits '0'-'9' worth at most 255.
        WhileTyping,
        // A complete address: exactly three dots and four non-empty such
        // parts; the text is then rewritten in canonical form (every part of
        // digits written without leading zeros), whatever the verdict.
        Complete,
        // A complete address that can be a host's: not 0.0.0.0 nor
        // 255.255.255.255.
        Host,
        // A complete address that is a contiguous network mask of 1 to 31
        // bits.
        Mask,
    };

    // The text of a dotted-decimal address is judged part by part (a part
    // is what lies before, between or after the dots). True when the text
    // is refused.
    static bool IsInvalid(wxString& text, Check check);

    // The canonical address as 32 bits: ones first, then zeros, at least
    // one of each.
    static bool IsContiguousMask(const wxString& canonical);

    // Backspace and delete as character codes.
    static constexpr int Backspace = 8;
    static constexpr int Delete = 127;

    // Whether a character event is left to the control untouched: control
    // characters other than backspace (tab, enter, escape) and keys that
    // are no character at all (navigation, function and keypad keys, which
    // come with `unicodeKey` 0 and a key code of 256 or more).
    static bool IsNeverFiltered(int unicodeKey, int keyCode);

    // The text `key` (a character, Backspace or Delete) would leave in a
    // control holding `text` with the selection [`from`, `to`) (empty when
    // equal) and the caret at `caret`.
    static wxString TextAfterKey(const wxString& text, long from, long to, long caret, int key);

    // The text a paste of `pasted` would leave (it replaces the selection,
    // or goes in at the caret).
    static wxString TextAfterPaste(const wxString& text, long from, long to, long caret, const wxString& pasted);
};
