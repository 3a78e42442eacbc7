"""Runs on the application side of netns-run: announces RUNS simulated
devices one after the other and times when bench_dnssd_resolved and
avahi-browse -r each report them resolved. See run-discovery-bench.sh."""
import os
import re
import statistics
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "..", "tools")


class Seen:
    """Instance name -> realtime ns at which a reader saw it resolved."""

    def __init__(self):
        self.times = {}
        self.changed = threading.Condition()

    def note(self, name, when):
        with self.changed:
            self.times.setdefault(name, when)
            self.changed.notify_all()

    def wait(self, name, seconds):
        with self.changed:
            return self.changed.wait_for(lambda: name in self.times, seconds)


def read_ours(stream, seen):
    for line in stream:
        stamp, _, name = line.rstrip("\n").partition(" ")
        seen.note(name, int(stamp))


def read_avahi_browse(stream, seen):
    # Parsable lines; "=" lines are resolved services, field 4 the name, in
    # which avahi-browse writes spaces and other bytes as "\DDD" (decimal).
    for line in stream:
        now = time.time_ns()
        fields = line.split(";")
        if fields[0] == "=" and len(fields) > 3:
            seen.note(re.sub(r"\\(\d{3})", lambda code: chr(int(code.group(1))), fields[3]), now)


def announce(name, mac):
    return subprocess.Popen(
        ["nsenter", "-t", os.environ["VANTREL_DEVICE_SIDE_PID"], "-n", "-m", "--", "/usr/bin/python3", "-m",
         "kelvosim", "--no-vossel", "--lifetime", "60", "--name", name, "--mac", mac],
        env=dict(os.environ, PYTHONPATH=TOOLS, PYTHONDONTWRITEBYTECODE="1"),
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def main():
    program, runs = sys.argv[1], int(sys.argv[2])
    ours, theirs = Seen(), Seen()
    bench = subprocess.Popen([program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    browse = subprocess.Popen(["stdbuf", "-oL", "avahi-browse", "-r", "-p", "-k", "_skcp._udp"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    threading.Thread(target=read_ours, args=(bench.stdout, ours), daemon=True).start()
    threading.Thread(target=read_avahi_browse, args=(browse.stdout, theirs), daemon=True).start()
    time.sleep(1)
    our_ms, their_ms, behind_ms = [], [], []
    try:
        for run in range(runs):
            name = "Kelvo Bench %d" % run
            start = time.time_ns()
            device = announce(name, "02:10:20:11:25:%02x" % run)
            complete = ours.wait(name, 20) and theirs.wait(name, 20)
            device.terminate()
            device.wait(10)
            if not complete:
                print("run %d: not seen within 20 s (by Vantrel %s, by avahi-browse %s); skipped"
                      % (run, name in ours.times, name in theirs.times), file=sys.stderr)
                continue
            our_ms.append((ours.times[name] - start) / 1e6)
            their_ms.append((theirs.times[name] - start) / 1e6)
            behind_ms.append((ours.times[name] - theirs.times[name]) / 1e6)
            time.sleep(0.5)
    finally:
        bench.stdin.close()
        bench.wait(10)
        browse.terminate()
        browse.wait(10)
    if not our_ms:
        print("no complete run", file=sys.stderr)
        return 1
    ours_median, theirs_median = statistics.median(our_ms), statistics.median(their_ms)
    print("device start -> resolved, median of %d: Vantrel %.1f ms, avahi-browse -r %.1f ms, ratio %.3f; "
          "Vantrel after avahi-browse by %.2f ms (median)"
          % (len(our_ms), ours_median, theirs_median, ours_median / theirs_median, statistics.median(behind_ms)))
    print("goal: within 1.1x (%s)" % ("met" if ours_median <= 1.1 * theirs_median else "NOT met"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
