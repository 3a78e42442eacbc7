#pragma once

#include <wx/string.h>

#include <cstddef>
#include <string>

// Text that comes off the network (DNS-SD names and TXT records, Vossel
// datagrams) is meant to be UTF-8 but nothing guarantees it. The toolkit's
// decoder refuses a whole string for one bad byte, and a NUL byte would end a
// C string early, so such bytes are replaced one by one instead.
class Utf8Text
{
public:
    // U+FFFD REPLACEMENT CHARACTER in UTF-8.
    static constexpr const char* Replacement = "\xEF\xBF\xBD";

    // `size` bytes made valid UTF-8: every well-formed sequence (RFC 3629: no
    // overlong forms, no surrogates, nothing above U+10FFFF) is kept, every
    // other byte and every NUL byte becomes U+FFFD.
    static std::string Sanitize(const char* data, size_t size);

    // The same bytes decoded into the program's text.
    static wxString Decode(const char* data, size_t size);
    static wxString Decode(const char* text);
};
