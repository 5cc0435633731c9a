// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace tovrel::soak {

class RandomSource;

// Text a user might type into a value box: ordinary numbers with the
// program's decimal separator most often, and now and then something
// awkward: huge or tiny values, negative numbers, exponent forms, an empty
// box, spaces, letters, digits of other scripts and the other separator.
QString RandomBoxText(RandomSource& random, const QString& separator);

}  // namespace tovrel::soak
