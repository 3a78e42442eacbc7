#include "ShareListingJob.h"

#include "VelShareListingLinux1.h"
#include "VelShareListingLinux2.h"
#include "VelShareListingWindows1.h"

#include "core/InFlight.h"
#include "core/ShareListParser.h"
#include "core/VelEvent.h"
#include "core/WorkerThread.h"
#include "discovery/DeviceModels.h"

#include <cstdio>
#include <memory>

namespace
{
// The job's own copies: nothing here shares a buffer with the caller.
struct Job
{
    wxString mac;
    wxString ip;
    wxString user;
    wxString password;
    int variant;
    // The device's one listing in flight.
    InFlight::Claim claim;
};

std::unique_ptr<VelShareListing> CreateListing(int variant, const wxString& ip)
{
    switch (variant)
    {
    case ListingChallengeLogin:
        return std::make_unique<VelShareListingLinux1>(ip);
    case ListingBasicLogin:
        return std::make_unique<VelShareListingLinux2>(ip);
    case ListingShareFolder:
        return std::make_unique<VelShareListingWindows1>(ip);
    default:
        return nullptr;
    }
}

void PostResult(const wxString& mac, const VelShareListing::Result& result)
{
    ShareListingJob::ResultEvent(mac, result.code, result.document).Post();
}

VelShareListing::Result Run(const Job& job, VelShareListing& listing)
{
    if (job.ip.empty())
        return {VelShareListing::NoAddress, wxString()};
    listing.SetCredentials(job.user, job.password);
    return listing.List();
}

void RunJob(Job& job)
{
    VelShareListing::Result result{VelShareListing::NoAddress, wxString()};
    {
        // The listing (and its connection) is gone before the result is
        // posted: whoever waits for the event finds no work left running.
        std::unique_ptr<VelShareListing> listing = CreateListing(job.variant, job.ip);
        result = Run(job, *listing);
    }
    // Free before the result is posted: the refresh it may prompt must
    // find no listing running.
    job.claim.reset();
    PostResult(job.mac, result);
}

bool IsListingVariant(int variant)
{
    return variant == ListingChallengeLogin || variant == ListingBasicLogin || variant == ListingShareFolder;
}
} // namespace

VelEvent ShareListingJob::ResultEvent(const wxString& mac, int code, const wxString& document)
{
    VelEvent event;
    event.Kind = ShareListReceived;
    event.Text = mac;
    if (code == VelShareListing::Listed && !ShareListParser::Read(document.utf8_string(), event.Shares))
        code = VelShareListing::ListFailed;
    event.SetId(code);
    return event;
}

void ShareListingJob::Start(const wxString& mac, const wxString& ip, const wxString& user, const wxString& password,
                            int variant)
{
    if (!IsListingVariant(variant))
        return;
    // A listing of this device already running reports for both requests.
    InFlight::Claim claim = InFlight::Take("listing " + mac.utf8_string());
    if (!claim)
        return;
    Job job{DeepCopy(mac), DeepCopy(ip), DeepCopy(user), DeepCopy(password), variant, claim};
    claim.reset();
    if (!WorkerThread::Start([job]() mutable { RunJob(job); }))
    {
        job.claim.reset();
        // No thread, no answer would ever come: the device must not stay
        // "being listed" for ever.
        std::fputs("pthread_create error\n", stderr);
        PostResult(job.mac, {VelShareListing::ListFailed, wxString()});
    }
}
