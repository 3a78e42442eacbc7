#pragma once

#include <wx/filename.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

// A folder of stand-in programs that record how they were run. Each call
// appends to <folder>/calls: the program's name, every argument, and
// "PASSWD=<value>" or "no PASSWD", each ended by a NUL byte, then "END".
// A program exits with the number in <folder>/<name>.status (0 without it).
class FakeTools
{
public:
    struct Call
    {
        std::string program;
        std::vector<std::string> arguments;
        bool hasPassword = false;
        std::string password;
    };

    FakeTools()
    {
        char pattern[] = "/tmp/vantrel-tools-XXXXXX";
        m_folder = ::mkdtemp(pattern);
    }
    ~FakeTools() { wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE); }

    const std::string& Folder() const { return m_folder; }

    // A recording program named `name` in the folder; `extra` runs after
    // the recording (for example a pause).
    std::string Add(const std::string& name, const std::string& extra = "")
    {
        const std::string path = m_folder + "/" + name;
        std::ofstream script(path);
        script << "#!/bin/sh\n"
               << "log='" << m_folder << "/calls'\n"
               // The record is written whole in one append, so that calls
               // running at once do not interleave theirs.
               << "record=$(mktemp \"$log.XXXXXX\")\n"
               << "{ printf '%s\\0' '" << name << "'\n"
               << "  for a in \"$@\"; do printf '%s\\0' \"$a\"; done\n"
               << "  if [ \"${PASSWD+set}\" = set ]; then printf 'PASSWD=%s\\0' \"$PASSWD\";"
               << " else printf 'no PASSWD\\0'; fi\n"
               << "  printf 'END\\0'; } > \"$record\"\n"
               << "cat \"$record\" >> \"$log\"; rm -f \"$record\"\n"
               << extra << "\n"
               << "status=0; [ -f '" << path << ".status' ] && status=$(cat '" << path << ".status')\n"
               << "exit $status\n";
        script.close();
        ::chmod(path.c_str(), 0755);
        return path;
    }

    void SetStatus(const std::string& name, int status)
    {
        std::ofstream(m_folder + "/" + name + ".status") << status << "\n";
    }

    // Every recorded call, in order.
    std::vector<Call> Calls() const
    {
        std::ifstream log(m_folder + "/calls", std::ios::binary);
        std::vector<Call> calls;
        std::vector<std::string> fields;
        std::string field;
        while (std::getline(log, field, '\0'))
        {
            if (field != "END")
            {
                fields.push_back(field);
                continue;
            }
            // Name, arguments, then the environment field.
            Call call;
            call.program = fields.front();
            call.arguments.assign(fields.begin() + 1, fields.end() - 1);
            call.hasPassword = fields.back().rfind("PASSWD=", 0) == 0;
            if (call.hasPassword)
                call.password = fields.back().substr(7);
            calls.push_back(call);
            fields.clear();
        }
        return calls;
    }

    // The recorded calls of one program, in order.
    std::vector<Call> CallsOf(const std::string& program) const
    {
        std::vector<Call> calls;
        for (const Call& call : Calls())
        {
            if (call.program == program)
                calls.push_back(call);
        }
        return calls;
    }

private:
    std::string m_folder;
};
