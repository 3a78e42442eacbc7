// The folder helper, <prefix>/libexec/vantrel/vantrel-folder-helper: one call
// on a volume's folder a run (FolderService), so that a call the kernel
// holds on a stalled mount holds this process, not the program.
#include "core/volumes/FolderService.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> request(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::string reply = FolderService::Serve(request);
    if (reply.empty())
        return 2;
    std::printf("%s\n", reply.c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
