// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A broken property ends the run with a message on stderr; libFuzzer then
// keeps the input that caused it as a crash artifact.
#define FUZZ_CHECK(condition, ...)                                                                         \
    do {                                                                                                   \
        if (!(condition)) {                                                                                \
            std::fprintf(stderr, "\nproperty broken: %s\n  at %s:%d\n  ", #condition, __FILE__, __LINE__); \
            std::fprintf(stderr, __VA_ARGS__);                                                             \
            std::fprintf(stderr, "\n");                                                                    \
            std::abort();                                                                                  \
        }                                                                                                  \
    } while (false)

namespace fuzz {

// A text quoted with C escapes for anything unprintable, for failure messages.
inline std::string Quoted(std::string_view text) {
    std::string out = "'";
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '\'') {
            out += static_cast<char>(c);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
    }
    return out + "'";
}

}  // namespace fuzz
