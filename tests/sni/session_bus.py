"""A private session bus for the tray tests, and the helpers that go with
it: a dbus-daemon of its own in a folder the caller gives, with no service
activation, so that nothing but the program under test and the panel
(sni_host.py) is on it."""

import os
import subprocess

from sni_host import run_until


def stop_process(process, seconds=5):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=seconds)


def log_tail(path, size=6000):
    if not os.path.exists(path):
        return ""
    with open(path, errors="replace") as log:
        return log.read()[-size:]


class SessionBus:
    """A private session bus without service activation: nothing but the
    program and the panel is on it."""

    CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

    def __init__(self, folder):
        socket = os.path.join(folder, "session-bus")
        self.address = "unix:path=" + socket
        config = os.path.join(folder, "session-bus.conf")
        with open(config, "w", encoding="utf-8") as file:
            file.write(self.CONFIG.format(socket=socket))
        self.log = os.path.join(folder, "session-bus.log")
        self.process = subprocess.Popen(["dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile"],
                                        stdin=subprocess.DEVNULL, stdout=open(self.log, "wb"),
                                        stderr=subprocess.STDOUT)
        if not run_until(lambda: os.path.exists(socket) or self.process.poll() is not None, 10) \
                or self.process.poll() is not None:
            raise RuntimeError("the session bus did not start:\n" + log_tail(self.log))

    def stop(self):
        stop_process(self.process)
