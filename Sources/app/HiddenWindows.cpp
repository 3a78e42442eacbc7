/*
 * Builds the tray's windows on first request and stands in for them until then. Each accessor
 * builds its window from the Needs given at construction. State that arrives earlier is kept in
 * members, and the Build methods apply it: the first announcement, the Vossel flag and status, and
 * devices about to be forgotten. The leaving set hides devices whose DeviceForgotten is posted but
 * not yet handled. It is cleared once the configuration window is built, because from then on
 * removals go through that window's own rows.
 */
#include "app/HiddenWindows.h"

#include "ui/configuration/VelBoxConfiguration.h"
#include "ui/configuration/VelDeviceOnList.h"
#include "core/model/VelDevice.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"
#include "ui/dialogs/VelBoxPreferences.h"
#include "ui/dialogs/VelWakeOnLan.h"
#include "ui/dialogs/VelWakeOnLanMessage.h"
#include "core/discovery/VelVossel.h"

#include <wx/button.h>

// Preferences built before any status report therefore show Off.
HiddenWindows::HiddenWindows(Needs needs) : m_needs(std::move(needs)), m_vosselStatus(VelVossel::Off)
{
}

HiddenWindows::~HiddenWindows()
{
    // The result dialog goes before the Wake-on-LAN dialog that parents it.
    DestroyWakeOnLan();
    m_preferences.reset();
    m_configuration.reset();
}

VelBoxConfiguration& HiddenWindows::Configuration()
{
    if (!m_configuration)
        BuildConfiguration();
    return *m_configuration;
}

VelBoxPreferences& HiddenWindows::Preferences()
{
    if (!m_preferences)
        BuildPreferences();
    return *m_preferences;
}

VelWakeOnLan& HiddenWindows::WakeOnLan()
{
    if (!m_wakeOnLan)
        BuildWakeOnLan();
    return *m_wakeOnLan;
}

// A row for every device known, the first one current, as the rows of a
// window that had been there all along would stand.
void HiddenWindows::BuildConfiguration()
{
    m_configuration = std::make_unique<VelBoxConfiguration>(m_needs.title, m_needs.icon, m_needs.devices,
                                                            m_needs.places, m_needs.webBrowser);
    VelBoxConfiguration& window = *m_configuration;
    window.SetCredentials(m_needs.credentials);
    // Replays an announcement made before the window existed, so its handlers do not keep waiting
    // for it.
    if (m_deviceAnnounced)
        window.ClearNoDeviceYet();
    for (auto node = m_needs.devices->GetFirst(); node; node = node->GetNext())
    {
        // A device whose forgetting is pending gets no row; with records A and B and B leaving,
        // only A is listed and current.
        if (!IsLeaving(node->GetData()->MacAddress))
            window.GetDeviceList()->AddDevice(node->GetData());
    }
    // From here on the window's rows track removals, so the set is no longer needed.
    m_leaving.clear();
    m_needs.connectConfiguration(window);
}

void HiddenWindows::BuildPreferences()
{
    m_preferences = std::make_unique<VelBoxPreferences>(m_needs.title, m_needs.icon);
    m_preferences->SetVosselEnabled(m_vosselEnabled);
    m_preferences->ShowVosselStatus(m_vosselStatus);
    // The label follows the stored flag: "Deactivate" when Vossel is enabled, "Activate"
    // otherwise.
    m_preferences->GetVosselButton()->SetLabel(m_vosselEnabled ? _("Deactivate") : _("Activate"));
    m_preferences->SetVosselSwitch(m_needs.switchVossel);
}

// The result dialog is as wide as the Wake-on-LAN dialog it reports for.
void HiddenWindows::BuildWakeOnLan()
{
    m_wakeOnLan =
        std::make_unique<VelWakeOnLan>(m_needs.title, m_needs.icon, *m_needs.devices, m_needs.wakeDestination);
    // The result dialog is parented to the Wake-on-LAN dialog and given its client width. The
    // dialog shows its outcomes in it through the result shower set below.
    m_wakeOnLanMessage =
        std::make_unique<VelWakeOnLanMessage>(m_wakeOnLan.get(), m_wakeOnLan->GetClientSize().GetWidth());
    VelWakeOnLanMessage* result = m_wakeOnLanMessage.get();
    m_wakeOnLan->SetResultShower(
        [result](const wxString& headline, const wxString& detail) { result->ShowResult(headline, detail); });
}

void HiddenWindows::DestroyWakeOnLan()
{
    m_wakeOnLanMessage.reset();
    m_wakeOnLan.reset();
}

void HiddenWindows::ClearNoDeviceYet()
{
    m_deviceAnnounced = true;
    if (m_configuration)
        m_configuration->ClearNoDeviceYet();
}

wxString HiddenWindows::CurrentDeviceMac() const
{
    if (m_configuration)
    {
        const VelDevice* device = m_configuration->GetCurrentDevice();
        // With a window, its own choice rules, and the answer is empty when it has none.
        return device ? device->MacAddress : wxString();
    }
    // Without a window, the answer is the first record not leaving, the same row
    // BuildConfiguration would make current.
    for (auto node = m_needs.devices->GetFirst(); node; node = node->GetNext())
    {
        if (!IsLeaving(node->GetData()->MacAddress))
            return node->GetData()->MacAddress;
    }
    return wxString();
}

// Asked once per device: the record goes with the one DeviceForgotten.
void HiddenWindows::DeviceGoneWithoutWindow(const wxString& mac)
{
    // An unknown MAC returns early, and so does a repeat call, because insert's second is false
    // for a MAC already leaving; DeviceForgotten is thus posted once.
    if (!m_needs.devices->HasMac(mac) || !m_leaving.insert(mac).second)
        return;
    VelEvent::DeviceForgotten(mac).Post();
}

void HiddenWindows::DeviceAddedWithoutWindow(const wxString& mac)
{
    // A device announced again before its forgetting is handled is listed by a window built later.
    m_leaving.erase(mac);
}

void HiddenWindows::SetVosselEnabled(bool enabled)
{
    m_vosselEnabled = enabled;
    if (m_preferences)
        m_preferences->SetVosselEnabled(enabled);
}

bool HiddenWindows::IsVosselEnabled() const
{
    // Once the preferences exist, their state wins over the stored flag, because the user can
    // change it there.
    return m_preferences ? m_preferences->IsVosselEnabled() : m_vosselEnabled;
}

void HiddenWindows::ShowVosselStatus(int status)
{
    // Stored so that preferences built later show the latest status.
    m_vosselStatus = status;
    if (m_preferences)
        m_preferences->ShowVosselStatus(status);
}
