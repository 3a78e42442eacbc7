"""The device's DNS-SD announcement, published with avahi-publish.

avahi-publish keeps the service registered with the Avahi daemon for as
long as it runs; ending it withdraws the service (the daemon sends the
goodbye packets).
"""

import ctypes
import os
import signal
import subprocess
import threading

SERVICE_TYPE = "_skcp._udp"
PR_SET_PDEATHSIG = 1


def _end_with_parent():
    # Runs in the child before exec: if the simulator dies without cleaning
    # up (SIGKILL), avahi-publish is terminated with it and the announcement
    # is withdrawn rather than left behind.
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_PDEATHSIG, signal.SIGTERM)


def _as_bytes(text):
    # Items given on the command line may hold bytes that are not UTF-8
    # (decoded with surrogateescape); they go out exactly as given.
    return os.fsencode(text) if isinstance(text, str) else text


class Announcer:
    """Publishes one service instance; update() re-publishes it."""

    def __init__(self, name, port, txt_items, on_established=None):
        self.name = name
        self.port = port
        self.txt_items = list(txt_items)
        self.on_established = on_established
        self.process = None
        self.established = threading.Event()

    def start(self):
        command = [b"avahi-publish", b"-s", _as_bytes(self.name), SERVICE_TYPE.encode(), str(self.port).encode()]
        command += [_as_bytes(item) for item in self.txt_items]
        self.established.clear()
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        stdin=subprocess.DEVNULL, preexec_fn=_end_with_parent)
        threading.Thread(target=self._relay, args=(self.process,), name="kelvosim-dnssd", daemon=True).start()

    def _relay(self, process):
        # avahi-publish says "Established under name ..." once the daemon has
        # registered the service.
        for line in process.stdout:
            text = line.decode("utf-8", "replace").rstrip()
            print("kelvosim: avahi-publish: " + text, flush=True)
            if text.startswith("Established under name"):
                self.established.set()
                if self.on_established:
                    self.on_established()

    def stop(self):
        if self.process is None:
            return
        self.process.terminate()
        try:
            self.process.wait(timeout=3)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait(timeout=3)
        self.process = None

    def update(self, txt_items):
        self.stop()
        self.txt_items = list(txt_items)
        self.start()


class GhostAnnouncer:
    """Announces an instance that can never be resolved: only its PTR
    record, without the SRV and TXT records a resolver waits for. Made
    through the daemon's D-Bus interface (python3-dbus), which publishes raw
    records; the records live as long as this process's bus connection."""

    IF_UNSPEC = -1
    PROTO_UNSPEC = -1
    CLASS_IN = 1
    TYPE_PTR = 12
    TTL = 120

    def __init__(self, name):
        self.name = name
        self.group = None
        self.established = threading.Event()

    @staticmethod
    def _wire_name(*labels):
        encoded = b""
        for label in labels:
            raw = label.encode("utf-8")
            encoded += bytes([len(raw)]) + raw
        return encoded + b"\0"

    def start(self):
        import dbus  # only this kind of announcement needs it

        bus = dbus.SystemBus()
        server = dbus.Interface(bus.get_object("org.freedesktop.Avahi", "/"), "org.freedesktop.Avahi.Server")
        self.group = dbus.Interface(bus.get_object("org.freedesktop.Avahi", server.EntryGroupNew()),
                                    "org.freedesktop.Avahi.EntryGroup")
        service, protocol = SERVICE_TYPE.split(".")
        target = self._wire_name(self.name, service, protocol, "local")
        self.group.AddRecord(self.IF_UNSPEC, self.PROTO_UNSPEC, dbus.UInt32(0), SERVICE_TYPE + ".local",
                             dbus.UInt16(self.CLASS_IN), dbus.UInt16(self.TYPE_PTR), dbus.UInt32(self.TTL),
                             dbus.Array(target, signature="y"))
        self.group.Commit()
        # A shared PTR record needs no probing: it is out at once.
        self.established.set()

    def stop(self):
        if self.group is not None:
            self.group.Free()
            self.group = None
