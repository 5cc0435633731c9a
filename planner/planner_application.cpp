// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/planner_application.h"

#include <QGuiApplication>
#include <QIcon>

#include "planner/planner_messages.h"

namespace tovrel::planner {

void NameApplication() {
    // Not a display name: Qt would add that to every window title, which
    // already ends with the planner's name.
    QCoreApplication::setApplicationName(kPlannerName);
    QCoreApplication::setApplicationVersion(QStringLiteral("1.0"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tovrel"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.tovrel.planner"));
}

void SetApplicationIcon() {
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("org.example.tovrel.planner"),
                                                    QIcon(QStringLiteral(":/icons/tovrel-planner.png"))));
}

}  // namespace tovrel::planner
