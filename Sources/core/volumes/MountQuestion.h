#pragma once

// The answer to gvfs's password question for one mount. The account is
// given once: a second question for the same mount means the server
// refused the answer, and asking again would only loop (or, left
// unanswered, leave gvfs to prompt on its own), so the mount is aborted.
class MountQuestion
{
public:
    enum class Answer
    {
        Anonymous, // the guest account, where the server offers it
        Account,   // the account's name and password (or "guest", empty)
        Abort,
    };

    explicit MountQuestion(bool guest) : m_guest(guest) {}

    Answer Next(bool anonymousOffered);
    // The server asked again: it refused the account given.
    bool WasRefused() const { return m_asked > 1; }

private:
    bool m_guest;
    int m_asked = 0;
};
