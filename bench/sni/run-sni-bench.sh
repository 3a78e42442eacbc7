#!/bin/sh
# Runs bench_sni under Xvfb on a private session bus, beside the test
# suite's StatusNotifierWatcher and host, which reads every menu layout the
# program publishes, as a desktop's panel does.
#   run-sni-bench.sh BENCH_SNI [ROUNDS]
set -eu
[ $# -ge 1 ] || { echo "usage: $0 BENCH_SNI [ROUNDS]" >&2; exit 2; }
bench=$(realpath "$1")
rounds=${2:-21}
host_folder=$(realpath "$(dirname "$0")/../../tests/sni")
export bench rounds host_folder

exec dbus-run-session -- xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" sh -c '
    PYTHONPATH="$host_folder" /usr/bin/python3 -c "
import os, sni_host
host = sni_host.Host(os.environ[\"DBUS_SESSION_BUS_ADDRESS\"])
sni_host.run_until(lambda: False, 900)
" &
    host=$!
    status=0
    "$bench" "$rounds" || status=$?
    kill "$host" 2>/dev/null || true
    exit "$status"'
