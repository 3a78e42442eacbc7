/*
 * Holds one EventDispatcher together with everything it is built on, as test members. The
 * dispatcher is declared last, so the devices, credential store, windows and recording vectors
 * exist before it is constructed with them. Its listing callback appends to `listings` and its
 * command callback to `commands`. The constructor then points MountTable at an empty file in the
 * temporary HOME, which the destructor resets. The settings helpers each open their own
 * SettingsStore.
 */
#pragma once

#include "FakeWindows.h"
#include "TempHome.h"

#include "core/EventDispatcher.h"
#include "core/MemoryCredentialStore.h"
#include "core/MountTable.h"
#include "core/SettingsStore.h"
#include "core/VelEvent.h"
#include "core/VelListDevice.h"
#include "discovery/VosselCommand.h"

#include <fstream>
#include <vector>

// Everything one dispatch works on: a fresh HOME with its settings file and
// an empty mount table, two known devices, recording windows, and recorders
// in place of the listing job and the configuration broadcast.
struct DispatcherWorld
{
    // One call of the listing callback; `listings` keeps them in call order.
    struct Listing
    {
        wxString mac;
        wxString ip;
        wxString user;
        wxString password;
        int variant;
    };

    // Written with colons; tests that announce these MACs with dashes rely on the dispatcher
    // matching them to these records.
    static constexpr const char* OfficeMac = "00:11:22:33:44:55";
    static constexpr const char* BackupMac = "66:77:88:99:AA:BB";

    DispatcherWorld()
        : dispatcher(
              devices, credentials, windows,
              [this](const wxString& mac, const wxString& ip, const wxString& user, const wxString& password,
                     int variant) { listings.push_back({mac, ip, user, password, variant}); },
              [this](const NetworkSettings& settings) {
                  // Returns commandGoesOut, so a test sets it false to make a configuration
                  // command fail to go out.
                  commands.push_back(settings);
                  return commandGoesOut;
              })
    {
        // An empty mount table file, so no share counts as mounted until AddMountEntry appends a
        // line.
        mountTable = home.File("mtab").utf8_string();
        std::ofstream(mountTable).flush();
        MountTable::SetPathForTests(mountTable);
        AddDevice("Office", OfficeMac, "127.0.0.2", "Torvik Duo", {"Docs", "Media"});
        AddDevice("Backup", BackupMac, "127.0.0.3", "SK mini", {});
    }
    // Resets the path so no later test reads this world's file after its HOME is removed.
    ~DispatcherWorld() { MountTable::SetPathForTests(""); }

    // Shares are marked "enabled"; the returned reference is the record now held by `devices`.
    VelDevice& AddDevice(const wxString& name, const wxString& mac, const wxString& ip, const wxString& model,
                         const std::vector<wxString>& shares)
    {
        auto device = new VelDevice;
        device->DeviceName = name;
        device->MacAddress = mac;
        device->IpAddress = ip;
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

    // Looks the record up by MAC on each call.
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
        // "<absent>" is returned for a key never written, which the tests compare against.
        return settings.Config().Read(key, "<absent>");
    }

    void AddMountEntry(const wxString& source, const wxString& folder, const char* type = "cifs")
    {
        // Appends one line in mount-table form: source, folder, type, then "rw 0 0".
        std::ofstream(mountTable, std::ios::app) << source.utf8_string() << " " << folder.utf8_string() << " "
                                                 << type << " rw 0 0\n";
    }

    // Builds a bare event of any kind with its text fields and id set directly.
    static VelEvent Event(int kind, const wxString& text = "", const wxString& detail = "", const wxString& name = "",
                          int id = 0)
    {
        VelEvent event;
        event.Kind = kind;
        event.Text = text;
        event.Detail = detail;
        event.Name = name;
        event.SetId(id);
        return event;
    }

    TempHome home;
    std::string mountTable;
    VelListDevice devices;
    MemoryCredentialStore credentials;
    FakeWindows windows;
    std::vector<Listing> listings;
    std::vector<NetworkSettings> commands;
    bool commandGoesOut = true;
    // Declared last so it is constructed after every member it is given and whose recorders its
    // callbacks fill.
    EventDispatcher dispatcher;
};
