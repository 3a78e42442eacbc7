#pragma once

#include "core/model/AnnouncedDevice.h"
#include "core/model/VelEvent.h"

#include <wx/string.h>

#include <optional>

// A device of the previous generation as its answer to the LOOK request
// describes it. A plain value: the LOOK browser keeps one per MAC address,
// and every event about it carries copies of its fields, never a pointer.
//
// The device is addressed where its answer came from: anyone on the network
// can send an answer naming any address, so the address the answer's IP
// field names is kept only to be told (AnsweredIp); the record's IP address
// and the name are the sender's.
//
// LegacyDeviceFound (kind 101) carries Text = MAC (":"-separated), Detail =
// Name (the device's IP address: the answer names no device) and the record
// as a value; FromEvent() gives it back. LegacyDeviceLost (kind 103)
// carries Text = MAC and Detail = Name.
class VelLOOKDevice
{
public:
    // The record an answer that came from `sender` (the datagram's source,
    // dotted-decimal IPv4) describes; nothing when the answer is refused
    // (see AnnouncedDevice::FromLookAnswer) or `sender` is no IPv4 address,
    // since the address becomes the device's name (a folder name and a URL
    // host).
    static std::optional<VelLOOKDevice> FromAnswer(const wxString& answer, const wxString& sender);

    // The record a LegacyDeviceFound event carries; nothing for any other
    // event.
    static std::optional<VelLOOKDevice> FromEvent(const VelEvent& event);

    VelEvent FoundEvent() const;
    VelEvent LostEvent() const;

    // Whether the answer named another address than the one it came from.
    bool NamedAnotherAddress() const { return AnsweredIp != Record.network.ip; }

    bool Seen = true;
    wxString Name;
    AnnouncedDevice Record;
    // What the answer's IP field said, in canonical form; never contacted.
    wxString AnsweredIp;
};
