"""A desktop session run by a normal user made for it, for the wrappers
that run the GUI tests inside a real Wayland compositor (with-gnome-shell,
with-sway): the user and a folder of its own (home, XDG_RUNTIME_DIR), its
processes started in sessions of their own, private D-Bus buses, and at the
end every process of that user ended (by id), the user deleted and the
folder removed. Needs root."""

import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>{kind}</type>
  <listen>unix:path={socket}</listen>
  {services}
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="root"/>
    <allow user="{user}"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow receive_sender="*"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


def say(program, text):
    print("%s: %s" % (program, text), file=sys.stderr, flush=True)


def wait_until(condition, seconds):
    """Polls condition() every 0.2 s for at most `seconds`; its last value."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(0.2)
    return condition()


def skip_reason(tools):
    """Why the session cannot be made here, or None."""
    if os.geteuid() != 0:
        return "needs root (a user of its own)"
    for tool in ["setpriv", "useradd", "userdel"] + tools:
        if not shutil.which(tool):
            return "no %s (tools/install-deps)" % tool
    return None


def owner(path):
    try:
        return os.stat(path).st_uid
    except FileNotFoundError:
        return None


class UserSession:
    def __init__(self, prefix, environment):
        self.processes = []
        self.folder = tempfile.mkdtemp(prefix="vantrel-%s-" % prefix)
        os.chmod(self.folder, 0o755)
        self.user = "vtl%s%d" % (prefix[:6], os.getpid())
        self.uid = None
        self.home = os.path.join(self.folder, "home")
        self.runtime = os.path.join(self.folder, "runtime")
        # A folder both the session and the caller write to.
        self.shared = os.path.join(self.folder, "shared")
        self.log_path = os.path.join(self.folder, "session.log")
        self.log = None
        self.environment = dict({"PATH": "/usr/bin:/bin", "HOME": self.home, "USER": self.user,
                                 "XDG_RUNTIME_DIR": self.runtime, "LANG": "C.UTF-8"}, **environment)

    def make_user(self):
        subprocess.run(["useradd", "--system", "--no-create-home", "--home-dir", self.home, "--shell",
                        "/usr/sbin/nologin", self.user], check=True)
        account = pwd.getpwnam(self.user)
        self.uid = account.pw_uid
        for path, mode, owned in [(self.home, 0o700, True), (self.runtime, 0o700, True), (self.shared, 0o777, False)]:
            os.mkdir(path)
            os.chmod(path, mode)
            if owned:
                os.chown(path, account.pw_uid, account.pw_gid)
        self.log = open(self.log_path, "wb")

    def as_user(self, command):
        return ["setpriv", "--reuid=" + self.user, "--regid=" + self.user, "--clear-groups", "env", "-i"] + \
            ["%s=%s" % pair for pair in self.environment.items()] + command

    def start(self, command):
        """Starts `command` as the user, in a session of its own, its output
        in the session's log."""
        process = subprocess.Popen(self.as_user(command), stdin=subprocess.DEVNULL, stdout=self.log,
                                   stderr=subprocess.STDOUT, start_new_session=True)
        self.processes.append(process)
        return process

    def run(self, command):
        return subprocess.run(self.as_user(command), stdin=subprocess.DEVNULL, capture_output=True, text=True,
                              timeout=30)

    def start_bus(self, kind, socket, services=""):
        """A dbus-daemon of the user's at `socket` that root may use too;
        `services` is the busconfig's service folder element, if any."""
        config = os.path.join(self.folder, kind + "-bus.conf")
        with open(config, "w", encoding="utf-8") as file:
            file.write(BUS_CONFIG.format(kind=kind, socket=socket, services=services, user=self.user))
        process = self.start(["dbus-daemon", "--config-file=" + config, "--nofork", "--nopidfile"])
        if not wait_until(lambda: os.path.exists(socket) or process.poll() is not None, 10) or process.poll():
            raise RuntimeError("the %s bus did not start" % kind)
        return "unix:path=" + socket

    def caller_environment(self, manager, wayland, **more):
        """The caller's environment inside the session: on its Wayland
        display `wayland`, with a runtime folder of its own, GDK_BACKEND=wayland
        unless the caller chose a backend, VANTREL_WINDOW_MANAGER=`manager`
        and VANTREL_SESSION_FOLDER; `more` added."""
        caller_runtime = os.path.join(self.folder, "caller-runtime")
        os.mkdir(caller_runtime, 0o700)
        environment = dict(os.environ, WAYLAND_DISPLAY=wayland, XDG_RUNTIME_DIR=caller_runtime,
                           XDG_SESSION_TYPE="wayland", VANTREL_WINDOW_MANAGER=manager,
                           VANTREL_SESSION_FOLDER=self.shared)
        environment.setdefault("GDK_BACKEND", "wayland")
        environment.pop("DISPLAY", None)
        environment.update(more)
        return environment

    def log_tail(self, size=6000):
        if self.log:
            self.log.flush()
        with open(self.log_path, errors="replace") as log:
            return log.read()[-size:]

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
        for process in reversed(self.processes):
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait(timeout=10)
        if self.uid is not None:
            self.end_what_the_user_left()
            if subprocess.run(["userdel", self.user]).returncode != 0:
                print("user %s left behind" % self.user, file=sys.stderr)
        if self.log:
            self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def end_what_the_user_left(self):
        """What the session started on its own (dconf, Xwayland...), by id."""
        for _ in range(50):
            left = [int(pid) for pid in os.listdir("/proc") if pid.isdigit() and owner("/proc/" + pid) == self.uid]
            if not left:
                return
            for pid in left:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            time.sleep(0.1)


def main(program, tools, make_session, arguments):
    """Runs a wrapper: skips (77) where the session cannot be made, says
    why the session did not come up (1), else the command's status."""
    reason = skip_reason(tools)
    if reason:
        say(program, reason + "; skipped")
        return 77
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    session, command = make_session(arguments)
    try:
        try:
            session.make_user()
            session.come_up()
        except (RuntimeError, subprocess.SubprocessError, OSError) as error:
            say(program, str(error))
            sys.stderr.write(session.log_tail())
            return 1
        return subprocess.run(command, env=session.caller_environment()).returncode
    finally:
        session.stop()
