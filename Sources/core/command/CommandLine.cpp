/*
 * Turns the argument vector into one CommandRequest and an error text, and builds the help text.
 * Parse walks the arguments once and looks each one up in a fixed option table. That table gives
 * the action an option selects and whether the next argument is a device or a DEVICE/VOLUME pair,
 * which SplitVolume and IsAcceptableName then check. The first problem ends the walk, leaving the
 * request partly filled and the error set.
 */
#include "core/command/CommandLine.h"

#include "core/launch/ExitStatus.h"
#include "core/launch/TerminalText.h"

#include <wx/intl.h>

#include <map>

namespace
{
using Action = CommandRequest::Action;

// One table entry: the action an option selects and what kind of value, if any, follows it.
struct Option
{
    Action action;
    enum class Takes
    {
        Nothing,
        Device,
        Volume,
    } takes;
};

const std::map<std::string, Option>& Options()
{
    // Built once on first use. -h and --help are the only two spellings of one action. --json is
    // absent because Parse handles it before the lookup.
    static const std::map<std::string, Option> options = {
        {"--help", {Action::Help, Option::Takes::Nothing}},
        {"-h", {Action::Help, Option::Takes::Nothing}},
        {"--version", {Action::Version, Option::Takes::Nothing}},
        {"--list", {Action::List, Option::Takes::Nothing}},
        {"--mount", {Action::Mount, Option::Takes::Volume}},
        {"--unmount", {Action::Unmount, Option::Takes::Volume}},
        {"--open", {Action::Open, Option::Takes::Volume}},
        {"--wake", {Action::Wake, Option::Takes::Device}},
        {"--confirm-address", {Action::ConfirmAddress, Option::Takes::Device}},
        {"--decline-address", {Action::DeclineAddress, Option::Takes::Device}},
        {"--show", {Action::Show, Option::Takes::Nothing}},
        {"--login-start", {Action::LoginStart, Option::Takes::Nothing}},
        {"--background", {Action::Background, Option::Takes::Nothing}},
    };
    return options;
}

// Tries UTF-8 first. An empty result from a non-empty argument means the argument was not valid
// UTF-8, so the locale's encoding is tried instead.
wxString FromArgument(const std::string& argument)
{
    wxString text = wxString::FromUTF8(argument);
    if (text.empty() && !argument.empty())
        text = wxString(argument.c_str(), wxConvLibc);
    return text;
}

// An argument quoted in an error message, shown as text in the terminal.
wxString Quoted(const std::string& argument)
{
    return "\"" + wxString::FromUTF8(TerminalText::Line(FromArgument(argument).utf8_string())) + "\"";
}
} // namespace

CommandLine::Parsed CommandLine::Parse(const std::vector<std::string>& arguments)
{
    Parsed parsed;
    // --json sets no action, so it may come before or after the command and does not count as one.
    bool actionSeen = false;
    for (size_t index = 0; index < arguments.size(); ++index)
    {
        const std::string& argument = arguments[index];
        if (argument == "--json")
        {
            parsed.request.json = true;
            continue;
        }
        const auto option = Options().find(argument);
        if (option == Options().end())
        {
            parsed.error = wxString::Format(_("unknown argument %s"), Quoted(argument));
            return parsed;
        }
        // A second command, even a repeat such as --list --list, is an error.
        if (actionSeen)
        {
            parsed.error = wxString::Format(_("only one command at a time: %s"), Quoted(argument));
            return parsed;
        }
        actionSeen = true;
        parsed.request.action = option->second.action;
        if (option->second.takes == Option::Takes::Nothing)
            continue;
        // The value must be the very next argument; for example, a trailing "--wake" gives "needs
        // an argument".
        if (index + 1 >= arguments.size())
        {
            parsed.error = wxString::Format(_("%s needs an argument"), Quoted(argument));
            return parsed;
        }
        const wxString value = FromArgument(arguments[++index]);
        // A device value is stored first and then checked. A volume value is split and each part
        // is checked; for example, "Office/Docs" gives device "Office" and volume "Docs".
        const bool good = option->second.takes == Option::Takes::Device
                              ? IsAcceptableName(parsed.request.device = value)
                              : SplitVolume(value, parsed.request.device, parsed.request.volume) &&
                                    IsAcceptableName(parsed.request.device) &&
                                    IsAcceptableName(parsed.request.volume);
        if (!good)
        {
            parsed.error = option->second.takes == Option::Takes::Device
                               ? wxString::Format(_("%s needs a device's name or MAC address"), Quoted(argument))
                               : wxString::Format(_("%s needs DEVICE/VOLUME"), Quoted(argument));
            return parsed;
        }
    }
    // Checked after the walk because --json may come before --list. With no command the action
    // stays Start, so a lone --json is refused too.
    if (parsed.request.json && parsed.request.action != Action::List)
        parsed.error = _("--json goes with --list only");
    return parsed;
}

bool CommandLine::SplitVolume(const wxString& text, wxString& device, wxString& volume)
{
    // The search runs from the end, so "nas/a/b" splits into device "nas/a" and volume "b".
    const int slash = text.Find('/', true);
    if (slash == wxNOT_FOUND)
        return false;
    device = text.Left(slash);
    volume = text.Mid(slash + 1);
    // "Office/" and "/Docs" both contain a slash but leave one part empty, so they are refused.
    return !device.empty() && !volume.empty();
}

bool CommandLine::IsAcceptableName(const wxString& name)
{
    if (name.empty() || name.length() > MaxNameLength)
        return false;
    for (wxUniChar character : name)
    {
        if (TerminalText::IsControl(character.GetValue()))
            return false;
    }
    return true;
}

wxString CommandLine::HelpText()
{
    wxString text;
    text << _("Usage: Vantrel [COMMAND]") << "\n\n"
         << _("Without a command, starts Vantrel, or shows the configuration window of the Vantrel that runs.")
         << "\n\n"
         << _("Commands (they start Vantrel in the background when it does not run):") << "\n"
         << "  --list                 " << _("one line per device: name, address, volumes and their state") << "\n"
         << "  --list --json          " << _("the same as a JSON list of devices") << "\n"
         << "  --mount DEVICE/VOLUME  " << _("mount a volume and print its folder") << "\n"
         << "  --unmount DEVICE/VOLUME " << _("unmount a volume") << "\n"
         << "  --open DEVICE/VOLUME   " << _("mount a volume if needed and open it in the file manager") << "\n"
         << "  --wake DEVICE          " << _("wake a device with Wake-on-LAN") << "\n"
         << "  --confirm-address DEVICE\n"
         << "                         "
         // TRANSLATORS: help of --confirm-address; "unconfirmed" as in the device list
         << _("confirm that an unconfirmed device is yours at its new address")
         << "\n"
         << "  --decline-address DEVICE\n"
         << "                         "
         // TRANSLATORS: help of --decline-address
         << _("say that an unconfirmed device at its new address is not yours")
         << "\n"
         << "  --show                 " << _("show the configuration window") << "\n"
         << "  --version              " << _("print the version") << "\n"
         << "  --help                 " << _("print this help") << "\n\n"
         << _("DEVICE is a device's name or MAC address.") << "\n\n"
         << _("Exit status:") << "\n";
    // Each status is printed as its number and then its translated meaning, in table order.
    const std::pair<int, wxString> statuses[] = {
        {ExitSuccess, _("success")},
        {ExitFailure, _("another failure")},
        {ExitUsage, _("the command line is wrong")},
        {ExitNotRunning, _("Vantrel could not be reached or started")},
        {ExitUnknownDevice, _("unknown device")},
        {ExitUnknownVolume, _("unknown volume")},
        {ExitUnreachable, _("the device does not answer")},
        {ExitAccountRefused, _("the device refused the account")},
        {ExitMountFailed, _("the volume could not be mounted or unmounted")},
    };
    for (const auto& [status, meaning] : statuses)
        text << wxString::Format("  %d  ", status) << meaning << "\n";
    return text;
}
