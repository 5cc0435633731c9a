// SPDX-License-Identifier: GPL-3.0-or-later
// A second yardstick: the bare window with one line of text, to show what
// loading fonts and laying out text costs any window before it is mapped.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Qt window with a label"));
    window.resize(393, 211);
    QLabel label(QStringLiteral("Motor Speed"), &window);
    label.move(8, 8);
    window.show();
    return app.exec();
}
