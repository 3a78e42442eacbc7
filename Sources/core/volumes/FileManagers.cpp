#include "core/volumes/FileManagers.h"

#include "core/base/WorkerThread.h"

#include <sys/stat.h>

#include <array>
#include <mutex>

namespace
{
const char* const Konqueror = "/usr/bin/konqueror";
const char* const Nautilus = "/usr/bin/nautilus";
const char* const DefaultOpener = "gio";

std::mutex pathsMutex;
std::array<std::string, 2> paths = {Konqueror, Nautilus};
std::string opener = DefaultOpener;

bool IsFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
} // namespace

std::vector<std::string> FileManagers::Present()
{
    std::lock_guard<std::mutex> lock(pathsMutex);
    std::vector<std::string> present;
    for (const std::string& program : paths)
    {
        if (IsFile(program))
            present.push_back(program);
    }
    return present;
}

ToolRunner::Command FileManagers::DefaultHandler(const std::string& location)
{
    std::string program;
    {
        std::lock_guard<std::mutex> lock(pathsMutex);
        program = opener;
    }
    return ToolRunner::Prepare({program, "open", location});
}

void FileManagers::OpenFolder(const std::string& folder)
{
    const std::vector<std::string> present = Present();
    // A thread of its own waits for the program, so that it leaves no zombie
    // behind, while the caller goes on at once.
    const ToolRunner::Command command =
        present.empty() ? DefaultHandler(folder) : ToolRunner::Prepare({present.front(), folder});
    WorkerThread::Start([command] { ToolRunner::Run(command); });
}

void FileManagers::SetPathsForTests(const std::string& konqueror, const std::string& nautilus)
{
    std::lock_guard<std::mutex> lock(pathsMutex);
    paths = {konqueror.empty() ? Konqueror : konqueror, nautilus.empty() ? Nautilus : nautilus};
}

void FileManagers::SetDefaultHandlerForTests(const std::string& program)
{
    std::lock_guard<std::mutex> lock(pathsMutex);
    opener = program.empty() ? DefaultOpener : program;
}
