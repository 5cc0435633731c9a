// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "plan/number_text.h"

namespace tovrel::plan {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& step) { throw FileError(step + ": " + std::strerror(errno)); }

// The file a write to `path` really lands in: symbolic links followed (a
// dangling one to where its target would be), as the kernel does on open.
fs::path FinalTarget(fs::path path) {
    for (int links = 0;; ++links) {
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0) {
            if (errno == ENOENT) return path;
            Fail("cannot look at " + path.string());
        }
        if (!S_ISLNK(status.st_mode)) return path;
        if (links == 40) throw FileError("too many levels of symbolic links");
        std::error_code error;
        const fs::path target = fs::read_symlink(path, error);
        if (error) throw FileError("cannot read the link " + path.string() + ": " + error.message());
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
}

// The process's umask without changing it (changing it, even briefly, would
// race with files other threads create); umask(2) only where /proc has no
// Umask line.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The temporary file; removed unless it has been renamed into place.
class TemporaryFile {
  public:
    explicit TemporaryFile(const fs::path& beside) {
        const fs::path folder = beside.has_parent_path() ? beside.parent_path() : fs::path(".");
        const std::string pattern = (folder / ("." + beside.filename().string() + ".XXXXXX")).string();
        name_.assign(pattern.begin(), pattern.end());
        name_.push_back('\0');
        fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
        if (fd_ < 0) Fail("cannot create a temporary file in " + folder.string());
    }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!renamed_) ::unlink(name_.data());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(std::string_view contents) {
        while (!contents.empty()) {
            const ssize_t written = ::write(fd_, contents.data(), contents.size());
            if (written < 0 && errno == EINTR) continue;
            if (written < 0) Fail("cannot write");
            contents.remove_prefix(static_cast<std::size_t>(written));
        }
    }

    void Finish(const struct stat* old) {
        // Owner and group as before where the user may set them; chown first, as it clears set-id bits.
        if (old && ::fchown(fd_, old->st_uid, old->st_gid) != 0) {
            // Not allowed to give the file away: it stays the writer's.
        }
        const mode_t mode = old ? (old->st_mode & 07777) : (0666 & ~CurrentUmask());
        if (::fchmod(fd_, mode) != 0) Fail("cannot set the permissions");
        if (::fsync(fd_) != 0) Fail("cannot flush to disk");
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) Fail("cannot write");
    }

    void RenameTo(const fs::path& target) {
        if (::rename(name_.data(), target.c_str()) != 0) Fail("cannot replace the file");
        renamed_ = true;
    }

  private:
    std::vector<char> name_;
    int fd_ = -1;
    bool renamed_ = false;
};

void FlushFolder(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) Fail("saved, but cannot open the folder to flush it");
    // Some file systems cannot flush a folder (EINVAL); the rename is all they offer.
    const bool flushed = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    errno = error;
    if (!flushed) Fail("saved, but cannot flush the folder to disk");
}

class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

std::string TooLarge(std::size_t maxBytes) {
    return "is larger than " + FormatGrouped(static_cast<Extended>(maxBytes), 0) + " bytes";
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view contents) {
    const fs::path target = FinalTarget(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) Fail("cannot look at " + target.string());
    if (exists && S_ISDIR(old.st_mode)) throw FileError("is a folder, not a file");
    if (exists && !S_ISREG(old.st_mode)) throw FileError("is not a regular file");

    TemporaryFile temporary(target);
    temporary.Write(contents);
    temporary.Finish(exists ? &old : nullptr);
    temporary.RenameTo(target);
    FlushFolder(target);
}

std::string ReadSmallFile(const std::string& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO with no writer must not wait for one.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) throw FileError(std::strerror(errno));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) throw FileError(std::strerror(errno));
    if (S_ISDIR(status.st_mode)) throw FileError("is a folder, not a file");
    if (!S_ISREG(status.st_mode)) throw FileError("is not a regular file");
    if (static_cast<std::size_t>(status.st_size) > maxBytes) throw FileError(TooLarge(maxBytes));

    // Read one byte more than allowed, in case the file grew since.
    std::string contents(maxBytes + 1, '\0');
    std::size_t length = 0;
    while (length < contents.size()) {
        const ssize_t got = ::read(file.get(), contents.data() + length, contents.size() - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FileError(std::strerror(errno));
        if (got == 0) break;
        length += static_cast<std::size_t>(got);
    }
    if (length > maxBytes) throw FileError(TooLarge(maxBytes));
    contents.resize(length);
    return contents;
}

}  // namespace tovrel::plan
