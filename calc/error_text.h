// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace tovrel {

// The text the error display shows for an exception's message: a full stop
// is added when the last character's code is above that of "." — so
// "Floating point overflow" gains one and "... (-1)" does not.
std::string ErrorDisplayText(std::string_view message);

}  // namespace tovrel
