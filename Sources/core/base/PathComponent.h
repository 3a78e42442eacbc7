#pragma once

#include <wx/string.h>

// Device and share names come from the network; wherever one becomes part of
// a path (a mount folder, a settings entry) it must stay one component, and
// two different names must never share one.
class PathComponent
{
public:
    // `name` with "/", "%" and control characters (NUL included) written as
    // "%" and two hexadecimal digits, and a whole "." or ".." replaced, so
    // that it can neither leave nor climb out of its folder nor start a new
    // line in the settings file. One to one: every other character stays as
    // it is (a plain name is its own component) and "%" itself is escaped.
    static wxString Escaped(const wxString& name);
    // The name `Escaped` made `component` from: every "%" and two
    // hexadecimal digits back to the character they stand for.
    static wxString Unescaped(const wxString& component);
};
