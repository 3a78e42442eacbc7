#pragma once

#include "ConfigurationWorld.h"
#include "GuiPlaces.h"
#include "VelBoxConfigurationTestAccess.h"

#include "ui/configuration/VelShareItem.h"
#include "ui/configuration/VelShareOnList.h"
#include "core/model/ListedShare.h"
#include "core/settings/SettingsStore.h"
#include "core/volumes/VolumeJobs.h"
#include "core/volumes/VolumePlace.h"
#include "ui/controls/VelMessage.h"
#include "support/FakeTools.h"
#include "support/ScopedPathPrefix.h"

#include <wx/ffile.h>

#include <fstream>

// One volume of a listed share list: its name and the protocols the device
// offers it over ("yes" or anything else).
struct VolumeSpec
{
    wxString name;
    wxString samba = "yes";
    wxString http = "no";
    wxString proftpd = "no";
    wxString netatalk = "no";
};

// The configuration window with the Volumes page of a device named "Office"
// shown, stand-ins for the SMB tools and the file managers, and a mount
// table of the test's own.
class VolumesTest : public ConfigurationTest
{
protected:
    static constexpr const char* Mac = "02:00:00:00:00:31";
    static constexpr const char* Ip = "192.168.1.31";

    void SetUp() override
    {
        ConfigurationTest::SetUp();
        m_tools.Add("smbmount");
        m_tools.Add("smbumount");
        m_fileManager = m_tools.Add("nautilus");
        GuiPlaces::Put(GuiPlaces::Nautilus, m_fileManager);
        m_mountTable = GuiPlaces::MountTable();
        GuiPlaces::EmptyMountTable();
        m_opened.clear();
    }
    void TearDown() override
    {
        CloseMessages();
        ConfigurationTest::TearDown();
        // The next test starts with nothing stored for the device.
        SettingsStore().Config().DeleteGroup(wxString("/") + Mac);
        GuiPlaces::EmptyMountTable();
        GuiPlaces::RemovePrograms();
    }

    static VelShareOnList* VolumeList() { return Controls(Window()).GetVolumeList(); }

    // The device "Office" (a model without a share list of its own), shown
    // on the Volumes page.
    VelDevice* AnnounceOffice()
    {
        DeviceSpec spec{"Office", Mac};
        spec.ip = Ip;
        VelDevice* device = Announce(spec);
        Window()->ShowAndRaise();
        Controls(Window()).GetNotebook()->ChangeSelection(VelBoxConfiguration::VolumesPage);
        return device;
    }

    // The device's listing brought these volumes, as a listing job reports
    // them.
    static void ListVolumes(const std::vector<VolumeSpec>& volumes, int code = ShareListParsed)
    {
        std::vector<ListedShare> shares;
        for (const VolumeSpec& volume : volumes)
            shares.push_back({volume.name, "enabled", "no", volume.http, volume.proftpd, volume.netatalk, volume.samba});
        VelDevice* device = Devices().FindByMac(Mac);
        ASSERT_NE(nullptr, device);
        device->ShareListStatus = 0;
        VelEvent::ShareListReceived(Mac, code, shares).Post();
        EXPECT_TRUE(YieldUntil([&] { return device->ShareListStatus != 0; }));
        Settle(50);
    }

    static VelShareItem* Row(size_t index)
    {
        const std::vector<VelShareItem*>& rows = VolumeList()->GetRows();
        return index < rows.size() ? rows[index] : nullptr;
    }

    static void WriteSetting(const wxString& key, const wxString& value)
    {
        SettingsStore settings;
        settings.Config().Write(key, value);
    }
    static wxString ReadSetting(const wxString& key)
    {
        return SettingsStore().Config().Read(key, "<absent>");
    }

    // The mount table says the volume is mounted where the program mounts it.
    // Office listed with one volume per protocol and one mounted: Docs
    // (samba), Web (http), Files (ftp), Mac (afp), Mounted (samba, mounted).
    void ListOneVolumeOfEachKind()
    {
        AnnounceOffice();
        WriteSetting(SettingsStore::ShareProtocolKey(Mac, "Web"), "http");
        WriteSetting(SettingsStore::ShareProtocolKey(Mac, "Files"), "ftp");
        WriteSetting(SettingsStore::ShareProtocolKey(Mac, "Mac"), "afp");
        MarkMounted("Mounted");
        ListVolumes({{"Docs"}, {"Web"}, {"Files"}, {"Mac"}, {"Mounted"}});
    }

    void MarkMounted(const wxString& share) const
    {
        std::ofstream table(m_mountTable, std::ios::app);
        table << VolumePlace::SmbAddress(Ip, share).utf8_string() << " "
              << VolumePlace::MountFolder("Office", share).utf8_string() << " cifs rw 0 0\n";
    }

    // The notices open now.
    static std::vector<wxWindow*> Messages()
    {
        std::vector<wxWindow*> found;
        for (wxWindow* window : wxTopLevelWindows)
        {
            if (window->IsShown() && dynamic_cast<VelMessage*>(window))
                found.push_back(window);
        }
        return found;
    }
    static void CloseMessages()
    {
        for (wxWindow* message : Messages())
            message->Destroy();
        Settle(50);
    }

    FakeTools m_tools;
    ScopedPathPrefix m_path{m_tools.Folder()};
    std::string m_fileManager;
    std::string m_mountTable;
    // The web pages the application opened.
    std::vector<wxString>& m_opened = GuiPlaces::WebPagesOpened();
};
