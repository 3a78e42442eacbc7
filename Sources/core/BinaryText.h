#pragma once

#include <wx/string.h>

// Decimal-to-binary text, used by the address checks of the IP fields.
class BinaryText
{
public:
    // The value of a decimal number in base 2 without leading zeros ("0" for
    // zero); the empty string when `text` is not a decimal number.
    static wxString Base2Text(const wxString& text);
};
