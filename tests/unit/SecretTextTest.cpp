#include "core/base/SecretText.h"

#include <gtest/gtest.h>

// The characters are overwritten where the string held them, not merely
// dropped (clearing keeps the buffer, so it can be looked at).
TEST(SecretText, WipeOverwritesTheCharactersInTheirBuffer)
{
    wxString password = "admin secret with more characters than fit in place";
    const size_t length = password.length();
    const wchar_t* buffer = password.wc_str();
    SecretText::Wipe(password);
    EXPECT_TRUE(password.empty());
    EXPECT_EQ(buffer, password.wc_str()) << "the same buffer, kept by the cleared string";
    for (size_t i = 0; i < length; ++i)
        EXPECT_EQ(L'\0', buffer[i]) << i;

    wxString empty;
    SecretText::Wipe(empty);
    EXPECT_TRUE(empty.empty());
}
