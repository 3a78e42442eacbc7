#pragma once

#include <wx/string.h>

class wxMenu;
struct _AppIndicator;

// The program's item in a StatusNotifierItem host (the desktops that no
// longer embed tray icons): an icon, the title, and a menu the host reads
// over D-Bus. Exists only while a StatusNotifierWatcher does; it never falls
// back to a tray icon of its own, the caller keeps its toolkit icon for that.
class StatusNotifierIcon
{
public:
    // `iconName`: a picture of `iconFolder`, named without its extension.
    StatusNotifierIcon(const wxString& iconFolder, const wxString& iconName, const wxString& title);
    ~StatusNotifierIcon();

    StatusNotifierIcon(const StatusNotifierIcon&) = delete;
    StatusNotifierIcon& operator=(const StatusNotifierIcon&) = delete;

    void SetIcon(const wxString& iconName);
    // The menu the host shows from now on; the caller keeps it alive until
    // another one is set or this item is gone.
    void SetMenu(wxMenu& menu);

private:
    _AppIndicator* m_indicator;
    wxString m_title;
};
