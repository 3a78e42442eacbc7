#include "core/volumes/FileManagers.h"

#include "core/base/WorkerThread.h"
#include "core/volumes/SystemPlaces.h"

#include <sys/stat.h>

namespace
{
bool IsFile(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
} // namespace

FileManagers::FileManagers(const SystemPlaces& places)
    : m_paths(places.fileManagers), m_defaultHandler(places.defaultHandler)
{
}

std::vector<std::string> FileManagers::Present() const
{
    std::vector<std::string> present;
    for (const std::string& program : m_paths)
    {
        if (IsFile(program))
            present.push_back(program);
    }
    return present;
}

ToolRunner::Command FileManagers::DefaultHandler(const std::string& location) const
{
    return ToolRunner::Prepare({m_defaultHandler, "open", location});
}

void FileManagers::OpenFolder(const std::string& folder) const
{
    const std::vector<std::string> present = Present();
    // A thread of its own waits for the program, so that it leaves no zombie
    // behind, while the caller goes on at once.
    const ToolRunner::Command command =
        present.empty() ? DefaultHandler(folder) : ToolRunner::Prepare({present.front(), folder});
    WorkerThread::Start([command] { ToolRunner::Run(command); });
}
