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

// A file's name or path as messages show it: every byte as it is, but for
// control characters (C0, DEL, and C1 written in UTF-8), the line and
// paragraph separators and the marks that reorder text (U+2028, U+2029,
// U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), and bytes that are
// no UTF-8 (a Latin-1 "gr\xFCn"), each byte of which is written as "\x1B".
// So a name cannot split a message over lines, send a terminal commands or
// turn the text around it; and every name shows differently (but for a
// name that holds such a written-out form itself). The result is UTF-8,
// and showing it again changes nothing.
std::string DisplayPath(std::string_view path);

// Whether the user has made the file at `path` read-only (a link is
// followed): a regular file that gives no one leave to write it, or that
// this user may not write. A file that is not there, and a file in a
// folder the user cannot write in, are not read-only: saving tells why it
// fails. Nothing here refuses to write: a window asks the user first.
bool IsReadOnlyFile(const std::string& path);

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
// old file is untouched, and FileError says why. After a save, temporary
// files of the same naming left by saves that never finished (a crash) are
// removed once they are old enough that no save can still be writing them.
void WriteFileAtomically(const std::string& path, std::string_view contents);

}  // namespace tovrel::plan
