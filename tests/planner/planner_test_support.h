// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QList>
#include <QMessageBox>
#include <QQueue>
#include <QScreen>
#include <QScrollArea>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include "plan/inputs.h"
#include "planner/dialogs.h"
#include "planner/planner_application.h"
#include "tests/support/worked_example.h"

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

using tovrel::test::WorkedExample;
using tovrel::test::WorkedExampleNoLoad;

// The window's questions answered as queued, with no dialog on screen, and
// each noted. A question with no answer queued is answered as Escape would
// answer it: Cancel, no file, no.
class ScriptedDialogs : public Dialogs {
  public:
    enum class Kind { SaveQuestion, FileToOpen, FileToSave, Confirmation, Choice, Printer, Message };
    struct Asked {
        Kind kind;
        QString text;  // the design's name, the caption of a file dialog, or the text
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        FileQuestion file;
        QString yes;  // a confirmation's button for yes: "Save Anyway"; a choice's first answer
        QString no;   // a choice's second answer
    };

    void QueueAnswer(SaveChoice choice) { choices_.enqueue(choice); }
    // The file the user picks, as the dialog hands it back (with its extension).
    void QueuePath(const QString& path) { paths_.enqueue(path); }
    void QueueConfirmation(bool yes) { confirmations_.enqueue(yes); }
    // A question with two answers: true for the first.
    void QueueChoice(bool first) { twoWayAnswers_.enqueue(first); }
    // The print dialog accepted, printing to this PDF file.
    void QueuePrintToFile(const QString& path) { printFiles_.enqueue(path); }

    const QList<Asked>& asked() const { return asked_; }
    QList<Asked> asked(Kind kind) const;
    QStringList texts(Kind kind) const;
    QStringList messages() const { return texts(Kind::Message); }
    int fileDialogs() const;
    QStringList fileDialogCaptions() const;  // in the order asked

    SaveChoice AskToSave(const QString& designName) override;
    QString FileToOpen(const FileQuestion& question) override;
    QString FileToSave(const FileQuestion& question) override;
    bool Confirm(const QString& text, const QString& yes) override;
    bool Choose(const QString& text, const QString& first, const QString& second) override;
    bool ChoosePrinter(QPrinter& printer) override;
    void Tell(const QString& text, QMessageBox::Icon icon) override;

  private:
    QQueue<SaveChoice> choices_;
    QQueue<QString> paths_;
    QQueue<bool> confirmations_;
    QQueue<bool> twoWayAnswers_;
    QQueue<QString> printFiles_;
    QList<Asked> asked_;
};

// The planner's window as start-up leaves it: shown, active, an empty
// design, its questions answered by a ScriptedDialogs.
class Planner {
  public:
    Planner();
    ~Planner();

    PlannerWindow& window() const { return *window_; }
    ScriptedDialogs& dialogs() const { return *dialogs_; }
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
    // The title as the window manager shows it: "jinty.tovrelplan* — Tovrel
    // Planner" while modified.
    QString ShownTitle() const;

  private:
    ScriptedDialogs* dialogs_;  // the window's
    std::unique_ptr<PlannerWindow> window_;
    QWidget* root_;  // the window
    QTemporaryDir designs_;
};

// One panel on its own, shown and active, as its tests build it: in a
// window that scrolls, as the planner's inputs do, about as large as the
// room it has in the planner (a chart too small for its legend hides the
// entries that do not fit).
template <typename Panel>
class PanelOnScreen {
  public:
    PanelOnScreen() : host_(std::make_unique<QScrollArea>()), panel_(new Panel) {
        host_->setWidgetResizable(true);
        host_->setWidget(panel_);  // the host owns it
        const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size() - QSize(16, 48);
        host_->resize((panel_->sizeHint() + QSize(24, 4)).expandedTo(QSize(700, 500)).boundedTo(room));
        host_->show();
        host_->activateWindow();
        if (!QTest::qWaitForWindowActive(host_.get())) qFatal("the panel did not become active");
    }
    Panel& operator*() const { return *panel_; }
    Panel* operator->() const { return panel_; }
    template <typename T>
    T* Find(const char* name) const {
        T* found = panel_->template findChild<T*>(QLatin1String(name));
        if (found == nullptr && panel_->objectName() == QLatin1String(name)) found = qobject_cast<T*>(panel_);
        if (found == nullptr) qFatal("no %s in the panel", name);
        return found;
    }

  private:
    std::unique_ptr<QScrollArea> host_;
    Panel* panel_;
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

// Types the worked example into an empty design with keys and clicks, into
// the window or the inputs panel alone.
void TypeWorkedExample(QWidget* inputs);
void TypeWorkedExample(Planner& planner);

// The index of a scale in the list by its text, "4mm (1:76.2)".
int ScaleIndex(const char* text);

// Settings and desktop data in folders of the test's own (a fresh HOME,
// XDG_CONFIG_HOME and XDG_DATA_HOME, and no system data folders beyond the
// MIME database), so that neither the user's settings nor an installed
// icon theme or package reach the tests; then the planner's names.
void IsolateFromTheDesktop(const QTemporaryDir& home);

}  // namespace tovrel::planner::test

// A test program's main: a desktop of its own, the planner's names, then the
// tests.
#define TOVREL_PLANNER_TEST_MAIN(TestClass)                 \
    int main(int argc, char** argv) {                       \
        QTemporaryDir home;                                 \
        tovrel::planner::test::IsolateFromTheDesktop(home); \
        QApplication app(argc, argv);                       \
        tovrel::planner::SetApplicationIcon();              \
        TestClass tests;                                    \
        return QTest::qExec(&tests, argc, argv);            \
    }
