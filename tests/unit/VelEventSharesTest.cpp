#include "core/model/VelEvent.h"

#include <gtest/gtest.h>

#include <memory>

// The shares a listing thread read travel in the event; the clone that
// waits in the queue owns its own copies of every text.
TEST(VelEventShares, CloneCopiesTheSharesDeeply)
{
    VelEvent event;
    event.Kind = ShareListReceived;
    event.Shares.push_back({wxString::FromUTF8("Caf\xC3\xA9"), "enabled", "no", "yes", "no", "maybe", "yes"});
    event.Shares.push_back({"B", "disabled", "", "", "", "", ""});
    std::unique_ptr<VelEvent> clone(static_cast<VelEvent*>(event.Clone()));
    ASSERT_EQ(2u, clone->Shares.size());
    const ListedShare& original = event.Shares[0];
    const ListedShare& copy = clone->Shares[0];
    EXPECT_EQ(original.ShareName, copy.ShareName);
    EXPECT_EQ("maybe", copy.Netatalk);
    EXPECT_EQ("yes", copy.Samba);
    EXPECT_EQ("disabled", clone->Shares[1].Status);
    EXPECT_NE(original.ShareName.wc_str(), copy.ShareName.wc_str());
    EXPECT_NE(original.Samba.wc_str(), copy.Samba.wc_str());
}
