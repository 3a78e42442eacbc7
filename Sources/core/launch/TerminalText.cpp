/*
 * Cleans text for a terminal by making it valid UTF-8 and copying it one character at a time,
 * leaving out controls and, when asked, keeping line ends and tabs.
 */
#include "core/launch/TerminalText.h"

#include <glib.h>

namespace
{
std::string WithoutControls(const std::string& utf8, bool keepLayout)
{
    // Invalid bytes become U+FFFD first, so the walk below steps over whole characters only.
    gchar* valid = g_utf8_make_valid(utf8.data(), static_cast<gssize>(utf8.size()));
    std::string shown;
    shown.reserve(utf8.size());
    for (const gchar* at = valid; *at;)
    {
        const gchar* next = g_utf8_next_char(at);
        const gunichar code = g_utf8_get_char(at);
        if (!TerminalText::IsControl(code) || (keepLayout && (code == '\n' || code == '\t')))
            shown.append(at, next);
        at = next;
    }
    g_free(valid);
    return shown;
}
} // namespace

bool TerminalText::IsControl(char32_t code)
{
    // For example ESC (0x1b) and CSI (0x9b) are controls, while U+00A0, the first code point after
    // C1, is kept.
    return code < 0x20 || (code >= 0x7f && code < 0xa0);
}

std::string TerminalText::Line(const std::string& utf8)
{
    return WithoutControls(utf8, false);
}

std::string TerminalText::Lines(const std::string& utf8)
{
    return WithoutControls(utf8, true);
}
