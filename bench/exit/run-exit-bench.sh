#!/bin/sh
# Runs exit-bench beside a real smbd and the simulated devices, as a normal
# user on a session bus where gvfs can be started (the SMB volume tests'
# runner inside netns-run's test network; needs root).
#   bench/exit/run-exit-bench.sh build-bench/bin/Vantrel [ROUNDS]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tests=$(cd "$here/../../tests/system" && pwd)
program=$(realpath "$1")
"$tests/netns-run" --timeout 900 -- "$tests/smb/run-smb-tests" "$here/exit-bench" smb-exit "$program" "${2:-5}"
