/*
 * Finds the last "(" in a wake choice and returns the text after it, up to the next ")" or the
 * end.
 */
#include "core/wake/WakeChoice.h"

std::optional<wxString> WakeChoice::BracketedMac(const wxString& choice)
{
    const size_t open = choice.rfind('(');
    if (open == wxString::npos)
        return std::nullopt;
    const size_t close = choice.find(')', open);
    return choice.substr(open + 1, close == wxString::npos ? wxString::npos : close - open - 1);
}
