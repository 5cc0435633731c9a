// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QMenu;
class TMainForm;

namespace tovrel {
class Application;
class ScaleBox;
}  // namespace tovrel

namespace tovrel::test {

// The program's own texts as its message and error boxes show them (the
// error display adds its full stop).
inline const QString kNotANumber = QStringLiteral("Sorry, but what you typed is not a recognisable number.");
inline const QString kDivisionByZero = QStringLiteral("Floating point division by zero.");
inline const QString kInvalidOperation = QStringLiteral("Invalid floating point operation.");
inline const QString kOverflow = QStringLiteral("Floating point overflow.");
inline const QString kNoEntry = QStringLiteral("List index out of bounds (-1)");
inline const QString kAboutText =
    QStringLiteral("Tovrel 1.0 by the Tovrel developers, 2026\nhttps://tovrel.example.org/");

// The value boxes' names, by source number.
inline constexpr std::array<const char*, 5> kValueBoxNames = {"RPMBox", "GearRatioBox", "WheelSizeBox", "SpeedBox",
                                                              "ModelmphBox"};

// The lock boxes' names, in the order of the quantities they lock.
inline constexpr std::array<const char*, 4> kLockNames = {"MotorLocked", "GearLocked", "WheelLocked", "SpeedLocked"};

// What a modal message box showed.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool centredOnScreen = false;
};

// Watches for modal message boxes while it lives, notes what each showed and
// closes it with a key, as a user would.
class ModalBoxCloser : public QObject {
  public:
    explicit ModalBoxCloser(Qt::Key closeKey = Qt::Key_Return);
    const QList<SeenBox>& boxes() const { return boxes_; }
    QStringList texts() const;

  private:
    void Look();

    Qt::Key closeKey_;
    QTimer timer_;
    QList<SeenBox> boxes_;
    QList<QPointer<QMessageBox>> closed_;
};

// A main window as start-up leaves it: shown, active, focus in RPMBox.
class Window {
  public:
    Window();
    ~Window();

    TMainForm& form() const { return *form_; }
    QLineEdit* box(const char* name) const;
    QCheckBox* lock(const char* name) const;
    ScaleBox* scale() const;
    QAction* action(const char* name) const;
    QMenu* menu(const char* name) const;
    QString text(const char* boxName) const { return box(boxName)->text(); }

    // Makes the window the active one again if a closed message box left no
    // window active (a bare X server has no window manager to do it).
    void Activate() const;

  private:
    std::unique_ptr<TMainForm> form_;
};

// Types a gear of 0 and leaves the box, closing the error box that follows:
// from then on every run fails with its own error box, so the boxes count
// the runs.
void MakeEveryRunFail(Window& w);

// Keys and clicks as the user gives them, to whatever has the focus.
void Type(const QString& text);
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void SelectAllAndType(const QString& text);  // Ctrl+A, then the text
void Click(QWidget* widget, Qt::MouseButton button = Qt::LeftButton);
void ClickAt(QWidget* widget, QPoint position, Qt::MouseButton button = Qt::LeftButton);

// Chooses an entry of a menu bar's menu with the mouse: the menu's title on
// the bar, then the item in the menu that opens.
void ChooseFromMenuBar(QMenu* menu, QAction* item);

// Turns the mouse wheel over the middle of a widget as the X server reports
// a real wheel (xdotool): `notches` clicks, up when positive. Returns once the
// window has seen them.
void TurnWheelOver(QWidget* widget, int notches);

// A wheel event of any size, as fine wheels and touchpads send, straight to
// the widget.
void SendWheelDelta(QWidget* widget, int angleDelta);

// Opens the scale list with a click on its arrow.
void OpenScaleList(ScaleBox* scale);

// Opens the scale list with the mouse and clicks the entry.
void ChooseScale(ScaleBox* scale, int index);

}  // namespace tovrel::test

// A test program's main: the program's own application object, then the
// tests.
#define TOVREL_WINDOW_TEST_MAIN(TestClass)       \
    int main(int argc, char** argv) {            \
        tovrel::Application app(argc, argv);     \
        TestClass tests;                         \
        return QTest::qExec(&tests, argc, argv); \
    }
