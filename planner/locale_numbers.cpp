// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/locale_numbers.h"

#include "desktop/qt_text.h"
#include "plan/input_text.h"

namespace tovrel::planner {

LocaleNumbers::LocaleNumbers(const QLocale& locale) : point_(locale.decimalPoint()), group_(locale.groupSeparator()) {
    // A symbol the core's reader cannot take (none, or several characters)
    // falls back to the point, as the calculator's does.
    if (point_.size() != 1) point_ = QStringLiteral(".");
    if (group_.isEmpty() || group_ == point_) group_ = point_ == QLatin1String(",") ? QStringLiteral(".") : ",";
    pointUtf8_ = point_.toStdString();
    groupUtf8_ = group_.toStdString();
}

std::optional<double> LocaleNumbers::Read(const QString& text) const {
    return plan::ReadGroupedNumber(text.toStdString(), Style());
}

std::optional<double> LocaleNumbers::ReadRatio(const QString& text) const {
    return plan::ReadRatio(text.toStdString(), Style());
}

QString LocaleNumbers::Fixed(Extended value, int decimals) const {
    return ToQString(plan::FormatFixed(value, decimals, Style()));
}

QString LocaleNumbers::SignedFixed(Extended value, int decimals) const {
    return ToQString(plan::FormatSignedFixed(value, decimals, Style()));
}

QString LocaleNumbers::Grouped(Extended value, int decimals) const {
    return ToQString(plan::FormatGrouped(value, decimals, Style()));
}

QString LocaleNumbers::GroupedTrimmed(Extended value, int maxDecimals) const {
    return ToQString(plan::FormatGroupedTrimmed(value, maxDecimals, Style()));
}

QString LocaleNumbers::Ratio(Extended ratio, int decimals) const {
    return ToQString(plan::RatioText(ratio, decimals, Style()));
}

QString LocaleNumbers::Ratio(Extended ratio) const { return Ratio(ratio, plan::RatioDecimals({ratio})); }

QString LocaleNumbers::MessageValue(Extended value) const {
    return ToQString(plan::FormatMessageValue(value, Style()));
}

QString LocaleNumbers::Editable(double value) const {
    // ASCII digits and sign, as the core reads them, whatever digits the
    // locale writes (Persian and Arabic locales have their own).
    QString text = QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
    return text.replace(QLatin1Char('.'), point_);
}

}  // namespace tovrel::planner
