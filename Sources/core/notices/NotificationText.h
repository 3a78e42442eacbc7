#pragma once

#include <wx/string.h>

// A notification's body may hold markup (bold, italic, links, images) for
// servers that offer it, and its texts name devices and volumes, whose names
// come from the network: a name such as "<img src=...>" must show as itself.
// The summary is plain text and goes as it is.
class NotificationText
{
public:
    // `text` with "&", "<" and ">" written as entities. Quotes stay: they
    // mean something only inside a tag, and the text makes none.
    static wxString Body(const wxString& text);
};
