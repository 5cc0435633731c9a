// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/plan_words.h"

#include <QCoreApplication>

namespace tovrel::planner {
namespace {

QString Tr(const char* text) { return QCoreApplication::translate("tovrel::planner::PlanWords", text); }

}  // namespace

QString VerdictWords(plan::Verdict verdict) {
    switch (verdict) {
        case plan::Verdict::Slow: return Tr("slow");
        case plan::Verdict::Within: return Tr("within");
        case plan::Verdict::Fast: return Tr("fast");
    }
    return {};
}

QString SizeClassWords(plan::SizeClass sizeClass) {
    if (sizeClass == plan::SizeClass::IAndLarger) return Tr("I and larger");
    return QString::fromUtf8(plan::SizeClassName(sizeClass).data(),
                             static_cast<qsizetype>(plan::SizeClassName(sizeClass).size()));
}

QString ToleranceWords(plan::SizeClass sizeClass) {
    const int tolerance = plan::TolerancePercent(sizeClass);
    if (tolerance == 0) return Tr("NEM 661 class %1: no faster than the target").arg(SizeClassWords(sizeClass));
    return Tr("NEM 661 class %1: up to %2 % over the target").arg(SizeClassWords(sizeClass)).arg(tolerance);
}

QString SpeedUnitWords(plan::SpeedUnit unit) { return unit == plan::SpeedUnit::Mph ? Tr("mph") : Tr("km/h"); }

}  // namespace tovrel::planner
