#include "core/engine/AccountAddressRule.h"

// Evidence wins over an answering record address: the device's own interface
// at the new address means it moved, whatever took its old address since.
// Without evidence, something answering at the record's address keeps the
// record there, and silence there is only a reason to ask.
AccountAddressRule::Verdict AccountAddressRule::Decide(const Facts& facts)
{
    if (facts.announcedTrusted || facts.announcedShowsMac)
        return Verdict::MoveConfirmed;
    if (facts.recordAddressAnswers || facts.announcedDeclined)
        return Verdict::Stay;
    return Verdict::MoveAndAsk;
}
