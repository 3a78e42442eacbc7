/*
 * Checks VelVossel's two datagram readers. ClassifyAnswer sorts a datagram by its leading word and
 * returns its kind, its whole text, and the text between the first and second slash. IsErrorNotice
 * recognises the error words ERR_PASS and ERR_CONF.
 */
#include "core/discovery/VelVossel.h"

#include <gtest/gtest.h>

#include <string>

using Kind = VelVossel::AnswerKind;

TEST(VelVosselClassify, FirstMatchingBeginningWins)
{
    struct Case
    {
        std::string datagram;
        Kind kind;
        const char* field;
    };
    // Beginnings are tested in order, so CONFERR counts as a LOOK answer and any ERR beginning
    // counts as a failure. Matching is case sensitive: lowercase conf, OK_NET, a bare OK and LOOK
    // are all ignored. NUL or invalid bytes in the field become the replacement character.
    const Case cases[] = {
        {"CONF/00-11-22-33-44-55/true/192.168.1.9/255.255.255.0/192.168.1.1/1.1.1.1/0.0.0.0", Kind::LookAnswer,
         "00-11-22-33-44-55"},
        {"OK_CONF/00:11:22:33:44:55", Kind::Applied, "00:11:22:33:44:55"},
        {"OK_CONF/00:11:22:33:44:55/more", Kind::Applied, "00:11:22:33:44:55"},
        {"ERR_PASS/00:11:22:33:44:55", Kind::Failed, "00:11:22:33:44:55"},
        {"ERR_PASS", Kind::Failed, ""},
        {"ERR_CONF/aa:bb:cc:dd:ee:ff", Kind::Failed, "aa:bb:cc:dd:ee:ff"},
        {"ERRNO/aa:bb:cc:dd:ee:ff", Kind::Failed, "aa:bb:cc:dd:ee:ff"},
        {"ERR", Kind::Failed, ""},
        {"OK_NET/00:11:22:33:44:55", Kind::Ignored, "00:11:22:33:44:55"},
        {"OK", Kind::Ignored, ""},
        {"LOOK", Kind::Ignored, ""},
        {"conf/lower case", Kind::Ignored, "lower case"},
        {"", Kind::Ignored, ""},
        {"CONFERR/x", Kind::LookAnswer, "x"},
        {std::string("OK_CONF/00:11\0:22", 17), Kind::Applied, "00:11\xEF\xBF\xBD:22"},
        {"ERR_PASS/\xFF\xFE", Kind::Failed, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
    {
        const VelVossel::Answer answer = VelVossel::ClassifyAnswer(c.datagram.data(), c.datagram.size());
        EXPECT_EQ(c.kind, answer.kind) << c.datagram;
        EXPECT_EQ(wxString::FromUTF8(c.field), answer.field) << c.datagram;
    }
}

TEST(VelVosselClassify, AnswerTextIsTheWholeDatagram)
{
    // A datagram of the largest allowed size is kept in full in the answer's text.
    const std::string datagram(VelVossel::MaxDatagram, 'C');
    const VelVossel::Answer answer = VelVossel::ClassifyAnswer(datagram.data(), datagram.size());
    EXPECT_EQ(VelVossel::MaxDatagram, answer.text.length());
}

TEST(VelVosselClassify, ErrorNoticesOnTheRequestPort)
{
    struct Case
    {
        std::string datagram;
        bool notice;
    };
    // Only the complete words ERR_PASS and ERR_CONF, with or without a MAC after them, are error
    // notices. ERR_PAS, a bare ERR with a MAC, and every other answer are not.
    const Case cases[] = {
        {"ERR_PASS/00:11:22:33:44:55", true},
        {"ERR_CONF", true},
        {"ERR_PAS", false},
        {"ERR/00:11:22:33:44:55", false},
        {"LOOK", false},
        {"CONF/00:11:22:33:44:55/false/secret/1.2.3.4/255.0.0.0/1.2.3.1/1.2.3.1/0.0.0.0", false},
        {"OK_CONF/00:11:22:33:44:55", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.notice, VelVossel::IsErrorNotice(c.datagram.data(), c.datagram.size())) << c.datagram;
}
