#include "ShareListingJob.h"

void ShareListingJob::Start(const wxString&, const wxString&, const wxString&, const wxString&, int)
{
}
