"""A StatusNotifierWatcher and host for the tray tests, as a desktop's panel
plays them: it owns org.kde.StatusNotifierWatcher on the bus it is given,
takes the items' registrations, follows each item's properties and its
exported menu (com.canonical.dbusmenu), and clicks menu entries the way a
panel does. Everything runs on the GLib main loop of the calling thread;
`run_until` turns it while the caller waits.

    host = Host(bus_address)
    run_until(lambda: host.items, 20)
    item = host.items[0]
    item.outline()               # ["Office", "---", ..., ("Büro", [...])]
    host.click(item, ["Büro", "public"])
    host.close()                 # the watcher leaves the bus
"""

import os
import time

import dbus
import dbus.bus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

WATCHER_NAME = "org.kde.StatusNotifierWatcher"
WATCHER_PATH = "/StatusNotifierWatcher"
WATCHER_INTERFACE = "org.kde.StatusNotifierWatcher"
ITEM_INTERFACE = "org.kde.StatusNotifierItem"
DEFAULT_ITEM_PATH = "/StatusNotifierItem"
MENU_INTERFACE = "com.canonical.dbusmenu"
PROPERTIES_INTERFACE = "org.freedesktop.DBus.Properties"
SEPARATOR = "---"
# Every call to an item is bounded: a program that stopped answering shows
# as a failed check, never as a hung test.
CALL_TIMEOUT = 5.0

_main_loop = DBusGMainLoop()


def run_until(condition, seconds):
    """Turns the main loop until condition() holds or the time is up; the
    last value of condition() tells which."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    # Turns are bounded too: far more than an idle wait takes (one per
    # 10 ms), so only a flood of messages could reach the bound.
    for _ in range(int(seconds * 1000) + 1):
        result = condition()
        if result or time.monotonic() >= deadline:
            return result
        if not context.iteration(False):
            time.sleep(0.01)
    return condition()


def without_mnemonics(label):
    """A GTK label as the user reads it: "__" is a literal "_", and "_"
    before any other character marks the mnemonic."""
    shown = []
    index = 0
    while index < len(label):
        if label[index] == "_" and index + 1 < len(label):
            index += 1
        shown.append(label[index])
        index += 1
    return "".join(shown)


class Node:
    """One visible entry of an exported menu."""

    def __init__(self, entry_id, kind, label, children):
        self.id = entry_id
        self.kind = kind  # "separator", "item" or "submenu"
        self.label = label
        self.children = children

    @classmethod
    def from_layout(cls, layout):
        """From an entry of GetLayout: (id, properties, children)."""
        entry_id, properties, children = layout
        kind = "item"
        if properties.get("type") == "separator":
            kind = "separator"
        elif properties.get("children-display") == "submenu":
            kind = "submenu"
        visible = [cls.from_layout(child) for child in children if child[1].get("visible", True)]
        return cls(entry_id, kind, without_mnemonics(properties.get("label", "")), visible)

    def outline(self):
        """Separators as "---", entries as their label, submenus as
        (label, [their entries])."""
        if self.kind == "separator":
            return SEPARATOR
        if self.kind == "submenu":
            return (self.label, [child.outline() for child in self.children])
        return self.label

    def child(self, label):
        for node in self.children:
            if node.kind != "separator" and node.label == label:
                return node
        return None


class Item:
    """A registered StatusNotifierItem as the host sees it."""

    def __init__(self, connection, owner, path):
        self.connection = connection
        self.owner = owner  # the unique name of the registering connection
        self.path = path
        self.properties = {}
        self.icon_history = []  # (monotonic time, IconName) at every change
        self.layout = None  # the exported menu as GetLayout gave it, with later property changes
        self.layout_revision = None
        self.layout_updates = 0  # LayoutUpdated signals received
        self.menu_signals = []  # names of the menu's signals, in order
        self.errors = []
        self.menu_object = None
        self.receivers = [
            connection.add_signal_receiver(self._on_item_signal, dbus_interface=ITEM_INTERFACE, bus_name=owner,
                                           path=path),
        ]
        self.read_properties()
        menu_path = self.properties.get("Menu")
        if menu_path:
            self.menu_object = connection.get_object(owner, menu_path, introspect=False)
            self.receivers.append(connection.add_signal_receiver(
                self._on_menu_signal, None, MENU_INTERFACE, owner, menu_path, member_keyword="member"))
            self.read_menu()

    @property
    def name(self):
        """The entry in RegisteredStatusNotifierItems."""
        return self.owner + self.path

    @property
    def menu(self):
        """The root Node of the menu as the panel shows it."""
        return Node.from_layout(self.layout) if self.layout else None

    def outline(self):
        return self.menu.outline()[1] if self.layout else None

    def forget(self):
        for receiver in self.receivers:
            receiver.remove()
        self.receivers = []

    def read_properties(self):
        item = self.connection.get_object(self.owner, self.path, introspect=False)
        try:
            values = item.GetAll(ITEM_INTERFACE, dbus_interface=PROPERTIES_INTERFACE, timeout=CALL_TIMEOUT)
        except dbus.DBusException as error:
            self.errors.append("GetAll: %s" % error)
            return
        self.properties = {str(key): unwrap(value) for key, value in values.items()}
        icon = self.properties.get("IconName")
        if not self.icon_history or self.icon_history[-1][1] != icon:
            self.icon_history.append((time.monotonic(), icon))

    def read_menu(self):
        try:
            revision, layout = self.menu_object.GetLayout(0, -1, dbus.Array([], signature="s"),
                                                          dbus_interface=MENU_INTERFACE, timeout=CALL_TIMEOUT)
        except dbus.DBusException as error:
            self.errors.append("GetLayout: %s" % error)
            return
        self.layout_revision = int(revision)
        self.layout = unwrap(layout)

    def _on_item_signal(self, *arguments):
        # NewIcon, NewTitle, NewStatus, NewToolTip...: read them all again.
        self.read_properties()

    def _on_menu_signal(self, *arguments, member=None):
        self.menu_signals.append(member)
        if member == "LayoutUpdated":
            self.layout_updates += 1
            self.read_menu()
        elif member == "ItemsPropertiesUpdated" and self.layout:
            self._update_properties(*unwrap(arguments))

    def _update_properties(self, updated, removed):
        """New property values of entries the panel knows; entries it does not
        know yet come with the next LayoutUpdated."""
        entries = {}

        def index(entry):
            entries[entry[0]] = entry[1]
            for child in entry[2]:
                index(child)

        index(self.layout)
        for entry_id, properties in updated:
            entries.get(entry_id, {}).update(properties)
        for entry_id, names in removed:
            for name in names:
                entries.get(entry_id, {}).pop(name, None)


def unwrap(value):
    """D-Bus values as plain Python values."""
    if isinstance(value, (dbus.String, dbus.ObjectPath)):
        return str(value)
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.Int16, dbus.Int32, dbus.Int64, dbus.UInt16, dbus.UInt32, dbus.UInt64, dbus.Byte)):
        return int(value)
    if isinstance(value, tuple):
        return tuple(unwrap(part) for part in value)
    if isinstance(value, list):
        return [unwrap(part) for part in value]
    if isinstance(value, dict):
        return {unwrap(key): unwrap(part) for key, part in value.items()}
    return value


class Watcher(dbus.service.Object):
    """org.kde.StatusNotifierWatcher, with a host always registered."""

    def __init__(self, connection, host):
        super().__init__(connection, WATCHER_PATH)
        self.host = host

    @dbus.service.method(WATCHER_INTERFACE, in_signature="s", out_signature="", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # An object path on the caller's connection, or a bus name whose item
        # lives at the usual path; either way the caller's unique name owns it.
        path = str(service) if service.startswith("/") else DEFAULT_ITEM_PATH
        self.host.register(str(sender), path)

    @dbus.service.method(WATCHER_INTERFACE, in_signature="s", out_signature="")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER_INTERFACE, signature="s")
    def StatusNotifierItemRegistered(self, service):
        pass

    @dbus.service.signal(WATCHER_INTERFACE, signature="s")
    def StatusNotifierItemUnregistered(self, service):
        pass

    @dbus.service.signal(WATCHER_INTERFACE, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    def current_properties(self):
        return {
            "RegisteredStatusNotifierItems": dbus.Array([item.name for item in self.host.items], signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }

    @dbus.service.method(PROPERTIES_INTERFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        properties = self.current_properties()
        if interface != WATCHER_INTERFACE or name not in properties:
            raise dbus.exceptions.DBusException("no property %s.%s" % (interface, name),
                                                name="org.freedesktop.DBus.Error.UnknownProperty")
        return properties[name]

    @dbus.service.method(PROPERTIES_INTERFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return self.current_properties() if interface == WATCHER_INTERFACE else {}


class Host:
    """The watcher and host on their own connection to the bus at
    `address`; close() leaves the bus as a panel that ends does."""

    def __init__(self, address):
        self.connection = dbus.bus.BusConnection(address, mainloop=_main_loop)
        self.items = []
        self.registrations = 0  # RegisterStatusNotifierItem calls, repeats included
        self.calls_to_items = []  # (method, entry id) of AboutToShow and Event
        self.failed_calls = []
        self.closed = False
        self.watcher = Watcher(self.connection, self)
        self.connection.add_signal_receiver(self._on_owner_changed, "NameOwnerChanged", "org.freedesktop.DBus",
                                            "org.freedesktop.DBus", "/org/freedesktop/DBus")
        self._own("org.kde.StatusNotifierHost-%d" % os.getpid())
        self._own(WATCHER_NAME)
        self.watcher.StatusNotifierHostRegistered()

    def _own(self, name):
        reply = self.connection.request_name(name, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
        if reply != dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
            raise RuntimeError("%s is owned by someone else on the bus" % name)

    def close(self):
        self.closed = True
        for item in self.items:
            item.forget()
        self.items = []
        self.watcher.remove_from_connection()
        self.connection.close()

    def register(self, owner, path):
        self.registrations += 1
        # Read once the registration has been answered: an item may wait for
        # that answer before it answers anything itself.
        GLib.idle_add(self._add_item, owner, path)

    def _add_item(self, owner, path):
        if not self.closed and not any(item.owner == owner and item.path == path for item in self.items):
            item = Item(self.connection, owner, path)
            self.items.append(item)
            self.watcher.StatusNotifierItemRegistered(item.name)
        return GLib.SOURCE_REMOVE

    def _on_owner_changed(self, name, old_owner, new_owner):
        if new_owner:
            return
        for item in [item for item in self.items if item.owner == name]:
            item.forget()
            self.items.remove(item)
            self.watcher.StatusNotifierItemUnregistered(item.name)

    def click(self, item, labels):
        """Opens the menu and the submenus along `labels` (AboutToShow on
        each, reading the menu again when the item asks for it) and clicks
        the last entry; the reply is not waited for, since the click may end
        the program. False when an entry is not there."""
        if item.menu_object is None or not self._open(item, 0):
            return False
        for depth in range(1, len(labels)):
            submenu = self._find(item.menu, labels[:depth])
            if submenu is None or not self._open(item, submenu.id):
                return False
        entry = self._find(item.menu, labels)
        if entry is None:
            return False
        item.menu_object.Event(dbus.Int32(entry.id), "clicked", dbus.Int32(0, variant_level=1),
                               dbus.UInt32(int(time.time()) & 0xFFFFFFFF), dbus_interface=MENU_INTERFACE,
                               reply_handler=lambda: None, error_handler=self._call_failed)
        self.calls_to_items.append(("Event", entry.id))
        return True

    def _open(self, item, entry_id):
        self.calls_to_items.append(("AboutToShow", entry_id))
        try:
            if item.menu_object.AboutToShow(dbus.Int32(entry_id), dbus_interface=MENU_INTERFACE,
                                            timeout=CALL_TIMEOUT):
                item.read_menu()
        except dbus.DBusException as error:
            self._call_failed(error)
            return False
        return True

    @staticmethod
    def _find(root, labels):
        node = root
        for label in labels:
            node = node.child(label) if node else None
        return node

    def _call_failed(self, error):
        self.failed_calls.append(str(error))
