#!/bin/sh
# Wake-ups of every thread of Vantrel over idle seconds with Vossel support
# on, side by side with the minimal tray program (bench_minimal_tray --stay),
# both under one Xvfb with a private session bus, in a private network
# namespace (the Vossel ports). A wake-up is a context switch of any thread,
# as the kernel counts them (/proc/PID/task/*/status); the programs are left
# to settle first.
#   bench/idle/run-idle-bench.sh VANTREL MINIMAL_TRAY ICON_PNG [SECONDS]
set -eu
if [ "${VANTREL_IDLE_INSIDE:-}" != 1 ]; then
    here=$(cd "$(dirname "$0")" && pwd)
    export VANTREL_IDLE_INSIDE=1
    exec "$here/../../tests/tools/isolated-network" dbus-run-session -- \
        xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" "$here/run-idle-bench.sh" "$@"
fi
vantrel=$1 minimal=$2 icon=$3 seconds=${4:-60}
settle=5
home=$(mktemp -d /tmp/vantrel-idle-XXXXXX)
pids=""
finish() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$home"
}
trap finish EXIT
printf 'Vossel=1\n' >"$home/.Vantrel"

# Context switches of all threads of a process, summed.
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ { total += $2 } END { print total + 0 }'
}

HOME="$home" XDG_RUNTIME_DIR="$home" NO_AT_BRIDGE=1 "$vantrel" >/dev/null 2>&1 &
vantrel_pid=$!
pids="$vantrel_pid"
NO_AT_BRIDGE=1 "$minimal" "$icon" --stay >/dev/null 2>&1 &
minimal_pid=$!
pids="$pids $minimal_pid"
sleep "$settle"
vantrel_before=$(switches "$vantrel_pid")
minimal_before=$(switches "$minimal_pid")
vantrel_threads=$(ls /proc/"$vantrel_pid"/task | wc -l)
sleep "$seconds"
vantrel_after=$(switches "$vantrel_pid")
minimal_after=$(switches "$minimal_pid")
kill -0 "$vantrel_pid" && kill -0 "$minimal_pid"

awk -v v=$((vantrel_after - vantrel_before)) -v m=$((minimal_after - minimal_before)) -v s="$seconds" \
    -v t="$vantrel_threads" 'BEGIN {
    printf "idle %d s, Vossel on: Vantrel (%d threads) %d wake-ups = %.3f/s; minimal tray program %d = %.3f/s\n",
           s, t, v, v / s, m, m / s
    printf "goal: Vantrel below 0.2/s (%s)\n", (v / s < 0.2 ? "met" : "NOT met")
}'
