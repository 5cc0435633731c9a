// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the start-up measurement: an empty Qt Widgets window of
// the calculator's size, built with the same compiler, flags and Qt.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(393, 211);
    window.show();
    return app.exec();
}
