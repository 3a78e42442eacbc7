/*
 * Keeps each password as a Secret Service item found by two string attributes, mac and user,
 * through libsecret's synchronous calls, which block the calling thread. Connect checks for a
 * working service before an object exists; the other calls report only through their return
 * values, and TakeMessage frees each GError.
 */
#include "core/credentials/SecretServiceCredentialStore.h"

#include <libsecret/secret.h>

namespace
{
const SecretSchema* AccountSchema()
{
    // The attribute list ends with a null name; the remaining zero and nulls fill the schema's
    // reserved fields. One static schema serves every call, so stored items match later lookups.
    static const SecretSchema schema = {
        "org.vantrel.DeviceAccount",
        SECRET_SCHEMA_NONE,
        {
            {"mac", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &schema;
}

// Takes ownership of a GError and gives its message.
wxString TakeMessage(GError* error)
{
    if (!error)
        return wxString();
    const wxString message = wxString::FromUTF8(error->message);
    g_error_free(error);
    return message;
}
} // namespace

std::unique_ptr<SecretServiceCredentialStore> SecretServiceCredentialStore::Connect(wxString& why)
{
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error);
    if (!service)
    {
        why = TakeMessage(error);
        return nullptr;
    }
    // Ask for the collections so that a bus without a real Secret Service
    // (nobody owns the name) is found out now and not at the first password.
    const bool loaded = secret_service_load_collections_sync(service, nullptr, &error);
    // Released whether or not loading worked; the store's calls later use libsecret's password
    // functions, which take no service object.
    g_object_unref(service);
    if (!loaded)
    {
        why = TakeMessage(error);
        return nullptr;
    }
    return std::unique_ptr<SecretServiceCredentialStore>(new SecretServiceCredentialStore);
}

bool SecretServiceCredentialStore::Store(const wxString& mac, const wxString& user, const wxString& password)
{
    // The label is only what a keyring viewer shows; lookups go by the attributes alone.
    const wxString label = "Vantrel: " + user + " on " + mac;
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(
        AccountSchema(), SECRET_COLLECTION_DEFAULT, label.utf8_str(), password.utf8_str(), nullptr, &error,
        "mac", static_cast<const char*>(mac.utf8_str()), "user", static_cast<const char*>(user.utf8_str()),
        nullptr);
    TakeMessage(error);
    return stored;
}

bool SecretServiceCredentialStore::Lookup(const wxString& mac, const wxString& user, wxString& password)
{
    GError* error = nullptr;
    gchar* secret = secret_password_lookup_sync(AccountSchema(), nullptr, &error, "mac",
                                                static_cast<const char*>(mac.utf8_str()), "user",
                                                static_cast<const char*>(user.utf8_str()), nullptr);
    TakeMessage(error);
    // A missing item and a failed lookup both give null here, so both read as not found.
    if (!secret)
        return false;
    password = wxString::FromUTF8(secret);
    secret_password_free(secret);
    return true;
}

bool SecretServiceCredentialStore::Erase(const wxString& mac, const wxString& user)
{
    GError* error = nullptr;
    secret_password_clear_sync(AccountSchema(), nullptr, &error, "mac", static_cast<const char*>(mac.utf8_str()),
                               "user", static_cast<const char*>(user.utf8_str()), nullptr);
    // Clearing an account with no item sets no error and counts as success; only a GError gives
    // false.
    return TakeMessage(error).empty();
}
