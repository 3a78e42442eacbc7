#pragma once

#include <wx/string.h>

#include <string>

// Texts handed to the system (file paths, command arguments, environment
// values) are in the current multibyte encoding. A text that encoding cannot
// express is passed as UTF-8 rather than lost: an empty or cut path would
// name another folder.
class NativeText
{
public:
    static std::string From(const wxString& text);
};
