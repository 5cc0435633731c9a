// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/offers_text.h"

#include <QRegularExpression>

namespace tovrel::planner {
namespace {

// Splits a line of text into ratios and joins ratios back into such a line, both by the same test
// of the decimal symbol, so that a decimal comma is not taken for a separator.
bool CommaIsDecimal(const LocaleNumbers& numbers) { return numbers.DecimalPoint() == QLatin1String(","); }

}  // namespace

OffersReading ReadOffers(const QString& text, const LocaleNumbers& numbers) {
    static const QRegularExpression withComma(QStringLiteral(R"([,;\s]+)"));
    static const QRegularExpression withoutComma(QStringLiteral(R"([;\s]+)"));
    // A fraction may be typed with spaces around its stroke, "43 / 16": one
    // ratio all the same.
    static const QRegularExpression spacedStroke(QStringLiteral(R"(\s*/\s*)"));
    OffersReading reading;
    // The strokes are closed up before the split, since spaces part ratios: "43 / 16; 38" becomes
    // "43/16; 38" and then two parts, not four. The copy is needed because replace works in place.
    const QStringList parts = QString(text)
                                  .replace(spacedStroke, QStringLiteral("/"))
                                  .split(CommaIsDecimal(numbers) ? withoutComma : withComma, Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        // ratios and texts grow together, so one index fits both.
        if (const std::optional<double> ratio = numbers.ReadRatio(part)) {
            reading.ratios.push_back(*ratio);
            reading.texts << part;
        } else {
            reading.notNumbers << part;
        }
    }
    return reading;
}

QString WriteOffers(const std::vector<double>& ratios, const LocaleNumbers& numbers) {
    QStringList texts;
    for (const double ratio : ratios) texts << numbers.Editable(ratio);
    return texts.join(CommaIsDecimal(numbers) ? QStringLiteral("; ") : QStringLiteral(", "));
}

}  // namespace tovrel::planner
