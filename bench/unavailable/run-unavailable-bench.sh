#!/bin/sh
# Runs bench_unavailable beside a real smbd and the simulated devices, as a
# normal user on a session bus where gvfs can be started (the SMB volume
# tests' runner inside netns-run's test network; needs root).
#   bench/unavailable/run-unavailable-bench.sh build-bench/bin/bench_unavailable [RUNS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tests=$(cd "$here/../../tests/system" && pwd)
program=$(realpath "$1")
runs=${2:-3}
exec "$tests/netns-run" --timeout 900 -- "$tests/smb/run-smb-tests" "$program" smb-gio "$runs"
