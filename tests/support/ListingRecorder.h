#pragma once

#include "support/Announcements.h"

#include "support/FakeWindows.h"

#include "core/credentials/CredentialStore.h"
#include "core/engine/EventDispatcher.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"
#include "core/listing/ListingRequest.h"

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
        : dispatcher(devices, credentials, windows, Recorders())
    {
    }

    // DeviceResolved for a current model at a loopback address.
    static VelEvent Resolved(const wxString& name, const wxString& mac)
    {
        return Announcements::Resolved(name, Announcements::Txt("Torvik Duo", mac));
    }

    VelListDevice devices;
    FakeWindows windows;
    std::vector<Listing> listings;
    EventDispatcher dispatcher;

private:
    EventDispatcher::Services Recorders()
    {
        EventDispatcher::Services services;
        services.startListing = [this](const ListingRequest& request) {
            listings.push_back({request.mac, request.password});
        };
        services.sendCommand = [](const ConfigurationCommand&) { return true; };
        services.askReceiverToStop = [] {};
        services.stopReceiver = [] {};
        services.startReceiver = [] {};
        services.postLater = [](const VelEvent&, int) {};
        return services;
    }
};
