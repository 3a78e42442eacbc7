/*
 * Starts worker threads that check a volume's folder through the folder helper or probe a device's
 * SMB port, each posting its answer as a VelEvent.
 */
#include "core/volumes/VolumeChecks.h"

#include "core/base/AddressProbe.h"
#include "core/base/NativeText.h"
#include "core/base/WorkerThread.h"
#include "core/model/VelEvent.h"
#include "core/volumes/FolderHelper.h"
#include "core/volumes/VolumePlace.h"

namespace
{
wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}
} // namespace

bool VolumeChecks::StartPathCheck(const wxString& device, const wxString& share, const wxString& mac)
{
    // All texts are turned into byte strings here, so that the lambda carries copies and no
    // wxString crosses to the worker.
    const std::string folder = NativeText::From(VolumePlace::MountFolder(device, share));
    const std::string shareText = share.utf8_string();
    const std::string deviceText = device.utf8_string();
    const std::string macText = mac.utf8_string();
    const FolderHelper helper;
    return WorkerThread::Start([helper, folder, shareText, deviceText, macText] {
        const bool answered = helper.Reads(folder, folder, Limit);
        VelEvent::VolumeChecked(FromUtf8(shareText), FromUtf8(deviceText), FromUtf8(macText), answered).Post();
    });
}

bool VolumeChecks::StartProbe(const wxString& mac, const wxString& ip)
{
    const std::string macText = mac.utf8_string();
    const std::string ipText = ip.utf8_string();
    return WorkerThread::Start([macText, ipText] {
        // The connection to port 445 counts as unanswered if it takes longer than Limit (2000 ms).
        const bool answered = AddressProbe::Answers(ipText, SmbPort, Limit);
        VelEvent::DeviceProbed(FromUtf8(macText), FromUtf8(ipText), answered).Post();
    });
}
