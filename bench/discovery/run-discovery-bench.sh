#!/bin/sh
# DNS-SD discovery latency: a simulated device (tools/kelvosim) announces
# itself on the device side of the private test network (tests/system/
# netns-run, needs root); the time from the simulator's start to
# DeviceResolved in the program's browser (bench_dnssd_resolved) is measured
# side by side with `avahi-browse -r` seeing the same announcement in the same
# namespace. Medians of N announcements (default 20) and their ratio.
#   bench/discovery/run-discovery-bench.sh build-bench/bin/bench_dnssd_resolved [RUNS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { echo "usage: $0 <bench_dnssd_resolved> [runs]" >&2; exit 2; }
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
exec "$here/../../tests/system/netns-run" --timeout 900 -- /usr/bin/python3 "$here/drive.py" "$program" "${2:-20}"
