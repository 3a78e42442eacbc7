#pragma once

#include "core/credentials/CredentialStore.h"
#include "core/credentials/KeyringWorker.h"

#include <wx/event.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The application's credential store: the desktop's keyring (or the
// session-only fallback, CredentialStore::CreateDefault) asked on a
// KeyringWorker, so that the user-interface thread never waits on it. A
// locked keyring may hold a call for as long as its unlock prompt waits.
//
// Answers are remembered for the session: a password stored, kept or looked
// up once is known at once afterwards. A lookup still unanswered after the
// bound gives up with one line on standard error; its late answer is still
// remembered for the next time. Accounts are keyed by the MAC address
// normalised (upper case, ":" between the pairs), so that a MAC address
// written in another case or with "-" finds the same password.
//
// Every member is called on the user-interface thread, and every answer
// comes back on it.
class BackgroundCredentialStore : public CredentialStore
{
public:
    static constexpr std::chrono::seconds DefaultLookupBound{5};

    explicit BackgroundCredentialStore(KeyringWorker::Factory makeStore = &CredentialStore::CreateDefault,
                                       std::chrono::milliseconds lookupBound = DefaultLookupBound);
    ~BackgroundCredentialStore() override;

    // The keyring is written later; true at once.
    bool Store(const wxString& mac, const wxString& user, const wxString& password) override;
    // What is known now; never waits (WhenLookedUp asks the keyring).
    bool Lookup(const wxString& mac, const wxString& user, wxString& password) override;
    bool Erase(const wxString& mac, const wxString& user) override;
    // False until the underlying store answered that it is persistent.
    bool IsPersistent() const override;
    void WhenLookedUp(const wxString& mac, const wxString& user, LookupReady ready) override;
    // The password is used for the session at once, whatever the keyring
    // says; `kept` comes once the keyring confirmed it.
    void Keep(const wxString& mac, const wxString& user, const wxString& password,
              std::function<void()> kept) override;

private:
    using Account = std::pair<wxString, wxString>; // normalised MAC, user
    static Account AccountOf(const wxString& mac, const wxString& user);
    void Answered(const Account& account, bool found, const wxString& password);
    void GiveUp(const Account& account);
    void Deliver(const Account& account, bool found, const wxString& password);
    // Runs `call` on the worker with the store, then notes whether it lasts.
    void Ask(std::function<KeyringWorker::UiCall(CredentialStore&)> call);

    wxEvtHandler m_replies;
    const std::chrono::milliseconds m_lookupBound;
    std::shared_ptr<std::atomic<bool>> m_persistent;
    std::map<Account, std::optional<wxString>> m_known;
    std::map<Account, std::vector<LookupReady>> m_waiting;
    KeyringWorker m_worker; // last: given up before the members above go
};
