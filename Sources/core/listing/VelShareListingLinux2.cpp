#include "core/listing/VelShareListingLinux2.h"

// Asks a guest for the public list, and anyone else for the admin list with Basic credentials.
VelShareListing::Result VelShareListingLinux2::List()
{
    if (IsGuest())
        return FetchList("/cgi-bin/public/getshareslist");
    m_http.SetBasicCredentials(m_login, m_password);
    return FetchList("/cgi-bin/admin/getshareslist");
}
