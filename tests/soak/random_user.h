// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

#include <QString>

#include "tests/soak/scale_field_model.h"

class QCheckBox;
class QLineEdit;
class QWidget;

namespace tovrel::test {
class Window;
}

namespace tovrel::soak {

class BoxDismisser;
class FakeDesktop;
class RandomSource;
class SoakReport;

// A user who does random things to the window: types into the value boxes,
// moves about with Tab and Shift+Tab, clicks the lock boxes with any button
// or toggles them with the space bar, picks scales with the mouse, the arrow
// keys (the list closed or open) or by typing, and uses the menus. After each action it checks what
// the action itself should have done (locks, scale entry) and that every box
// shown was one of the program's own.
class RandomUser {
  public:
    RandomUser(test::Window& window, RandomSource& random, BoxDismisser& boxes, FakeDesktop& desktop,
               SoakReport& report);

    // Picks an action and names it; Act() then does it.
    QString Choose();
    void Act();

    // How many times Help > Index found the help file and should have handed
    // it to the desktop's opener.
    int helpFilesOpened() const { return helpFilesOpened_; }

  private:
    enum class Action {
        TypeIntoBox,
        Tab,
        ShiftTab,
        ClickLock,
        PressLockOutside,
        SpaceOnLock,
        ChooseScaleWithMouse,
        ScaleArrowKeys,
        ChooseScaleWithKeys,
        TypeIntoScale,
        BackspaceInScale,
        MotorPreset,
        About,
        HelpIndex,
    };

    void TypeIntoBox();
    void ClickLock();
    void PressLockOutside();
    void SpaceOnLock();
    void ChooseScaleWithMouse();
    void ScaleArrowKeys();
    void ChooseScaleWithKeys();
    void CheckBothRunsAlike(int mark);
    void TypeIntoScale();
    void TypeScaleKey(QChar key);
    ScaleField ReadScaleField() const;
    void BackspaceInScale();
    void ChooseFromMenu(const char* menu, const char* item);
    void HelpIndex();

    void MakeWindowActive();
    void MoveWithTab(bool forward);
    QWidget* FocusedControl() const;
    void CheckFocus(QWidget* expected, const char* what);
    void FocusScaleField();
    bool ScaleHasFocus() const;
    std::array<bool, 4> Locks() const;
    void CheckLocks(const std::array<bool, 4>& expected, const char* what);
    void CheckBoxesShown(int mark);
    void Settle();

    test::Window& window_;
    RandomSource& random_;
    BoxDismisser& boxes_;
    FakeDesktop& desktop_;
    SoakReport& report_;
    std::array<QLineEdit*, 5> valueBoxes_{};
    std::array<QCheckBox*, 4> locks_{};

    // The action chosen and its details, drawn by Choose().
    Action action_ = Action::Tab;
    int target_ = 0;
    int variant_ = 0;
    QString text_;

    int helpFilesOpened_ = 0;
    int scaleChanges_ = 0;  // changes the scale list has reported
};

}  // namespace tovrel::soak
