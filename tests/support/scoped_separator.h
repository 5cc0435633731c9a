// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "calc/number_text.h"

namespace tovrel::test {

// Sets the decimal separator for the length of a test and puts the previous
// one back, so no test leaks its locale into the next.
class ScopedDecimalSeparator {
  public:
    explicit ScopedDecimalSeparator(std::string_view localeSymbol) : saved_(tovrel::DecimalSeparator()) {
        tovrel::SetDecimalSeparator(localeSymbol);
    }
    ~ScopedDecimalSeparator() { tovrel::SetDecimalSeparator(saved_); }

    ScopedDecimalSeparator(const ScopedDecimalSeparator&) = delete;
    ScopedDecimalSeparator& operator=(const ScopedDecimalSeparator&) = delete;

  private:
    std::string saved_;
};

// A number text written with "." put into the given separator's form.
inline std::string WithSeparator(std::string_view text, std::string_view separator) {
    std::string out;
    for (char c : text) {
        if (c == '.') {
            out += separator;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace tovrel::test
