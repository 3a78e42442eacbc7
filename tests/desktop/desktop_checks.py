"""What the desktop tests share: windows seen as X11 reports them, the
program's name on the session bus, and a scratch home for one run."""

import os
import re
import shutil
import subprocess
import tempfile
import time

BUS_NAME = "org.vantrel.Vantrel"
OBJECT_PATH = "/org/vantrel/Vantrel"


class CheckFailed(Exception):
    pass


def expect(condition, message):
    if not condition:
        raise CheckFailed(message)


def wait_until(condition, seconds, step=0.1):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if condition():
            return True
        time.sleep(step)
    return condition()


def start_cost(program):
    """How long starting the program and printing its version takes here:
    a sanitizer build on a busy machine takes seconds just to load."""
    began = time.monotonic()
    subprocess.run([program, "--version"], stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    return time.monotonic() - began


def second_start_within(program, seconds):
    """A second start: it must end with status 0 within `seconds` more than
    the program takes to start at all."""
    allowed = seconds + start_cost(program)
    began = time.monotonic()
    second = subprocess.run([program], stdin=subprocess.DEVNULL, capture_output=True, timeout=60)
    took = time.monotonic() - began
    expect(second.returncode == 0, "the second start ended with status %d: %r" % (second.returncode, second.stderr))
    expect(took < allowed, "the second start took %.1f s (allowed %.1f s)" % (took, allowed))


def viewable_windows(title):
    """The X11 windows titled `title` that are on screen."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True, timeout=10).stdout
    found = []
    for line in tree.splitlines():
        match = re.match(r'\s*(0x[0-9a-f]+) "(.*)":', line)
        if not match or match.group(2) != title:
            continue
        info = subprocess.run(["xwininfo", "-id", match.group(1)], capture_output=True, text=True,
                              timeout=10).stdout
        if "Map State: IsViewable" in info:
            found.append(match.group(1))
    return found


def window_shown():
    return bool(viewable_windows("Vantrel"))


def name_has_owner():
    result = subprocess.run(["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
                             "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.NameHasOwner", BUS_NAME],
                            capture_output=True, text=True, timeout=10)
    return "true" in result.stdout


def call_application(method, *arguments):
    return subprocess.run(["gdbus", "call", "--session", "--dest", BUS_NAME, "--object-path", OBJECT_PATH,
                           "--method", "org.freedesktop.Application." + method] + list(arguments),
                          capture_output=True, text=True, timeout=20)


def quit_program(process):
    """Quit Vantrel as its menu does; its exit status."""
    call_application("ActivateAction", "quit", "[]", "{}")
    try:
        return process.wait(timeout=15)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait(5)
        raise CheckFailed("Vantrel did not quit")


class Scratch:
    def __init__(self, prefix):
        self.root = tempfile.mkdtemp(prefix=prefix)
        self.home = os.path.join(self.root, "home")
        os.makedirs(self.home)

    def log(self, name):
        return open(os.path.join(self.root, name), "w")

    def logs(self):
        text = ""
        for name in sorted(os.listdir(self.root)):
            path = os.path.join(self.root, name)
            if os.path.isfile(path):
                with open(path, errors="replace") as log:
                    text += "---- %s\n%s" % (name, log.read()[-4000:])
        return text

    def remove(self):
        shutil.rmtree(self.root, ignore_errors=True)
