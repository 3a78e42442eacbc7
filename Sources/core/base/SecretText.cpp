/*
 * Zeroes the wide-character buffer with explicit_bzero before clearing the string.
 */
#include "core/base/SecretText.h"

#include <string.h>

void SecretText::Wipe(wxString& text)
{
    if (!text.empty())
        explicit_bzero(const_cast<wchar_t*>(text.wc_str()), text.length() * sizeof(wchar_t));
    text.clear();
}
