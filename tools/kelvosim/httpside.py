"""The HTTP side of a simulated Kelvo device.

It answers what a device's web interface answers to a share listing: the
challenge login of current models (challenge, session id, share list under a
session cookie), the share folder document "/nas.share/" and both
"getshareslist" paths behind Basic authentication. It checks the login hash
itself with Python's own crypt and hmac modules, so the program's arithmetic
is checked against an independent implementation.

Every request is appended to a log file as one JSON line (order, path as
sent, HTTP version, headers in order, and what the device made of it), so
tests can check exactly what went over the wire.

Every challenge request gets a fresh challenge, and only the latest one
handed to a login can open a session: a client that answers an earlier
challenge is refused, as a real device refuses it. (Several clients logging
in with one login at once need "latest_challenge_only": false, since one's
challenge request supersedes the other's.)

It can misbehave on purpose, per request step ("challenge", "sid", "list"):
stall without answering, answer an error status, answer a huge body or a
flood of header lines, answer malformed XML; and it can leave out the
"Set-Cookie" header or put the session at the root of the challenge answer.
The behaviour comes from the command line and, when --control names a JSON
file, from that file, read again for every request (keys as in Behaviour).

Run on its own (PYTHONPATH=tools):
    python3 -m kelvosim.httpside --port 80 --log /tmp/requests.jsonl
or from other code: start(address, port, log_path, control_path).
"""

import argparse
import base64
import dataclasses
import hmac
import json
import secrets
import sys
import threading
import time
import urllib.parse
import warnings
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

with warnings.catch_warnings():
    # Deprecated, but the one independent crypt(3) at hand in Python 3.11.
    warnings.simplefilter("ignore", DeprecationWarning)
    import crypt

SKCONFD = "/cgi-bin/public/skconfd.cgi"

# Registered users of the simulated device: password and the salt handed
# out with every challenge (the salt selects the crypt(3) method).
ACCOUNTS = {
    "bob": {"password": "secret", "salt": "$1$kelvo123$"},
    "jos\u00e9": {"password": "mot de passe \u00e0 moi", "salt": "$5$kelvosalt$"},
    "carol": {"password": "s3cr\u00eate", "salt": "$6$kelvosalt$"},
}

SHARE = (
    '<share name="{name}" status="enabled" external="no"><path>/mnt/{name}</path>'
    '<protocols http="yes" proftpd="no" netatalk="no" samba="yes"/></share>'
)


def share_list(user, names=None):
    """The share list document: the given share names, or "public" for
    everyone plus the user's own."""
    if names is None:
        names = ["public"] + ([user] if user in ACCOUNTS else [])
    shares = "".join(SHARE.format(name=name) for name in names)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            "<response><shares>%s</shares></response>\n" % shares).encode("utf-8")


def login_hash(password, salt, challenge):
    key = crypt.crypt(password, salt)
    return hmac.new(key.encode("utf-8"), challenge.encode("utf-8"), "md5").hexdigest()


def as_utf8(header_value):
    """http.server decodes header bytes as Latin-1; clients send UTF-8."""
    try:
        return header_value.encode("latin-1").decode("utf-8")
    except UnicodeError:
        return header_value


@dataclasses.dataclass
class Behaviour:
    stall: list = dataclasses.field(default_factory=list)  # steps left unanswered
    stall_seconds: float = 20.0
    status: dict = dataclasses.field(default_factory=dict)  # step -> HTTP status
    huge: list = dataclasses.field(default_factory=list)  # steps answered with 16 MiB
    many_headers: list = dataclasses.field(default_factory=list)  # steps with 1000 header lines
    malformed: list = dataclasses.field(default_factory=list)  # steps answered with broken XML
    set_cookie: bool = True
    session_root: bool = False  # challenge answer's root element is "session"
    challenge: str = ""  # fixed challenge; random when empty
    list_body_hex: str = ""  # exact bytes of the share list answer
    challenge_body_hex: str = ""  # exact bytes of every challenge answer
    second_challenge_body_hex: str = ""  # exact bytes of every second challenge answer of a login
    salt: str = ""  # salt handed out instead of the account's own
    latest_challenge_only: bool = True  # false: every challenge handed out stays valid
    shares: list = None  # the share names listed to everyone; None: "public" and the user's own

    @classmethod
    def merged(cls, base, overrides):
        known = {field.name for field in dataclasses.fields(cls)}
        unknown = set(overrides) - known
        if unknown:
            raise ValueError("unknown behaviour keys: %s" % ", ".join(sorted(unknown)))
        return dataclasses.replace(base, **overrides)


class Device:
    """State shared by the request handlers: issued challenges, sessions."""

    def __init__(self, log_path, control_path, behaviour):
        self.lock = threading.Lock()
        self.log_path = log_path
        self.control_path = control_path
        self.behaviour = behaviour
        self.sequence = 0
        self.latest_challenge = {}  # login -> the one challenge it may answer
        self.issued = {}  # challenge -> login, every challenge ever handed out
        self.challenge_requests = {}  # login -> challenges asked for so far
        self.last_behaviour = None
        self.sessions = {}  # session id -> login

    def current_behaviour(self):
        if not self.control_path:
            return self.behaviour
        try:
            with open(self.control_path, encoding="utf-8") as control:
                behaviour = Behaviour.merged(self.behaviour, json.load(control))
        except FileNotFoundError:
            behaviour = self.behaviour
        with self.lock:
            # A new behaviour starts counting challenge requests afresh, so
            # that "every second" means the second of the next listing.
            if behaviour != self.last_behaviour:
                self.challenge_requests = {}
                self.last_behaviour = behaviour
        return behaviour

    def log(self, entry):
        with self.lock:
            self.sequence += 1
            entry = dict(entry, seq=self.sequence, time=time.time())
            if self.log_path:
                with open(self.log_path, "a", encoding="utf-8") as log:
                    log.write(json.dumps(entry, ensure_ascii=False) + "\n")

    def issue_challenge(self, login, fixed):
        """A fresh challenge for login (it replaces any earlier one) and
        whether this is the login's second, fourth... request."""
        challenge = fixed or secrets.token_hex(16)
        with self.lock:
            self.latest_challenge[login] = challenge
            self.issued[challenge] = login
            count = self.challenge_requests.get(login, 0) + 1
            self.challenge_requests[login] = count
        return challenge, count % 2 == 0

    def open_session(self, challenge, hash_sent, behaviour):
        """The session id when the hash proves the password, else None."""
        with self.lock:
            login = self.issued.get(challenge)
            superseded = self.latest_challenge.get(login) != challenge
        account = ACCOUNTS.get(login)
        if not account or (superseded and behaviour.latest_challenge_only):
            return None
        salt = behaviour.salt
        expected = login_hash(account["password"], salt or account["salt"], challenge)
        if not hmac.compare_digest(expected, hash_sent):
            return None
        session = secrets.token_hex(8)
        with self.lock:
            self.sessions[session] = login
        return session

    def session_user(self, cookie):
        """The login of a cookie "sid=<id>;login=<login>;" naming a live session."""
        fields = dict(part.split("=", 1) for part in cookie.split(";") if "=" in part)
        with self.lock:
            owner = self.sessions.get(fields.get("sid", "").strip())
        return owner if owner is not None and owner == fields.get("login") else None


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    server_version = "KelvoSim/1.0"

    def log_message(self, format, *args):  # the JSON log says it all
        pass

    def do_GET(self):
        device = self.server.device
        behaviour = device.current_behaviour()
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        step, answer = self.route(url.path, query, behaviour)
        entry = {
            "method": self.command,
            "path": self.path,
            "version": self.request_version,
            "headers": [[name, as_utf8(value)] for name, value in self.headers.items()],
            "step": step,
        }
        if step in behaviour.stall:
            device.log(dict(entry, outcome="stalled"))
            time.sleep(behaviour.stall_seconds)
            self.close_connection = True
            return
        if step in behaviour.status:
            device.log(dict(entry, outcome="status %d" % behaviour.status[step]))
            self.send_body(behaviour.status[step], b"<error/>")
            return
        if step in behaviour.huge:
            device.log(dict(entry, outcome="huge"))
            self.send_huge()
            return
        status, body, headers, outcome = answer()
        device.log(dict(entry, outcome=outcome))
        if step in behaviour.malformed:
            body = b'<?xml version="1.0"?><response><session><challenge>a</chall'
        if step in behaviour.many_headers:
            headers = headers + [("X-Filler-%d" % n, "x" * 40) for n in range(1000)]
        self.send_body(status, body, headers)

    def route(self, path, query, behaviour):
        """The step a request belongs to and the function that answers it."""
        method = query.get("method", [""])[0]
        if path == SKCONFD and method == "getChallenge":
            return "challenge", lambda: self.answer_challenge(query, behaviour)
        if path == SKCONFD and method == "getSID":
            return "sid", lambda: self.answer_sid(query, behaviour)
        if path == SKCONFD and method == "getSharesList":
            return "list", lambda: self.answer_session_list(behaviour)
        if path in ("/nas.share/", "/cgi-bin/admin/getshareslist", "/cgi-bin/public/getshareslist"):
            return "list", lambda: self.answer_basic_list(path, behaviour)
        return "unknown", lambda: (404, b"<error>not found</error>", [], "not found")

    def answer_challenge(self, query, behaviour):
        login = query.get("login", [""])[0]
        account = ACCOUNTS.get(login)
        if not account:
            return 200, b'<?xml version="1.0"?><response status="error"/>', [], "unknown login"
        challenge, second = self.server.device.issue_challenge(login, behaviour.challenge)
        if second and behaviour.second_challenge_body_hex:
            return 200, bytes.fromhex(behaviour.second_challenge_body_hex), [], "second challenge for %s" % login
        if behaviour.challenge_body_hex:
            return 200, bytes.fromhex(behaviour.challenge_body_hex), [], "challenge for %s" % login
        salt = behaviour.salt or account["salt"]
        session = "<session><challenge>%s</challenge><salt>%s</salt></session>" % (challenge, salt)
        document = session if behaviour.session_root else "<response>%s</response>" % session
        body = ('<?xml version="1.0" encoding="UTF-8"?>\n%s\n' % document).encode("utf-8")
        return 200, body, [], "challenge for %s" % login

    def answer_sid(self, query, behaviour):
        challenge = query.get("challenge", [""])[0]
        session = self.server.device.open_session(challenge, query.get("hash", [""])[0], behaviour)
        if session is None:
            return 200, b'<?xml version="1.0"?><response status="error"/>', [], "hash rejected"
        headers = [("Set-Cookie", "sid=%s; path=/" % session)] if behaviour.set_cookie else []
        body = ('<?xml version="1.0"?><response><sid>%s</sid></response>' % session).encode("utf-8")
        return 200, body, headers, "hash accepted"

    def answer_session_list(self, behaviour):
        user = self.server.device.session_user(as_utf8(self.headers.get("Cookie", "")))
        return self.list_answer(user, behaviour, "session of %s" % user if user else "guest")

    def answer_basic_list(self, path, behaviour):
        credentials = self.basic_credentials()
        if path == "/cgi-bin/public/getshareslist":
            return self.list_answer(None, behaviour, "guest")
        if credentials is None:
            if path == "/nas.share/":
                return self.list_answer(None, behaviour, "guest")
            return self.refuse("no credentials")
        user, password = credentials
        if path == "/nas.share/" and user == "Guest" and password == "":
            return self.list_answer(None, behaviour, "guest")
        account = ACCOUNTS.get(user)
        if not account or account["password"] != password:
            return self.refuse("credentials rejected")
        return self.list_answer(user, behaviour, "basic login of %s" % user)

    def list_answer(self, user, behaviour, outcome):
        body = bytes.fromhex(behaviour.list_body_hex) if behaviour.list_body_hex else share_list(user, behaviour.shares)
        return 200, body, [], outcome

    def refuse(self, outcome):
        return 401, b"<error>unauthorized</error>", [("WWW-Authenticate", 'Basic realm="kelvo"')], outcome

    def basic_credentials(self):
        authorization = self.headers.get("Authorization", "")
        if not authorization.startswith("Basic "):
            return None
        try:
            decoded = base64.b64decode(authorization[6:], validate=True).decode("utf-8")
        except ValueError:
            return None
        user, _, password = decoded.partition(":")
        return user, password

    def send_body(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Type", "text/xml; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def send_huge(self):
        # No Content-Length: the client must bound what it keeps by itself.
        self.send_response(200)
        self.send_header("Content-Type", "text/xml")
        self.end_headers()
        block = b"<share/>" * 8192
        try:
            for _ in range(16 * 1024 * 1024 // len(block)):
                self.wfile.write(block)
        except (BrokenPipeError, ConnectionResetError):
            pass


class HttpSide:
    """A running HTTP side; stop() ends it."""

    def __init__(self, server):
        self.server = server
        self.thread = threading.Thread(target=server.serve_forever, name="kelvosim-http", daemon=True)
        self.thread.start()

    @property
    def port(self):
        return self.server.server_address[1]

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join(timeout=5)


def start(address="0.0.0.0", port=80, log_path=None, control_path=None, behaviour=None):
    """Starts the HTTP side on a thread of its own and returns it."""
    server = ThreadingHTTPServer((address, port), Handler)
    server.daemon_threads = True
    server.device = Device(log_path, control_path, behaviour or Behaviour())
    return HttpSide(server)


def add_behaviour_arguments(parser):
    steps = ("challenge", "sid", "list")
    parser.add_argument("--stall", action="append", choices=steps, default=[],
                        help="leave this step unanswered (repeatable)")
    parser.add_argument("--stall-seconds", type=float, default=20.0)
    parser.add_argument("--status", action="append", default=[], metavar="STEP=CODE",
                        help="answer this step with an HTTP status (repeatable)")
    parser.add_argument("--huge", action="append", choices=steps, default=[])
    parser.add_argument("--many-headers", action="append", choices=steps, default=[])
    parser.add_argument("--malformed", action="append", choices=steps, default=[])
    parser.add_argument("--no-set-cookie", action="store_true")
    parser.add_argument("--session-root", action="store_true")
    parser.add_argument("--challenge", default="")
    parser.add_argument("--shares", nargs="*", metavar="NAME",
                        help="list exactly these shares to everyone (none given: an empty list)")


def behaviour_from(arguments):
    status = {}
    for item in arguments.status:
        step, _, code = item.partition("=")
        status[step] = int(code)
    return Behaviour(stall=arguments.stall, stall_seconds=arguments.stall_seconds, status=status,
                     huge=arguments.huge, many_headers=arguments.many_headers,
                     malformed=arguments.malformed, set_cookie=not arguments.no_set_cookie,
                     session_root=arguments.session_root, challenge=arguments.challenge, shares=arguments.shares)


def main(argv=None):
    parser = argparse.ArgumentParser(prog="kelvosim.httpside", description=__doc__.splitlines()[0])
    parser.add_argument("--address", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=80, help="0 picks a free port")
    parser.add_argument("--log", help="append one JSON line per request to this file")
    parser.add_argument("--control", help="JSON file of behaviour overrides, read for every request")
    parser.add_argument("--ready-file", help="written with the port once the server listens")
    add_behaviour_arguments(parser)
    arguments = parser.parse_args(argv)
    side = start(arguments.address, arguments.port, arguments.log, arguments.control, behaviour_from(arguments))
    if arguments.ready_file:
        with open(arguments.ready_file, "w", encoding="utf-8") as ready:
            ready.write("%d\n" % side.port)
    print("kelvosim http side on %s:%d" % (arguments.address, side.port), flush=True)
    try:
        side.thread.join()
    except KeyboardInterrupt:
        side.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
