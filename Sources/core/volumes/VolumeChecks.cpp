#include "core/volumes/VolumeChecks.h"

#include "core/base/AddressProbe.h"
#include "core/base/NativeText.h"
#include "core/base/TimedCall.h"
#include "core/base/WorkerThread.h"
#include "core/model/VelEvent.h"
#include "core/volumes/VolumePlace.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace
{
wxString FromUtf8(const std::string& text)
{
    return wxString::FromUTF8(text.data(), text.size());
}

// Its attributes and its first entry: both go to the server when the
// volume is a network mount.
bool ReadsFolder(const std::string& folder)
{
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.c_str()), &::closedir);
    if (!entries)
        return false;
    errno = 0;
    return ::readdir(entries.get()) != nullptr || errno == 0;
}
} // namespace

bool VolumeChecks::FolderAnswers(const std::string& folder, std::chrono::milliseconds limit, int tries)
{
    auto read = std::make_shared<bool>(false);
    const auto asked = [folder, read, tries] {
        for (int asks = 0; asks < tries && !*read; ++asks)
            *read = ReadsFolder(folder);
    };
    return TimedCall::Run(asked, limit) && *read;
}

bool VolumeChecks::StartPathCheck(const wxString& device, const wxString& share, const wxString& mac)
{
    const std::string folder = NativeText::From(VolumePlace::MountFolder(device, share));
    const std::string shareText = share.utf8_string();
    const std::string deviceText = device.utf8_string();
    const std::string macText = mac.utf8_string();
    return WorkerThread::Start([folder, shareText, deviceText, macText] {
        const bool answered = FolderAnswers(folder, Limit);
        VelEvent::VolumeChecked(FromUtf8(shareText), FromUtf8(deviceText), FromUtf8(macText), answered).Post();
    });
}

bool VolumeChecks::StartProbe(const wxString& mac, const wxString& ip)
{
    const std::string macText = mac.utf8_string();
    const std::string ipText = ip.utf8_string();
    return WorkerThread::Start([macText, ipText] {
        const bool answered = AddressProbe::Answers(ipText, SmbPort, Limit);
        VelEvent::DeviceProbed(FromUtf8(macText), FromUtf8(ipText), answered).Post();
    });
}
