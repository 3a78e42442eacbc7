#include "core/listing/VelShareListingLinux1.h"

namespace
{
const char ChallengePath[] = "/cgi-bin/public/skconfd.cgi?method=getChallenge&login=%s";
const char SidPath[] = "/cgi-bin/public/skconfd.cgi?method=getSID&hash=%s&challenge=%s";
const char ShareListPath[] =
    "/cgi-bin/public/skconfd.cgi?method=getSharesList&description=yes&properties=yes&services=yes";
} // namespace

// Runs the challenge login for a registered user before asking for the list; a guest skips
// straight to the list.
VelShareListing::Result VelShareListingLinux1::List()
{
    if (!IsGuest())
    {
        // Devices expect the challenge to be asked for twice; only the
        // second answer counts.
        RequestChallenge(ChallengePath);
        if (!RequestChallenge(ChallengePath))
            return {ShareListChallengeFailed, wxString()};
        // Checked after the challenge but before the SID request, which is the only step that uses
        // the password.
        if (!MeetsCryptPin())
            return {ShareListWeakerLogin, wxString()};
        if (!RequestSid(SidPath) || !SetSidCookie())
            return {ShareListSidFailed, wxString()};
    }
    const Result result = FetchList(ShareListPath);
    // A guest's list records no login method, so LoginMethod stays empty.
    if (!IsGuest() && result.code == ShareListParsed)
        NoteLoginMethod();
    return result;
}
