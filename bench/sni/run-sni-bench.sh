#!/bin/sh
# Runs bench_sni under Xvfb on a private session bus, beside the test
# suite's StatusNotifierWatcher and host (tests/sni/with-panel), which reads
# every menu layout the program publishes, as a desktop's panel does.
#   run-sni-bench.sh BENCH_SNI [ROUNDS]
set -eu
[ $# -ge 1 ] || { echo "usage: $0 BENCH_SNI [ROUNDS]" >&2; exit 2; }
# The private bus has no accessibility services.
export NO_AT_BRIDGE=1
exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$(dirname "$0")/../../tests/sni/with-panel" "$1" "${2:-21}"
