#include "ShareListingJob.h"

#include "VelShareListingLinux1.h"
#include "VelShareListingLinux2.h"
#include "VelShareListingWindows1.h"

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
    VelEvent event;
    event.Kind = ShareListReceived;
    event.SetId(result.code);
    event.Text = mac;
    event.Detail = result.document;
    event.Post();
}

VelShareListing::Result Run(const Job& job, VelShareListing& listing)
{
    if (job.ip.empty())
        return {VelShareListing::NoAddress, wxString()};
    listing.SetCredentials(job.user, job.password);
    return listing.List();
}

void RunJob(const Job& job)
{
    VelShareListing::Result result{VelShareListing::NoAddress, wxString()};
    {
        // The listing (and its connection) is gone before the result is
        // posted: whoever waits for the event finds no work left running.
        std::unique_ptr<VelShareListing> listing = CreateListing(job.variant, job.ip);
        result = Run(job, *listing);
    }
    PostResult(job.mac, result);
}

bool IsListingVariant(int variant)
{
    return variant == ListingChallengeLogin || variant == ListingBasicLogin || variant == ListingShareFolder;
}
} // namespace

void ShareListingJob::Start(const wxString& mac, const wxString& ip, const wxString& user, const wxString& password,
                            int variant)
{
    if (!IsListingVariant(variant))
        return;
    const Job job{DeepCopy(mac), DeepCopy(ip), DeepCopy(user), DeepCopy(password), variant};
    if (!WorkerThread::Start([job] { RunJob(job); }))
    {
        // No thread, no answer would ever come: the device must not stay
        // "being listed" for ever.
        std::fputs("pthread_create error\n", stderr);
        PostResult(job.mac, {VelShareListing::ListFailed, wxString()});
    }
}
