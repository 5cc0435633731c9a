// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

namespace tovrel {

// The application object: its title ("Tovrel", the caption of every message
// and error box), the decimal separator taken from the user's locale at
// start-up and again whenever the locale changes, and the error display that
// an exception leaving an event handler reaches.
class Application : public QApplication {
    Q_OBJECT

  public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

  protected:
    bool event(QEvent* event) override;
};

}  // namespace tovrel
