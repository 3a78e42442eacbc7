#include "ui/tray/DbusMenuMirror.h"

#include <wx/app.h>
#include <wx/menu.h>

#include <libdbusmenu-glib/menuitem.h>
#include <libdbusmenu-glib/server.h>

namespace
{
// What a host's click on a mirrored item leads to.
struct Target
{
    std::weak_ptr<int> shownMenu;
    wxMenu* holder;
    int id;
};

void OnActivated(DbusmenuMenuitem*, guint, gpointer data)
{
    const Target& target = *static_cast<Target*>(data);
    if (target.shownMenu.expired())
        return;
    target.holder->SendEvent(target.id);
    // As after a click in a popup: what the command queued is handled now,
    // not at the next input event.
    wxWakeUpIdle();
}

void DeleteTarget(gpointer data, GClosure*)
{
    delete static_cast<Target*>(data);
}

// The host reads "_" as the mark of a keyboard shortcut: a literal one is
// doubled.
wxString HostLabel(const wxMenuItem& item)
{
    wxString label = item.GetItemLabelText();
    label.Replace("_", "__");
    return label;
}

DbusmenuMenuitem* Mirror(wxMenu& menu, const std::shared_ptr<int>& shownMenu);

DbusmenuMenuitem* MirrorItem(wxMenu& holder, wxMenuItem& item, const std::shared_ptr<int>& shownMenu)
{
    DbusmenuMenuitem* mirrored;
    if (item.IsSubMenu())
    {
        mirrored = Mirror(*item.GetSubMenu(), shownMenu);
        dbusmenu_menuitem_property_set(mirrored, DBUSMENU_MENUITEM_PROP_CHILD_DISPLAY,
                                       DBUSMENU_MENUITEM_CHILD_DISPLAY_SUBMENU);
    }
    else
    {
        mirrored = dbusmenu_menuitem_new();
    }
    if (item.IsSeparator())
    {
        dbusmenu_menuitem_property_set(mirrored, DBUSMENU_MENUITEM_PROP_TYPE, "separator");
        return mirrored;
    }
    dbusmenu_menuitem_property_set(mirrored, DBUSMENU_MENUITEM_PROP_LABEL, HostLabel(item).utf8_str());
    if (!item.IsEnabled())
        dbusmenu_menuitem_property_set_bool(mirrored, DBUSMENU_MENUITEM_PROP_ENABLED, FALSE);
    if (!item.IsSubMenu())
        g_signal_connect_data(mirrored, DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED, G_CALLBACK(OnActivated),
                              new Target{shownMenu, &holder, item.GetId()}, DeleteTarget, GConnectFlags(0));
    return mirrored;
}

// A new item holding the mirror of every entry of `menu`.
DbusmenuMenuitem* Mirror(wxMenu& menu, const std::shared_ptr<int>& shownMenu)
{
    DbusmenuMenuitem* mirrored = dbusmenu_menuitem_new();
    for (wxMenuItem* item : menu.GetMenuItems())
    {
        DbusmenuMenuitem* child = MirrorItem(menu, *item, shownMenu);
        dbusmenu_menuitem_child_append(mirrored, child);
        g_object_unref(child);
    }
    return mirrored;
}
} // namespace

DbusMenuMirror::DbusMenuMirror(const char* objectPath) : m_server(dbusmenu_server_new(objectPath))
{
}

DbusMenuMirror::~DbusMenuMirror()
{
    m_shownMenu.reset();
    g_object_unref(m_server);
}

void DbusMenuMirror::Show(wxMenu& menu)
{
    m_shownMenu = std::make_shared<int>(0);
    DbusmenuMenuitem* root = Mirror(menu, m_shownMenu);
    dbusmenu_server_set_root(m_server, root);
    g_object_unref(root);
}
