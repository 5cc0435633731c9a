// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "plan/file_error.h"
#include "plan/fixed_text.h"

namespace tovrel::plan {
namespace {

// Reads a whole regular file into a string under a size limit, and reports each failure as a
// FileError. The type and size are checked on the open descriptor rather than on the path, so they
// belong to the very file that is then read. The descriptor is closed on every way out, exceptions
// included.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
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
    // read may return fewer bytes than asked for, so this goes on until the end of the file or a
    // full buffer.
    while (length < contents.size()) {
        const ssize_t got = ::read(file.get(), contents.data() + length, contents.size() - length);
        // A signal interrupted the call before it read anything; try again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FileError(std::strerror(errno));
        if (got == 0) break;
        length += static_cast<std::size_t>(got);
    }
    // With a limit of 100 the buffer holds 101 bytes, so a length of 101 shows that the file is
    // too long.
    if (length > maxBytes) throw FileError(TooLarge(maxBytes));
    // Cuts off the zeros that the file did not fill.
    contents.resize(length);
    return contents;
}

}  // namespace tovrel::plan
