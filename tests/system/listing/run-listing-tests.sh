#!/bin/sh
# Runs the share-listing exchange tests against the simulated device's HTTP
# side, inside a private network namespace whose only interface is its own
# loopback: port 80 is free there and no request can leave the machine.
#   run-listing-tests.sh <vantrel_listing_exchange_tests> [more gtest arguments]
# Exits 77 (skipped) where network namespaces cannot be made.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
tools=$(cd "$here/../../../tools" && pwd)

if [ "${1:-}" != "--in-namespace" ]; then
    [ $# -ge 1 ] || { echo "usage: $0 <unit test program> [gtest arguments]" >&2; exit 2; }
    if ! unshare -n true 2>/dev/null; then
        echo "cannot create a network namespace (needs root): skipped"
        exit 77
    fi
    exec unshare -n "$0" --in-namespace "$@"
fi
shift
program=$1
shift

ip link set lo up
work=$(mktemp -d /tmp/vantrel-listing-XXXXXX)
# The simulator never outlives the run, even if the tests hang.
PYTHONPATH="$tools" timeout 900 /usr/bin/python3 -m kelvosim.httpside --address 127.0.0.1 --port 80 \
    --log "$work/requests.jsonl" --control "$work/behaviour.json" --ready-file "$work/ready" \
    >"$work/simulator.out" 2>&1 &
simulator=$!
cleanup() {
    kill "$simulator" 2>/dev/null || true
    wait "$simulator" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

tries=0
while [ ! -s "$work/ready" ]; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! kill -0 "$simulator" 2>/dev/null; then
        echo "the simulated device did not start:" >&2
        cat "$work/simulator.out" >&2
        exit 1
    fi
    sleep 0.1
done

status=0
VANTREL_LISTING_SIM_HOST=127.0.0.1 VANTREL_LISTING_SIM_LOG="$work/requests.jsonl" \
VANTREL_LISTING_SIM_CONTROL="$work/behaviour.json" \
    "$program" "$@" || status=$?
exit $status
