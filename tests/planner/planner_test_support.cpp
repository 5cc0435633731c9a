// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/planner/planner_test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <QTest>

#include <optional>

#include "plan/design_file.h"
#include "plan/scales.h"
#include "planner/planner_window.h"
#include "planner/speed_chart.h"

namespace tovrel::planner::test {

// Lets tests work the planner's window as a user would, with its dialogs answered from queues. A
// dialog method first notes the question in one shared list, then takes the next answer from its
// queue or refuses if none is left, so answers must be queued before the action that asks; the
// queries only filter that list. Planner builds and shows the window, hands the dialogs over to it
// and finds its widgets by object name. The free functions send key and mouse events to those
// widgets. A setup that cannot work ends the program with qFatal and does not merely fail one
// test.
QList<ScriptedDialogs::Asked> ScriptedDialogs::asked(Kind kind) const {
    QList<Asked> found;
    for (const Asked& question : asked_) {
        if (question.kind == kind) found << question;
    }
    return found;
}

QStringList ScriptedDialogs::texts(Kind kind) const {
    QStringList found;
    for (const Asked& question : asked(kind)) found << question.text;
    return found;
}

int ScriptedDialogs::fileDialogs() const {
    return static_cast<int>(asked(Kind::FileToOpen).size() + asked(Kind::FileToSave).size());
}

QStringList ScriptedDialogs::fileDialogCaptions() const {
    QStringList captions;
    // One pass over the list keeps openings and savings in the order they were asked; joining two
    // filtered lists would lose it.
    for (const Asked& question : asked_) {
        if (question.kind == Kind::FileToOpen || question.kind == Kind::FileToSave) captions << question.text;
    }
    return captions;
}

SaveChoice ScriptedDialogs::AskToSave(const QString& designName) {
    // Noted before the answer is chosen, so a question nobody expected can still be found by the
    // test.
    asked_.append({Kind::SaveQuestion, designName, QMessageBox::Question, {}, {}, {}});
    return choices_.isEmpty() ? SaveChoice::Cancel : choices_.dequeue();
}

QString ScriptedDialogs::FileToOpen(const FileQuestion& question) {
    asked_.append({Kind::FileToOpen, question.caption, QMessageBox::NoIcon, question, {}, {}});
    // Opening and saving draw on the same queue. With paths a and b queued, an opening followed by
    // a saving gets a, then b.
    return paths_.isEmpty() ? QString() : paths_.dequeue();
}

QString ScriptedDialogs::FileToSave(const FileQuestion& question) {
    asked_.append({Kind::FileToSave, question.caption, QMessageBox::NoIcon, question, {}, {}});
    return paths_.isEmpty() ? QString() : paths_.dequeue();
}

bool ScriptedDialogs::Confirm(const QString& text, const QString& yes) {
    asked_.append({Kind::Confirmation, text, QMessageBox::Warning, {}, yes, {}});
    // The test for an empty queue comes first, and the && then keeps dequeue from running on one.
    return !confirmations_.isEmpty() && confirmations_.dequeue();
}

bool ScriptedDialogs::Choose(const QString& text, const QString& first, const QString& second) {
    asked_.append({Kind::Choice, text, QMessageBox::Question, {}, first, second});
    // False means the second answer, and it is also what an empty queue gives; a test that must
    // tell them apart should queue its answer.
    return !twoWayAnswers_.isEmpty() && twoWayAnswers_.dequeue();
}

bool ScriptedDialogs::ChoosePrinter(QPrinter& printer) {
    asked_.append({Kind::Printer, {}, QMessageBox::NoIcon, {}, {}, {}});
    // A refusal leaves the printer as it was passed in. Otherwise it is switched to PDF output, so
    // nothing reaches a real printer.
    if (printFiles_.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printFiles_.dequeue());
    return true;
}

void ScriptedDialogs::Tell(const QString& text, QMessageBox::Icon icon) {
    asked_.append({Kind::Message, text, icon, {}, {}, {}});
}

Planner::Planner() {
    auto dialogs = std::make_unique<ScriptedDialogs>();
    // The plain pointer has to be taken before the move, which leaves the local unique_ptr empty.
    // It is good for as long as the window keeps its dialogs.
    dialogs_ = dialogs.get();
    window_ = std::make_unique<PlannerWindow>(std::move(dialogs));
    root_ = window_.get();
    window_->show();
    Activate();
}

// Defined here, where PlannerWindow is a complete type; the header only declares it, and
// unique_ptr could not delete it there.
Planner::~Planner() = default;

void Planner::Activate() const {
    // Nothing to wait for if the window already has the focus, so repeated calls cost little.
    if (QGuiApplication::focusWindow() == window_->windowHandle()) return;
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get())) qFatal("the planner window did not become active");
}

void Planner::Open(const plan::PlanInputs& inputs) {
    // The name is fixed, so a second Open in the same Planner writes over the first design's file.
    const QString path = designs_.filePath(QStringLiteral("design.tovrelplan"));
    plan::WriteDesignFile(QFile::encodeName(path).toStdString(), inputs);
    // LoadDesign hands back a problem only when it fails; an empty result means the design is
    // open.
    if (const auto problem = window_->LoadDesign(path)) qFatal("the design did not open: %s", qPrintable(*problem));
}

QString Planner::ShownTitle() const {
    // Qt's own rule: the title, its [*] an asterisk while modified, then the
    // application's display name after a dash (QPlatformWindow::formatWindowTitle).
    QString title = window_->windowTitle();
    // "Untitled[*]" becomes "Untitled*" while modified and "Untitled" otherwise, before the dash
    // and the program's name are added.
    title.replace(QStringLiteral("[*]"), window_->isWindowModified() ? QStringLiteral("*") : QString());
    return title + QStringLiteral(" \u2014 ") + QGuiApplication::applicationDisplayName();
}

// These getters never return null: Find ends the program when no child has both the name and the
// type.
QLineEdit* Planner::Edit(const char* name) const { return Find<QLineEdit>(name); }
QComboBox* Planner::Combo(const char* name) const { return Find<QComboBox>(name); }
QRadioButton* Planner::Radio(const char* name) const { return Find<QRadioButton>(name); }
QLabel* Planner::Label(const char* name) const { return Find<QLabel>(name); }
QAction* Planner::Action(const char* name) const { return Find<QAction>(name); }
QMenu* Planner::Menu(const char* name) const { return Find<QMenu>(name); }
QTableView* Planner::Results() const { return Find<QTableView>("resultsTable"); }
SpeedChart* Planner::Chart() const { return Find<SpeedChart>("speedChart"); }

int Planner::ResultRows() const { return Results()->model()->rowCount(); }

QString Planner::Result(int row, int column) const {
    // Read from the model in the display role, so this is the formatted text and not the number
    // behind it.
    return Results()->model()->index(row, column).data(Qt::DisplayRole).toString();
}

QColor Planner::ResultColour(int row, int column) const {
    // A cell for which the model gives no background yields an invalid QColor, not white.
    return Results()->model()->index(row, column).data(Qt::BackgroundRole).value<QColor>();
}

int Planner::ResultRow(const QString& kind, const QString& ratio) const {
    for (int row = 0; row < ResultRows(); ++row) {
        // An empty ratio matches any row of the kind, and the first match from the top wins.
        if (Result(row, 0) == kind && (ratio.isEmpty() || Result(row, 1) == ratio)) return row;
    }
    return -1;
}

bool IsMarked(const QWidget* field) {
    // Both signs are required: a field flagged but without a description for screen readers does
    // not count. A property that was never set reads as false.
    return field->property("problem").toBool() && !field->accessibleDescription().isEmpty();
}

namespace {

// Keys go where the user's would: to an open menu, else to the focus.
QWidget* KeyTarget() {
    // An open menu takes the keys before the focus widget does, and its own focused child, if it
    // has one, before the menu itself.
    if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) qFatal("nothing has the keyboard focus");
    return focus;
}

template <typename T>
T* Child(QWidget* root, const char* name) {
    // The search covers all descendants but not the root itself.
    T* found = root->findChild<T*>(QLatin1String(name));
    if (found == nullptr) qFatal("no %s", name);
    return found;
}

}  // namespace

// Between keys the event loop runs, as it does for a user: what a key
// queued (a cell editor handing in its value) is done before the next one.
void Type(const QString& text) {
    for (const QChar c : text) {
        // The target is looked up again for each character, because the one before may have moved
        // the focus.
        QTest::keyClicks(KeyTarget(), QString(c));  // the first key of a cell opens its editor
        QCoreApplication::processEvents();
    }
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(KeyTarget(), key, modifiers);
    QCoreApplication::processEvents();
}

void Retype(QLineEdit* field, const QString& text) {
    Click(field);
    // With everything selected, the first character typed replaces the old text. An empty text has
    // no such character, hence the Delete key.
    Press(Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        Press(Qt::Key_Delete);
    } else {
        Type(text);
    }
}

void Click(QWidget* widget) {
    // Laid out as the user sees it: a table that just grew has moved what
    // lies below it.
    for (int round = 0; round < 3; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Scrolled into view first, as a user scrolls to what they click.
    for (QWidget* parent = widget->parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        // Works outwards from the widget, so nested scroll areas are each moved in turn.
        if (auto* scroll = qobject_cast<QScrollArea*>(parent)) scroll->ensureWidgetVisible(widget);
    }
    // A radio button or check box answers a click on its mark and its text,
    // which a long row may leave short of the middle.
    const bool mark = qobject_cast<QRadioButton*>(widget) != nullptr || qobject_cast<QCheckBox*>(widget) != nullptr;
    // For a button 20 pixels high this gives the point (8, 10), near the left edge where the mark
    // is drawn.
    const QPoint where = mark ? QPoint(8, widget->height() / 2) : widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, where);
}

void Choose(QComboBox* combo, int index) {
    combo->setFocus(Qt::TabFocusReason);
    // Home gives a known start whatever was chosen before. For index 2, Home reaches entry 0 and
    // two Downs reach entry 2.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
    // Catches an index outside the list too, since the keys stop at the last entry.
    if (combo->currentIndex() != index) qFatal("the keys did not reach the entry");
}

void ChooseFromMenuBar(QMenu* menu, QAction* item) {
    QMenuBar* bar = nullptr;
    // A menu's action may be held by several objects; the loop stops at the first that is a menu
    // bar, and bar is null after it if none was.
    for (QObject* holder : menu->menuAction()->associatedObjects()) {
        if ((bar = qobject_cast<QMenuBar*>(holder))) break;
    }
    if (bar == nullptr) qFatal("the menu is not on a menu bar");
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
    // The menu has to be on screen before its item can be clicked, so the second click waits for
    // it.
    if (!QTest::qWaitForWindowExposed(menu)) qFatal("the menu did not open");
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
}

int ScaleIndex(const char* text) {
    // The list position comes as an unsigned size, and is cast to the int that combo boxes use.
    if (const std::optional<std::size_t> index = plan::ListedScaleWithText(text)) return static_cast<int>(*index);
    qFatal("no scale %s in the list", text);
}

void TypeWorkedExample(QWidget* inputs) {
    // Expects an empty design. No speed unit is chosen, so the target of 60 is taken in the unit
    // the design already has.
    Choose(Child<QComboBox>(inputs, "scaleCombo"), ScaleIndex("4mm (1:76.2)"));
    Click(Child<QRadioButton>(inputs, "prototypeWheelRadio"));
    Retype(Child<QLineEdit>(inputs, "prototypeFeetEdit"), QStringLiteral("4"));
    Retype(Child<QLineEdit>(inputs, "prototypeInchesEdit"), QStringLiteral("7"));
    Retype(Child<QLineEdit>(inputs, "targetEdit"), QStringLiteral("60"));
    Click(Child<QRadioButton>(inputs, "topRpmRadio"));
    Retype(Child<QLineEdit>(inputs, "topRpmEdit"), QStringLiteral("9800"));
    Click(Child<QRadioButton>(inputs, "ratioRadio"));
    Retype(Child<QLineEdit>(inputs, "ratioEdit"), QStringLiteral("40"));
}

// The window serves as root as well as the inputs panel does, because children are searched for at
// any depth.
void TypeWorkedExample(Planner& planner) { TypeWorkedExample(&planner.window()); }

// Must run before the QApplication is made, since Qt reads these variables as it starts. The
// folder has to outlive the application, so a main function declares it first.
void IsolateFromTheDesktop(const QTemporaryDir& home) {
    const QString root = home.path();
    qputenv("HOME", root.toLocal8Bit());
    // Set outright, because values inherited from the user's session would take precedence over
    // the new HOME.
    qputenv("XDG_CONFIG_HOME", (root + "/.config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (root + "/.local/share").toLocal8Bit());
    // Icon themes and applications installed on the machine stay out of
    // sight (with the package installed, the theme would hold the planner's
    // own icon).
    QDir().mkpath(root + "/data");
    // An empty folder is named here because leaving the variable unset would bring back the
    // standard system folders.
    qputenv("XDG_DATA_DIRS", (root + "/data").toLocal8Bit());
    NameApplication();
}

}  // namespace tovrel::planner::test
