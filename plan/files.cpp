// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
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
            Fail("cannot look at " + DisplayPath(path.string()));
        }
        if (!S_ISLNK(status.st_mode)) return path;
        if (links == 40) throw FileError("too many levels of symbolic links");
        std::error_code error;
        const fs::path target = fs::read_symlink(path, error);
        if (error) throw FileError("cannot read the link " + DisplayPath(path.string()) + ": " + error.message());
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

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// The temporary file of a save of `file` is named "." + its name + "." +
// what mkstemp puts in place of XXXXXX (six of its letters and digits).
std::string TemporaryPrefix(const fs::path& file) { return "." + file.filename().string() + "."; }
constexpr std::size_t kTemporarySuffixLength = 6;

bool IsTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kTemporarySuffixLength || !name.starts_with(prefix)) return false;
    for (const char c : name.substr(prefix.size())) {
        const bool letterOrDigit = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) return false;
    }
    return true;
}

// The temporary file; removed unless it has been renamed into place.
class TemporaryFile {
  public:
    explicit TemporaryFile(const fs::path& beside) {
        const fs::path folder = FolderOf(beside);
        const std::string pattern =
            (folder / (TemporaryPrefix(beside) + std::string(kTemporarySuffixLength, 'X'))).string();
        name_.assign(pattern.begin(), pattern.end());
        name_.push_back('\0');
        fd_ = ::mkostemp(name_.data(), O_CLOEXEC);
        if (fd_ < 0) Fail("cannot create a temporary file in " + DisplayPath(folder.string()));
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
        // (Should this fail, the time stays at 1970, and no leftover is old enough to go.)
        struct stat written {};
        if (::fstat(fd_, &written) == 0) writtenAt_ = written.st_mtim;
        if (::fsync(fd_) != 0) Fail("cannot flush to disk");
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) Fail("cannot write");
    }

    void RenameTo(const fs::path& target) {
        if (::rename(name_.data(), target.c_str()) != 0) Fail("cannot replace the file");
        renamed_ = true;
    }

    // When the contents were written, by the clock of the file system that
    // holds the file.
    const struct timespec& writtenAt() const { return writtenAt_; }

  private:
    std::vector<char> name_;
    int fd_ = -1;
    bool renamed_ = false;
    struct timespec writtenAt_ {};
};

// A save writes its temporary file in well under a second and then waits
// only for the flush to disk, which on a slow or stalled device (a USB
// stick, a network share that went away) may take minutes. So a temporary
// file written within the last hour may belong to a save still under way
// in another window or program, and is left for a later save; one older
// than that is a leftover of a save that never finished. The hour is
// counted on the file system's own clock (the time our own temporary file
// was written), so a network share whose clock differs from this machine's
// does not shorten it. (A save stopped for longer, a process suspended
// mid-save, finds its temporary file gone and fails with a message; the
// file it would have replaced stays whole.)
constexpr std::chrono::seconds kLeftoverAge = std::chrono::hours(1);

// Removes the temporary files of earlier saves of `target` that never
// finished: names of exactly the writer's naming for this file, in its
// folder; regular files with no other name, owned by this user (another
// user's leftover is for their next save); written at least kLeftoverAge
// before `now`. A link is never followed: it is no regular file, and
// unlinkat removes a name, never what a link points to. Failures are
// ignored: the save itself has succeeded, and a leftover that stays is
// tried again by the next save.
void RemoveLeftovers(const fs::path& target, const struct timespec& now) {
    const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return;
    DIR* entries = ::fdopendir(folder);
    if (entries == nullptr) {
        ::close(folder);
        return;
    }
    const std::string prefix = TemporaryPrefix(target);
    while (const struct dirent* entry = ::readdir(entries)) {
        if (!IsTemporaryName(entry->d_name, prefix)) continue;
        struct stat status {};
        if (::fstatat(folder, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(status.st_mode) || status.st_nlink != 1 || status.st_uid != ::geteuid()) continue;
        if (now.tv_sec - status.st_mtim.tv_sec < kLeftoverAge.count()) continue;
        ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(entries);  // closes `folder` too
}

void FlushFolder(const fs::path& file) {
    const fs::path folder = FolderOf(file);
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

// The length of the UTF-8 sequence that starts `text` (RFC 3629: no
// overlong forms, no surrogates, nothing past U+10FFFF), or 0 when it
// starts with no such sequence.
std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continuing = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return false;
        }
        return true;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return continuing(1, 2) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuing(1, 3)) return 0;
        if (lead == 0xE0 && byte(1) < 0xA0) return 0;   // overlong
        if (lead == 0xED && byte(1) >= 0xA0) return 0;  // a surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuing(1, 4)) return 0;
        if (lead == 0xF0 && byte(1) < 0x90) return 0;   // overlong
        if (lead == 0xF4 && byte(1) >= 0x90) return 0;  // past U+10FFFF
        return 4;
    }
    return 0;
}

// Characters that are no text to show: C0, DEL, C1 (U+0080 to U+009F), the
// line and paragraph separators, and the marks that reorder text.
bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200E || c == 0x200F || c == 0x2028 || c == 0x2029 ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

char32_t DecodeUtf8(std::string_view sequence) {
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(sequence[i])); };
    switch (sequence.size()) {
        case 1: return byte(0);
        case 2: return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
        case 3: return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        default:
            return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    }
}

}  // namespace

std::string DisplayPath(std::string_view path) {
    std::string shown;
    shown.reserve(path.size());
    const auto writeOut = [&](std::string_view bytes) {
        for (const char c : bytes) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
            shown += escape;
        }
    };
    while (!path.empty()) {
        const std::size_t length = Utf8SequenceLength(path);
        if (length == 0) {
            writeOut(path.substr(0, 1));
            path.remove_prefix(1);
            continue;
        }
        const std::string_view sequence = path.substr(0, length);
        if (IsControl(DecodeUtf8(sequence))) {
            writeOut(sequence);
        } else {
            shown += sequence;
        }
        path.remove_prefix(length);
    }
    return shown;
}

bool IsReadOnlyFile(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    if ((status.st_mode & 0222) == 0) return true;  // so even for root, who may write anything
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

void WriteFileAtomically(const std::string& path, std::string_view contents) {
    const fs::path target = FinalTarget(path);
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) Fail("cannot look at " + DisplayPath(target.string()));
    if (exists && S_ISDIR(old.st_mode)) throw FileError("is a folder, not a file");
    if (exists && !S_ISREG(old.st_mode)) throw FileError("is not a regular file");

    TemporaryFile temporary(target);
    temporary.Write(contents);
    temporary.Finish(exists ? &old : nullptr);
    temporary.RenameTo(target);
    FlushFolder(target);
    RemoveLeftovers(target, temporary.writtenAt());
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
