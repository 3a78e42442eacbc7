#pragma once

#include "support/FakeWindows.h"
#include "support/TempHome.h"

#include "core/engine/EventDispatcher.h"
#include "core/credentials/MemoryCredentialStore.h"
#include "core/volumes/SystemPlaces.h"
#include "core/settings/SettingsStore.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"
#include "core/netsettings/VosselCommand.h"
#include "core/listing/ListingRequest.h"

#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Everything one dispatch works on: a fresh HOME with its settings file and
// an empty mount table, two known devices, recording windows, and recorders
// in place of the listing job, the configuration broadcast and the Vossel
// receiver. The jobs look for the file managers and the default handler in
// the HOME too, where nothing is until a test puts it there.
struct DispatcherWorld
{

    static constexpr const char* OfficeMac = "00:11:22:33:44:55";
    static constexpr const char* BackupMac = "66:77:88:99:AA:BB";

    DispatcherWorld()
        : mountTable(home.File("mtab").utf8_string()), dispatcher(devices, credentials, windows, Recorders())
    {
        std::ofstream(mountTable).flush();
        AddDevice("Office", OfficeMac, "127.0.0.2", "Torvik Duo", {"Docs", "Media"});
        AddDevice("Backup", BackupMac, "127.0.0.3", "SK mini", {});
    }

    SystemPlaces Places() const
    {
        SystemPlaces places;
        places.mountTable = mountTable;
        places.fileManagers = {home.File("konqueror").utf8_string(), home.File("nautilus").utf8_string()};
        places.defaultHandler = home.File("gio").utf8_string();
        return places;
    }

    VelDevice& AddDevice(const wxString& name, const wxString& mac, const wxString& ip, const wxString& model,
                         const std::vector<wxString>& shares)
    {
        auto device = new VelDevice;
        device->DeviceName = name;
        device->MacAddress = mac;
        device->Network.ip = ip;
        device->Model = model;
        device->ShareListStatus = ShareListParsed;
        for (const wxString& shareName : shares)
        {
            auto share = new VelShare;
            share->ShareName = shareName;
            share->Status = "enabled";
            device->Shares->Append(share);
        }
        devices.Append(device);
        return *device;
    }

    VelDevice& Office() { return *devices.FindByMac(OfficeMac); }
    VelDevice& Backup() { return *devices.FindByMac(BackupMac); }

    std::vector<wxString> ShareNames(const VelDevice& device) const
    {
        std::vector<wxString> names;
        for (auto node = device.Shares->GetFirst(); node; node = node->GetNext())
            names.push_back(node->GetData()->ShareName);
        return names;
    }

    void WriteSetting(const wxString& key, const wxString& value)
    {
        SettingsStore settings;
        settings.Config().Write(key, value);
    }
    void WriteSetting(const wxString& key, bool value)
    {
        SettingsStore settings;
        settings.Config().Write(key, value);
    }
    wxString ReadSetting(const wxString& key)
    {
        SettingsStore settings;
        return settings.Config().Read(key, "<absent>");
    }

    void AddMountEntry(const wxString& source, const wxString& folder, const char* type = "cifs")
    {
        std::ofstream(mountTable, std::ios::app) << source.utf8_string() << " " << folder.utf8_string() << " "
                                                 << type << " rw 0 0\n";
    }

    // ApplyNetworkSettings for Office with these settings (the five
    // addresses in the order of their fields) and the administration
    // password typed for it.
    static VelEvent ApplyToOffice(bool dhcp, const std::vector<wxString>& addresses = {},
                                  const wxString& adminPassword = {})
    {
        NetworkSettings settings;
        settings.dhcp = dhcp;
        for (size_t id = 0; id < addresses.size(); ++id)
            settings.SetField(static_cast<int>(id), addresses[id]);
        return VelEvent::ApplyNetworkSettings(OfficeMac, "Office", settings, adminPassword);
    }

    // An event of a kind that nobody posts (and so has no constructor).
    static VelEvent EventOfKind(int kind, const wxString& text)
    {
        VelEvent event;
        event.Kind = kind;
        event.Text = text;
        return event;
    }

    TempHome home;
    std::string mountTable;
    VelListDevice devices;
    MemoryCredentialStore credentials;
    FakeWindows windows;
    std::vector<ListingRequest> listings;
    std::vector<ConfigurationCommand> commands;
    bool commandGoesOut = true;
    // "Start", "AskToStop" and "Stop", as the dispatcher drove the Vossel
    // receiver.
    std::vector<std::string> receiverCalls;
    // "Start" and "Send" in the order the receiver was started and
    // configuration commands were sent.
    std::vector<std::string> sequence;
    // The events the dispatcher asked to have posted later, with their
    // delays.
    std::vector<std::pair<VelEvent, int>> delayed;
    // The MAC addresses LOOK discovery was told to forget.
    std::vector<wxString> forgottenByLook;
    int lookRequests = 0;
    // The addresses probed: the device's MAC address and the address.
    std::vector<std::pair<wxString, wxString>> probes;
    std::vector<AddressQuestion> questions;
    // The dispatcher's time; the real one while unset.
    std::optional<RefreshCoalescer::Clock::time_point> clock;
    // "probe MAC IP" and "check SHARE", as the dispatcher asked whether a
    // device's SMB port and a volume's path answer.
    std::vector<std::string> checks;
    // What the dispatcher told of volumes, as "KIND SHARE": the kind's name
    // ("Mounted", "Unavailable", "Available"...), "automatic" after it for a
    // mount the program started by itself.
    std::vector<std::string> outcomes;
    EventDispatcher dispatcher;

private:
    EventDispatcher::Services Recorders()
    {
        EventDispatcher::Services services;
        services.startListing = [this](const ListingRequest& request) { listings.push_back(request); };
        services.sendCommand = [this](const ConfigurationCommand& command) {
            commands.push_back(command);
            sequence.push_back("Send");
            return commandGoesOut;
        };
        services.startReceiver = [this] {
            receiverCalls.push_back("Start");
            sequence.push_back("Start");
        };
        services.postLater = [this](const VelEvent& event, int milliseconds) {
            delayed.emplace_back(event, milliseconds);
        };
        services.askReceiverToStop = [this] { receiverCalls.push_back("AskToStop"); };
        services.stopReceiver = [this] { receiverCalls.push_back("Stop"); };
        services.forgetLegacyDevice = [this](const wxString& mac) { forgottenByLook.push_back(mac); };
        services.sendLookRequest = [this] { ++lookRequests; };
        services.probeAddress = [this](const wxString&, const AnnouncedDevice& announced, const wxString& ip) {
            probes.emplace_back(announced.mac, ip);
        };
        services.askAboutAddress = [this](const AddressQuestion& question) { questions.push_back(question); };
        services.now = [this] { return clock.value_or(RefreshCoalescer::Clock::now()); };
        services.probeDevice = [this](const wxString& mac, const wxString& ip) {
            checks.push_back("probe " + mac.utf8_string() + " " + ip.utf8_string());
        };
        services.checkVolume = [this](const wxString&, const wxString& share, const wxString&) {
            checks.push_back("check " + share.utf8_string());
        };
        services.volumeOutcome = [this](const VolumeOutcome& outcome) { outcomes.push_back(Told(outcome)); };
        services.places = Places();
        return services;
    }

    static std::string Told(const VolumeOutcome& outcome)
    {
        static const char* const kinds[] = {"Mounted", "MountFailed", "Unmounted", "UnmountFailed", "Unavailable",
                                            "Available"};
        return std::string(kinds[static_cast<int>(outcome.kind)]) + (outcome.automatic ? " automatic " : " ") +
               outcome.share.utf8_string();
    }
};
