// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>

namespace tovrel::plan {

// A file could not be read or written; the message says why, without the
// file's name, which the caller puts in front.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace tovrel::plan
