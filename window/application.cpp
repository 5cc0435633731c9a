// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/application.h"

#include <exception>

#include "window/decimal_symbol.h"
#include "window/message_boxes.h"

namespace tovrel {

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    // The application name, not a display name: Qt would append a display
    // name to every window title.
    setApplicationName(QStringLiteral("Tovrel"));
    setApplicationVersion(QStringLiteral("1.0"));
    ReadDecimalSeparator();
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // The event handlers report their own errors (see TMainForm); this is the
    // last line for anything else, so that the program carries on.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowErrorBox(error);
        return true;
    }
}

bool Application::event(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) ReadDecimalSeparator();
    return QApplication::event(event);
}

}  // namespace tovrel
