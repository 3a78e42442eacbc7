/*
 * Converts to the current multibyte encoding, falling back to UTF-8 when that conversion yields
 * nothing.
 */
#include "core/base/NativeText.h"

std::string NativeText::From(const wxString& text)
{
    if (text.empty())
        return std::string();
    const wxCharBuffer native = text.mb_str();
    if (native.data() && native.length() > 0)
        return std::string(native.data(), native.length());
    return text.utf8_string();
}
