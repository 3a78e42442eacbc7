#include "core/listing/ShareListingJob.h"

#include "core/listing/VelShareListing.h"

#include "core/base/InFlight.h"
#include "core/model/ShareListParser.h"
#include "core/model/VelEvent.h"
#include "core/base/WorkerThread.h"

#include <cstdio>
#include <memory>

namespace
{
// The job's own copy of its request (nothing shares a buffer with the
// caller), and the device's one listing in flight.
struct Job
{
    ListingRequest request;
    InFlight::Claim claim;
};

ListingRequest CopyOf(const ListingRequest& request)
{
    return {DeepCopy(request.mac),      DeepCopy(request.ip), DeepCopy(request.user), DeepCopy(request.password),
            request.variant, DeepCopy(request.cryptPin)};
}

void PostResult(const wxString& mac, const VelShareListing::Result& result, const wxString& loginMethod = {})
{
    ShareListingJob::ResultEvent(mac, result.code, result.document, loginMethod).Post();
}

VelShareListing::Result Run(const ListingRequest& request, VelShareListing& listing)
{
    if (request.ip.empty())
        return {ShareListNoAddress, wxString()};
    listing.SetCredentials(request.user, request.password);
    listing.SetCryptPin(request.cryptPin);
    return listing.List();
}

void RunJob(Job& job)
{
    VelShareListing::Result result{ShareListNoAddress, wxString()};
    wxString loginMethod;
    {
        // The listing (and its connection) is gone before the result is
        // posted: whoever waits for the event finds no work left running.
        std::unique_ptr<VelShareListing> listing = VelShareListing::Create(job.request.variant, job.request.ip);
        result = Run(job.request, *listing);
        loginMethod = listing->LoginMethod();
    }
    // Free before the result is posted: the refresh it may prompt must
    // find no listing running.
    job.claim.reset();
    PostResult(job.request.mac, result, loginMethod);
}
} // namespace

VelEvent ShareListingJob::ResultEvent(const wxString& mac, int code, const wxString& document,
                                      const wxString& cryptMethod)
{
    std::vector<ListedShare> shares;
    if (code == ShareListParsed && !ShareListParser::Read(document.utf8_string(), shares))
        code = ShareListRequestFailed;
    return VelEvent::ShareListReceived(mac, code, shares, code == ShareListParsed ? cryptMethod : wxString());
}

void ShareListingJob::Start(const ListingRequest& request)
{
    if (!VelShareListing::IsVariant(request.variant))
        return;
    // A listing of this device already running reports for both requests.
    InFlight::Claim claim = InFlight::Take("listing " + request.mac.utf8_string());
    if (!claim)
        return;
    Job job{CopyOf(request), claim};
    claim.reset();
    if (!WorkerThread::Start([job]() mutable { RunJob(job); }))
    {
        job.claim.reset();
        // No thread, no answer would ever come: the device must not stay
        // "being listed" for ever.
        std::fputs("pthread_create error\n", stderr);
        PostResult(job.request.mac, {ShareListRequestFailed, wxString()});
    }
}
