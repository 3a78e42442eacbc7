#include "ShareListingJob.h"

#include "VelShareListing.h"

#include "core/VelEvent.h"
#include "core/WorkerThread.h"

#include <cstdio>
#include <memory>

namespace
{
// The job's own copy: nothing here shares a buffer with the caller.
ListingRequest CopyOf(const ListingRequest& request)
{
    return {DeepCopy(request.mac), DeepCopy(request.ip), DeepCopy(request.user), DeepCopy(request.password),
            request.variant};
}

void PostResult(const wxString& mac, const VelShareListing::Result& result)
{
    VelEvent::ShareListReceived(mac, result.code, result.document).Post();
}

VelShareListing::Result Run(const ListingRequest& job, VelShareListing& listing)
{
    if (job.ip.empty())
        return {ShareListNoAddress, wxString()};
    listing.SetCredentials(job.user, job.password);
    return listing.List();
}

void RunJob(const ListingRequest& job)
{
    VelShareListing::Result result{ShareListNoAddress, wxString()};
    {
        // The listing (and its connection) is gone before the result is
        // posted: whoever waits for the event finds no work left running.
        std::unique_ptr<VelShareListing> listing = VelShareListing::Create(job.variant, job.ip);
        result = Run(job, *listing);
    }
    PostResult(job.mac, result);
}
} // namespace

void ShareListingJob::Start(const ListingRequest& request)
{
    if (!VelShareListing::IsVariant(request.variant))
        return;
    const ListingRequest job = CopyOf(request);
    if (!WorkerThread::Start([job] { RunJob(job); }))
    {
        // No thread, no answer would ever come: the device must not stay
        // "being listed" for ever.
        std::fputs("pthread_create error\n", stderr);
        PostResult(job.mac, {ShareListRequestFailed, wxString()});
    }
}
