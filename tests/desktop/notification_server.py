"""A small desktop notification server of the tests' own: it owns
org.freedesktop.Notifications on the session bus of the environment,
records every Notify call, and can invoke a notification's action as a
desktop would (the ActionInvoked signal). It runs its own GLib main loop on a
thread of its own."""

import threading
import time

from gi.repository import Gio, GLib

INTERFACE = """<node>
  <interface name='org.freedesktop.Notifications'>
    <method name='Notify'>
      <arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>
      <arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>
      <arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/>
    </method>
    <method name='CloseNotification'><arg type='u' direction='in'/></method>
    <method name='GetCapabilities'><arg type='as' direction='out'/></method>
    <method name='GetServerInformation'>
      <arg type='s' direction='out'/><arg type='s' direction='out'/><arg type='s' direction='out'/>
      <arg type='s' direction='out'/>
    </method>
    <signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>
    <signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>
  </interface>
</node>"""
NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


class Notification:
    def __init__(self, number, summary, body, actions):
        self.received = time.monotonic()
        self.number = number
        self.summary = summary
        self.body = body
        self.actions = actions

    def __repr__(self):
        return "Notification(%d, %r, %r, %r)" % (self.number, self.summary, self.body, self.actions)


class NotificationServer:
    def __init__(self, silent=False):
        """silent: owns the name but never answers Notify (a server that
        hangs)."""
        self.silent = silent
        self.lock = threading.Lock()
        self.received = []
        self.context = GLib.MainContext()
        self.loop = GLib.MainLoop(self.context)
        self.owned = threading.Event()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()
        if not self.owned.wait(10):
            raise RuntimeError("the notification server did not get its name")

    def _run(self):
        self.context.push_thread_default()
        self.connection = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        node = Gio.DBusNodeInfo.new_for_xml(INTERFACE)
        self.connection.register_object(PATH, node.interfaces[0], self._on_call, None, None)
        Gio.bus_own_name_on_connection(self.connection, NAME, Gio.BusNameOwnerFlags.NONE,
                                       lambda *args: self.owned.set(), None)
        self.loop.run()
        self.context.pop_thread_default()

    def _on_call(self, connection, sender, path, interface, method, parameters, invocation):
        if method == "Notify":
            app, replaces, icon, summary, body, actions, hints, timeout = parameters.unpack()
            with self.lock:
                number = len(self.received) + 1
                self.received.append(Notification(number, summary, body, actions))
            if not self.silent:
                invocation.return_value(GLib.Variant("(u)", (number,)))
        elif method == "GetCapabilities":
            invocation.return_value(GLib.Variant("(as)", (["actions", "body"],)))
        elif method == "GetServerInformation":
            invocation.return_value(GLib.Variant("(ssss)", ("test", "vantrel", "1", "1.2")))
        else:
            invocation.return_value(None)

    def notifications(self):
        with self.lock:
            return list(self.received)

    def wait_for(self, condition, seconds):
        """The notifications once condition(notifications) holds, or None."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if condition(self.notifications()):
                return self.notifications()
            time.sleep(0.1)
        return None

    def invoke(self, notification, action):
        done = threading.Event()

        def emit():
            self.connection.emit_signal(None, PATH, NAME, "ActionInvoked",
                                        GLib.Variant("(us)", (notification.number, action)))
            done.set()
            return False
        self.context.invoke_full(GLib.PRIORITY_DEFAULT, emit)
        done.wait(5)

    def stop(self):
        self.context.invoke_full(GLib.PRIORITY_DEFAULT, lambda: self.loop.quit() or False)
        self.thread.join(5)
