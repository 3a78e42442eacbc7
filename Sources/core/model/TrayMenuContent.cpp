#include "core/model/TrayMenuContent.h"

#include "core/model/ShareListCode.h"
#include "core/model/VelListDevice.h"
#include "core/model/DeviceModels.h"

namespace
{
// Names come from the network and may hold any character: each one is
// preceded by its length, so that no name can pass for two.
void AppendText(wxString& content, const wxString& text)
{
    content << text.length() << ':' << text;
}

void AppendDevice(wxString& content, const VelDevice& device)
{
    AppendText(content, device.DeviceName);
    AppendText(content, device.Network.ip);
    content << (device.Model == DeviceModels::LegacyModel ? 'L' : 'C')
            << (device.ShareListStatus == ShareListEmpty ? 'E' : 'S');
    content << device.Shares->GetCount() << '[';
    for (auto node = device.Shares->GetFirst(); node; node = node->GetNext())
    {
        AppendText(content, node->GetData()->ShareName);
        content << (node->GetData()->MountState == ShareUnavailable ? 'U' : 'A');
    }
    content << ']';
}
} // namespace

wxString TrayMenuContent::Of(const VelListDevice& devices)
{
    wxString content;
    content << devices.GetCount() << '{';
    for (auto node = devices.GetFirst(); node; node = node->GetNext())
        AppendDevice(content, *node->GetData());
    content << '}';
    return content;
}
