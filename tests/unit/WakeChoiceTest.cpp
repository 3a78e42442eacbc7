/*
 * Checks that WakeChoice::BracketedMac takes the MAC from the last bracketed part of a wake choice
 * label, using a table of labels and their expected MAC or none.
 */
#include "core/wake/WakeChoice.h"

#include <gtest/gtest.h>

namespace
{
struct ChoiceCase
{
    const char* choice;
    const char* mac; // null: no bracketed part
};
// A missing closing bracket still yields the MAC, dash separators pass unchanged, and a bare MAC
// with no bracket yields nothing.
const ChoiceCase ChoiceCases[] = {
    {"Office (02:10:20:12:34:56)", "02:10:20:12:34:56"},
    {"Office (main) (02:10:20:12:34:56)", "02:10:20:12:34:56"},
    {"(a) (b) (02-ab-cd-12-34-56)", "02-ab-cd-12-34-56"},
    {"Office (02:10:20:12:34:56", "02:10:20:12:34:56"},
    {"Office", nullptr},
    {"02:10:20:12:34:56", nullptr},
};
} // namespace

TEST(WakeChoice, TheMacIsTheLastBracketedPart)
{
    for (const ChoiceCase& row : ChoiceCases)
    {
        const std::optional<wxString> mac = WakeChoice::BracketedMac(wxString::FromUTF8(row.choice));
        if (row.mac)
        {
            ASSERT_TRUE(mac.has_value()) << row.choice;
            EXPECT_EQ(wxString(row.mac), *mac) << row.choice;
        }
        else
        {
            EXPECT_FALSE(mac.has_value()) << row.choice;
        }
    }
}
