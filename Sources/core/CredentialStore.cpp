#include "CredentialStore.h"

#include "MemoryCredentialStore.h"
#include "SecretServiceCredentialStore.h"

#include <cstdio>

std::unique_ptr<CredentialStore> CredentialStore::CreateDefault()
{
    wxString why;
    if (auto secretService = SecretServiceCredentialStore::Connect(why))
        return secretService;
    std::fprintf(stderr, "No Secret Service (%s): remembered passwords last for this session only.\n",
                 static_cast<const char*>(why.utf8_str()));
    return std::make_unique<MemoryCredentialStore>();
}
