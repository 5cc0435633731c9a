// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace tovrel {

// The decimal symbol of the user's numeric locale (LC_ALL, LC_NUMERIC, LANG,
// as set in the environment now), in UTF-8; empty when that locale cannot be
// loaded.
std::string LocaleDecimalSymbol();

// Reads the symbol and hands it to the number rules, which keep it when it is
// one character and fall back to "." otherwise.
void ReadDecimalSeparator();

}  // namespace tovrel
