// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/stopwatch.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "planner/locale_numbers.h"

namespace tovrel::planner {
namespace {

// Often enough for the running time to look alive; the laps themselves
// come from the clock, not from this.
constexpr int kTickMs = 47;

// QElapsedTimer reads the system's monotonic clock, which no change of the
// time of day moves.
std::chrono::nanoseconds MonotonicNow() {
    static const QElapsedTimer since = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return std::chrono::nanoseconds(since.nsecsElapsed());
}

double Seconds(std::chrono::nanoseconds span) {
    return static_cast<double>(std::chrono::round<std::chrono::milliseconds>(span).count()) / 1000;
}

}  // namespace

Stopwatch::Stopwatch(QWidget* parent)
    : QFrame(parent),
      clock_(MonotonicNow),
      time_(new QLabel(this)),
      hint_(new QLabel(this)),
      startLap_(new QPushButton(this)),
      stop_(new QPushButton(tr("Stop"), this)) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::StyledPanel);
    setAccessibleName(tr("Stopwatch"));
    setAccessibleDescription(tr("Space starts it and marks each lap; Escape stops it"));
    setToolTip(
        tr("Click here or Tab to it; then Space starts it as the loco passes the first mark, each further Space "
           "marks a lap over the run length, and Escape stops it"));
    time_->setObjectName(QStringLiteral("stopwatchTime"));
    time_->setAccessibleName(tr("Time of the lap running"));
    QFont big = time_->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    time_->setFont(big);
    // Room for the longest lap anyone times, so that the buttons never move.
    time_->setMinimumWidth(QFontMetrics(big).horizontalAdvance(QStringLiteral("0000.000 s")));
    hint_->setObjectName(QStringLiteral("stopwatchHint"));
    hint_->setWordWrap(true);
    hint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    startLap_->setObjectName(QStringLiteral("startLapButton"));
    stop_->setObjectName(QStringLiteral("stopButton"));
    // The buttons leave the keyboard with the stopwatch, where Space goes on.
    for (QPushButton* button : {startLap_, stop_}) button->setFocusPolicy(Qt::NoFocus);
    startLap_->setToolTip(tr("Start the stopwatch, or mark a lap: as Space does"));
    stop_->setToolTip(tr("Stop the stopwatch: as Escape does; the lap running is not kept"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(time_);
    buttons->addStretch();
    buttons->addWidget(startLap_);
    buttons->addWidget(stop_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(2);
    layout->addLayout(buttons);
    layout->addWidget(hint_);

    connect(startLap_, &QPushButton::clicked, this, [this] {
        setFocus(Qt::OtherFocusReason);
        StartOrLap();
    });
    connect(stop_, &QPushButton::clicked, this, [this] {
        setFocus(Qt::OtherFocusReason);
        Stop();
    });
    tick_.setInterval(kTickMs);
    connect(&tick_, &QTimer::timeout, this, &Stopwatch::ShowTime);
    ShowTime();
    ShowState();
}

void Stopwatch::SetClock(Clock clock) { clock_ = std::move(clock); }

void Stopwatch::StartOrLap() {
    const std::chrono::nanoseconds now = clock_();
    if (running_) {
        ++laps_;
        const double seconds = Seconds(now - lastMark_);
        lastMark_ = now;
        ShowState();
        emit lapTimed(seconds);
        return;
    }
    running_ = true;
    laps_ = 0;
    lastMark_ = now;
    tick_.start();
    ShowTime();
    ShowState();
    emit runningChanged(true);
}

void Stopwatch::Stop() {
    if (!running_) return;
    running_ = false;
    tick_.stop();
    ShowTime();
    ShowState();
    emit runningChanged(false);
}

bool Stopwatch::event(QEvent* event) {
    // Space and Escape are the stopwatch's while it has the keyboard, before
    // any shortcut of the window (the search's Escape) can take them.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() == Qt::NoModifier && (key->key() == Qt::Key_Space || key->key() == Qt::Key_Escape)) {
            event->accept();
            return true;
        }
    }
    return QFrame::event(event);
}

void Stopwatch::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() != Qt::NoModifier) return QFrame::keyPressEvent(event);
    if (event->key() == Qt::Key_Space) {
        // A key held down is one press, not a lap for each repeat.
        if (!event->isAutoRepeat()) StartOrLap();
        return event->accept();
    }
    if (event->key() == Qt::Key_Escape) {
        Stop();
        return event->accept();
    }
    QFrame::keyPressEvent(event);
}

void Stopwatch::focusInEvent(QFocusEvent* event) {
    QFrame::focusInEvent(event);
    ShowState();
}

void Stopwatch::focusOutEvent(QFocusEvent* event) {
    QFrame::focusOutEvent(event);
    ShowState();
}

void Stopwatch::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!hasFocus()) return;
    // A frame in the highlight colour says where Space goes.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(rect().adjusted(1, 1, -1, -1));
}

void Stopwatch::ShowTime() {
    const double seconds = running_ ? Seconds(clock_() - lastMark_) : 0;
    time_->setText(tr("%1 s").arg(LocaleNumbers().Fixed(seconds, 3)));
}

void Stopwatch::ShowState() {
    startLap_->setText(running_ ? tr("Lap") : tr("Start"));
    stop_->setEnabled(running_);
    update();  // the frame that says where Space goes
    QString hint;
    if (!hasFocus()) {
        hint = running_ ? tr("Running: click here for the keys to reach it again")
                        : tr("Click here, then Space starts it");
    } else if (running_) {
        hint = tr("Lap %1 running: Space marks it, Escape stops").arg(laps_ + 1);
    } else {
        hint = tr("Space starts it as the loco passes the first mark");
    }
    hint_->setText(hint);
}

}  // namespace tovrel::planner
