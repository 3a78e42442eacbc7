/*
 * Builds the CONF configuration datagram field by field in UTF-8. It refuses a text that is not a
 * MAC address, a field with a NUL character, a "/" outside the password, a character UTF-8 cannot
 * carry, and a result longer than MaxLength. Send broadcasts the result to the Vossel request
 * port. Byte copies that may hold the password are overwritten with explicit_bzero once they have
 * been used.
 */
#include "discovery/VosselCommand.h"

#include "core/base/AddressText.h"
#include "discovery/VelVossel.h"
#include "core/base/UdpBroadcast.h"

#include <string.h>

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
    // cWC2MB gives an empty buffer when conversion fails. An empty field is still accepted and
    // adds a lone "/", so an empty WINS ends the command with "/".
    if (utf8.length() == 0 && !field.empty())
        return false;
    out += '/';
    out.append(utf8.data(), utf8.length());
    // The converted bytes may be the password, so the buffer is wiped once they are appended.
    explicit_bzero(utf8.data(), utf8.length());
    return true;
}
} // namespace

bool VosselCommand::Build(const NetworkSettings& settings, std::string& datagram)
{
    datagram.clear();
    if (!AddressText::IsMac(settings.mac))
        return false;
    std::string command = "CONF";
    // The chain stops at the first refused field, leaving a partial command that is wiped below.
    const bool built = AppendField(settings.mac, false, command) &&
                       AppendField(settings.dhcp ? "true" : "false", false, command) &&
                       AppendField(settings.password, true, command) && AppendField(settings.ip, false, command) &&
                       AppendField(settings.mask, false, command) && AppendField(settings.gateway, false, command) &&
                       AppendField(settings.dns, false, command) && AppendField(settings.wins, false, command);
    // swap moves the bytes out without copying them, so command is left holding the empty string
    // and no second copy of the password remains.
    if (built && command.size() <= MaxLength)
        datagram.swap(command);
    explicit_bzero(command.data(), command.size());
    // Success is judged by whether datagram received the bytes; it was cleared at the start.
    return !datagram.empty();
}

bool VosselCommand::Send(const NetworkSettings& settings)
{
    std::string datagram;
    if (!Build(settings, datagram))
        return false;
    const bool sent =
        UdpBroadcast::Send(datagram.data(), datagram.size(), VelVossel::RequestPort) == UdpBroadcast::Outcome::Sent;
    // The datagram is wiped whether or not the send succeeded.
    explicit_bzero(datagram.data(), datagram.size());
    return sent;
}
