// SPDX-License-Identifier: GPL-3.0-or-later
#include <QIcon>

#include "window/application.h"
#include "window/main_form.h"

int main(int argc, char* argv[]) {
    tovrel::Application app(argc, argv);  // title "Tovrel", decimal separator from the locale
    // The desktop entry and the icon installed with the program.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.tovrel"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tovrel.png")));

    TMainForm form;  // becomes MainForm
    form.show();
    return app.exec();  // ends when the window closes
}
