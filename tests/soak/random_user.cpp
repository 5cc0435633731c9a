// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/soak/random_user.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include "calc/number_text.h"
#include "calc/scale_table.h"
#include "tests/soak/box_dismisser.h"
#include "tests/soak/fake_desktop.h"
#include "tests/soak/random_source.h"
#include "tests/soak/random_text.h"
#include "tests/soak/scale_field_model.h"
#include "tests/soak/soak_report.h"
#include "tests/window/window_test_support.h"
#include "window/lock_box.h"
#include "window/main_form.h"
#include "desktop/qt_text.h"
#include "window/scale_box.h"

namespace tovrel::soak {
namespace {

using test::Click;
using test::ClickAt;
using test::Press;

// The window's controls in tab order; Tab from the last goes to the first.
constexpr std::array<const char*, 10> kTabOrder = {"RPMBox",       "MotorLocked", "GearRatioBox", "GearLocked",
                                                   "WheelSizeBox", "WheelLocked", "SpeedBox",     "ModelmphBox",
                                                   "SpeedLocked",  "ScaleBox"};
// The visible items of the Motor menu: five presets and one without a
// handler.
constexpr std::array<const char*, 6> kMotorItems = {"Faulhaber08161", "Faulhaber10161",      "Mashima9161",
                                                    "Mashima9191",    "Veskor6vMicroMotor1", "Readthisfirst1"};

const QStringList kFaultTexts = {test::kDivisionByZero, test::kInvalidOperation, test::kOverflow, test::kNoEntry};

// How long a menu or the scale list may take to open or close.
constexpr int kPopupWaitMs = 3000;

// The characters typed into the scale list's field; '\b' stands for
// Backspace.
const QString kScaleKeys = QStringLiteral("1234579.SsNnMm( :x\b") + QString::fromUtf8("ßＳ١");

QString Shown(const QString& text) {
    if (text.size() <= 40) return QLatin1Char('\'') + text + QLatin1Char('\'');
    return QStringLiteral("'%1...' (%2 characters)").arg(text.left(20)).arg(text.size());
}

QString ShownKeys(QString keys) { return Shown(keys.replace(QLatin1Char('\b'), QStringLiteral("<Backspace>"))); }

const char* ButtonName(int variant) {
    switch (variant) {
        case 1: return "right";
        case 2: return "middle";
        default: return "left";
    }
}

Qt::MouseButton Button(int variant) {
    switch (variant) {
        case 1: return Qt::RightButton;
        case 2: return Qt::MiddleButton;
        default: return Qt::LeftButton;
    }
}

// Each character as the keyboard gives it, to whatever has the focus: the
// text goes with the key, so characters outside ASCII arrive as typed.
void TypeText(const QString& text) {
    for (const QChar c : text) {
        if (c == QLatin1Char('\b')) {
            Press(Qt::Key_Backspace);
            continue;
        }
        if (QGuiApplication::focusWindow() == nullptr && MainForm != nullptr) {
            MainForm->activateWindow();
            if (!QTest::qWaitForWindowActive(MainForm)) qFatal("the main window did not become active");
        }
        const ushort code = c.unicode();
        const auto key = code < 0x80 ? static_cast<Qt::Key>(QChar(code).toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, static_cast<QWidget*>(nullptr), key, QString(c), Qt::NoModifier);
    }
}

QString Describe(const QObject* object) {
    if (object == nullptr) return QStringLiteral("none");
    return QStringLiteral("%1 '%2'").arg(QLatin1String(object->metaObject()->className()), object->objectName());
}

}  // namespace

RandomUser::RandomUser(test::Window& window, RandomSource& random, BoxDismisser& boxes, FakeDesktop& desktop,
                       SoakReport& report)
    : window_(window), random_(random), boxes_(boxes), desktop_(desktop), report_(report) {
    for (std::size_t i = 0; i < test::kValueBoxNames.size(); ++i) valueBoxes_[i] = window.box(test::kValueBoxNames[i]);
    for (std::size_t i = 0; i < test::kLockNames.size(); ++i) locks_[i] = window.lock(test::kLockNames[i]);
    QObject::connect(window.scale(), &ScaleBox::changed, [this] { ++scaleChanges_; });
    // The Motor menu is hidden in the program; the user here can see it.
    window.menu("Motor1")->menuAction()->setVisible(true);
}

QString RandomUser::Choose() {
    // How often each comes, out of 100.
    // clang-format off
    static const std::vector<std::pair<Action, int>> kActions = {
        {Action::TypeIntoBox, 30},       {Action::Tab, 12},
        {Action::ShiftTab, 7},           {Action::ClickLock, 14},
        {Action::PressLockOutside, 2},   {Action::SpaceOnLock, 4},
        {Action::ChooseScaleWithMouse, 7}, {Action::ScaleArrowKeys, 4},
        {Action::ChooseScaleWithKeys, 3}, {Action::TypeIntoScale, 5},
        {Action::BackspaceInScale, 1},   {Action::MotorPreset, 5},
        {Action::About, 1},              {Action::HelpIndex, 1},
    };
    // clang-format on
    action_ = random_.PickWeighted(kActions);
    target_ = 0;
    variant_ = 0;
    text_.clear();
    switch (action_) {
        case Action::TypeIntoBox: {
            const std::string_view separator = DecimalSeparator();
            target_ = random_.Below(5);
            variant_ = random_.Chance(0.2) ? 1 : 0;
            text_ = RandomBoxText(random_, ToQString(separator));
            return QStringLiteral("click into %1, %2type %3")
                .arg(QLatin1String(test::kValueBoxNames[target_]),
                     variant_ ? QString() : QStringLiteral("select all and "), Shown(text_));
        }
        case Action::Tab:
        case Action::ShiftTab: {
            // Now and then the user types straight away, trusting the whole
            // text of a box entered by Tab to be selected.
            const std::string_view separator = DecimalSeparator();
            if (random_.Chance(0.4)) {
                text_ = RandomBoxText(random_, ToQString(separator));
            }
            const QString key = action_ == Action::Tab ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab");
            if (text_.isEmpty()) return key;
            return QStringLiteral("%1, then type %2 without selecting").arg(key, Shown(text_));
        }
        case Action::ClickLock:
            target_ = random_.Below(4);
            variant_ = random_.Weighted({7, 1, 1});
            return QStringLiteral("%1 click on %2").arg(QLatin1String(ButtonName(variant_)), test::kLockNames[target_]);
        case Action::PressLockOutside:
            target_ = random_.Below(4);
            return QStringLiteral("left press on %1, released outside it").arg(test::kLockNames[target_]);
        case Action::SpaceOnLock: return QStringLiteral("Tab to a lock box and press the space bar");
        case Action::ChooseScaleWithMouse:
            target_ = random_.Below(static_cast<int>(kScaleTable.size()));
            variant_ = random_.Weighted({8, 1, 1});
            if (variant_ == 1) return QStringLiteral("open the scale list with the mouse, close it with Esc");
            if (variant_ == 2) return QStringLiteral("open the scale list with the mouse, click outside it");
            return QStringLiteral("open the scale list with the mouse, click entry %1").arg(target_);
        case Action::ScaleArrowKeys:
            variant_ = random_.Below(2);
            target_ = random_.Between(1, 3);
            return QStringLiteral("%1 x%2 in the scale list").arg(variant_ ? "Down" : "Up").arg(target_);
        case Action::ChooseScaleWithKeys:
            variant_ = random_.Below(2);
            target_ = random_.Between(0, 3);
            return QStringLiteral("open the scale list with %1, Down x%2, Enter")
                .arg(variant_ ? QStringLiteral("Alt+Down") : QStringLiteral("F4"))
                .arg(target_);
        case Action::TypeIntoScale:
            variant_ = random_.Below(2);
            for (int i = random_.Between(1, 4); i > 0; --i) text_ += kScaleKeys[random_.Below(int(kScaleKeys.size()))];
            return QStringLiteral("type %1 into the scale list's field%2")
                .arg(ShownKeys(text_), variant_ ? QStringLiteral(", its text selected first") : QString());
        case Action::BackspaceInScale:
            target_ = random_.Between(1, 2);
            return QStringLiteral("Backspace x%1 in the scale list").arg(target_);
        case Action::MotorPreset:
            target_ = random_.Below(static_cast<int>(kMotorItems.size()));
            return QStringLiteral("Motor > %1").arg(kMotorItems[target_]);
        case Action::About: return QStringLiteral("Help > About");
        case Action::HelpIndex:
            variant_ = random_.Below(2);
            return QStringLiteral("Help > Index, the help file %1").arg(variant_ ? "present" : "missing");
    }
    return {};
}

void RandomUser::Act() {
    const int mark = boxes_.count();
    MakeWindowActive();
    switch (action_) {
        case Action::TypeIntoBox: TypeIntoBox(); break;
        case Action::Tab: MoveWithTab(true); break;
        case Action::ShiftTab: MoveWithTab(false); break;
        case Action::ClickLock: ClickLock(); break;
        case Action::PressLockOutside: PressLockOutside(); break;
        case Action::SpaceOnLock: SpaceOnLock(); break;
        case Action::ChooseScaleWithMouse: ChooseScaleWithMouse(); break;
        case Action::ScaleArrowKeys: ScaleArrowKeys(); break;
        case Action::ChooseScaleWithKeys: ChooseScaleWithKeys(); break;
        case Action::TypeIntoScale: TypeIntoScale(); break;
        case Action::BackspaceInScale: BackspaceInScale(); break;
        case Action::MotorPreset: ChooseFromMenu("Motor1", kMotorItems[target_]); break;
        case Action::About: ChooseFromMenu("Help1", "About1"); break;
        case Action::HelpIndex: HelpIndex(); break;
    }
    Settle();
    CheckBoxesShown(mark);
}

// Keys go to the focus window. When a list, a menu or a message box has just
// closed, the X server may not have handed the focus back yet, and the main
// window already counts as active while one of its own popups holds the
// focus; so this waits for the main window itself to be the focus window.
void RandomUser::MakeWindowActive() {
    QWindow* handle = window_.form().windowHandle();
    if (QGuiApplication::focusWindow() == handle) return;
    report_.Count(
        QStringLiteral("focus window %1 before a key or click").arg(Describe(QGuiApplication::focusWindow())));
    window_.form().activateWindow();
    if (!QTest::qWaitFor([handle] { return QGuiApplication::focusWindow() == handle; }, kPopupWaitMs)) {
        report_.Fail(QStringLiteral("the main window did not get the focus back from %1")
                         .arg(Describe(QGuiApplication::focusWindow())));
    }
}

// The control that holds the window's focus (also while the window is not
// the active one), the scale list for its text field.
QWidget* RandomUser::FocusedControl() const {
    QWidget* focus = window_.form().focusWidget();
    if (focus != nullptr && focus == window_.scale()->lineEdit()) return window_.scale();
    return focus;
}

void RandomUser::CheckFocus(QWidget* expected, const char* what) {
    QWidget* focus = FocusedControl();
    if (focus == expected) return;
    report_.Fail(QStringLiteral("%1: the focus is in %2, not in %3 (focus window %4, active window %5, popup %6)")
                     .arg(QLatin1String(what), focus ? focus->objectName() : QStringLiteral("nothing"),
                          expected->objectName(), Describe(QGuiApplication::focusWindow()),
                          Describe(QApplication::activeWindow()), Describe(QApplication::activePopupWidget())));
}

// Tab and Shift+Tab follow the tab order, also when the run of the box left
// shows a message on the way.
void RandomUser::MoveWithTab(bool forward) {
    QWidget* from = FocusedControl();
    const auto at = std::find_if(kTabOrder.begin(), kTabOrder.end(), [from](const char* name) {
        return from != nullptr && from->objectName() == QLatin1String(name);
    });
    if (forward) {
        Press(Qt::Key_Tab);
    } else {
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
    }
    if (at != kTabOrder.end()) {
        const auto count = static_cast<std::ptrdiff_t>(kTabOrder.size());
        const std::ptrdiff_t next = ((at - kTabOrder.begin()) + (forward ? 1 : count - 1)) % count;
        CheckFocus(window_.form().findChild<QWidget*>(QLatin1String(kTabOrder[static_cast<std::size_t>(next)])),
                   forward ? "after Tab" : "after Shift+Tab");
    }
    auto* entered = qobject_cast<QLineEdit*>(FocusedControl());
    if (text_.isEmpty() || entered == nullptr) return;
    // The run of the box left may have rewritten this one; what is typed
    // must still replace its whole text.
    MakeWindowActive();
    TypeText(text_);
    if (entered->text() != text_) {
        report_.Fail(QStringLiteral("typed %1 into %2 right after entering it, the box shows %3")
                         .arg(Shown(text_), entered->objectName(), Shown(entered->text())));
    }
}

// Typed over the whole text, or put in where the click left the caret.
void RandomUser::TypeIntoBox() {
    Click(valueBoxes_[target_]);
    CheckFocus(valueBoxes_[target_], "after the click into the box");
    MakeWindowActive();
    if (variant_ == 0) {
        Press(Qt::Key_A, Qt::ControlModifier);
        if (text_.isEmpty()) Press(Qt::Key_Delete);
    }
    TypeText(text_);
}

std::array<bool, 4> RandomUser::Locks() const {
    std::array<bool, 4> checked{};
    for (std::size_t i = 0; i < locks_.size(); ++i) checked[i] = locks_[i]->isChecked();
    return checked;
}

void RandomUser::CheckLocks(const std::array<bool, 4>& expected, const char* what) {
    const std::array<bool, 4> now = Locks();
    if (now == expected) return;
    const auto names = [](const std::array<bool, 4>& checked) {
        QStringList list;
        for (std::size_t i = 0; i < checked.size(); ++i) {
            if (checked[i]) list << QLatin1String(test::kLockNames[i]);
        }
        return QLatin1Char('[') + list.join(QLatin1Char(',')) + QLatin1Char(']');
    };
    report_.Fail(QStringLiteral("%1: expected locks %2, the window has %3")
                     .arg(QLatin1String(what), names(expected), names(now)));
}

// A left click toggles the box and clears the others, unless a box from the
// run of the value box it left took the click; right and middle clicks only
// clear the others.
void RandomUser::ClickLock() {
    const std::array<bool, 4> before = Locks();
    const int mark = boxes_.count();
    Click(locks_[target_], Button(variant_));
    std::array<bool, 4> expected{};
    expected[target_] = variant_ == 0 ? !before[target_] : before[target_];
    if (variant_ == 0 && boxes_.count() != mark) expected = before;
    CheckLocks(expected, "after the click");
    if (variant_ == 0) CheckFocus(locks_[target_], "after the left click on the lock box");
}

// A left press released outside the box toggles nothing but still clears the
// others.
void RandomUser::PressLockOutside() {
    QCheckBox* lock = locks_[target_];
    const std::array<bool, 4> before = Locks();
    const int mark = boxes_.count();
    const QPoint centre = lock->rect().center();
    QTest::mousePress(lock, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(lock, Qt::LeftButton, Qt::NoModifier, centre - QPoint(centre.x() + 25, 0));
    std::array<bool, 4> expected{};
    expected[target_] = before[target_];
    if (boxes_.count() != mark) expected = before;
    CheckLocks(expected, "after the press released outside");
}

// The space bar toggles the focused box alone.
void RandomUser::SpaceOnLock() {
    for (int i = 0; i < 12 && qobject_cast<LockBox*>(FocusedControl()) == nullptr; ++i) {
        Press(Qt::Key_Tab);
        MakeWindowActive();
    }
    auto* lock = qobject_cast<LockBox*>(FocusedControl());
    if (lock == nullptr) {
        report_.Fail(QStringLiteral("Tab reached no lock box"));
        return;
    }
    std::array<bool, 4> expected = Locks();
    const auto index = std::find(locks_.begin(), locks_.end(), lock) - locks_.begin();
    expected[static_cast<std::size_t>(index)] = !expected[static_cast<std::size_t>(index)];
    Press(Qt::Key_Space);
    CheckLocks(expected, "after the space bar");
}

void RandomUser::ChooseScaleWithMouse() {
    ScaleBox* scale = window_.scale();
    QAbstractItemView* list = scale->view();
    test::OpenScaleList(scale);
    if (!QTest::qWaitFor([list] { return list->isVisible(); }, kPopupWaitMs)) {
        report_.Count(QStringLiteral("scale list not open after the click on its arrow"));
        return;
    }
    // The release of the click that opened the list is ignored for a moment.
    QTest::qWait(QApplication::doubleClickInterval() + 30);
    const int opened = boxes_.count();
    switch (variant_) {
        case 1: Press(Qt::Key_Escape); break;
        case 2: ClickAt(window_.form().centralWidget(), QPoint(20, 150)); break;
        default: {
            const QModelIndex entry = list->model()->index(target_, 0);
            list->scrollTo(entry);
            ClickAt(list->viewport(), list->visualRect(entry).center());
        }
    }
    if (!QTest::qWaitFor([list] { return !list->isVisible(); }, kPopupWaitMs)) {
        report_.Fail(QStringLiteral("the scale list stayed open"));
        return;
    }
    if (variant_ == 0) {
        if (scale->currentIndex() != target_) {
            report_.Fail(QStringLiteral("entry %1 clicked, entry %2 selected").arg(target_).arg(scale->currentIndex()));
        }
        CheckBothRunsAlike(opened);
    }
}

// A choice in the open list raises a change and a close-up, and the two runs
// give the same result: no box, or the same box twice.
void RandomUser::CheckBothRunsAlike(int mark) {
    QStringList shown;
    for (const ShownBox& box : boxes_.since(mark)) shown << box.text;
    if (shown.isEmpty() || (shown.size() == 2 && shown[0] == shown[1])) return;
    report_.Fail(
        QStringLiteral("the two runs of a choice in the list showed [%1]").arg(shown.join(QStringLiteral(", "))));
}

bool RandomUser::ScaleHasFocus() const { return FocusedControl() == window_.scale(); }

// A click into the text field, as a user does to type there.
void RandomUser::FocusScaleField() {
    if (ScaleHasFocus()) return;
    ClickAt(window_.scale(), QPoint(10, window_.scale()->height() / 2));
    MakeWindowActive();
}

// With the list closed, the arrow keys step through the entries.
void RandomUser::ScaleArrowKeys() {
    FocusScaleField();
    if (!ScaleHasFocus()) {
        report_.Fail(QStringLiteral("a click into the scale list's field did not give it the focus"));
        return;
    }
    ScaleBox* scale = window_.scale();
    const int before = scale->currentIndex();
    for (int i = 0; i < target_; ++i) {
        Press(variant_ ? Qt::Key_Down : Qt::Key_Up);
        MakeWindowActive();
    }
    if (before < 0) return;  // where the keys lead from no entry is the toolkit's affair
    const int last = static_cast<int>(kScaleTable.size()) - 1;
    const int expected = std::clamp(before + (variant_ ? target_ : -target_), 0, last);
    if (scale->currentIndex() != expected) {
        report_.Fail(QStringLiteral("from entry %1 expected entry %2, the list has %3")
                         .arg(before)
                         .arg(expected)
                         .arg(scale->currentIndex()));
    }
}

// In the open list the arrow keys move the highlight and Enter chooses.
void RandomUser::ChooseScaleWithKeys() {
    FocusScaleField();
    ScaleBox* scale = window_.scale();
    QAbstractItemView* list = scale->view();
    const int before = scale->currentIndex();
    if (variant_) {
        Press(Qt::Key_Down, Qt::AltModifier);
    } else {
        Press(Qt::Key_F4);
    }
    if (!QTest::qWaitFor([list] { return list->isVisible(); }, kPopupWaitMs)) {
        report_.Fail(QStringLiteral("the scale list did not open"));
        return;
    }
    for (int i = 0; i < target_; ++i) Press(Qt::Key_Down);
    // With no entry highlighted (none was selected and no key moved) Enter
    // chooses nothing and the list stays open; the user then closes it.
    const bool highlighted = list->currentIndex().isValid();
    const int opened = boxes_.count();
    Press(Qt::Key_Return);
    if (!highlighted && list->isVisible()) Press(Qt::Key_Escape);
    if (!QTest::qWaitFor([list] { return !list->isVisible(); }, kPopupWaitMs)) {
        report_.Fail(QStringLiteral("the scale list stayed open"));
        return;
    }
    if (highlighted) CheckBothRunsAlike(opened);
    if (before < 0) return;
    const int expected = std::min(before + target_, static_cast<int>(kScaleTable.size()) - 1);
    if (scale->currentIndex() != expected) {
        report_.Fail(QStringLiteral("from entry %1 expected entry %2, the list has %3")
                         .arg(before)
                         .arg(expected)
                         .arg(scale->currentIndex()));
    }
}

void RandomUser::TypeIntoScale() {
    FocusScaleField();
    if (variant_) Press(Qt::Key_A, Qt::ControlModifier);
    for (const QChar key : std::as_const(text_)) TypeScaleKey(key);
}

ScaleField RandomUser::ReadScaleField() const {
    const QLineEdit* field = window_.scale()->lineEdit();
    return {field->text(), field->selectionStart(), field->selectedText(), field->cursorPosition(),
            window_.scale()->currentIndex()};
}

// One key into the scale list's field, checked against the completion rule.
void RandomUser::TypeScaleKey(QChar key) {
    const bool checked = ScaleHasFocus();
    const ScaleField before = ReadScaleField();
    const int changes = scaleChanges_;
    TypeText(QString(key));
    MakeWindowActive();
    if (!checked) return;

    const ScaleFieldOutcome expected = AfterScaleKey(before, key);
    const ScaleField after = ReadScaleField();
    const bool changed = scaleChanges_ != changes;
    if (after.text == expected.field.text && after.selected == expected.field.selected &&
        after.cursor == expected.field.cursor && (!expected.entryKnown || after.entry == expected.field.entry) &&
        changed == expected.changed && scaleChanges_ - changes <= 1) {
        return;
    }
    const auto shown = [](const ScaleField& field) {
        return QStringLiteral("'%1' selected '%2' caret %3 entry %4")
            .arg(field.text, field.selected)
            .arg(field.cursor)
            .arg(field.entry);
    };
    report_.Fail(QStringLiteral("key %1 in the scale field %2: expected %3%4 and %5 change, got %6 and %7 changes")
                     .arg(ShownKeys(QString(key)), shown(before), shown(expected.field),
                          expected.entryKnown ? QString() : QStringLiteral(" (any entry)"),
                          expected.changed ? QStringLiteral("one") : QStringLiteral("no"), shown(after))
                     .arg(scaleChanges_ - changes));
}

void RandomUser::BackspaceInScale() {
    FocusScaleField();
    for (int i = 0; i < target_; ++i) TypeScaleKey(QLatin1Char('\b'));
}

void RandomUser::ChooseFromMenu(const char* menu, const char* item) {
    QMenu* opened = window_.menu(menu);
    test::ChooseFromMenuBar(opened, window_.action(item));
    if (!QTest::qWaitFor([opened] { return !opened->isVisible(); }, kPopupWaitMs)) {
        report_.Fail(QStringLiteral("the menu stayed open"));
    }
}

// A help file found goes to the desktop's opener with no message; a missing
// one is reported as the bare number 2.
void RandomUser::HelpIndex() {
    desktop_.SetHelpFilePresent(variant_ != 0);
    const bool present = QFile::exists(desktop_.helpFile());
    const int mark = boxes_.count();
    ChooseFromMenu("Help1", "Index1");
    QStringList shown;
    for (const ShownBox& box : boxes_.since(mark)) shown << box.text;
    const QStringList expected = present ? QStringList{} : QStringList{QStringLiteral("2")};
    if (shown != expected) {
        report_.Fail(QStringLiteral("Help > Index with the help file %1 showed [%2]")
                         .arg(present ? "present" : "missing", shown.join(QStringLiteral(", "))));
    }
    if (present) ++helpFilesOpened_;
}

// Leaves no list or menu open and the window active for the next action.
void RandomUser::Settle() {
    for (int i = 0; i < 3 && QApplication::activePopupWidget() != nullptr; ++i) {
        report_.Count(QStringLiteral("popups closed after an action"));
        Press(Qt::Key_Escape);
        QTest::qWait(20);
    }
    if (QApplication::activePopupWidget() != nullptr) report_.Fail(QStringLiteral("a popup stayed open"));
    if (!window_.form().isVisible()) qFatal("the main window has gone");
    MakeWindowActive();
}

// Every box shown must be one of the program's own: the number message, a
// fault text in the error display, the About text, or a bare number from the
// help opener.
void RandomUser::CheckBoxesShown(int mark) {
    static const QRegularExpression bareNumber(QStringLiteral("^[0-9]+$"));
    const QList<ShownBox> shown = boxes_.since(mark);
    if (action_ == Action::About || action_ == Action::HelpIndex) boxes_.Claim(mark);
    if (const int strays = boxes_.Unclaimed(mark); strays > 0) {
        report_.Fail(QStringLiteral("%1 boxes shown by no run the window was expected to make").arg(strays));
    }
    for (const ShownBox& box : shown) {
        report_.Count(QStringLiteral("box \"%1\"").arg(QString(box.text).replace(QLatin1Char('\n'), QLatin1Char('|'))));
        bool known = false;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        if (box.text == test::kNotANumber) {
            known = true;
        } else if (kFaultTexts.contains(box.text)) {
            known = true;
            icon = QMessageBox::Critical;
        } else if (action_ == Action::About) {
            known = box.text == test::kAboutText;
        } else if (action_ == Action::HelpIndex) {
            known = bareNumber.match(box.text).hasMatch();
        }
        if (!known || box.className != QLatin1String("QMessageBox") || box.caption != QLatin1String("Tovrel") ||
            box.icon != icon || box.buttons != QStringList{QStringLiteral("OK")}) {
            report_.Fail(QStringLiteral("a box not of the program's own: %1 \"%2\" caption \"%3\" icon %4 buttons [%5]")
                             .arg(box.className, box.text, box.caption)
                             .arg(int(box.icon))
                             .arg(box.buttons.join(QLatin1Char(','))));
        }
    }
    if (action_ == Action::About && shown.size() != 1) {
        report_.Fail(QStringLiteral("About showed %1 boxes").arg(shown.size()));
    }
}

}  // namespace tovrel::soak
