#pragma once

#include <wx/string.h>

#include <memory>

class DbusMenuMirror;
class wxMenu;
struct _GDBusConnection;

// The program's item for a StatusNotifierItem host (the desktops that no
// longer embed tray icons): an icon, the title and tooltip, and a menu the
// host reads over D-Bus and shows on a click. Made only while the desktop's
// StatusNotifierWatcher runs, and registered with it; it never draws an
// icon of its own.
class StatusNotifierIcon
{
public:
    static const char* const ItemPath;
    static const char* const MenuPath;

    // `iconName`: a picture of `iconFolder`, named without its extension;
    // the folder holds it as an SVG, which the host draws at its own scale.
    StatusNotifierIcon(const wxString& iconFolder, const wxString& iconName, const wxString& title);
    ~StatusNotifierIcon();

    StatusNotifierIcon(const StatusNotifierIcon&) = delete;
    StatusNotifierIcon& operator=(const StatusNotifierIcon&) = delete;

    // Registers the item with the watcher, as the constructor does; again
    // when another watcher took the name over.
    void Register();
    void SetIcon(const wxString& iconName);
    // The menu the host shows from now on; the caller keeps it alive until
    // another one is set or this item is gone.
    void SetMenu(wxMenu& menu);

    // For the D-Bus handlers.
    const wxString& IconName() const { return m_iconName; }
    const wxString& IconFolder() const { return m_iconFolder; }
    const wxString& Title() const { return m_title; }

private:
    void EmitSignal(const char* name);

    wxString m_iconFolder;
    wxString m_iconName;
    wxString m_title;
    _GDBusConnection* m_connection = nullptr;
    unsigned m_objectId = 0;
    std::unique_ptr<DbusMenuMirror> m_menu;
};
