/*
 * Escapes the three characters that start markup or entities, one at a time; for example, "a<b&c"
 * becomes "a&lt;b&amp;c".
 */
#include "core/notices/NotificationText.h"

wxString NotificationText::Body(const wxString& text)
{
    wxString body;
    body.reserve(text.length());
    for (wxUniChar character : text)
    {
        switch (character.GetValue())
        {
        case '&': body << "&amp;"; break;
        case '<': body << "&lt;"; break;
        case '>': body << "&gt;"; break;
        default: body << character;
        }
    }
    return body;
}
