/*
 * Tests for VosselCommand::Build and Send, which turn a ConfigurationCommand into one
 * slash-separated text command. The cases pin the field order and spelling, a byte bound of
 * MaxLength counted in UTF-8, and the refusal of fields that would add or shift separators. They
 * also check that a refused build leaves the output string empty. FixedAddressSettings supplies a
 * valid static-address baseline that each case changes in one field.
 */
#include "core/netsettings/VosselCommand.h"

#include <gtest/gtest.h>

namespace
{
// Every field here is valid, so any failure in a test comes from the one field that test changes.
ConfigurationCommand FixedAddressSettings()
{
    ConfigurationCommand settings;
    settings.mac = "00:11:22:AA:bb:55";
    settings.network.dhcp = false;
    settings.password = "s3cret";
    settings.network.ip = "192.168.1.9";
    settings.network.mask = "255.255.255.0";
    settings.network.gateway = "192.168.1.1";
    settings.network.dns = "192.168.1.2";
    settings.network.wins = "0.0.0.0";
    return settings;
}

// The length the command has with an empty password.
size_t LengthWithoutPassword()
{
    ConfigurationCommand settings = FixedAddressSettings();
    // Clearing the password measures the fixed part of the command, so the room left for a
    // password is MaxLength minus this size.
    settings.password.clear();
    std::string datagram;
    EXPECT_TRUE(VosselCommand::Build(settings, datagram));
    return datagram.size();
}
} // namespace

TEST(VosselCommand, FieldsComeInTheProtocolOrder)
{
    std::string datagram;
    ASSERT_TRUE(VosselCommand::Build(FixedAddressSettings(), datagram));
    // Fields follow the CONF tag in the order MAC, DHCP flag, password, IP, mask, gateway, DNS,
    // WINS, and the MAC's mixed case is kept as given.
    EXPECT_EQ("CONF/00:11:22:AA:bb:55/false/s3cret/192.168.1.9/255.255.255.0/192.168.1.1/192.168.1.2/0.0.0.0",
              datagram);
}

TEST(VosselCommand, DhcpChoiceIsSpelledTrue)
{
    ConfigurationCommand settings = FixedAddressSettings();
    settings.network.dhcp = true;
    std::string datagram;
    ASSERT_TRUE(VosselCommand::Build(settings, datagram));
    EXPECT_EQ(0u, datagram.find("CONF/00:11:22:AA:bb:55/true/s3cret/"));
}

TEST(VosselCommand, PasswordIsSentAsUtf8AsTyped)
{
    ConfigurationCommand settings = FixedAddressSettings();
    settings.password = wxString::FromUTF8("p\xC3\xA4ss/w\xE2\x82\xAC rd");
    std::string datagram;
    ASSERT_TRUE(VosselCommand::Build(settings, datagram));
    // The password may hold a slash and multibyte characters, and its UTF-8 bytes are expected
    // unchanged between the DHCP flag and the IP.
    EXPECT_NE(std::string::npos, datagram.find("/false/p\xC3\xA4ss/w\xE2\x82\xAC rd/192.168.1.9/"));
}

// The bound is the datagram size the devices read: a command of exactly
// MaxLength bytes goes out whole, one byte more is refused, never cut.
TEST(VosselCommand, BuiltOnlyWhenItFitsTheDatagramBound)
{
    struct Case
    {
        size_t passwordLength;
        bool built;
    };
    // Example: if MaxLength were 100 and the fixed part 90, room is 10, so passwords of 9 and 10
    // bytes build while 11 and 5000 are refused.
    const size_t room = VosselCommand::MaxLength - LengthWithoutPassword();
    const Case cases[] = {{room - 1, true}, {room, true}, {room + 1, false}, {5000, false}};
    for (const Case& c : cases)
    {
        ConfigurationCommand settings = FixedAddressSettings();
        settings.password = wxString('x', c.passwordLength);
        // Pre-filled so that a refusal must be seen to clear the output, not merely leave it
        // untouched.
        std::string datagram = "left over";
        EXPECT_EQ(c.built, VosselCommand::Build(settings, datagram)) << c.passwordLength;
        if (c.built)
            EXPECT_EQ(LengthWithoutPassword() + c.passwordLength, datagram.size());
        else
            EXPECT_TRUE(datagram.empty());
        EXPECT_LE(datagram.size(), VosselCommand::MaxLength);
    }
}

// Multibyte characters count by their UTF-8 bytes, not by characters.
TEST(VosselCommand, BoundCountsUtf8Bytes)
{
    const size_t room = VosselCommand::MaxLength - LengthWithoutPassword();
    ConfigurationCommand settings = FixedAddressSettings();
    // With a room of 100 this is 34 characters but 102 bytes, so it would fit by character count
    // and fails only because bytes are counted.
    settings.password = wxString(wxUniChar(0x20AC), room / 3 + 1); // 3 bytes each
    std::string datagram;
    EXPECT_FALSE(VosselCommand::Build(settings, datagram));
}

TEST(VosselCommand, FieldsThatWouldChangeTheCommandAreRefused)
{
    struct Case
    {
        const char* what;
        void (*spoil)(ConfigurationCommand&);
    };
    // A slash is refused in the MAC and each address field, a NUL in the password and the IP, and
    // the MAC must be non-empty with no dashes.
    const Case cases[] = {
        {"dashes in MAC", [](ConfigurationCommand& s) { s.mac = "00-11-22-33-44-55"; }},
        {"empty MAC", [](ConfigurationCommand& s) { s.mac.clear(); }},
        {"slash in MAC", [](ConfigurationCommand& s) { s.mac = "00:11:22:33:44/5"; }},
        {"slash in IP", [](ConfigurationCommand& s) { s.network.ip = "1.2.3.4/true"; }},
        {"slash in mask", [](ConfigurationCommand& s) { s.network.mask = "255/255"; }},
        {"slash in gateway", [](ConfigurationCommand& s) { s.network.gateway = "/"; }},
        {"slash in DNS", [](ConfigurationCommand& s) { s.network.dns = "a/b"; }},
        {"slash in WINS", [](ConfigurationCommand& s) { s.network.wins = "0.0.0.0/"; }},
        {"NUL in password", [](ConfigurationCommand& s) { s.password = wxString("ab\0cd", 5); }},
        {"NUL in IP", [](ConfigurationCommand& s) { s.network.ip = wxString("1.2.3.4\0", 8); }},
    };
    for (const Case& c : cases)
    {
        ConfigurationCommand settings = FixedAddressSettings();
        c.spoil(settings);
        std::string datagram;
        EXPECT_FALSE(VosselCommand::Build(settings, datagram)) << c.what;
        EXPECT_TRUE(datagram.empty()) << c.what;
    }
}

TEST(VosselCommand, TooLongCommandIsNotSent)
{
    ConfigurationCommand settings = FixedAddressSettings();
    // The password alone already reaches MaxLength, so with the other fields the command exceeds
    // the bound and Send is expected to report false.
    settings.password = wxString('x', VosselCommand::MaxLength);
    EXPECT_FALSE(VosselCommand::Send(settings));
}
