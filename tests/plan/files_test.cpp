// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "plan/files.h"
#include "temp_folder.h"

namespace {

using namespace plan_test;
using tovrel::plan::FileError;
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

// The write as a user who may not write in the folder. Root may write
// anywhere, so as root the write runs in a child that has become nobody.
std::string WriteErrorAsAnotherUser(const std::string& path, const std::string& contents) {
    if (::geteuid() != 0) return WriteError(path, contents);
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string error = "cannot become nobody";
        if (::setgid(65534) == 0 && ::setuid(65534) == 0) error = WriteError(path, contents);
        const ssize_t written = ::write(pipeEnds[1], error.data(), error.size());
        ::_exit(written == static_cast<ssize_t>(error.size()) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string error;
    char buffer[256];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        error.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return error;
}

TEST(AtomicFile, AReadOnlyFolderLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string path = folder.File("jinty.tovrelplan");
    WriteText(path, "old\n");
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.path().c_str(), 0555), 0);
    const std::string error = WriteErrorAsAnotherUser(path, "new\n");
    ::chmod(folder.path().c_str(), 0700);
    EXPECT_EQ(error, "cannot create a temporary file in " + folder.path().string() + ": Permission denied");
    EXPECT_EQ(ReadText(path), "old\n");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"jinty.tovrelplan"});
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
