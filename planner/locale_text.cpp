// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/locale_text.h"

#include <QRegularExpression>

#include "plan/number_text.h"
#include "plan/number_text.h"
#include "plan/csv_export.h"
#include "desktop/qt_text.h"

namespace tovrel::planner {

LocaleText::LocaleText(const QLocale& locale) : point_(locale.decimalPoint()), group_(locale.groupSeparator()) {
    // A symbol the core's reader cannot take (none, or several characters)
    // falls back to the point, as the calculator's does.
    if (point_.size() != 1) point_ = QStringLiteral(".");
    if (group_.isEmpty() || group_ == point_) group_ = point_ == QLatin1String(",") ? QStringLiteral(".") : ",";
}

std::optional<double> LocaleText::Read(const QString& text) const {
    return plan::ReadNumber(text.toStdString(), point_.toStdString());
}

QString LocaleText::Fixed(Extended value, int decimals) const { return Localise(plan::FormatFixed(value, decimals)); }

QString LocaleText::Grouped(Extended value, int decimals) const {
    return Localise(plan::FormatGrouped(value, decimals));
}

QString LocaleText::Ratio(Extended ratio) const { return Localise(plan::RatioText(ratio)); }

QString LocaleText::Editable(double value) const {
    // ASCII digits and sign, as the core reads them, whatever digits the
    // locale writes (Persian and Arabic locales have their own).
    QString text = QLocale::c().toString(value, 'f', QLocale::FloatingPointShortest);
    return text.replace(QLatin1Char('.'), point_);
}

QString LocaleText::Localise(std::string_view message) const {
    const QString text = ToQString(message);
    if (point_ == QLatin1String(".") && group_ == QLatin1String(",")) return text;
    // A number as the core writes it: digits grouped by commas in threes,
    // then an optional point and decimals.
    static const QRegularExpression number(QStringLiteral(R"((\d{1,3}(?:,\d{3})+|\d+)(\.\d+)?)"));
    QString out;
    qsizetype done = 0;
    for (QRegularExpressionMatchIterator it = number.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += text.mid(done, match.capturedStart() - done);
        out += match.captured(1).replace(QLatin1Char(','), group_);
        if (match.hasCaptured(2)) out += point_ + match.captured(2).mid(1);
        done = match.capturedEnd();
    }
    return out + text.mid(done);
}

}  // namespace tovrel::planner
