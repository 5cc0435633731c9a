// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include "calc/error_text.h"

namespace tovrel {
namespace {

// A message box that opens in the middle of the screen rather than over its
// owner window.
class CentredMessageBox : public QMessageBox {
  public:
    CentredMessageBox(Icon icon, const QString& text)
        : QMessageBox(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok, QApplication::activeWindow()) {
        setTextFormat(Qt::PlainText);
        setDefaultButton(QMessageBox::Ok);
        setEscapeButton(QMessageBox::Ok);
    }

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);  // settles the size
        if (!event->spontaneous()) {
            setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->availableGeometry()));
        }
    }
};

int shownCount = 0;

void Show(QMessageBox::Icon icon, QString text) {
    ++shownCount;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    CentredMessageBox box(icon, text);
    box.exec();
    // Give the keyboard back to the window the box belonged to, also where no
    // window manager does.
    if (QWidget* owner = box.parentWidget()) owner->activateWindow();
}

}  // namespace

int MessageBoxesShown() { return shownCount; }

void ShowPlainMessage(const QString& text) { Show(QMessageBox::NoIcon, text); }

void ShowErrorBox(const std::exception& error) {
    // The fault's own words, in the user's language once there is a
    // translation, then the full stop the error display adds.
    const QString message = QCoreApplication::translate("tovrel::Errors", error.what());
    Show(QMessageBox::Critical, QString::fromStdString(ErrorDisplayText(message.toStdString())));
}

}  // namespace tovrel
