#include "core/listing/VelShareListingWindows1.h"

// Always sends the given credentials as Basic, then fetches the fixed share folder.
VelShareListing::Result VelShareListingWindows1::List()
{
    m_http.SetBasicCredentials(m_login, m_password);
    return FetchList("/nas.share/");
}
