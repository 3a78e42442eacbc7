/*
 * Checks how a name becomes one path component and settings entry. Plain names pass unchanged.
 * '/', '%', control characters and the whole names "." and ".." become uppercase %XX escapes, and
 * Unescaped turns them back. A name holding line breaks, written through SettingsStore, reads back
 * only under its own key.
 */
#include "core/base/PathComponent.h"
#include "core/settings/SettingsStore.h"

#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <set>

TEST(PathComponent, PlainNamesStayAsTheyAre)
{
    for (const char* name : {"Docs", "My Share", "caf\xC3\xA9", "a.b", "...", "a b,c;d=e", "[x]"})
        EXPECT_EQ(wxString::FromUTF8(name), PathComponent::Escaped(wxString::FromUTF8(name))) << name;
}

TEST(PathComponent, SlashPercentAndControlCharactersAreEscaped)
{
    const struct
    {
        const char* name;
        const char* escaped;
    } cases[] = {
        {"a/b", "a%2Fb"},   {"50%", "50%25"},   {"a%2Fb", "a%252Fb"}, {"a\nb", "a%0Ab"},
        {"a\rb", "a%0Db"},  {"\t", "%09"},      {"a\x7f", "a%7F"},    {".", "%2E"},
        {"..", "%2E%2E"},   {"%2E", "%252E"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.escaped, PathComponent::Escaped(c.name)) << c.name;
    // Built with an explicit length, because a C string would end at the NUL; the NUL comes out as
    // %00.
    EXPECT_EQ("a%00b", PathComponent::Escaped(wxString("a\0b", 3)));
}

// Two different names never share a folder or a settings entry.
TEST(PathComponent, EscapingIsOneToOne)
{
    // Names that would collide if '%' were not escaped itself: "a/b" gives a%2Fb, while "a%2Fb"
    // gives a%252Fb.
    const char* names[] = {"a/b", "a%2Fb", "a%2fb", "a%252Fb", ".", "%2E", "..", "%2E%2E", "a\nb", "a%0Ab", "%", "%25"};
    std::set<wxString> escaped;
    for (const char* name : names)
    {
        EXPECT_TRUE(escaped.insert(PathComponent::Escaped(name)).second) << name;
        EXPECT_EQ(name, PathComponent::Unescaped(PathComponent::Escaped(name))) << name;
    }
    // A '%' not followed by two hex digits is not an escape, so Unescaped leaves it as it is.
    for (const char* plain : {"50%", "%4", "%zz", "a%"})
        EXPECT_EQ(plain, PathComponent::Unescaped(plain)) << "not an escape";
}

// A name holding line breaks cannot write lines of its own into the
// settings file, nor reach another device's group.
TEST(PathComponent, NamesWithLineBreaksStayInTheirEntry)
{
    TempHome home;
    const wxString share = "Docs\n[00:11:22:33:44:55]\nUsername=eve";
    {
        SettingsStore settings;
        settings.Config().Write(SettingsStore::AutoMountKey("02:10:20:11:22:33", share), true);
    }
    // The first store is gone before this one opens, so the checks see what was read back rather
    // than what was held in memory.
    SettingsStore settings;
    EXPECT_FALSE(settings.Config().HasGroup("/00:11:22:33:44:55"));
    EXPECT_TRUE(settings.Config().ReadBool(SettingsStore::AutoMountKey("02:10:20:11:22:33", share), false));
    EXPECT_FALSE(settings.Config().ReadBool(SettingsStore::AutoMountKey("02:10:20:11:22:33", "Docs"), false));
}
