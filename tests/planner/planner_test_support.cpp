// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/planner/planner_test_support.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <optional>

#include "plan/design_file.h"
#include "plan/scales.h"
#include "planner/planner_window.h"
#include "planner/speed_chart.h"

namespace tovrel::planner::test {

DialogAnswerer::DialogAnswerer() {
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, &DialogAnswerer::Look);
    timer_.start();
}

QStringList DialogAnswerer::texts() const {
    QStringList out;
    for (const SeenBox& box : boxes_) out << box.text;
    return out;
}

void DialogAnswerer::Look() {
    constexpr int kTicksBeforeAgain = 50;  // a second
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    for (Answered& answered : answered_) {
        if (answered.dialog != modal) continue;
        if (--answered.ticksLeft == 0) {
            answered.ticksLeft = kTicksBeforeAgain;
            answered.answer();
        }
        return;
    }
    if (modal->windowHandle() == nullptr || !modal->windowHandle()->isExposed()) return;
    std::function<void()> answer = AnswerFor(modal);
    if (!answer) return;
    answered_.append({modal, answer, kTicksBeforeAgain});
    // Answered from an event of its own: an answer may bring up a dialog in
    // turn (a file that exists), which this timer must be free to see.
    QTimer::singleShot(0, modal, answer);
}

std::function<void()> DialogAnswerer::AnswerFor(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        SeenBox seen{box->windowTitle(), box->text(), box->icon(), {}};
        for (QAbstractButton* button : box->buttons()) seen.buttons << button->text().remove(QLatin1Char('&'));
        boxes_ << seen;
        const std::optional<QMessageBox::StandardButton> answer =
            buttons_.isEmpty() ? std::nullopt : std::optional(buttons_.dequeue());
        return [box, answer] {
            if (!answer) {
                QTest::keyClick(box, box->buttons().size() == 1 ? Qt::Key_Return : Qt::Key_Escape);
                return;
            }
            QAbstractButton* button = box->button(*answer);
            if (button == nullptr) qFatal("the message box has no such button");
            QTest::mouseClick(button, Qt::LeftButton);
        };
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
        ++fileDialogs_;
        fileDialogCaptions_ << dialog->windowTitle();
        const std::optional<QString> path = paths_.isEmpty() ? std::nullopt : std::optional(paths_.dequeue());
        return [dialog, path] {
            if (!path) {
                QTest::keyClick(dialog, Qt::Key_Escape);
                return;
            }
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name == nullptr) qFatal("the file dialog has no name field");
            // Pasted in whole: typed key by key, the dialog takes each folder
            // on the way for the one to open, as the file list catches up.
            name->setFocus();
            name->setText(*path);
            QTest::keyClick(name, Qt::Key_Return);
        };
    }
    return {};
}

Planner::Planner() : window_(std::make_unique<PlannerWindow>()), root_(window_.get()) {
    window_->show();
    Activate();
}

Planner::~Planner() = default;

void Planner::Activate() const {
    if (QGuiApplication::focusWindow() == window_->windowHandle()) return;
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.get())) qFatal("the planner window did not become active");
}

void Planner::Open(const plan::PlanInputs& inputs) {
    const QString path = designs_.filePath(QStringLiteral("design.tovrelplan"));
    plan::WriteDesignFile(QFile::encodeName(path).toStdString(), inputs);
    if (const auto problem = window_->LoadDesign(path)) qFatal("the design did not open: %s", qPrintable(*problem));
}

QString Planner::ShownTitle() const {
    QString title = window_->windowTitle();
    return title.replace(QStringLiteral("[*]"), window_->isWindowModified() ? QStringLiteral("*") : QString());
}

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
    return Results()->model()->index(row, column).data(Qt::DisplayRole).toString();
}

QColor Planner::ResultColour(int row, int column) const {
    return Results()->model()->index(row, column).data(Qt::BackgroundRole).value<QColor>();
}

int Planner::ResultRow(const QString& kind, const QString& ratio) const {
    for (int row = 0; row < ResultRows(); ++row) {
        if (Result(row, 0) == kind && (ratio.isEmpty() || Result(row, 1) == ratio)) return row;
    }
    return -1;
}

bool IsMarked(const QWidget* field) {
    return field->property("problem").toBool() && !field->accessibleDescription().isEmpty();
}

namespace {

// Keys go where the user's would: to an open menu, else to the focus.
QWidget* KeyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) qFatal("nothing has the keyboard focus");
    return focus;
}

}  // namespace

// Between keys the event loop runs, as it does for a user: what a key
// queued (a cell editor handing in its value) is done before the next one.
void Type(const QString& text) {
    for (const QChar c : text) {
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
    Press(Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        Press(Qt::Key_Delete);
    } else {
        Type(text);
    }
}

void Click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center()); }

void Choose(QComboBox* combo, int index) {
    combo->setFocus(Qt::TabFocusReason);
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(combo, Qt::Key_Down);
    if (combo->currentIndex() != index) qFatal("the keys did not reach the entry");
}

void ChooseFromMenuBar(QMenu* menu, QAction* item) {
    QMenuBar* bar = nullptr;
    for (QObject* holder : menu->menuAction()->associatedObjects()) {
        if ((bar = qobject_cast<QMenuBar*>(holder))) break;
    }
    if (bar == nullptr) qFatal("the menu is not on a menu bar");
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitForWindowExposed(menu)) qFatal("the menu did not open");
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(item).center());
}

int ScaleIndex(const char* text) {
    if (const std::optional<std::size_t> index = plan::ListedScaleWithText(text)) return static_cast<int>(*index);
    qFatal("no scale %s in the list", text);
}

void TypeWorkedExample(Planner& planner) {
    Choose(planner.Combo("scaleCombo"), ScaleIndex("4mm (1:76.2)"));
    Click(planner.Radio("prototypeWheelRadio"));
    Retype(planner.Edit("prototypeFeetEdit"), QStringLiteral("4"));
    Retype(planner.Edit("prototypeInchesEdit"), QStringLiteral("7"));
    Retype(planner.Edit("targetEdit"), QStringLiteral("60"));
    Retype(planner.Edit("topRpmEdit"), QStringLiteral("9800"));
    Click(planner.Radio("ratioRadio"));
    Retype(planner.Edit("ratioEdit"), QStringLiteral("40"));
}

plan::PlanInputs WorkedExample() {
    plan::PlanInputs inputs;
    inputs.scale = plan::ListedScale{static_cast<std::size_t>(ScaleIndex("4mm (1:76.2)"))};
    inputs.wheel = plan::PrototypeWheelFeetInches{4, 7};
    inputs.target = plan::TargetInput{60, plan::SpeedUnit::Mph};
    inputs.motor = plan::TopRpmMotor{9800};
    inputs.gearing = plan::OverallRatio{40};
    return inputs;
}

}  // namespace tovrel::planner::test
