/*
 * Checks the model table's five queries, each row giving one name's expected answers. Keep is
 * passed as the fallback for class and code, so a Keep in a row means the table leaves the
 * caller's value unchanged for that name. Names match exactly: a different case or a trailing
 * space counts as unknown.
 */
#include "core/model/DeviceModels.h"

#include <gtest/gtest.h>

TEST(DeviceModels, TableOfModels)
{
    // 42 is just a value no row of the table yields.
    constexpr int Keep = 42; // a value the table must leave as it is
    const struct
    {
        const char* model;
        bool listsShares;
        int variant;
        int modelClass;
        int code;
        bool wakeable;
    } cases[] = {
        {"SK", true, ListingShareFolder, 2, 1, false},
        {"SK mini", false, ListingNone, 1, 0, false},
        {"Torvik Duo", true, ListingChallengeLogin, 1, 3, false},
        {"Torvik Quint", true, ListingChallengeLogin, 1, 6, true},
        {"Stordeck Tower", false, ListingNone, 1, 2, false},
        {"KelvoAtrium", false, ListingNone, 0, 7, false},
        {"Orin Network", true, ListingChallengeLogin, 0, 4, true},
        {"Tower Network", true, ListingChallengeLogin, 0, 5, true},
        {"KelvoCloister", false, ListingBasicLogin, 0, Keep, false},
        {"Stordeck", false, ListingNone, Keep, 8, false},
        {"Torvik duo", false, ListingNone, 0, Keep, false},
        {"SK ", false, ListingNone, 0, Keep, false},
        {"", false, ListingNone, 0, Keep, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(c.listsShares, DeviceModels::CanListShares(c.model));
        EXPECT_EQ(c.variant, DeviceModels::ListingVariant(c.model));
        EXPECT_EQ(c.modelClass, DeviceModels::ModelClass(c.model, Keep));
        EXPECT_EQ(c.code, DeviceModels::ModelCode(c.model, Keep));
        EXPECT_EQ(c.wakeable, DeviceModels::CanWakeOnLan(c.model));
    }
}

TEST(DeviceModels, AbsentNameListsNothing)
{
    // A null name counts as unknown.
    EXPECT_FALSE(DeviceModels::CanListShares(nullptr));
    EXPECT_EQ(ListingNone, DeviceModels::ListingVariant(nullptr));
    EXPECT_FALSE(DeviceModels::CanWakeOnLan(nullptr));
}

TEST(DeviceModels, LegacyDevicesAreStordecks)
{
    EXPECT_STREQ("Stordeck", DeviceModels::LegacyModel);
    // The legacy model is a table entry that lists no shares.
    EXPECT_FALSE(DeviceModels::CanListShares(DeviceModels::LegacyModel));
}
