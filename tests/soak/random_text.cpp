// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/soak/random_text.h"

#include <vector>

#include "tests/soak/random_source.h"

namespace tovrel::soak {
namespace {

QString Digits(RandomSource& random, int count) {
    QString digits;
    for (int i = 0; i < count; ++i) digits += QChar(u'0' + random.Below(10));
    return digits;
}

// Digits with an optional fraction, as a user types a measurement.
QString PlainNumber(RandomSource& random, const QString& separator) {
    QString number = QString::number(random.Pick(std::vector<int>{0, 1, 2, 5, 10, 38, 78, 100, 152, 16500}) +
                                     random.Below(random.Pick(std::vector<int>{1, 10, 100, 1000, 100000})));
    if (random.Chance(0.4)) number += separator + Digits(random, random.Between(0, 3));
    return number;
}

QString ExponentForm(RandomSource& random, const QString& separator) {
    QString mantissa = random.Chance(0.2) ? QString() : PlainNumber(random, separator);
    if (mantissa.isEmpty() && random.Chance(0.5)) mantissa = separator;
    QString exponent = random.Chance(0.5) ? QStringLiteral("E") : QStringLiteral("e");
    exponent += random.Pick(std::vector<QString>{"", "", "+", "-"});
    if (random.Chance(0.7)) {
        exponent += random.Pick(std::vector<QString>{"", "0", "1", "2", "3", "4", "5", "6"});
    } else {
        exponent += random.Pick(std::vector<QString>{"9", "15", "38", "300", "307", "308", "309", "320", "400", "499",
                                                     "500", "600", "4932", "5000"});
    }
    return mantissa + exponent;
}

// Values at and beyond the edges of a double and of extended precision.
// clang-format off
const std::vector<QString> kHuge = {
    "1E400", "-1E400", "1E308", "1.7976931348623157E308", "1.8E308", "-1.8E308", "1E4932", "1.2E4932",
    "1E4933", "1E5000", "1E-400", "4.9E-324", "1E-320", "1E-5000", "1E499", "1E500", "123456789012345678901234",
};
// clang-format on

// Texts the rules must refuse or read in a surprising but stated way.
// clang-format off
const std::vector<QString> kOdd = {
    "",     " ",      "   ",  " 12 ",  "1 2",   "abc",  "x",     "E5",   "e",   "+",    "-",     ".",
    "-.",   "5E",     "5e-",  "+2",    "--1",   "1e",   "nan",   "inf",  "0x10", "1/2",  "12abc", "0",
    "-0",   "0.0",    "0E0",  "00001", ".5",    "5.",   "1..2",  "1e3e3",
};
// clang-format on

// Digits and letters outside ASCII: Arabic-Indic and full-width digits, the
// Arabic decimal separator, superscripts, fractions, letters.
// clang-format off
const std::vector<QString> kNonAscii = {
    QString::fromUtf8("١٢"),   QString::fromUtf8("١٢٫٥"), QString::fromUtf8("１２"), QString::fromUtf8("ß"),
    QString::fromUtf8("²"),    QString::fromUtf8("½"),    QString::fromUtf8("€5"),   QString::fromUtf8("12٫5"),
    QString::fromUtf8("é"),    QString::fromUtf8("٣E٢"),  QString::fromUtf8("−5"),   QString::fromUtf8("１．５"),
};
// clang-format on

// A short run of characters that all look at home in a number.
QString NumberishJunk(RandomSource& random, const QString& separator) {
    const QString alphabet = QStringLiteral("0123456789eE+- ") + separator + separator + QStringLiteral(",.");
    QString text;
    const int length = random.Between(1, 10);
    for (int i = 0; i < length; ++i) text += alphabet[random.Below(static_cast<int>(alphabet.size()))];
    return text;
}

}  // namespace

QString RandomBoxText(RandomSource& random, const QString& separator) {
    const QString other = separator == QStringLiteral(",") ? QStringLiteral(".") : QStringLiteral(",");
    switch (random.Weighted({44, 8, 10, 3, 2, 6, 6, 5, 6, 4, 3})) {
        case 0: return PlainNumber(random, separator);
        case 1: return QStringLiteral("-") + PlainNumber(random, separator);
        case 2: return ExponentForm(random, separator);
        case 3: return random.Pick(kHuge);
        case 4: return QString(300, QLatin1Char('9'));
        case 5: return random.Pick(kOdd);
        case 6: return random.Pick(kNonAscii);
        case 7: return QString::number(random.Below(100000)) + other + Digits(random, random.Between(1, 3));
        case 8: return NumberishJunk(random, separator);
        case 9:
            return QString(random.Between(1, 3), QLatin1Char(' ')) + PlainNumber(random, separator) +
                   QString(random.Between(0, 2), QLatin1Char(' '));
        default: return QString();
    }
}

}  // namespace tovrel::soak
