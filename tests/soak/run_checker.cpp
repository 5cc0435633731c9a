// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/soak/run_checker.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>

#include "calc/error_text.h"
#include "calc/recalculate.h"
#include "calc/scale_table.h"
#include "tests/soak/box_dismisser.h"
#include "tests/soak/soak_application.h"
#include "tests/soak/soak_report.h"
#include "tests/support/recording_window.h"
#include "tests/window/window_test_support.h"
#include "window/main_form.h"
#include "window/scale_box.h"

namespace tovrel::soak {
namespace {

// The motor presets and the motor speed each stands for.
struct Preset {
    // Object name of the menu's QAction; Attach() looks the item up by it.
    const char* item;
    // Goes into the first value box of the copy as plain decimal text, so 13000 is expected there
    // as "13000".
    int rpm;
};
constexpr std::array<Preset, 6> kPresets = {{{"Faulhaber08161", 13000},
                                             {"Faulhaber10161", 13000},
                                             {"Mashima9161", 19200},
                                             {"Mashima9191", 16500},
                                             {"Veskor6vMicroMotor1", 25000},
                                             {"Veskor10121", 25000}}};

// The quotes keep an empty text visible in a failure message: a blank box shows as ''.
QString Quoted(const QStringList& texts) {
    QStringList quoted;
    for (const QString& text : texts) quoted << QLatin1Char('\'') + text + QLatin1Char('\'');
    return quoted.join(QStringLiteral(", "));
}

}  // namespace

// This connection lasts as long as the checker, not just while a window is attached, so
// BeforeFocusMove() has to test form_ itself.
RunChecker::RunChecker(BoxDismisser& boxes, SoakReport& report) : boxes_(boxes), report_(report) {
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { BeforeFocusMove(now); });
}

// Call it on a fully built window: the controls are found by object name, and the connections made
// here run after the window's own only because they are made later.
void RunChecker::Attach(TMainForm& form) {
    form_ = &form;
    for (std::size_t i = 0; i < test::kValueBoxNames.size(); ++i) {
        valueBoxes_[i] = form.findChild<QLineEdit*>(QLatin1String(test::kValueBoxNames[i]));
    }
    for (std::size_t i = 0; i < test::kLockNames.size(); ++i)
        locks_[i] = form.findChild<QCheckBox*>(QLatin1String(test::kLockNames[i]));
    scale_ = form.findChild<ScaleBox*>(QStringLiteral("ScaleBox"));
    menuBar_ = form.menuBar();
    active_ = valueBoxes_[0];  // the window starts with the focus in RPMBox
    // A move left open by an earlier attachment would otherwise be paired with the wrong
    // AfterFocusMove().
    focusMoves_.clear();

    // Heard after the window's own handlers.
    afterWindow_ << connect(qApp, &QApplication::focusChanged, this, [this] { AfterFocusMove(); });
    const auto afterScaleRun = [this] {
        // Typing, the arrow keys and the list change the scale; the focus
        // leaving its field is no change.
        if (static_cast<const SoakApplication*>(qApp)->IsDelivering(QEvent::FocusOut)) {
            report_.Fail(QStringLiteral("the scale list reported a change as the focus left it"));
        }
        Check(Trigger::Scale, kScaleListSource, remembered_, rememberedMark_);
    };
    afterWindow_ << connect(scale_, &ScaleBox::changed, this, afterScaleRun);
    // If one event brings both signals, each is checked as a run of its own: Check() ends with
    // Remember(), so the second starts from the texts and box count the first left behind.
    afterWindow_ << connect(scale_, &ScaleBox::closedUp, this, afterScaleRun);
    for (const Preset& preset : kPresets) {
        QAction* item = form.findChild<QAction*>(QLatin1String(preset.item));
        afterWindow_ << connect(item, &QAction::triggered, this, [this, rpm = preset.rpm] {
            Check(Trigger::Preset, 0, remembered_, rememberedMark_, rpm);
        });
    }
    // Gives a run that comes before the next event boundary something to start from.
    Remember();
}

// Only the connections made by Attach() are cut. Clearing form_ is what silences the constructor's
// focus handler and EventBoundary(), which would otherwise go on reading value boxes through plain
// pointers.
void RunChecker::Detach() {
    for (const QMetaObject::Connection& connection : std::as_const(afterWindow_)) disconnect(connection);
    afterWindow_.clear();
    form_ = nullptr;
}

RunChecker::Texts RunChecker::ReadTexts() const {
    Texts texts;
    for (std::size_t i = 0; i < texts.size(); ++i) texts[i] = valueBoxes_[i]->text();
    return texts;
}

// Texts and box count are taken together, so that both describe the same moment.
void RunChecker::Remember() {
    remembered_ = ReadTexts();
    rememberedMark_ = boxes_.count();
}

void RunChecker::EventBoundary() {
    // While a focus move is open its run may be half done, and texts read then would be no valid
    // starting point.
    if (form_ != nullptr && focusMoves_.empty()) Remember();
}

// While a window is attached, every call pushes one record, even for a move that starts no run,
// because AfterFocusMove() pops one each time. Going from a value box to a message box and back
// pushes two records with runs false: the first leaves active_ alone, the second finds left equal
// to now.
void RunChecker::BeforeFocusMove(QWidget* now) {
    if (form_ == nullptr) return;
    FocusMove move;
    move.mark = boxes_.count();
    move.checks = checks_;
    // Focus that goes nowhere, to another window or to the menu bar leaves active_ as it was, so
    // the box still counts as the one being left later.
    if (now != nullptr && now->window() == form_ && now != menuBar_) {
        QWidget* left = active_;
        active_ = now;
        const auto box = std::find(valueBoxes_.begin(), valueBoxes_.end(), left);
        if (left != now && box != valueBoxes_.end()) {
            move.runs = true;
            move.source = static_cast<int>(box - valueBoxes_.begin());
            move.before = ReadTexts();
        }
    }
    focusMoves_.push_back(std::move(move));
}

void RunChecker::AfterFocusMove() {
    if (form_ == nullptr || focusMoves_.empty()) return;
    // A move made while another is being handled finishes first, so the last record pushed is the
    // one that belongs here.
    const FocusMove move = std::move(focusMoves_.back());
    focusMoves_.pop_back();
    if (!move.runs) return;
    if (checks_ != move.checks) {
        // Another run came while this one's message was open; the boxes
        // shown cannot be told apart.
        report_.Count(QStringLiteral("runs with a run inside, not checked"));
        return;
    }
    Check(Trigger::Exit, move.source, move.before, move.mark);
}

// Rebuilds the window's state in a RecordingWindow, runs the core on it and compares boxes and
// texts. It is called after the window's run, so `before` and `mark` must come from ahead of that
// run, while locks and scale entry are read as they stand now.
void RunChecker::Check(Trigger trigger, int source, const Texts& before, int mark, int presetSpeed) {
    ++checks_;
    test::RecordingWindow copy;
    for (std::size_t i = 0; i < before.size(); ++i) copy.texts[i] = before[i].toStdString();
    // With no valid entry in the list, such as index -1, the copy must have no scale at all.
    copy.selectedHundredths.reset();
    int lockCount = 0;
    for (std::size_t i = 0; i < locks_.size(); ++i) {
        copy.locks[i] = locks_[i]->isChecked();
        lockCount += copy.locks[i] ? 1 : 0;
    }
    const int entry = scale_->currentIndex();
    if (entry >= 0 && entry < static_cast<int>(kScaleTable.size())) {
        copy.selectedHundredths = kScaleTable[static_cast<std::size_t>(entry)].hundredths;
    }
    // What the handler does before it runs the recalculation.
    if (trigger == Trigger::Exit && copy.texts[static_cast<std::size_t>(source)].empty()) {
        // The copy keeps this "0", so the window's box is expected to show it too. Only for an
        // exit is `source` sure to be an index into the texts.
        copy.texts[static_cast<std::size_t>(source)] = "0";
    }
    if (trigger == Trigger::Preset) copy.texts[0] = std::to_string(presetSpeed);

    std::optional<QString> fault;
    try {
        Recalculate(copy, static_cast<std::uint8_t>(source));
    } catch (const std::exception& error) {
        // A fault ends the core's run but not the check: its text is expected as the last box,
        // after the messages already recorded, and the texts are compared as far as the run had
        // got.
        fault = QString::fromStdString(ErrorDisplayText(error.what()));
    }

    QStringList expectedBoxes;
    for (const std::string& message : copy.Messages()) expectedBoxes << QString::fromStdString(message);
    if (fault) expectedBoxes << *fault;
    QStringList shownBoxes;
    for (const ShownBox& box : boxes_.since(mark)) shownBoxes << box.text;
    boxes_.Claim(mark);
    QStringList expectedTexts;
    QStringList shownTexts;
    for (std::size_t i = 0; i < copy.texts.size(); ++i) {
        expectedTexts << QString::fromStdString(copy.texts[i]);
        shownTexts << valueBoxes_[i]->text();
    }

    report_.Count(QStringLiteral("runs checked"));
    if (fault) {
        // Faults are counted first, whatever the locks, so the count for exactly one lock, which
        // the soak test requires to be above zero in longer runs, holds completed runs only.
        report_.Count(QStringLiteral("runs ended by a fault"));
    } else if (lockCount == 1) {
        report_.Count(QStringLiteral("runs completed with exactly one lock"));
    } else {
        report_.Count(QStringLiteral("runs completed with %1 locks").arg(lockCount));
    }
    // The lists must match in number and order, so a missing, extra or swapped box fails as well.
    if (shownBoxes != expectedBoxes || shownTexts != expectedTexts) {
        QStringList lockNames;
        for (std::size_t i = 0; i < locks_.size(); ++i) {
            if (copy.locks[i]) lockNames << QLatin1String(test::kLockNames[i]);
        }
        // Indexed by the value of Trigger, so the order must follow that enum.
        static const char* const kTriggers[] = {"leaving a value box", "the scale list", "a motor preset"};
        report_.Fail(QStringLiteral("run from %1, source %2, locks [%3], scale entry %4; boxes before [%5]: "
                                    "expected boxes shown [%6] and texts [%7], the window showed [%8] and has [%9]")
                         .arg(QLatin1String(kTriggers[static_cast<int>(trigger)]))
                         .arg(source)
                         .arg(lockNames.join(QLatin1Char(',')))
                         .arg(entry)
                         .arg(Quoted(QStringList(before.begin(), before.end())), Quoted(expectedBoxes),
                              Quoted(expectedTexts), Quoted(shownBoxes), Quoted(shownTexts)));
    }
    // Boxes shown by this run then lie before the mark and are not counted again for the next.
    Remember();
}

}  // namespace tovrel::soak
