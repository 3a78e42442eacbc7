/*
 * Turns a configuration command into the slash-separated UTF-8 CONF datagram and broadcasts it
 * once. Each field is checked as it is appended, and the first rejected field or an over-long
 * result leaves the datagram empty, so Send sends nothing. The buffers that held the password are
 * zeroed before they go.
 */
#include "core/netsettings/VosselCommand.h"

#include "core/base/MacAddress.h"
#include "core/discovery/VelVossel.h"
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
    // An empty conversion of a non-empty field means some character could not be encoded.
    if (utf8.length() == 0 && !field.empty())
        return false;
    out += '/';
    out.append(utf8.data(), utf8.length());
    explicit_bzero(utf8.data(), utf8.length());
    return true;
}
} // namespace

bool VosselCommand::Build(const ConfigurationCommand& command, std::string& datagram)
{
    datagram.clear();
    // Groups joined by ":", as the records hold them.
    if (!MacAddress::Parse(command.mac) || command.mac.Find('-') != wxNOT_FOUND)
        return false;
    std::string text = "CONF";
    bool built = AppendField(command.mac, false, text) &&
                 AppendField(command.network.dhcp ? "true" : "false", false, text) &&
                 AppendField(command.password, true, text);
    for (int id = 0; built && id < AddressFieldCount; ++id)
        built = AppendField(command.network.Field(id), false, text);
    // The text moves into `datagram` only on success; otherwise the partial text, which may hold
    // the password, is wiped where it is.
    if (built && text.size() <= MaxLength)
        datagram.swap(text);
    explicit_bzero(text.data(), text.size());
    return !datagram.empty();
}

bool VosselCommand::Send(const ConfigurationCommand& command)
{
    std::string datagram;
    if (!Build(command, datagram))
        return false;
    const bool sent =
        UdpBroadcast::Send(datagram.data(), datagram.size(), VelVossel::RequestPort) == UdpBroadcast::Outcome::Sent;
    explicit_bzero(datagram.data(), datagram.size());
    return sent;
}
