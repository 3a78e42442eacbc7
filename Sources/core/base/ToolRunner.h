#pragma once

#include <string>
#include <vector>

// Runs an external program directly, without a shell: every argument reaches
// the program as one argument, whatever characters it holds.
//
// A command is prepared on the thread that starts a job, where Vantrel's
// environment is read (the program looked up on PATH, the environment
// copied), and run on the job's worker thread, which so never reads the
// process environment.
class ToolRunner
{
public:
    static constexpr int NotStarted = -1;

    struct Command
    {
        std::string program;                 // path; empty when not found
        std::vector<std::string> arguments;  // arguments[0] is the name
        std::vector<std::string> environment; // "NAME=value" entries
    };

    // `arguments[0]` is the program, looked up on PATH unless it holds a "/".
    // The command's environment is Vantrel's own without any PASSWD, plus
    // `password` as PASSWD when given: the password reaches only this
    // program, never Vantrel's own environment nor its command line.
    static Command Prepare(const std::vector<std::string>& arguments, const std::string* password = nullptr);

    // Runs the command with /dev/null as standard input (so that a tool
    // cannot stop to ask) and no descriptor above 2, and waits for it. Returns the exit status, or
    // NotStarted when the program could not be run or did not exit normally.
    static int Run(const Command& command);
};
