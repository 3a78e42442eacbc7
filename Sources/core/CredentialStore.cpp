/*
 * The default store is always a DeferredCredentialStore.
 */
#include "CredentialStore.h"

#include "DeferredCredentialStore.h"

std::unique_ptr<CredentialStore> CredentialStore::CreateDefault()
{
    return std::make_unique<DeferredCredentialStore>();
}
