// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tovrel::plan {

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
