#!/bin/sh
# One challenge-login listing of bob against the simulated device, timed
# side by side with curl performing the same four requests (challenge twice,
# SID, share list with the session cookie). Prints both medians and the ratio.
# Runs in a private network namespace, so the device can use port 80.
#   bench/listing/run-listing-bench.sh build-bench/bin/bench_listing [runs]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
tools=$(cd "$here/../../tools" && pwd)

if [ "${1:-}" != "--in-namespace" ]; then
    [ $# -ge 1 ] || { echo "usage: $0 <bench_listing> [runs]" >&2; exit 2; }
    exec unshare -n "$0" --in-namespace "$@"
fi
shift
program=$1
runs=${2:-50}

ip link set lo up
work=$(mktemp -d /tmp/vantrel-listing-bench-XXXXXX)
# A fixed challenge, so that curl can send the same SID request each time.
PYTHONPATH="$tools" timeout 600 /usr/bin/python3 -m kelvosim.httpside --address 127.0.0.1 --port 80 \
    --challenge abc123 --ready-file "$work/ready" >/dev/null 2>&1 &
simulator=$!
trap 'kill $simulator 2>/dev/null; rm -rf "$work"' EXIT
tries=0
while [ ! -s "$work/ready" ] && [ $tries -lt 100 ]; do tries=$((tries + 1)); sleep 0.1; done

base=http://127.0.0.1/cgi-bin/public/skconfd.cgi
# Key and hash for bob's password with the device's salt and challenge.
key=$(openssl passwd -1 -salt kelvo123 secret)
hash=$(printf abc123 | openssl dgst -md5 -hmac "$key" | sed 's/^.*= //')
cookie=$(curl -s -0 -D - -o /dev/null "$base?method=getSID&hash=$hash&challenge=abc123" |
         sed -n 's/^Set-Cookie: \(.*\);[^;]*$/\1/p' | tr -d '\r')

ours=$("$program" 127.0.0.1 "$runs")
# curl's own timing of each transfer (time_total), summed over the four, so
# that its process start is not counted against it.
theirs=$(for run in $(seq "$runs"); do
    curl -s -0 -o /dev/null -o /dev/null -o /dev/null -w '%{time_total}\n' \
        "$base?method=getChallenge&login=%62%6f%62" "$base?method=getChallenge&login=%62%6f%62" \
        "$base?method=getSID&hash=$hash&challenge=abc123" \
        --next -s -0 -o /dev/null -w '%{time_total}\n' -H "Cookie: $cookie;login=bob;" \
        "$base?method=getSharesList&description=yes&properties=yes&services=yes" |
        awk '{ total += $1 } END { printf "%.3f\n", total * 1000 }'
done | sort -n | awk '{ v[NR] = $1 } END { print v[int(NR / 2) + 1] }')

echo "Vantrel listing: $ours ms (median of $runs)"
echo "curl, same four requests: $theirs ms (median of $runs)"
awk -v a="$ours" -v b="$theirs" 'BEGIN { printf "ratio: %.2f (goal: at most 1.20)\n", a / b }'
