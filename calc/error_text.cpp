// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc/error_text.h"

namespace tovrel {

std::string ErrorDisplayText(std::string_view message) {
    std::string text(message);
    // Any byte of a multi-byte UTF-8 character is above '.', so checking the
    // last byte is the same as checking the last character.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) {
        text += '.';
    }
    return text;
}

}  // namespace tovrel
