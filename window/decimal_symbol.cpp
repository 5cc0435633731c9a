// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/decimal_symbol.h"

#include <langinfo.h>
#include <locale.h>

#include "calc/number_text.h"

namespace tovrel {

std::string LocaleDecimalSymbol() {
    // A locale object of its own: the environment is read afresh each time,
    // and the process's global C locale is left alone.
    const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
    if (numeric == static_cast<locale_t>(0)) return {};
    std::string symbol = nl_langinfo_l(RADIXCHAR, numeric);
    freelocale(numeric);
    return symbol;
}

void ReadDecimalSeparator() { SetDecimalSeparator(LocaleDecimalSymbol()); }

}  // namespace tovrel
