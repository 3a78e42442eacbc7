"""What a simulated Kelvo device knows about itself."""

import dataclasses


def normalized_mac(mac):
    """The ":"-separated, lower-case form of a MAC address."""
    return mac.replace("-", ":").lower()


@dataclasses.dataclass
class Device:
    name: str  # the DNS-SD service instance name
    mac: str  # six hexadecimal pairs joined by ":"
    ip: str
    model: str = "Torvik Duo"
    version: str = "2.0.1"
    kind: str = "NAS"  # the TXT key TYPE
    dhcp: bool = False
    mask: str = "255.255.255.0"
    gateway: str = "0.0.0.0"
    dns: str = "0.0.0.0"
    wins: str = "0.0.0.0"
    admin_password: str = "admin"
    mac_dashes: bool = False  # write the MAC with "-" between the groups
    answer_mac_lower_dashes: bool = False  # answer commands with the MAC as "aa-bb-..."

    def written_mac(self):
        return self.mac.replace(":", "-") if self.mac_dashes else self.mac

    def answer_mac(self):
        """The MAC as the answers to configuration commands write it."""
        return self.mac.replace(":", "-").lower() if self.answer_mac_lower_dashes else self.mac

    def txt_items(self):
        """The TXT record of the DNS-SD announcement, as "KEY=VALUE" texts."""
        return [
            "NAME=" + self.model,
            "VERSION=" + self.version,
            "TYPE=" + self.kind,
            "IP=" + self.ip,
            "MASK=" + self.mask,
            "GTWY=" + self.gateway,
            "DNS=" + self.dns,
            "WINS=" + self.wins,
            "DHCP=" + ("true" if self.dhcp else "false"),
            "MAC=" + self.written_mac(),
        ]

    def look_answer(self):
        """The configuration answer to a LOOK request."""
        fields = ["CONF", self.written_mac(), "true" if self.dhcp else "false",
                  self.ip, self.mask, self.gateway, self.dns, self.wins]
        return "/".join(fields)

    def is_me(self, mac):
        return normalized_mac(mac) == normalized_mac(self.mac)

    def apply(self, dhcp, ip, mask, gateway, dns, wins):
        """Takes the network settings of an accepted configuration command."""
        self.dhcp = dhcp
        self.ip, self.mask, self.gateway, self.dns, self.wins = ip, mask, gateway, dns, wins
