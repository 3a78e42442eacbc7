#pragma once

#include "core/command/CommandRequest.h"

#include <wx/string.h>

#include <string>
#include <vector>

// Reads the program's arguments into a CommandRequest and checks them. A
// name given on the command line is only ever looked up among the devices
// and volumes the program knows: it never reaches a shell or another
// program's options. Names with control characters (a newline, say) or
// longer than MaxNameLength are refused here.
class CommandLine
{
public:
    struct Parsed
    {
        CommandRequest request;
        wxString error; // empty when the arguments are good
        bool ok() const { return error.empty(); }
    };

    static constexpr size_t MaxNameLength = 255;

    // `arguments` without the program's own name, as UTF-8 (or the
    // locale's encoding, tried second).
    static Parsed Parse(const std::vector<std::string>& arguments);

    // "DEVICE/VOLUME": the volume is what follows the last "/" (a volume's
    // name has none; a device's may). False when either part is empty.
    static bool SplitVolume(const wxString& text, wxString& device, wxString& volume);

    // A device or volume name that may be looked up: not empty, not too
    // long, no control characters.
    static bool IsAcceptableName(const wxString& name);

    // The --help text (translated) with the exit statuses.
    static wxString HelpText();
};
