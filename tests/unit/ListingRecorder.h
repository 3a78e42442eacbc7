#pragma once

#include "FakeWindows.h"

#include "core/CredentialStore.h"
#include "core/EventDispatcher.h"
#include "core/VelEvent.h"
#include "core/VelListDevice.h"

#include <vector>

// A dispatcher over a given credential store that records the share
// listings it starts (MAC address and password) instead of starting them.
struct ListingRecorder
{
    struct Listing
    {
        wxString mac;
        wxString password;
    };

    explicit ListingRecorder(CredentialStore& credentials)
        : dispatcher(
              devices, credentials, windows,
              [this](const wxString& mac, const wxString&, const wxString&, const wxString& password, int) {
                  listings.push_back({mac, password});
              },
              [](const NetworkSettings&) { return true; })
    {
    }

    // DeviceResolved for a current model at a loopback address.
    static VelEvent Resolved(const wxString& name, const wxString& mac)
    {
        VelEvent event;
        event.Kind = DeviceResolved;
        event.Name = name;
        event.Text = "\"NAME=Torvik Duo\" \"IP=127.0.0.9\" \"MAC=" + mac + "\"";
        return event;
    }

    VelListDevice devices;
    FakeWindows windows;
    std::vector<Listing> listings;
    EventDispatcher dispatcher;
};
