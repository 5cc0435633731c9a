// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/planner_application.h"

#include <QGuiApplication>
#include <QIcon>

namespace tovrel::planner {

// Sets the application-wide name, version, organisation, desktop entry and window icon through
// Qt's static setters, with PlannerName as the one source of the name here.
QString PlannerName() { return QStringLiteral("Tovrel Planner"); }

void NameApplication() {
    QCoreApplication::setApplicationName(PlannerName());
    // Qt ends every window title with it: "jinty.tovrelplan — Tovrel Planner".
    QGuiApplication::setApplicationDisplayName(PlannerName());
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tovrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.tovrel.planner"));
}

void SetApplicationIcon() {
    // The theme is asked for the same name as the desktop entry set in NameApplication; the
    // built-in image serves only when the theme has no such icon.
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.example.tovrel.planner"),
                                                    QIcon(QStringLiteral(":/icons/tovrel-planner.png"))));
}

}  // namespace tovrel::planner
