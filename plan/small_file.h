// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

namespace tovrel::plan {

// The whole of a regular file no larger than maxBytes. The size is checked
// before reading, and a FIFO, device or folder is refused without reading
// from it (so nothing blocks). Throws FileError.
std::string ReadSmallFile(const std::string& path, std::size_t maxBytes);

}  // namespace tovrel::plan
