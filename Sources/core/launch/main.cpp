// The command users run: answers a start or a listing itself when the
// program already runs, and otherwise becomes the program (same process,
// same arguments), which lives out of PATH beside the launcher's prefix.
#include "core/launch/ExitStatus.h"
#include "core/launch/QuickLaunch.h"

#include <glib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// The program, found from where this launcher really is (not from PATH or
// argv[0], which the caller chooses).
std::string ProgramPath()
{
    gchar* launcher = g_file_read_link("/proc/self/exe", nullptr);
    if (!launcher)
        return {};
    gchar* folder = g_path_get_dirname(launcher);
    std::string program = std::string(folder) + "/" + VANTREL_PROGRAM_FROM_LAUNCHER;
    g_free(folder);
    g_free(launcher);
    return program;
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    // The GNOME session names the programs it starts at login this way.
    const bool loginStart = std::getenv("DESKTOP_AUTOSTART_ID") != nullptr;
    if (QuickLaunch::Answer(QuickLaunch::RequestOf(arguments, loginStart)))
        return ExitSuccess;
    const std::string program = ProgramPath();
    if (!program.empty())
        ::execv(program.c_str(), argv);
    std::fprintf(stderr, "Vantrel: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
    return ExitFailure;
}
