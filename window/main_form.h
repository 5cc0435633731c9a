// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>

#include <QMainWindow>
#include <QPointer>

class QAction;
class QCheckBox;
class QLineEdit;

namespace Ui {
class TMainForm;
}

// The calculator's one window: four groups holding the five value boxes, the
// four lock boxes and the scale list, and the menu bar. The controls hold the
// program's whole state; the handlers below turn what the user does into runs
// of the recalculation.
class TMainForm : public QMainWindow {
    Q_OBJECT

  public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Reads the boxes, solves for the first checked lock and writes the
    // answer; `source` names what the user just changed (0-4 a value box by
    // its Tag, 5 the scale list). Arithmetic faults and the list error leave
    // it as exceptions.
    void Recalculate(std::uint8_t source);

    // Refills the scale list from the scale table; the text field keeps its
    // text and no entry is selected.
    void LoadScales();

    // Event handlers.
    void FormShow();
    void RPMBoxExit(QLineEdit* sender);
    void MotorLockedMouseUp();
    void GearLockedMouseUp();
    void WheelLockedMouseUp();
    void SpeedLockedMouseUp();
    void ScaleBoxChange();
    void ScaleBoxCloseUp();
    void Exit1Click();
    void Faulhaber08161Click(QAction* sender);
    void About1Click();
    void Index1Click();

    void BindEvents();
    void ChooseFont();
    void FitLabelsToText();
    void CentreOnScreen();
    void FocusMoved(QWidget* now);
    void ClearLocks(std::initializer_list<QCheckBox*> others);
    std::array<QLineEdit*, 5> ValueBoxes() const;

    std::unique_ptr<Ui::TMainForm> ui_;  // the controls, from the form description
    QMetaObject::Connection focusWatch_;
    // The control of this window that last had the keyboard focus; it keeps
    // it while the focus is away in a message box, a menu or another program.
    QPointer<QWidget> activeControl_;
};

// The one instance, created at start-up.
extern TMainForm* MainForm;
