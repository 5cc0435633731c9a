// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tovrel::plan {

// A file could not be read or written; the message says why, without the
// file's name, which the caller puts in front.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The whole of a regular file no larger than maxBytes. The size is checked
// before reading, and a FIFO, device or folder is refused without reading
// from it (so nothing blocks). Throws FileError.
std::string ReadSmallFile(const std::string& path, std::size_t maxBytes);

// Replaces the file at `path` with `contents` so that a crash or a full disk
// at any moment leaves either the old file or the new one whole: the
// contents go to a temporary file in the same folder, are flushed to disk,
// take the old file's permissions (a new file those a new file would get
// from the umask), and the temporary file is renamed over the old one; then
// the folder itself is flushed. A symbolic link is followed and its target
// replaced; the link stays. On failure the temporary file is removed, the
// old file is untouched, and FileError says why.
void WriteFileAtomically(const std::string& path, std::string_view contents);

}  // namespace tovrel::plan
