/*
 * Answers the command line's questions about the device list: it finds a device or a volume, and
 * lists every device as tab-separated text or as JSON. Both listings walk the same list through
 * ForEachDevice and ForEachShare. Names from the network pass through OneLine or JsonString before
 * they reach a terminal. The query holds only a reference to the list, so it must not outlive it.
 */
#include "core/command/DeviceQuery.h"

#include "core/base/MacAddress.h"
#include "core/launch/TerminalText.h"
#include "core/model/VelDevice.h"
#include "core/model/VelListDevice.h"
#include "core/model/VelListShare.h"
#include "core/model/VelShare.h"
#include "core/volumes/VolumePlace.h"

#include <wx/intl.h>

namespace
{
// A name from the network kept to its line, and shown rather than obeyed.
wxString OneLine(const wxString& text)
{
    return wxString::FromUTF8(TerminalText::Line(text.utf8_string()));
}

bool IsMounted(const VelShare& share)
{
    return share.MountState == ShareMounted;
}

template <typename Visit>
void ForEachDevice(const VelListDevice& devices, Visit visit)
{
    for (auto node = devices.GetFirst(); node; node = node->GetNext())
        visit(*node->GetData());
}

template <typename Visit>
void ForEachShare(const VelDevice& device, Visit visit)
{
    for (auto node = device.Shares->GetFirst(); node; node = node->GetNext())
        visit(*node->GetData());
}
} // namespace

VelDevice* DeviceQuery::Find(const wxString& text) const
{
    // Both fallbacks are kept while scanning because a MAC match anywhere returns at once, ahead
    // of any name match. With devices "Office" then "office", the text "office" returns the second
    // (exact match) over the first (match without case).
    VelDevice* byName = nullptr;
    VelDevice* byNameAnyCase = nullptr;
    for (auto node = m_devices.GetFirst(); node; node = node->GetNext())
    {
        VelDevice* device = node->GetData();
        if (MacAddress::Same(device->MacAddress, text))
            return device;
        if (!byName && device->DeviceName == text)
            byName = device;
        if (!byNameAnyCase && device->DeviceName.CmpNoCase(text) == 0)
            byNameAnyCase = device;
    }
    return byName ? byName : byNameAnyCase;
}

VelShare* DeviceQuery::FindVolume(const VelDevice& device, const wxString& name)
{
    return device.Shares->FindByName(name);
}

wxString DeviceQuery::Text() const
{
    wxString text;
    // Fields are tab-separated: name, address, then the first volume; later volumes follow after
    // ", ". A device with no volumes ends right after its address.
    ForEachDevice(m_devices, [&text](const VelDevice& device) {
        text << OneLine(device.DeviceName) << "\t" << OneLine(device.Network.ip);
        if (device.Unconfirmed)
            // TRANSLATORS: after the address of a device listed as a guest until the user confirms that address
            text << " (" << _("unconfirmed") << ")";
        wxString separator = "\t";
        ForEachShare(device, [&](const VelShare& share) {
            text << separator << OneLine(share.ShareName) << " ("
                 << (IsMounted(share) ? _("mounted:") + " " + OneLine(VolumePlace::MountFolder(device.DeviceName, share.ShareName))
                                      : _("not mounted"))
                 << ")";
            separator = ", ";
        });
        text << "\n";
    });
    return text;
}

wxString DeviceQuery::Json() const
{
    // Separators start empty and become commas after the first item, so no trailing comma appears
    // and an empty list gives "[]".
    wxString json = "[";
    wxString deviceSeparator;
    ForEachDevice(m_devices, [&](const VelDevice& device) {
        json << deviceSeparator << "{\"name\":" << JsonString(device.DeviceName)
             << ",\"address\":" << JsonString(device.Network.ip) << ",\"mac\":" << JsonString(device.MacAddress)
             << ",\"model\":" << JsonString(device.Model)
             << ",\"confirmed\":" << (device.Unconfirmed ? "false" : "true") << ",\"volumes\":[";
        wxString shareSeparator;
        ForEachShare(device, [&](const VelShare& share) {
            json << shareSeparator << "{\"name\":" << JsonString(share.ShareName)
                 << ",\"mounted\":" << (IsMounted(share) ? "true" : "false") << ",\"folder\":"
                 << JsonString(VolumePlace::MountFolder(device.DeviceName, share.ShareName)) << "}";
            shareSeparator = ",";
        });
        json << "]}";
        deviceSeparator = ",";
    });
    return json + "]\n";
}

wxString DeviceQuery::JsonString(const wxString& text)
{
    wxString quoted = "\"";
    for (wxUniChar character : text)
    {
        const wxUint32 code = character.GetValue();
        switch (code)
        {
        case '"': quoted << "\\\""; break;
        case '\\': quoted << "\\\\"; break;
        case '\n': quoted << "\\n"; break;
        case '\r': quoted << "\\r"; break;
        case '\t': quoted << "\\t"; break;
        default:
            // C1 too, though JSON allows it: the list is read in terminals.
            if (TerminalText::IsControl(code))
                quoted << wxString::Format("\\u%04x", code);
            else
                quoted << character;
        }
    }
    return quoted + "\"";
}
