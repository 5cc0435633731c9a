// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "plan/files.h"
#include "tests/plan/as_another_user.h"
#include "tests/plan/temp_folder.h"

namespace {

using namespace plan_test;
using tovrel::plan::DisplayPath;
using tovrel::plan::FileError;
using tovrel::plan::IsReadOnlyFile;
using tovrel::plan::WriteFileAtomically;

mode_t Mode(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

ino_t Inode(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_ino;
}

std::string WriteError(const std::string& path, const std::string& contents) {
    try {
        WriteFileAtomically(path, contents);
    } catch (const FileError& error) {
        return error.what();
    }
    return "";
}

// Sets the umask for one test and puts it back.
class ScopedUmask {
  public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }

  private:
    mode_t old_;
};

TEST(AtomicFile, NewFileTakesItsPermissionsFromTheUmask) {
    TempFolder folder;
    for (const mode_t mask : {022, 077, 002}) {
        ScopedUmask umask(mask);
        const std::string path = folder.File("new" + std::to_string(mask));
        WriteFileAtomically(path, "contents\n");
        EXPECT_EQ(ReadText(path), "contents\n");
        EXPECT_EQ(Mode(path), 0666 & ~mask) << std::oct << mask;
    }
}

TEST(AtomicFile, ReplacesTheFileWholeAndKeepsItsPermissions) {
    TempFolder folder;
    const std::string path = folder.File("jinty.tovrelplan");
    WriteText(path, "old contents, longer than the new\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const ino_t before = Inode(path);

    WriteFileAtomically(path, "new\n");
    EXPECT_EQ(ReadText(path), "new\n");
    EXPECT_EQ(Mode(path), 0640u);
    EXPECT_NE(Inode(path), before);  // a new file renamed into place, not the old one rewritten
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"jinty.tovrelplan"});  // no temporary file left
}

// A file the user made read-only is replaced only when the window has asked
// (the core decides nothing about it): the new file is as read-only as the
// old one, and beside it nothing has changed.
TEST(AtomicFile, AReadOnlyFileStaysReadOnly) {
    TempFolder folder;
    const std::string path = folder.File("jinty.tovrelplan");
    const std::string other = folder.File("other.tovrelplan");
    WriteText(path, "old\n");
    WriteText(other, "other\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);

    WriteFileAtomically(path, "new\n");
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(ReadText(path), "new\n");
    EXPECT_EQ(after.st_mode, before.st_mode);  // the type and 0444, nothing else
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(ReadText(other), "other\n");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"jinty.tovrelplan", "other.tovrelplan"}));
}

TEST(AtomicFile, FollowsASymbolicLinkAndLeavesTheLink) {
    TempFolder folder;
    std::filesystem::create_directory(folder.path() / "designs");
    const std::string target = folder.File("designs/jinty.tovrelplan");
    WriteText(target, "old\n");
    ASSERT_EQ(::chmod(target.c_str(), 0604), 0);
    const std::string link = folder.File("link.tovrelplan");
    std::filesystem::create_symlink("designs/jinty.tovrelplan", link);  // relative to the link's folder
    const std::string chain = folder.File("chain.tovrelplan");
    std::filesystem::create_symlink("link.tovrelplan", chain);

    WriteFileAtomically(chain, "new\n");
    EXPECT_TRUE(std::filesystem::is_symlink(chain));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadText(target), "new\n");
    EXPECT_EQ(Mode(target), 0604u);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"chain.tovrelplan", "designs", "link.tovrelplan"}));

    // A dangling link: its target is created.
    const std::string dangling = folder.File("dangling.tovrelplan");
    std::filesystem::create_symlink("designs/new.tovrelplan", dangling);
    WriteFileAtomically(dangling, "created\n");
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(ReadText(folder.File("designs/new.tovrelplan")), "created\n");

    // A loop of links is refused.
    const std::string loop = folder.File("loop");
    std::filesystem::create_symlink("loop", loop);
    EXPECT_EQ(WriteError(loop, "x"), "too many levels of symbolic links");
}

// The write fails part-way (the file size limit stands in for a full disk):
// the old file is whole and the temporary file is gone.
TEST(AtomicFile, AFailedWriteLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string path = folder.File("jinty.tovrelplan");
    WriteText(path, "old\n");
    const std::string large(64 * 1024, 'x');

    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
    struct rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error = WriteError(path, large);
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(error, "cannot write: File too large");
    EXPECT_EQ(ReadText(path), "old\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"jinty.tovrelplan"});
}

TEST(AtomicFile, AReadOnlyFolderLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string path = folder.File("jinty.tovrelplan");
    WriteText(path, "old\n");
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    const std::string error = AsAnotherUser([&] { return WriteError(path, "new\n"); });
    ::chmod(folder.path().c_str(), 0700);
    EXPECT_EQ(error, "cannot create a temporary file in " + folder.path().string() + ": Permission denied");
    EXPECT_EQ(ReadText(path), "old\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"jinty.tovrelplan"});
}

// Sets a file's (or a link's own) modification time this long ago.
void SetAge(const std::string& path, std::chrono::seconds age) {
    struct timespec now {};
    ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &now), 0);
    const struct timespec then { now.tv_sec - static_cast<time_t>(age.count()), now.tv_nsec };
    const struct timespec times[2] = {then, then};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// A save that dies while writing, as a crash or a kill would end it: the
// child's file size limit, with SIGXFSZ left to end the process, stops it
// in the middle of writing the temporary file.
void CrashWhileSaving(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        struct rlimit small {};
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 1000;
        ::setrlimit(RLIMIT_FSIZE, &small);
        try {
            WriteFileAtomically(path, std::string(64 * 1024, 'x'));
        } catch (...) {}
        ::_exit(0);  // not reached: the write ends the process
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
}

// What a crashed save left behind is removed by the next save of that file,
// once it is old enough that no save can still be writing it; nothing else
// is touched, however much it looks like a leftover.
TEST(AtomicFile, LeftoversOfACrashedSaveGoWithTheNextSave) {
    using namespace std::chrono_literals;
    TempFolder folder;
    const std::string path = folder.File("jinty.tovrelplan");
    WriteText(path, "old\n");
    CrashWhileSaving(path);
    std::vector<std::string> leftovers;
    for (const std::string& name : folder.Names()) {
        if (name != "jinty.tovrelplan") leftovers.push_back(name);
    }
    ASSERT_EQ(leftovers.size(), 1u);
    ASSERT_EQ(leftovers[0].size(), std::string(".jinty.tovrelplan.XXXXXX").size()) << leftovers[0];
    EXPECT_EQ(ReadText(path), "old\n");
    SetAge(folder.File(leftovers[0]), 2h);
    // Another of the same naming, left an hour and a half ago.
    WriteText(folder.File(".jinty.tovrelplan.Zz09aQ"), "partial");
    SetAge(folder.File(".jinty.tovrelplan.Zz09aQ"), 90min);

    // Look-alikes, all as old, that are not this file's temporaries; and one
    // that is, but is being written now by another save.
    const std::vector<std::string> stay = {
        ".jinty.tovrelplan.abcde",     // five characters after the name
        ".jinty.tovrelplan.abcdefg",   // seven
        ".jinty.tovrelplan.abc-ef",    // not a character mkstemp uses
        ".jinty.tovrelplan.bak.abcd",  // a longer suffix
        "jinty.tovrelplan.abcdef",     // not hidden
        ".other.tovrelplan.abcdef",    // another file's
        ".jinty.tovrelplan~.abcdef",   // another file's, with the name as its start
        ".jinty.tovrelpla.abcdef",     // another file's, the start of the name
        ".jinty.tovrelplan.",          // nothing after the name
    };
    for (const std::string& name : stay) {
        WriteText(folder.File(name), name);
        SetAge(folder.File(name), 2h);
    }
    WriteText(folder.File(".jinty.tovrelplan.NowNow"), "being written");
    SetAge(folder.File(".jinty.tovrelplan.NowNow"), 1min);
    // Of the naming, but no file a save leaves: a link (whose target must
    // stay whole), a folder, a file with a second name.
    WriteText(folder.File("precious"), "precious");
    SetAge(folder.File("precious"), 2h);
    std::filesystem::create_symlink("precious", folder.File(".jinty.tovrelplan.Link00"));
    SetAge(folder.File(".jinty.tovrelplan.Link00"), 2h);
    std::filesystem::create_directory(folder.File(".jinty.tovrelplan.Folder"));
    SetAge(folder.File(".jinty.tovrelplan.Folder"), 2h);
    WriteText(folder.File("linked"), "linked");
    std::filesystem::create_hard_link(folder.File("linked"), folder.File(".jinty.tovrelplan.Hard00"));
    SetAge(folder.File("linked"), 2h);

    WriteFileAtomically(path, "new\n");
    EXPECT_EQ(ReadText(path), "new\n");
    std::vector<std::string> expected = stay;
    expected.insert(expected.end(),
                    {"jinty.tovrelplan", ".jinty.tovrelplan.NowNow", "precious", ".jinty.tovrelplan.Link00",
                     ".jinty.tovrelplan.Folder", "linked", ".jinty.tovrelplan.Hard00"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Names(), expected);
    for (const std::string& name : stay) EXPECT_EQ(ReadText(folder.File(name)), name);
    EXPECT_EQ(ReadText(folder.File(".jinty.tovrelplan.NowNow")), "being written");
    EXPECT_EQ(ReadText(folder.File("precious")), "precious");
    EXPECT_EQ(ReadText(folder.File(".jinty.tovrelplan.Hard00")), "linked");
}

// Another user's leftover in a shared folder is theirs to clear: their next
// save removes it, not ours.
TEST(AtomicFile, AnotherUsersLeftoverStays) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
    using namespace std::chrono_literals;
    TempFolder folder;
    const std::string path = folder.File("jinty.tovrelplan");
    WriteText(path, "old\n");
    const std::string theirs = folder.File(".jinty.tovrelplan.Theirs");
    WriteText(theirs, "theirs");
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    SetAge(theirs, 2h);
    WriteFileAtomically(path, "new\n");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{".jinty.tovrelplan.Theirs", "jinty.tovrelplan"}));
}

// Each byte written out is the byte's value in hex, worked from the UTF-8
// encoding by hand: U+0085 is C2 85, U+202E is E2 80 AE, U+2028 is E2 80 A8.
TEST(DisplayPath, ControlCharactersAndBytesThatAreNoUtf8AreWrittenOut) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"/home/builder/jinty.tovrelplan", "/home/builder/jinty.tovrelplan"},
        {"back\\slash \"quoted\" & tab", "back\\slash \"quoted\" & tab"},
        {"new\nline\r\t", "new\\x0Aline\\x0D\\x09"},
        {"\x1B[31mred\x07", "\\x1B[31mred\\x07"},
        {"del\x7F", "del\\x7F"},
        // UTF-8 letters as they are: ü, a no-break space (U+00A0), 機, a locomotive.
        {"gr\xC3\xBCn\xC2\xA0\xE6\xA9\x9F\xF0\x9F\x9A\x82", "gr\xC3\xBCn\xC2\xA0\xE6\xA9\x9F\xF0\x9F\x9A\x82"},
        // C1 controls (NEL, CSI), the separators and the marks that turn text round.
        {"a\xC2\x85"
         "b\xC2\x9B"
         "c",
         "a\\xC2\\x85b\\xC2\\x9Bc"},
        {"txt\xE2\x80\xAE"
         "fdp.exe",
         "txt\\xE2\\x80\\xAEfdp.exe"},
        {"one\xE2\x80\xA8two\xE2\x80\xA9", "one\\xE2\\x80\\xA8two\\xE2\\x80\\xA9"},
        {"\xE2\x80\x8E\xE2\x80\x8F\xE2\x81\xA6\xE2\x81\xA9",
         "\\xE2\\x80\\x8E\\xE2\\x80\\x8F\\xE2\\x81\\xA6\\xE2\\x81\\xA9"},
        // No UTF-8: Latin-1, an overlong "/", a surrogate, past U+10FFFF, cut short.
        {"gr\xFCn.tovrelplan", "gr\\xFCn.tovrelplan"},
        {"\xC0\xAF", "\\xC0\\xAF"},
        {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
        {"\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"end\xE6\xA9", "end\\xE6\\xA9"},
        {"\xE6\xA9x", "\\xE6\\xA9x"},
    };
    for (const auto& [path, shown] : cases) {
        EXPECT_EQ(DisplayPath(path), shown) << path;
        EXPECT_EQ(DisplayPath(shown), shown) << "shown again: " << shown;
    }
}

// The question asked as a user other than root: as root, in a child that
// has become nobody.
bool IsReadOnlyFileForAUser(const std::string& path) {
    if (::geteuid() != 0) return IsReadOnlyFile(path);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        ::_exit(IsReadOnlyFile(path) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(ReadOnlyFile, AFileNoOneMayWriteOrThisUserMayNot) {
    TempFolder folder;
    ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
    const auto file = [&](const std::string& name, mode_t mode) {
        const std::string path = folder.File(name);
        WriteText(path, "x");
        EXPECT_EQ(::chmod(path.c_str(), mode), 0);
        return path;
    };
    EXPECT_TRUE(IsReadOnlyFile(file("0444", 0444)));
    EXPECT_TRUE(IsReadOnlyFile(file("0400", 0400)));
    EXPECT_FALSE(IsReadOnlyFile(file("0644", 0644)));
    EXPECT_FALSE(IsReadOnlyFile(file("0200", 0200)));
    EXPECT_FALSE(IsReadOnlyFile(folder.File("missing")));
    EXPECT_FALSE(IsReadOnlyFile(folder.path().string()));
    std::filesystem::create_symlink("0444", folder.File("link"));
    EXPECT_TRUE(IsReadOnlyFile(folder.File("link")));
    // Root's file that only root may write; one that anyone may.
    EXPECT_TRUE(IsReadOnlyFileForAUser("/etc/passwd"));
    EXPECT_FALSE(IsReadOnlyFileForAUser(file("everyone's", 0666)));
}

TEST(AtomicFile, RefusesWhatIsNoFileAndFoldersThatAreNotThere) {
    TempFolder folder;
    EXPECT_EQ(WriteError(folder.path().string(), "x"), "is a folder, not a file");
    EXPECT_EQ(WriteError("/dev/null", "x"), "is not a regular file");
    const std::string missing = folder.File("no/such/folder/jinty.tovrelplan");
    EXPECT_EQ(WriteError(missing, "x"),
              "cannot create a temporary file in " + folder.File("no/such/folder") + ": No such file or directory");
}

TEST(AtomicFile, AFileInTheWorkingFolder) {
    TempFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const std::string error = WriteError("plain.tovrelplan", "here\n");
    std::filesystem::current_path(before);
    EXPECT_EQ(error, "");
    EXPECT_EQ(ReadText(folder.File("plain.tovrelplan")), "here\n");
}

}  // namespace
