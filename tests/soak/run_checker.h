// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <vector>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLineEdit;
class TMainForm;

namespace tovrel {
class ScaleBox;
}

namespace tovrel::soak {

class BoxDismisser;
class SoakReport;

// Checks every run of the recalculation that the window makes against the
// core: the core is run on a copy of the window as it was just before the
// run, and the boxes the window then shows and the texts it ends with must
// be the copy's.
//
// The checker hears of runs from the events that start them. A value box is
// left when the keyboard focus moves from it to another control of the
// window (focus going to a message box, a menu or elsewhere and coming back
// is no exit); the checker watches focus moves ahead of the window, so it
// sees the boxes before the run. Changes of the scale list and motor presets
// are heard after the window's own handler; as those runs write only the
// solved box, which they never read, the texts at the start of the event
// that caused them are the texts the run read.
class RunChecker : public QObject {
  public:
    // Make it before the window: it must hear of focus moves first.
    RunChecker(BoxDismisser& boxes, SoakReport& report);

    void Attach(TMainForm& form);
    void Detach();

    // The application calls this at the start and end of every outermost
    // event, when no run is under way.
    void EventBoundary();

  private:
    enum class Trigger { Exit, Scale, Preset };
    using Texts = std::array<QString, 5>;

    struct FocusMove {
        bool runs = false;
        int source = 0;
        Texts before;
        int mark = 0;    // boxes shown before the run
        int checks = 0;  // runs checked before it; more afterwards means one ran inside it
    };

    Texts ReadTexts() const;
    void Remember();
    void BeforeFocusMove(QWidget* now);
    void AfterFocusMove();
    void Check(Trigger trigger, int source, const Texts& before, int mark, int presetSpeed = 0);

    BoxDismisser& boxes_;
    SoakReport& report_;

    QPointer<TMainForm> form_;
    std::array<QLineEdit*, 5> valueBoxes_{};
    std::array<QCheckBox*, 4> locks_{};
    ScaleBox* scale_ = nullptr;
    QWidget* menuBar_ = nullptr;
    QList<QMetaObject::Connection> afterWindow_;

    // The control that last had the focus in the window, as the window
    // itself tracks it.
    QPointer<QWidget> active_;
    std::vector<FocusMove> focusMoves_;  // focus moves under way, innermost last
    Texts remembered_;                   // the texts at the last quiet moment
    int rememberedMark_ = 0;
    int checks_ = 0;
};

}  // namespace tovrel::soak
