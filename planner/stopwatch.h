// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <functional>

#include <QFrame>
#include <QTimer>

class QLabel;
class QPushButton;

namespace tovrel::planner {

// A stopwatch for timing laps of the track. While it has the keyboard
// focus, Space starts it (as the loco passes the first mark) and each
// further Space marks a lap; Escape stops it. Its button does what Space
// does. Elsewhere in the window those keys do what they always do.
//
// Times come from a monotonic clock, read in nanoseconds, and each lap is
// given to the millisecond; the next lap runs from the unrounded mark, so
// that rounding never piles up over many laps.
class Stopwatch : public QFrame {
    Q_OBJECT

  public:
    // The time since some fixed point; only differences are used.
    using Clock = std::function<std::chrono::nanoseconds()>;

    explicit Stopwatch(QWidget* parent = nullptr);

    // The monotonic clock (QElapsedTimer) unless a test gives one it moves
    // itself.
    void SetClock(Clock clock);

    bool Running() const { return running_; }

    // Start, or mark a lap: what Space does.
    void StartOrLap();
    void Stop();

  signals:
    // A lap over the length, in seconds to the millisecond.
    void lapTimed(double seconds);
    void runningChanged(bool running);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void ShowTime();
    void ShowState();

    Clock clock_;
    bool running_ = false;
    std::chrono::nanoseconds lastMark_{};
    int laps_ = 0;
    QTimer tick_;
    QLabel* time_;
    QLabel* hint_;
    QPushButton* startLap_;
    QPushButton* stop_;
};

}  // namespace tovrel::planner
