#pragma once

#include <wx/string.h>

// Passwords held in the toolkit's strings only as long as they are needed.
class SecretText
{
public:
    // Overwrites the characters the string holds, then empties it. (The
    // toolkit's strings keep their characters in one buffer of their own,
    // never shared with a copy.)
    static void Wipe(wxString& text);
};
