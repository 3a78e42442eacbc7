#pragma once

#include <memory>

class wxMenu;
struct _DbusmenuServer;

// Exports a toolkit menu over D-Bus (com.canonical.dbusmenu) at one object
// path of the session bus: its labels, separators, submenus and enabled
// states, mirrored when the menu is given. A host's click on an item is
// carried out by the toolkit menu holding it, exactly as a click in a popup
// would be.
class DbusMenuMirror
{
public:
    explicit DbusMenuMirror(const char* objectPath);
    ~DbusMenuMirror();

    DbusMenuMirror(const DbusMenuMirror&) = delete;
    DbusMenuMirror& operator=(const DbusMenuMirror&) = delete;

    // Replaces what the host sees by `menu`, which must stay alive until
    // the next call or the mirror's end. Clicks meant for an earlier menu
    // (already on their way when it was replaced) are dropped.
    void Show(wxMenu& menu);

private:
    _DbusmenuServer* m_server;
    // Alive as long as the menu shown: each mirrored item holds a weak
    // reference to it.
    std::shared_ptr<int> m_shownMenu;
};
