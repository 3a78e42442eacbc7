"""The device's side of the Vossel protocol.

A device listens on UDP port 4445 for broadcasts. It answers the request
"LOOK" with its configuration ("CONF/MAC/DHCP/IP/MASK/GATEWAY/DNS/WINS"),
and the configuration command "CONF/MAC/DHCP/PASSWORD/IP/MASK/GATEWAY/DNS/
WINS" addressed to its MAC with "OK_CONF/MAC" when the administration
password is right ("ERR_PASS/MAC" otherwise, or "ERR_CONF/MAC" when told to
refuse configurations). Answers go to UDP port 4446 of the sender.
"""

import socket

REQUEST_PORT = 4445
ANSWER_PORT = 4446
MAX_DATAGRAM = 1024


class Responder:
    def __init__(self, device, refuse_conf=False, on_applied=None):
        self.device = device
        self.refuse_conf = refuse_conf
        self.on_applied = on_applied
        self.socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        # Other programs on the host (the application, other simulated
        # devices) listen on this port too: every one gets the broadcasts.
        self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.socket.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
        self.socket.bind(("", REQUEST_PORT))

    def fileno(self):
        return self.socket.fileno()

    def close(self):
        self.socket.close()

    def handle_one(self):
        data, (sender, _) = self.socket.recvfrom(4 * MAX_DATAGRAM)
        answer = self.answer_to(data)
        if answer is not None:
            print("kelvosim: vossel: %r from %s -> %r" % (data[:60], sender, answer), flush=True)
            self.socket.sendto(answer.encode("utf-8"), (sender, ANSWER_PORT))

    def answer_to(self, data):
        if len(data) > MAX_DATAGRAM:
            return None
        if data == b"LOOK":
            return self.device.look_answer()
        if data.startswith(b"CONF/"):
            return self.answer_command(data.decode("utf-8", "replace"))
        return None

    def answer_command(self, text):
        fields = text.split("/")
        if len(fields) < 9 or not self.device.is_me(fields[1]):
            return None
        # The password is what lies between the DHCP field and the five
        # addresses, "/" included.
        dhcp, password, addresses = fields[2], "/".join(fields[3:-5]), fields[-5:]
        mac = self.device.answer_mac()
        if password != self.device.admin_password:
            return "ERR_PASS/" + mac
        if self.refuse_conf:
            return "ERR_CONF/" + mac
        self.device.apply(dhcp == "true", *addresses)
        if self.on_applied:
            self.on_applied()
        return "OK_CONF/" + mac
