"""kelvosim: a simulated Kelvo storage device.

Announces itself over DNS-SD (service type "_skcp._udp", through the Avahi
daemon), answers the Vossel protocol on UDP 4445 (LOOK requests and
configuration commands), and with --http serves the device's web interface
(kelvosim/httpside.py, loaded only then). Runs until terminated (SIGTERM or
Ctrl-C), or for --lifetime seconds; the announcement is withdrawn on exit.

    PYTHONPATH=tools /usr/bin/python3 -m kelvosim --name "Office" \\
        --mac 02:10:20:11:22:33 --ip 127.0.0.2 --admin-password secret
"""

import argparse
import os
import select
import signal
import sys
import time

from .device import Device
from .dnssd import Announcer, GhostAnnouncer
from .vossel import Responder


class Stop(Exception):
    pass


def build_parser():
    parser = argparse.ArgumentParser(prog="kelvosim", description=__doc__.splitlines()[0])
    parser.add_argument("--name", default="Kelvo Simulator", help="DNS-SD service instance name (any UTF-8)")
    parser.add_argument("--mac", default="02:00:00:00:00:01", help="MAC address, six pairs joined by ':'")
    parser.add_argument("--ip", default="127.0.0.2", help="the address the device reports (and serves HTTP on)")
    parser.add_argument("--mask", default="255.255.255.0")
    parser.add_argument("--gateway", default="0.0.0.0")
    parser.add_argument("--dns", default="0.0.0.0")
    parser.add_argument("--wins", default="0.0.0.0")
    parser.add_argument("--dhcp", action="store_true", help="report that the address comes from DHCP")
    parser.add_argument("--model", default="Torvik Duo", help="TXT NAME: the model name")
    parser.add_argument("--version", dest="firmware", default="2.0.1", help="TXT VERSION")
    parser.add_argument("--admin-password", default="admin",
                        help="administration password that configuration commands must carry")
    parser.add_argument("--refuse-conf", action="store_true",
                        help="answer a command with the right password with ERR_CONF")
    parser.add_argument("--mac-dashes", action="store_true", help="write the MAC with '-' between the groups")
    parser.add_argument("--answer-mac-lower-dashes", action="store_true",
                        help="answer configuration commands with the MAC in lower case, '-' between the groups")
    parser.add_argument("--txt", action="append", default=[], metavar="KEY=VALUE",
                        help="extra TXT item, sent as given (repeatable; a repeated key overrides)")
    parser.add_argument("--service-port", type=int, default=80, help="port in the DNS-SD announcement")
    parser.add_argument("--no-dnssd", action="store_true", help="do not announce over DNS-SD")
    parser.add_argument("--ghost", action="store_true",
                        help="announce the instance name only (no SRV/TXT records): it never resolves")
    parser.add_argument("--no-vossel", action="store_true", help="do not answer the Vossel protocol")
    parser.add_argument("--ready-file", help="written once the device announces itself and answers")
    parser.add_argument("--lifetime", type=float, help="end by itself after this many seconds")
    parser.add_argument("--http", action="store_true", help="serve the device's web interface on --ip, port 80")
    return parser


def load_http_side(parser):
    """The HTTP side, imported only when asked for; its options join ours."""
    try:
        from . import httpside
    except ImportError as error:
        parser.error("--http needs kelvosim/httpside.py: %s" % error)
    parser.add_argument("--http-port", type=int, default=80)
    parser.add_argument("--http-log", help="append one JSON line per HTTP request to this file")
    parser.add_argument("--http-control", help="JSON file of HTTP behaviour overrides")
    if hasattr(httpside, "add_behaviour_arguments"):
        httpside.add_behaviour_arguments(parser)
    return httpside


def start_http_side(httpside, arguments):
    behaviour = httpside.behaviour_from(arguments) if hasattr(httpside, "behaviour_from") else None
    return httpside.start(arguments.ip, arguments.http_port, arguments.http_log, arguments.http_control,
                          behaviour)


def device_from(arguments):
    return Device(name=arguments.name, mac=arguments.mac.replace("-", ":"), ip=arguments.ip,
                  model=arguments.model, version=arguments.firmware, dhcp=arguments.dhcp,
                  mask=arguments.mask, gateway=arguments.gateway, dns=arguments.dns, wins=arguments.wins,
                  admin_password=arguments.admin_password, mac_dashes=arguments.mac_dashes,
                  answer_mac_lower_dashes=arguments.answer_mac_lower_dashes)


def write_ready(path):
    temporary = path + ".tmp"
    with open(temporary, "w", encoding="utf-8") as ready:
        ready.write("%d\n" % os.getpid())
    os.replace(temporary, path)


def serve(responder, deadline):
    """Answers datagrams until a signal or the deadline; waits are short so
    that both are seen promptly."""
    while deadline is None or time.monotonic() < deadline:
        if responder is None:
            time.sleep(0.2)
            continue
        readable, _, _ = select.select([responder], [], [], 0.2)
        if readable:
            responder.handle_one()


def main(argv=None):
    parser = build_parser()
    argv = sys.argv[1:] if argv is None else argv
    # Looked for before parsing, so that --help lists the HTTP side's options.
    httpside = load_http_side(parser) if "--http" in argv else None
    arguments = parser.parse_args(argv)
    device = device_from(arguments)

    def raise_stop(signum, frame):
        raise Stop()

    signal.signal(signal.SIGTERM, raise_stop)
    signal.signal(signal.SIGINT, raise_stop)

    announcer = responder = http = None
    txt = lambda: device.txt_items() + arguments.txt
    try:
        if httpside:
            http = start_http_side(httpside, arguments)
        if not arguments.no_vossel:
            # A device that took a new configuration announces it anew.
            announced = not arguments.no_dnssd and not arguments.ghost
            reannounce = (lambda: announcer.update(txt())) if announced else None
            responder = Responder(device, arguments.refuse_conf, reannounce)
        if not arguments.no_dnssd:
            if arguments.ghost:
                announcer = GhostAnnouncer(device.name)
            else:
                announcer = Announcer(device.name, arguments.service_port, txt())
            announcer.start()
            if not announcer.established.wait(timeout=15):
                print("kelvosim: the Avahi daemon did not register the service", file=sys.stderr, flush=True)
                return 1
        if arguments.ready_file:
            write_ready(arguments.ready_file)
        print("kelvosim: %s (%s, %s) ready" % (device.name, device.mac, device.ip), flush=True)
        deadline = time.monotonic() + arguments.lifetime if arguments.lifetime else None
        serve(responder, deadline)
    except Stop:
        pass
    finally:
        signal.signal(signal.SIGTERM, signal.SIG_IGN)
        if announcer:
            announcer.stop()
        if responder:
            responder.close()
        if http:
            http.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
