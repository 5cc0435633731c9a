// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QColor>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "plan/inputs.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;

namespace tovrel::planner {
class PlannerWindow;
class SpeedChart;
}  // namespace tovrel::planner

namespace tovrel::planner::test {

// What a modal message box showed.
struct SeenBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Answers the modal dialogs that come up while it lives, as a user would:
// each message box with the next button queued (OK, or Esc, when none is),
// each file dialog by putting the next path queued into its name field and
// pressing Enter (Esc when none is). Notes what each box showed. A dialog is
// answered once it is on screen, and again should it still be there a
// second later: a click that reached a window not yet mapped is lost.
class DialogAnswerer : public QObject {
  public:
    DialogAnswerer();
    void QueueButton(QMessageBox::StandardButton button) { buttons_.enqueue(button); }
    void QueuePath(const QString& path) { paths_.enqueue(path); }

    const QList<SeenBox>& boxes() const { return boxes_; }
    QStringList texts() const;
    int fileDialogs() const { return fileDialogs_; }
    QStringList fileDialogCaptions() const { return fileDialogCaptions_; }

  private:
    struct Answered {
        QPointer<QWidget> dialog;
        std::function<void()> answer;
        int ticksLeft;
    };

    void Look();
    std::function<void()> AnswerFor(QWidget* modal);

    QTimer timer_;
    QQueue<QMessageBox::StandardButton> buttons_;
    QQueue<QString> paths_;
    QList<SeenBox> boxes_;
    int fileDialogs_ = 0;
    QStringList fileDialogCaptions_;
    QList<Answered> answered_;
};

// The planner's window as start-up leaves it: shown, active, an empty design.
class Planner {
  public:
    Planner();
    ~Planner();

    PlannerWindow& window() const { return *window_; }
    template <typename T>
    T* Find(const char* name) const {
        T* found = root_->findChild<T*>(QLatin1String(name));
        if (found == nullptr) qFatal("no %s in the planner window", name);
        return found;
    }
    QLineEdit* Edit(const char* name) const;
    QComboBox* Combo(const char* name) const;
    QRadioButton* Radio(const char* name) const;
    QLabel* Label(const char* name) const;
    QAction* Action(const char* name) const;
    QMenu* Menu(const char* name) const;
    QTableView* Results() const;
    SpeedChart* Chart() const;

    // The results table as shown: a cell's text and background.
    int ResultRows() const;
    QString Result(int row, int column) const;
    QColor ResultColour(int row, int column) const;
    // The row of the table with this first column ("Ideal", "Gearing") and ratio
    // text ("40.0 : 1"), or -1.
    int ResultRow(const QString& kind, const QString& ratio = {}) const;

    // Makes the window the active one again, as a window manager would after
    // a dialog closes.
    void Activate() const;

    // Opens the inputs as a design, through a file of their own.
    void Open(const plan::PlanInputs& inputs);
    // The title as the window manager shows it: "[*]" is "*" when modified.
    QString ShownTitle() const;

  private:
    std::unique_ptr<PlannerWindow> window_;
    QWidget* root_;  // the window
    QTemporaryDir designs_;
};

// Whether a field is marked as holding a value that cannot be used.
bool IsMarked(const QWidget* field);

// Keys and clicks as the user gives them, to whatever has the focus.
void Type(const QString& text);
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Puts the focus in the field with a click and replaces its text by typing.
void Retype(QLineEdit* field, const QString& text);
void Click(QWidget* widget);
// Chooses an entry of a combo box with the keyboard: focus, then Home and Down.
void Choose(QComboBox* combo, int index);
// Chooses an item of a menu on the menu bar with the mouse.
void ChooseFromMenuBar(QMenu* menu, QAction* item);

// Types the worked example into an empty design with keys and clicks.
void TypeWorkedExample(Planner& planner);

// The index of a scale in the list by its text, "4mm (1:76.2)".
int ScaleIndex(const char* text);

// The worked example: 4mm scale, a 4 ft 7 in prototype wheel, 60 mph, a
// motor at 9,800 rpm at top speed, 40 : 1.
plan::PlanInputs WorkedExample();

}  // namespace tovrel::planner::test

// A test program's main: settings in a folder of its own (a fresh HOME and
// XDG_CONFIG_HOME, so that the user's own are never touched), the planner's
// names, then the tests.
#define TOVREL_PLANNER_TEST_MAIN(TestClass)                                   \
    int main(int argc, char** argv) {                                         \
        QTemporaryDir home;                                                   \
        qputenv("HOME", home.path().toLocal8Bit());                           \
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit()); \
        tovrel::planner::NameApplication();                                   \
        QApplication app(argc, argv);                                         \
        tovrel::planner::SetApplicationIcon();                                \
        TestClass tests;                                                      \
        return QTest::qExec(&tests, argc, argv);                              \
    }
