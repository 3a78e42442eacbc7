#!/bin/sh
# One side of the test network, run by netns-run inside its own network and
# mount namespaces: gives the side a private /run with its own D-Bus system
# bus and, when asked, its own Avahi daemon limited to the test interface;
# then runs the command. Nothing here is visible from the host.
#
#   side-init.sh STATE_DIR INTERFACE HOST_NAME yes|no -- COMMAND...
set -eu
state=$1 interface=$2 host_name=$3 with_avahi=$4
shift 5
mkdir -p "$state"

# Bounded wait: up to $2 tenths of a second for command $1 to succeed.
wait_for() {
    tries=0
    until eval "$1" >/dev/null 2>&1; do
        tries=$((tries + 1))
        if [ "$tries" -ge "$2" ]; then
            echo "side-init: gave up waiting for: $1" >&2
            return 1
        fi
        sleep 0.1
    done
}

mount -t tmpfs -o mode=0755 vantrel-test-run /run
mkdir -p /run/dbus /run/avahi-daemon

cat >"$state/dbus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=/run/dbus/system_bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
dbus-daemon --config-file="$state/dbus.conf" --nofork --nopidfile >"$state/dbus.log" 2>&1 </dev/null &
echo $! >"$state/dbus.pid"
export DBUS_SYSTEM_BUS_ADDRESS=unix:path=/run/dbus/system_bus_socket
wait_for "dbus-send --system --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetId" 50

if [ "$with_avahi" = yes ]; then
    cat >"$state/avahi-daemon.conf" <<CONF
[server]
host-name=$host_name
use-ipv4=yes
use-ipv6=no
allow-interfaces=$interface
enable-dbus=yes
ratelimit-interval-usec=1000000
ratelimit-burst=1000

[wide-area]
enable-wide-area=no

[publish]
publish-hinfo=no
publish-workstation=no

[reflector]
enable-reflector=no
CONF
    avahi-daemon -f "$state/avahi-daemon.conf" --no-drop-root --no-chroot --no-rlimits --no-proc-title \
        >"$state/avahi.log" 2>&1 </dev/null &
    echo $! >"$state/avahi.pid"
    wait_for "dbus-send --system --print-reply --dest=org.freedesktop.Avahi / org.freedesktop.Avahi.Server.GetVersionString" 100
fi

touch "$state/ready"
exec "$@"
