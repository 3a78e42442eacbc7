/*
 * Publishes the tray icon as a StatusNotifierItem on the session bus. The constructor registers an
 * object at ItemPath that serves the interface described in ItemXml, then asks the watcher to take
 * it. Property reads are answered from the icon's folder, name and title. The menu is exported
 * separately by a DbusMenuMirror at MenuPath, which the Menu property names. SetIcon emits NewIcon
 * so hosts read the name again, and SetMenu mirrors a new menu. Registration and signals are
 * skipped while m_objectId is 0, as it is when the object could not be registered.
 */
#include "ui/tray/StatusNotifierIcon.h"

#include "ui/tray/DbusMenuMirror.h"
#include "ui/tray/StatusNotifierWatch.h"

#include <gio/gio.h>

#include <cstdio>

namespace
{
const char* const ItemInterface = "org.kde.StatusNotifierItem";
const char* const ItemId = "vantrel";

// GDBus answers calls against this description, so only the properties, methods and signals listed
// here reach the handlers below.
const char* const ItemXml = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="u" access="read"/>
    <property name="IconThemePath" type="s" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

GDBusInterfaceInfo* ItemInterfaceInfo()
{
    // Parsed on the first call and kept for the whole process; interfaces[0] is the only interface
    // in ItemXml.
    static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(ItemXml, nullptr);
    return node->interfaces[0];
}

GVariant* Utf8(const wxString& text)
{
    return g_variant_new_string(text.utf8_str());
}

// GDBus calls this only for properties declared in ItemXml, so the final return serves Menu, the
// only name not tested.
GVariant* GetProperty(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* property, GError**,
                      gpointer data)
{
    const auto& item = *static_cast<const StatusNotifierIcon*>(data);
    const wxString name(property);
    if (name == "Category")
        return g_variant_new_string("ApplicationStatus");
    if (name == "Id")
        return g_variant_new_string(ItemId);
    if (name == "Title")
        return Utf8(item.Title());
    if (name == "Status")
        return g_variant_new_string("Active");
    if (name == "WindowId")
        return g_variant_new_uint32(0);
    if (name == "IconThemePath")
        return Utf8(item.IconFolder());
    if (name == "IconName")
        return Utf8(item.IconName());
    // An empty pixmap list: hosts find the icon by IconName and IconThemePath.
    if (name == "IconPixmap")
        return g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0);
    if (name == "OverlayIconName" || name == "AttentionIconName")
        return g_variant_new_string("");
    // The tooltip tuple is icon name, pixmaps, title and description; only the title is filled.
    if (name == "ToolTip")
        return g_variant_new("(s@a(iiay)ss)", "", g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0),
                             static_cast<const char*>(item.Title().utf8_str()), "");
    if (name == "ItemIsMenu")
        return g_variant_new_boolean(TRUE);
    return g_variant_new_object_path(StatusNotifierIcon::MenuPath);
}

// The item is only a menu (ItemIsMenu): the host shows it on every click,
// so the activation methods have nothing to do.
void CallMethod(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant*,
                GDBusMethodInvocation* invocation, gpointer)
{
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

// No property setter, since every property in ItemXml is read-only.
const GDBusInterfaceVTable ItemCalls = {CallMethod, GetProperty, nullptr, {}};

void OnRegistered(GObject* connection, GAsyncResult* result, gpointer)
{
    // Completes the asynchronous RegisterStatusNotifierItem call started by Register.
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(connection), result, &error);
    if (reply)
    {
        g_variant_unref(reply);
        return;
    }
    // A refusal is only reported on stderr; the object stays registered on the bus.
    std::fprintf(stderr, "Vantrel: the StatusNotifierWatcher refused the tray icon: %s\n", error->message);
    g_error_free(error);
}
} // namespace

const char* const StatusNotifierIcon::ItemPath = "/StatusNotifierItem";
const char* const StatusNotifierIcon::MenuPath = "/StatusNotifierItem/Menu";

// The watcher was seen on the session bus, so the shared connection to it
// is open: getting it does not wait.
StatusNotifierIcon::StatusNotifierIcon(const wxString& iconFolder, const wxString& iconName, const wxString& title)
    : m_iconFolder(iconFolder),
      m_iconName(iconName),
      m_title(title),
      m_connection(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)),
      m_menu(std::make_unique<DbusMenuMirror>(MenuPath))
{
    // Without a session bus connection no object is registered, and Register and EmitSignal do
    // nothing.
    if (!m_connection)
        return;
    // `this` is the user data that GetProperty reads, so the destructor unregisters the object
    // before the icon goes away.
    m_objectId = g_dbus_connection_register_object(m_connection, ItemPath, ItemInterfaceInfo(), &ItemCalls, this,
                                                   nullptr, nullptr);
    Register();
}

StatusNotifierIcon::~StatusNotifierIcon()
{
    // The menu mirror is released first, before the item whose Menu property names its path.
    m_menu.reset();
    if (m_objectId != 0)
        g_dbus_connection_unregister_object(m_connection, m_objectId);
    if (m_connection)
        g_object_unref(m_connection);
}

// The watcher takes the item by its object path and the sender's name.
void StatusNotifierIcon::Register()
{
    if (m_objectId == 0)
        return;
    // The same well-known name serves as destination and interface; the item is passed only as its
    // path, and the call's timeout is the default one.
    g_dbus_connection_call(m_connection, StatusNotifierWatch::WatcherName, "/StatusNotifierWatcher",
                           StatusNotifierWatch::WatcherName, "RegisterStatusNotifierItem",
                           g_variant_new("(s)", ItemPath), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                           OnRegistered, nullptr);
}

void StatusNotifierIcon::SetIcon(const wxString& iconName)
{
    // An unchanged name sends no signal, so hosts are not made to reload the same icon.
    if (iconName == m_iconName)
        return;
    m_iconName = iconName;
    EmitSignal("NewIcon");
}

void StatusNotifierIcon::EmitSignal(const char* name)
{
    // A null destination broadcasts the signal to every listener on the bus.
    if (m_objectId != 0)
        g_dbus_connection_emit_signal(m_connection, nullptr, ItemPath, ItemInterface, name, nullptr, nullptr);
}

void StatusNotifierIcon::SetMenu(wxMenu& menu)
{
    m_menu->Show(menu);
}
