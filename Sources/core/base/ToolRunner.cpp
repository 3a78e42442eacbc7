/*
 * Builds and runs external commands without a shell. Prepare does all its reading of the process
 * environment on the calling thread: it resolves the program through PATH, copies the arguments,
 * and copies environ with every PASSWD entry dropped and the optional password added. Run then
 * works only from that Command. It copies the strings into writable buffers, builds
 * null-terminated pointer arrays, spawns the program with standard input from /dev/null and
 * descriptors 3 and up closed, and blocks until the child ends.
 */
#include "core/base/ToolRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace
{
const char PasswordVariable[] = "PASSWD=";

bool IsPasswordEntry(const char* entry)
{
    // Compares only the seven characters of "PASSWD=", without the terminator, so "PASSWD=x"
    // matches while "PASSWDX=1" and a bare "PASSWD" do not.
    return std::strncmp(entry, PasswordVariable, sizeof PasswordVariable - 1) == 0;
}

std::vector<std::string> ChildEnvironment(const std::string* password)
{
    std::vector<std::string> entries;
    // environ ends with a null pointer, which stops the loop.
    for (char** entry = environ; *entry; ++entry)
    {
        if (!IsPasswordEntry(*entry))
            entries.emplace_back(*entry);
    }
    // Appended after the filtering, so the child never sees a second, inherited PASSWD next to
    // this one.
    if (password)
        entries.push_back(PasswordVariable + *password);
    return entries;
}

bool IsExecutableFile(const std::string& path)
{
    struct stat info;
    // stat follows symbolic links, so a link to an executable regular file counts; a directory
    // with X_OK set does not.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// What execvp would run: the first executable file of that name in a PATH
// folder (an empty folder name meaning the current folder).
std::string FindProgram(const std::string& name)
{
    // A name with a slash is taken as it stands, relative to the current folder, without any
    // check; if it cannot be run, Run's spawn fails and returns NotStarted.
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = std::getenv("PATH");
    const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (true)
    {
        const size_t colon = folders.find(':', start);
        // A length of npos takes the rest of the list. For "/usr/bin::/bin" the folders are
        // "/usr/bin" (colon at 8), "" at start 9 (tried as "."), then "/bin".
        const std::string folder = folders.substr(start, colon == std::string::npos ? colon : colon - start);
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
        if (IsExecutableFile(candidate))
            return candidate;
        // An empty result makes Run return NotStarted without trying to spawn.
        if (colon == std::string::npos)
            return std::string();
        start = colon + 1;
    }
}

// posix_spawn wants null-terminated arrays of char*; they point into
// `texts`, which must outlive the call.
std::vector<char*> PointerArray(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(&text[0]);
    pointers.push_back(nullptr);
    return pointers;
}

int WaitFor(pid_t child)
{
    int status = 0;
    pid_t waited;
    // A signal that interrupts waitpid does not end the wait.
    do
        waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    // A child killed by a signal is reported as NotStarted; a normal exit status is 0 to 255, so
    // it cannot be confused with -1.
    if (waited < 0 || !WIFEXITED(status))
        return ToolRunner::NotStarted;
    return WEXITSTATUS(status);
}
} // namespace

ToolRunner::Command ToolRunner::Prepare(const std::vector<std::string>& arguments, const std::string* password)
{
    Command command;
    if (arguments.empty())
        return command;
    command.program = FindProgram(arguments.front());
    command.arguments = arguments;
    command.environment = ChildEnvironment(password);
    return command;
}

int ToolRunner::Run(const Command& command)
{
    if (command.program.empty() || command.arguments.empty())
        return NotStarted;
    // Copies are needed because the pointer arrays want non-const char* and `command` is const.
    std::vector<std::string> argumentTexts(command.arguments);
    std::vector<std::string> environmentTexts(command.environment);
    std::vector<char*> argv = PointerArray(argumentTexts);
    std::vector<char*> envp = PointerArray(environmentTexts);

    posix_spawn_file_actions_t actions;
    if (::posix_spawn_file_actions_init(&actions) != 0)
        return NotStarted;
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Sockets, the settings file or another job's pipes opened without
    // close-on-exec elsewhere in the program are not the tool's business.
    ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    pid_t child = 0;
    // posix_spawn, not posix_spawnp: the program was resolved in Prepare, so PATH is not consulted
    // here, and the child's environment is exactly command.environment.
    const int error = ::posix_spawn(&child, command.program.c_str(), &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return NotStarted;
    return WaitFor(child);
}
