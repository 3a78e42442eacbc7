/*
 * Puts a per-account cache in front of a CredentialStore that is reached only through a
 * KeyringWorker, so reads never wait on the keyring. Store, Erase and Keep update the cache at
 * once and queue the write, and Lookup reads only the cache. WhenLookedUp answers from the cache,
 * or queues the callback, sends one keyring lookup per account and arms a time-out. Whichever of
 * Answered or GiveUp comes first hands the result to every waiting callback through Deliver.
 * Accounts are keyed by the normalised MAC and the user.
 */
#include "core/credentials/BackgroundCredentialStore.h"

#include "core/base/MacAddress.h"
#include "core/model/VelEvent.h"

#include <cstdio>

namespace
{
// Older versions kept a password under the MAC address as the device spelt
// it: found there, it moves under the one written form.
bool AdoptOtherSpelling(CredentialStore& store, const wxString& mac, const wxString& user, wxString& password)
{
    // For 0A:1B:2C:3D:4E:5F it tries 0a:1b:2c:3d:4e:5f, 0A-1B-2C-3D-4E-5F and 0a-1b-2c-3d-4e-5f.
    wxString dashed = mac;
    dashed.Replace(":", "-");
    for (const wxString& spelling : {mac.Lower(), dashed, dashed.Lower()})
    {
        if (!store.Lookup(spelling, user, password))
            continue;
        // The old entry is erased only after the copy is stored; the password counts as found
        // either way.
        if (store.Store(mac, user, password))
            store.Erase(spelling, user);
        return true;
    }
    return false;
}
} // namespace

BackgroundCredentialStore::BackgroundCredentialStore(KeyringWorker::Factory makeStore,
                                                     std::chrono::milliseconds lookupBound)
    : m_lookupBound(lookupBound),
      m_persistent(std::make_shared<std::atomic<bool>>(false)),
      m_worker(std::move(makeStore), m_replies)
{
}

BackgroundCredentialStore::~BackgroundCredentialStore() = default;

BackgroundCredentialStore::Account BackgroundCredentialStore::AccountOf(const wxString& mac, const wxString& user)
{
    return {MacAddress::Normalised(mac), user};
}

void BackgroundCredentialStore::Ask(std::function<KeyringWorker::UiCall(CredentialStore&)> call)
{
    // After every call the persistence flag is refreshed from the store. The task captures the
    // shared flag rather than this object.
    m_worker.Run([call = std::move(call), persistent = m_persistent](CredentialStore& store) {
        KeyringWorker::UiCall next = call(store);
        persistent->store(store.IsPersistent());
        return next;
    });
}

bool BackgroundCredentialStore::Store(const wxString& mac, const wxString& user, const wxString& password)
{
    const Account account = AccountOf(mac, user);
    // The cache takes the password before the keyring does, so Lookup sees it at once; success is
    // reported without waiting for the write.
    m_known[account] = password;
    Ask([mac = DeepCopy(account.first), user = DeepCopy(user), password = DeepCopy(password)](CredentialStore& store) {
        store.Store(mac, user, password);
        return KeyringWorker::UiCall();
    });
    return true;
}

bool BackgroundCredentialStore::Lookup(const wxString& mac, const wxString& user, wxString& password)
{
    const auto known = m_known.find(AccountOf(mac, user));
    // An absent entry (never looked up) and an empty optional (erased or not found) both read as
    // false.
    if (known == m_known.end() || !known->second)
        return false;
    password = *known->second;
    return true;
}

bool BackgroundCredentialStore::Erase(const wxString& mac, const wxString& user)
{
    const Account account = AccountOf(mac, user);
    // Leaves an empty optional rather than removing the entry, so a later WhenLookedUp answers
    // "none" without asking the keyring.
    m_known[account].reset();
    Ask([mac = DeepCopy(account.first), user = DeepCopy(user)](CredentialStore& store) {
        store.Erase(mac, user);
        return KeyringWorker::UiCall();
    });
    return true;
}

bool BackgroundCredentialStore::IsPersistent() const
{
    return m_persistent->load();
}

void BackgroundCredentialStore::WhenLookedUp(const wxString& mac, const wxString& user, LookupReady ready)
{
    const Account account = AccountOf(mac, user);
    const auto known = m_known.find(account);
    if (known != m_known.end())
    {
        // Answers synchronously, before returning, when the cache already knows the account.
        ready(known->second.has_value(), known->second.value_or(wxString()));
        return;
    }
    std::vector<LookupReady>& waiting = m_waiting[account];
    waiting.push_back(std::move(ready));
    // Only the first waiter sends the lookup and arms the time-out; later waiters share its
    // answer.
    if (waiting.size() > 1)
        return;
    Ask([this, account, mac = DeepCopy(account.first), user = DeepCopy(user)](CredentialStore& store) {
        wxString password;
        const bool found = store.Lookup(mac, user, password) || AdoptOtherSpelling(store, mac, user, password);
        return KeyringWorker::UiCall([this, account, found, password] { Answered(account, found, password); });
    });
    m_worker.At(std::chrono::steady_clock::now() + m_lookupBound, [this, account] { GiveUp(account); });
}

void BackgroundCredentialStore::Keep(const wxString& mac, const wxString& user, const wxString& password,
                                     std::function<void()> kept)
{
    const Account account = AccountOf(mac, user);
    m_known[account] = password;
    Ask([mac = DeepCopy(account.first), user = DeepCopy(user), password = DeepCopy(password),
         kept = std::move(kept)](CredentialStore& store) {
        // An empty password is cached but never written. kept runs only when the write, if any,
        // succeeded and the store persists.
        const bool lasts = (password.empty() || store.Store(mac, user, password)) && store.IsPersistent();
        return lasts ? KeyringWorker::UiCall(kept) : KeyringWorker::UiCall();
    });
}

// A password stored or kept in the meantime is newer than the keyring's.
void BackgroundCredentialStore::Answered(const Account& account, bool found, const wxString& password)
{
    // Also fills the cache when GiveUp has already answered the waiters; Deliver then finds none
    // and returns.
    if (m_known.find(account) == m_known.end())
        m_known[account] = found ? std::optional<wxString>(password) : std::nullopt;
    const std::optional<wxString>& known = m_known[account];
    Deliver(account, known.has_value(), known.value_or(wxString()));
}

void BackgroundCredentialStore::GiveUp(const Account& account)
{
    // Nothing to do once Answered has delivered. The cache stays unset, so a later WhenLookedUp
    // asks the keyring again.
    if (m_waiting.find(account) == m_waiting.end())
        return;
    std::fprintf(stderr, "No answer from the keyring within %lld s: going on without the password of %s on %s.\n",
                 static_cast<long long>(std::chrono::ceil<std::chrono::seconds>(m_lookupBound).count()),
                 static_cast<const char*>(account.second.utf8_str()), static_cast<const char*>(account.first.utf8_str()));
    Deliver(account, false, wxString());
}

void BackgroundCredentialStore::Deliver(const Account& account, bool found, const wxString& password)
{
    const auto waiting = m_waiting.find(account);
    if (waiting == m_waiting.end())
        return;
    // The callers may ask again from inside their callback.
    const std::vector<LookupReady> ready = std::move(waiting->second);
    m_waiting.erase(waiting);
    for (const LookupReady& call : ready)
        call(found, password);
}
