#include "ShareListingJob.h"

#include "VelShareListingLinux1.h"
#include "VelShareListingLinux2.h"
#include "VelShareListingWindows1.h"

#include "core/VelEvent.h"
#include "discovery/DeviceModels.h"

#include <pthread.h>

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

void* RunJob(void* argument)
{
    std::unique_ptr<Job> job(static_cast<Job*>(argument));
    VelShareListing::Result result{VelShareListing::NoAddress, wxString()};
    {
        // The listing (and its connection) is gone before the result is
        // posted: whoever waits for the event finds no work left running.
        std::unique_ptr<VelShareListing> listing = CreateListing(job->variant, job->ip);
        result = Run(*job, *listing);
    }
    PostResult(job->mac, result);
    return nullptr;
}

bool IsListingVariant(int variant)
{
    return variant == ListingChallengeLogin || variant == ListingBasicLogin || variant == ListingShareFolder;
}

// Starts a detached thread. The attributes are only the preferred way to
// detach it: a failure to prepare them is reported and the thread is
// started anyway, and detached afterwards.
bool StartDetached(Job* job)
{
    pthread_attr_t attributes;
    bool detachedByAttributes = false;
    const bool haveAttributes = pthread_attr_init(&attributes) == 0;
    if (!haveAttributes)
        std::fputs("pthread_attr_init error", stderr);
    else if (pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) != 0)
        std::fputs("pthread_attr_setdetachstate error", stderr);
    else
        detachedByAttributes = true;
    pthread_t thread;
    const int created = pthread_create(&thread, haveAttributes ? &attributes : nullptr, RunJob, job);
    if (haveAttributes)
        pthread_attr_destroy(&attributes);
    if (created != 0)
        return false;
    if (!detachedByAttributes)
        pthread_detach(thread);
    return true;
}
} // namespace

void ShareListingJob::Start(const wxString& mac, const wxString& ip, const wxString& user, const wxString& password,
                            int variant)
{
    if (!IsListingVariant(variant))
        return;
    auto job = std::make_unique<Job>(Job{DeepCopy(mac), DeepCopy(ip), DeepCopy(user), DeepCopy(password), variant});
    Job* handedOver = job.release();
    if (!StartDetached(handedOver))
    {
        // No thread, no answer would ever come: the device must not stay
        // "being listed" for ever.
        std::fputs("pthread_create error\n", stderr);
        std::unique_ptr<Job> reclaimed(handedOver);
        PostResult(reclaimed->mac, {VelShareListing::ListFailed, wxString()});
    }
}
