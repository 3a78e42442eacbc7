#pragma once

#include <wx/string.h>

// Device and share names come from the network; wherever one becomes part of
// a path (a mount folder, a settings entry) it must stay one component.
class PathComponent
{
public:
    // `name` with "/" and NUL escaped, and a whole "." or ".." replaced, so
    // that it can neither leave nor climb out of its folder.
    static wxString Escaped(const wxString& name);
};
