#!/bin/sh
# Runs bench_mount beside a real smbd and the simulated devices, as a normal
# user on a session bus where gvfs can be started (the SMB volume tests'
# runner inside netns-run's test network; needs root): first with the
# kernel method for its resident size, then with GIO.
#   bench/mount/run-mount-bench.sh build-bench/bin/bench_mount [RUNS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tests=$(cd "$here/../../tests/system" && pwd)
program=$(realpath "$1")
runs=${2:-10}
for scenario in smb-cifs smb-gio; do
    "$tests/netns-run" --timeout 900 -- "$tests/smb/run-smb-tests" "$program" "$scenario" "$runs"
done
