#pragma once

#include "core/model/VelEvent.h"

#include <wx/string.h>

#include <optional>

// A device of the previous generation as its answer to the LOOK request
// describes it. A plain value: the LOOK browser keeps one per MAC address,
// and every event about it carries copies of its fields, never a pointer.
//
// LegacyDeviceFound (kind 101) carries:
//   Text   = MAC (":"-separated),
//   Detail = Name (the device's IP address: the answer names no device),
//   Name   = the whole record as a normalised answer
//            "CONF/MAC/true|false/IP/MASK/GATEWAY/DNS/WINS",
// and FromEvent() gives the record back. LegacyDeviceLost (kind 103)
// carries Text = MAC and Detail = Name.
class VelLOOKDevice
{
public:
    // The record an answer describes; nothing when its MAC address is not
    // six hexadecimal pairs (with ":" or "-") or its IP address is not
    // dotted-decimal IPv4, since the address becomes the device's name (a
    // folder name and a URL host). Other address fields that are not
    // dotted-decimal IPv4 are left empty. Fields after the seventh are
    // ignored.
    static std::optional<VelLOOKDevice> FromAnswer(const wxString& answer);

    // The record a LegacyDeviceFound event carries; nothing for any other
    // event.
    static std::optional<VelLOOKDevice> FromEvent(const VelEvent& event);

    VelEvent FoundEvent() const;
    VelEvent LostEvent() const;

    bool Seen = true;
    wxString Name;
    wxString IP;
    int ModelCode = 8;
    wxString MAC;
    bool DHCP = false;
    wxString Mask;
    wxString Gateway;
    wxString DNS;
    wxString WINS;
    wxString Version = "n/a";
    wxString Type = "Legacy";
};
