// The parts of the GIO mount method that need no gvfs: the setting, the
// volume's location and its comparison, the folder's link, and the answer
// to the password question.
#include "support/TempHome.h"

#include "core/volumes/MountLink.h"
#include "core/volumes/MountMethod.h"
#include "core/volumes/MountQuestion.h"
#include "core/volumes/SmbName.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

// An explicit "gio" or "cifs" is used whatever gioCanMount says, as " GIO " with false and "cifs"
// with true show. Case and surrounding spaces are ignored. "auto", the empty entry and unknown
// text follow gioCanMount.
TEST(MountMethodSetting, ReadsTheEntryAndResolvesAutoByWhatGioOffers)
{
    const struct
    {
        const char* entry;
        bool gioCanMount;
        MountMethod::Kind used;
    } cases[] = {
        {"auto", true, MountMethod::Gio},
        {"auto", false, MountMethod::Cifs},
        {"", true, MountMethod::Gio},
        {"nonsense", false, MountMethod::Cifs},
        {" GIO ", false, MountMethod::Gio},
        {"gio", true, MountMethod::Gio},
        {"cifs", true, MountMethod::Cifs},
        {"Cifs", false, MountMethod::Cifs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.used, MountMethod::Resolve(MountMethod::Parse(c.entry), c.gioCanMount))
            << c.entry << " " << c.gioCanMount;
}

TEST(SmbLocation, EscapesTheShareAndMatchesMountRootsWithoutRegardToCase)
{
    // Space, '#', '?' and '%' are percent-escaped. A non-ASCII share is escaped by its UTF-8
    // bytes: ü is C3 BC and becomes %C3%BC.
    EXPECT_EQ("smb://192.0.2.2/Docs", SmbName::Location("192.0.2.2", "Docs"));
    EXPECT_EQ("smb://192.0.2.2/My%20Share%23%3F%25", SmbName::Location("192.0.2.2", "My Share#?%"));
    EXPECT_EQ("smb://192.0.2.2/B%C3%BCro", SmbName::Location("192.0.2.2", wxString::FromUTF8("Büro")));
    EXPECT_EQ("ftp://192.0.2.2/My%20Share%23%3F%25", SmbName::FtpLocation("192.0.2.2", "My Share#?%"));
    EXPECT_EQ("ftp://192.0.2.2/B%C3%BCro", SmbName::FtpLocation("192.0.2.2", wxString::FromUTF8("Büro")));

    const struct
    {
        const char* root;
        const char* share;
        bool same;
    } cases[] = {
        {"smb://192.0.2.2/docs/", "Docs", true},
        {"smb://192.0.2.2/Docs", "Docs", true},
        {"smb://192.0.2.2/my%20share/", "My Share", true},
        {"smb://192.0.2.2/b%C3%9CRO/", "Büro", true},
        {"smb://192.0.2.3/docs/", "Docs", false},
        {"smb://192.0.2.2/docs2/", "Docs", false},
        {"smb://192.0.2.2/docs/sub/", "Docs", false},
        {"smb://192.0.2.2/", "Docs", false},
        {"sftp://192.0.2.2/docs/", "Docs", false},
        {"smb://192.0.2.2/%FF/", "Docs", false},
    };
    // A root matches after unescaping and ignoring case, with or without a trailing slash;
    // "b%C3%9CRO" (Ü uppercase) matches Büro. A different host, a longer name, a subfolder, no
    // share, another scheme or an undecodable escape does not match.
    for (const auto& c : cases)
        EXPECT_EQ(c.same, SmbName::SameVolume(c.root, "192.0.2.2", wxString::FromUTF8(c.share))) << c.root;
}

// gvfsd-fuse's root lies in the test's own runtime folder.
class MountLinks : public testing::Test
{
protected:
    // Points XDG_RUNTIME_DIR at the temp home's "run" folder, so FuseRoot resolves inside the
    // test's own folder. The previous value is saved for TearDown.
    void SetUp() override
    {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        // A null pointer records that the variable was unset, so TearDown can unset it again
        // instead of setting it empty.
        m_runtime = runtime ? std::make_unique<std::string>(runtime) : nullptr;
        ::setenv("XDG_RUNTIME_DIR", m_home.File("run").utf8_str(), 1);
    }
    void TearDown() override
    {
        if (m_runtime)
            ::setenv("XDG_RUNTIME_DIR", m_runtime->c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
    }

    // The link location every test uses, under the temp home.
    std::string Folder() const { return m_home.File("kelvo_mount/Office/Docs").utf8_string(); }
    // A folder of the user's.
    std::string Target(const char* name) const
    {
        // The mkdir result is ignored, so calling this for a folder that already exists is
        // harmless.
        const std::string target = m_home.File(name).utf8_string();
        ::mkdir(target.c_str(), 0700);
        return target;
    }
    // A mount's local path under gvfsd-fuse's root.
    std::string FuseTarget(const char* name) const
    {
        // Makes "run" before "run/gvfs", because mkdir creates one level at a time.
        for (const char* folder : {"run", "run/gvfs"})
            ::mkdir(m_home.File(folder).utf8_str(), 0700);
        return Target((std::string("run/gvfs/") + name).c_str());
    }
    static std::string LinkOf(const std::string& path)
    {
        char buffer[4096];
        const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
        // readlink does not add a terminating NUL, so the returned length bounds the string. A
        // failure, or a path that is not a link, gives "".
        return length > 0 ? std::string(buffer, length) : "";
    }
    static bool Exists(const std::string& path)
    {
        struct stat info;
        // lstat does not follow links, so a dangling link still counts as existing.
        return ::lstat(path.c_str(), &info) == 0;
    }

    TempHome m_home;
    std::unique_ptr<std::string> m_runtime;
};

TEST_F(MountLinks, AnAbsentOrEmptyFolderOrAStaleLinkBecomesTheLink)
{
    const std::string target = FuseTarget("smb-share:server=192.0.2.2,share=docs");
    using Outcome = MountLink::Outcome;
    // Absent: the parents are made.
    EXPECT_EQ(Outcome::Ready, MountLink::Check(Folder()));
    // Placing into an absent folder creates its parents and leaves a link to the target.
    EXPECT_EQ(Outcome::Ready, MountLink::Place(Folder(), target));
    EXPECT_EQ(target, LinkOf(Folder()));
    EXPECT_EQ(target, MountLink::LiveTarget(Folder()));
    EXPECT_EQ(Outcome::Ready, MountLink::Place(Folder(), target)) << "placing it again changes nothing";

    // The mount went: the link is stale and gives way.
    ::rmdir(target.c_str());
    EXPECT_EQ("", MountLink::LiveTarget(Folder())) << "a link whose target vanished";
    EXPECT_EQ(Outcome::Ready, MountLink::Check(Folder()));
    const std::string other = FuseTarget("smb-share:server=192.0.2.2,share=other");
    EXPECT_EQ(Outcome::Ready, MountLink::Place(Folder(), other));
    EXPECT_EQ(other, LinkOf(Folder()));

    // An empty folder (the kernel method's) gives way too.
    MountLink::Remove(Folder());
    ASSERT_EQ(0, ::mkdir(Folder().c_str(), 0700));
    // An empty directory is replaced by the link.
    EXPECT_EQ(Outcome::Ready, MountLink::Place(Folder(), other));
    EXPECT_EQ(other, LinkOf(Folder()));
    MountLink::Remove(Folder());
    struct stat info;
    EXPECT_NE(0, ::lstat(Folder().c_str(), &info)) << "the link is removed";
}

TEST_F(MountLinks, WhatBelongsToTheUserStaysAndIsReported)
{
    const std::string target = FuseTarget("smb-share:server=192.0.2.2,share=docs");
    const std::string elsewhere = Target("elsewhere");
    using Outcome = MountLink::Outcome;
    ASSERT_EQ(Outcome::Ready, MountLink::Check(Folder()));

    ASSERT_EQ(0, ::mkdir(Folder().c_str(), 0700));
    std::ofstream(Folder() + "/notes.txt") << "mine\n";
    // A folder with content is Occupied for both Check and Place.
    EXPECT_EQ(Outcome::Occupied, MountLink::Check(Folder()));
    EXPECT_EQ(Outcome::Occupied, MountLink::Place(Folder(), target));
    MountLink::Remove(Folder());
    EXPECT_TRUE(std::ifstream(Folder() + "/notes.txt").good()) << "a folder with content is kept";
    ::unlink((Folder() + "/notes.txt").c_str());
    ::rmdir(Folder().c_str());

    ASSERT_EQ(0, ::symlink(elsewhere.c_str(), Folder().c_str()));
    // A link to a folder outside the fuse root is Occupied, and Place leaves it pointing where it
    // did.
    EXPECT_EQ(Outcome::Occupied, MountLink::Check(Folder()));
    EXPECT_EQ(Outcome::Occupied, MountLink::Place(Folder(), target));
    EXPECT_EQ(elsewhere, LinkOf(Folder()));
    ::unlink(Folder().c_str());

    std::ofstream(Folder()) << "a file\n";
    EXPECT_EQ(Outcome::Occupied, MountLink::Place(Folder(), target));
    ::unlink(Folder().c_str());

    // A device name that is a file where a folder must be.
    const std::string blocked = m_home.File("kelvo_mount/File/Docs").utf8_string();
    std::ofstream(m_home.File("kelvo_mount/File").utf8_string()) << "x\n";
    // The result is Failed rather than Occupied, because the parent "File" is a plain file and the
    // folder cannot be made at all.
    EXPECT_EQ(Outcome::Failed, MountLink::Place(blocked, target));
}

// Only a link into gvfsd-fuse's root, or to the mount recorded, is ours to
// replace and remove; any other link is the user's, live or not.
TEST_F(MountLinks, OnlyALinkIntoTheFuseRootOrToTheRecordedMountIsOurs)
{
    const std::string fuse = MountLink::FuseRoot();
    // FuseRoot is XDG_RUNTIME_DIR followed by "/gvfs".
    EXPECT_EQ(m_home.File("run/gvfs").utf8_string(), fuse);
    const std::string mount = FuseTarget("smb-share:server=192.0.2.2,share=docs");
    const std::string usersFolder = Target("photos");
    const std::string usersFile = m_home.File("notes.txt").utf8_string();
    std::ofstream(usersFile) << "mine\n";
    const std::string recorded = Target("recorded-mount");
    using Outcome = MountLink::Outcome;
    const struct
    {
        const char* what;
        std::string link;
        std::string recorded; // what the unmount knows of the mount
        Outcome check;
        bool removed;
    } cases[] = {
        {"a link to a file of the user's", usersFile, "", Outcome::Occupied, false},
        {"a link to a live folder of the user's", usersFolder, "", Outcome::Occupied, false},
        {"a link to a drive of the user's not there now", m_home.File("unplugged").utf8_string(), "",
         Outcome::Occupied, false},
        {"a relative link", "../photos", "", Outcome::Occupied, false},
        {"a link that climbs out of the root", fuse + "/../../photos", "", Outcome::Occupied, false},
        {"a link to the root itself", fuse, "", Outcome::Occupied, false},
        {"a link to a live mount", mount, "", Outcome::Ready, true},
        {"a link to a mount that went", fuse + "/smb-share:server=192.0.2.9,share=gone", "", Outcome::Ready, true},
        {"a link to the mount recorded elsewhere", recorded, recorded, Outcome::Ready, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case starts from an absent folder; if a previous case left something behind, the
        // loop stops here.
        ASSERT_EQ(Outcome::Ready, MountLink::Check(Folder()));
        ASSERT_EQ(0, ::symlink(c.link.c_str(), Folder().c_str()));
        EXPECT_EQ(c.check, MountLink::Check(Folder(), c.recorded));
        // Place targets the recorded mount when there is one, otherwise the live mount under the
        // fuse root.
        EXPECT_EQ(c.check, MountLink::Place(Folder(), c.recorded.empty() ? mount : c.recorded));
        if (c.check == Outcome::Occupied)
        {
            EXPECT_EQ(c.link, LinkOf(Folder())) << "left as it was";
            EXPECT_EQ("", MountLink::LiveTarget(Folder())) << "never opened as the volume";
        }
        ::unlink(Folder().c_str());
        // The link is made again, because Place may have replaced it.
        ASSERT_EQ(0, ::symlink(c.link.c_str(), Folder().c_str()));
        MountLink::Remove(Folder(), c.recorded);
        EXPECT_EQ(c.removed, !Exists(Folder()));
        ::unlink(Folder().c_str());
    }
    // The user's file and folder survive every case.
    EXPECT_TRUE(std::ifstream(usersFile).good());
    EXPECT_TRUE(Exists(usersFolder));

    // Without a runtime folder, gvfsd-fuse mounts in the cache folder.
    ::unsetenv("XDG_RUNTIME_DIR");
    // With the variable unset, the root falls back to the home folder's ".cache/gvfs".
    EXPECT_EQ(m_home.File(".cache/gvfs").utf8_string(), MountLink::FuseRoot());
}

TEST(PasswordQuestion, IsAnsweredOnceThenTheMountIsAborted)
{
    using Answer = MountQuestion::Answer;
    const struct
    {
        bool guest;
        bool anonymousOffered;
        Answer first;
    } cases[] = {
        {true, true, Answer::Anonymous},
        {true, false, Answer::Account},
        {false, true, Answer::Account},
        {false, false, Answer::Account},
    };
    for (const auto& c : cases)
    {
        // The first Next answers Anonymous only for a guest when anonymous access is offered, and
        // Account otherwise; every later call answers Abort.
        MountQuestion question(c.guest);
        EXPECT_EQ(c.first, question.Next(c.anonymousOffered));
        EXPECT_EQ(Answer::Abort, question.Next(c.anonymousOffered)) << "a second question is a refusal";
        EXPECT_EQ(Answer::Abort, question.Next(c.anonymousOffered));
    }
}
