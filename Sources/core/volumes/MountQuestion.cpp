/*
 * Counts each question for one mount and answers only the first.
 */
#include "core/volumes/MountQuestion.h"

MountQuestion::Answer MountQuestion::Next(bool anonymousOffered)
{
    if (++m_asked > 1)
        return Answer::Abort;
    return m_guest && anonymousOffered ? Answer::Anonymous : Answer::Account;
}
