#include "VosselCommand.h"

#include "AddressText.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// Appends `field` in UTF-8; false when it holds a NUL character, a "/" where
// one is not allowed, or a character UTF-8 cannot carry.
bool AppendField(const wxString& field, bool slashAllowed, std::string& out)
{
    if (field.find(wxUniChar(0)) != wxString::npos)
        return false;
    if (!slashAllowed && field.find('/') != wxString::npos)
        return false;
    wxCharBuffer utf8 = wxConvUTF8.cWC2MB(field.wc_str(), field.length(), nullptr);
    if (utf8.length() == 0 && !field.empty())
        return false;
    out += '/';
    out.append(utf8.data(), utf8.length());
    explicit_bzero(utf8.data(), utf8.length());
    return true;
}

// A UDP socket allowed to broadcast; -1 when the system refuses.
int OpenBroadcastSocket()
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const int on = 1;
    if (setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}
} // namespace

bool VosselCommand::Build(const NetworkSettings& settings, std::string& datagram)
{
    datagram.clear();
    if (!AddressText::IsMac(settings.mac))
        return false;
    std::string command = "CONF";
    const bool built = AppendField(settings.mac, false, command) &&
                       AppendField(settings.dhcp ? "true" : "false", false, command) &&
                       AppendField(settings.password, true, command) && AppendField(settings.ip, false, command) &&
                       AppendField(settings.mask, false, command) && AppendField(settings.gateway, false, command) &&
                       AppendField(settings.dns, false, command) && AppendField(settings.wins, false, command);
    if (built && command.size() <= MaxLength)
        datagram.swap(command);
    explicit_bzero(command.data(), command.size());
    return !datagram.empty();
}

bool VosselCommand::Send(const NetworkSettings& settings)
{
    std::string datagram;
    if (!Build(settings, datagram))
        return false;
    bool sent = false;
    const int fd = OpenBroadcastSocket();
    if (fd >= 0)
    {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(RequestPort);
        to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
        const ssize_t written =
            sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
        sent = written == static_cast<ssize_t>(datagram.size());
        close(fd);
    }
    explicit_bzero(datagram.data(), datagram.size());
    return sent;
}
