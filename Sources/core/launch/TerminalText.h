#pragma once

#include <string>

// What the command line writes to a terminal. Device and volume names come
// from the network and may hold anything: a terminal obeys a control
// character (ESC and the sequences it starts, CSI U+009B, a backspace, a
// carriage return) instead of showing it, so a name could clear the screen,
// retitle the window or forge lines. Every output path writes through here;
// text is UTF-8, and bytes that are not are replaced (U+FFFD). Uses GLib
// only: the launcher prints with it too.
class TerminalText
{
public:
    // C0 (ESC included), DEL and C1: what a terminal obeys.
    static bool IsControl(char32_t code);
    // `utf8` as one line: every control character dropped (an error
    // message, a name inside a line).
    static std::string Line(const std::string& utf8);
    // `utf8` as lines: every control character dropped but the line ends
    // and tabs that lay out the output itself.
    static std::string Lines(const std::string& utf8);
};
