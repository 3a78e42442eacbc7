/*
 * Tests CommandLine::Parse, its help text and QuickLaunch::RequestOf. Parse turns an argument list
 * into a request, holding an action, a device, a volume and a json flag, or into an error. The
 * cases cover each command, how "device/volume" is split at its last slash, and the combinations,
 * lengths and control characters that are refused. The help must name every command and every exit
 * status. The launcher test shows that RequestOf answers only a plain start or a listing, and
 * gives None for everything else.
 */
#include "core/command/CommandLine.h"
#include "core/launch/ExitStatus.h"
#include "core/launch/QuickLaunch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Action = CommandRequest::Action;

// One Parse case: the argument list, whether parsing must succeed, and, for a success only, the
// expected action, device, volume and json flag. On refused cases the last four are not compared.
struct Case
{
    std::vector<std::string> arguments;
    bool ok;
    Action action;
    const char* device;
    const char* volume;
    bool json;
};
} // namespace

TEST(CommandLine, ReadsEachCommandAndRefusesWhatIsWrong)
{
    // No arguments at all is a plain start. The argument after --wake is taken as the device even
    // when it begins with "-", as "-o" shows, while "--mount --json" fails. --json passes only
    // beside --list, in either order. A device of 300 characters, an empty one, or one with a tab,
    // newline or escape byte is refused.
    const Case cases[] = {
        {{}, true, Action::Start, "", "", false},
        {{"--login-start"}, true, Action::LoginStart, "", "", false},
        {{"--background"}, true, Action::Background, "", "", false},
        {{"--help"}, true, Action::Help, "", "", false},
        {{"--version"}, true, Action::Version, "", "", false},
        {{"--list"}, true, Action::List, "", "", false},
        {{"--list", "--json"}, true, Action::List, "", "", true},
        {{"--json", "--list"}, true, Action::List, "", "", true},
        {{"--show"}, true, Action::Show, "", "", false},
        {{"--mount", "Office/Docs"}, true, Action::Mount, "Office", "Docs", false},
        {{"--unmount", "02:10:20:00:5b:02/Docs"}, true, Action::Unmount, "02:10:20:00:5b:02", "Docs", false},
        {{"--open", "Office/Docs"}, true, Action::Open, "Office", "Docs", false},
        // A device's name may hold "/" (a volume's cannot): the last one splits.
        {{"--mount", "Home/Office/Docs"}, true, Action::Mount, "Home/Office", "Docs", false},
        {{"--mount", "Office \"quoted\"/Docs 'x'"}, true, Action::Mount, "Office \"quoted\"", "Docs 'x'", false},
        {{"--wake", "Office"}, true, Action::Wake, "Office", "", false},
        {{"--wake", "-o"}, true, Action::Wake, "-o", "", false},
        {{"--confirm-address", "Office"}, true, Action::ConfirmAddress, "Office", "", false},
        {{"--decline-address", "02:10:20:00:5b:02"}, true, Action::DeclineAddress, "02:10:20:00:5b:02", "", false},
        {{"--confirm-address", "Home/Office"}, true, Action::ConfirmAddress, "Home/Office", "", false},
        // Refused.
        {{"--mount"}, false, Action::Mount, "", "", false},
        {{"--mount", "Office"}, false, Action::Mount, "", "", false},
        {{"--mount", "Office/"}, false, Action::Mount, "", "", false},
        {{"--mount", "/Docs"}, false, Action::Mount, "", "", false},
        {{"--mount", "Office/Do\ncs"}, false, Action::Mount, "", "", false},
        {{"--wake", "Off\tice"}, false, Action::Wake, "", "", false},
        {{"--wake", ""}, false, Action::Wake, "", "", false},
        {{"--wake", std::string(300, 'a')}, false, Action::Wake, "", "", false},
        {{"--confirm-address"}, false, Action::ConfirmAddress, "", "", false},
        {{"--decline-address", "Off\x1b[2Jice"}, false, Action::DeclineAddress, "", "", false},
        {{"--confirm-address", "Office", "--decline-address", "Office"}, false, Action::ConfirmAddress, "", "", false},
        {{"--confirm-address", "Office", "--json"}, false, Action::ConfirmAddress, "", "", false},
        {{"--list", "--show"}, false, Action::List, "", "", false},
        {{"--mount", "--json"}, false, Action::Mount, "", "", false},
        {{"--json"}, false, Action::Start, "", "", false},
        {{"--mount", "Office/Docs", "--json"}, false, Action::Mount, "", "", false},
        {{"--frobnicate"}, false, Action::Start, "", "", false},
        {{"Office/Docs"}, false, Action::Start, "", "", false},
    };
    for (const Case& test : cases)
    {
        // Each argument is wrapped in brackets in the trace, so an empty argument or one holding
        // spaces can be told apart in a failure message.
        std::string shown;
        for (const std::string& argument : test.arguments)
            shown += "[" + argument + "] ";
        SCOPED_TRACE(shown);
        const CommandLine::Parsed parsed = CommandLine::Parse(test.arguments);
        // The parser's error is printed with the mismatch, to show why a case that was meant to
        // pass was refused.
        EXPECT_EQ(parsed.ok(), test.ok) << parsed.error;
        // Fields are compared only when both the case and the parse say success; a refused request
        // carries nothing to check.
        if (!test.ok || !parsed.ok())
            continue;
        EXPECT_EQ(parsed.request.action, test.action);
        EXPECT_EQ(parsed.request.device, wxString::FromUTF8(test.device));
        EXPECT_EQ(parsed.request.volume, wxString::FromUTF8(test.volume));
        EXPECT_EQ(parsed.request.json, test.json);
    }
}

TEST(CommandLine, HelpListsEveryCommandAndEveryExitStatus)
{
    const wxString help = CommandLine::HelpText();
    for (const char* command : {"--list", "--json", "--mount", "--unmount", "--open", "--wake", "--confirm-address",
                                "--decline-address", "--show", "--version"})
        EXPECT_TRUE(help.Contains(command)) << command;
    // Walks every integer from ExitSuccess to ExitMountFailed. Each must appear with two spaces on
    // both sides, as in "  2  ", so a digit found only inside other text does not count.
    for (int status = ExitSuccess; status <= ExitMountFailed; ++status)
        EXPECT_TRUE(help.Contains(wxString::Format("  %d  ", status))) << status;
}

// The launcher answers only what it can answer in full by itself; whatever
// else it answered would skip the program's own reading of the command line.
TEST(CommandLine, LauncherAnswersOnlyAPlainStartAndAListing)
{
    using Request = QuickLaunch::Request;
    // Each case pairs an argument list and the login-start flag with the request RequestOf must
    // give. An empty list gives Activate normally but None at login start. A repeated argument, an
    // extra argument or an empty string turns even --list into None.
    const struct
    {
        std::vector<std::string> arguments;
        bool loginStart;
        Request request;
    } cases[] = {
        {{}, false, Request::Activate},
        {{}, true, Request::None}, // the session's start at login shows nothing
        {{"--list"}, false, Request::List},
        {{"--list", "--json"}, false, Request::ListJson},
        {{"--json", "--list"}, false, Request::ListJson},
        {{"--list", "--list"}, false, Request::None},
        {{"--list", "extra"}, false, Request::None},
        {{"--json"}, false, Request::None},
        {{"--show"}, false, Request::None},
        {{"--login-start"}, false, Request::None},
        {{"--mount", "Guesthouse/Public"}, false, Request::None},
        {{""}, false, Request::None},
    };
    for (const auto& c : cases)
    {
        std::string shown;
        for (const auto& argument : c.arguments)
            shown += "[" + argument + "]";
        EXPECT_EQ(c.request, QuickLaunch::RequestOf(c.arguments, c.loginStart)) << shown;
    }
}

// The error quotes the argument as text: the terminal obeys none of it.
TEST(CommandLine, AnErrorQuotesAnArgumentWithoutItsControls)
{
    // The argument carries an ESC sequence, the single-character control U+009B and a trailing
    // newline. The quoted argument at the end of the error keeps only the printable characters,
    // "--[2J31mshow".
    const CommandLine::Parsed parsed = CommandLine::Parse({"--\x1b[2J\u009b" "31mshow\n"});
    ASSERT_FALSE(parsed.ok());
    EXPECT_TRUE(parsed.error.EndsWith("\"--[2J31mshow\"")) << parsed.error;
}
