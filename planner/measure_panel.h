// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "plan/decoder.h"
#include "plan/inputs.h"
#include "plan/resolved_inputs.h"
#include "planner/locale_numbers.h"
#include "planner/problem_words.h"

class QButtonGroup;
class QLabel;
class QLineEdit;

namespace Ui {
class MeasurePanel;
}

namespace tovrel::planner {

class Stopwatch;

// What the finished loco did on the track, and what its decoder needs: the
// run length and the laps timed with the stopwatch or typed, in the
// direction chosen (or top speeds measured another way), speeds measured at
// lower drive levels, the decoder's settings while the laps were timed and
// the values wanted; and, worked out by the planning core, each direction's
// speed against the target and NEM 661, the timing card, and the
// configuration variables to write (NMRA S-9.2.2).
//
// A change the user makes is read at once and measurementsChanged() sent;
// the window composes the design from every panel and hands it back to
// ShowDesign, which works out the results and marks the problems at their
// fields.
class MeasurePanel : public QWidget {
    Q_OBJECT

  public:
    explicit MeasurePanel(QWidget* parent = nullptr);
    ~MeasurePanel() override;

    // What the fields hold, as the design keeps it. A text that cannot be
    // read leaves its input out and is one of Unreadable().
    const plan::Measurements& Measurements() const { return measurements_; }
    const std::vector<ShownProblem>& Unreadable() const { return unreadable_; }
    // Every problem shown at this panel's fields: the unreadable texts,
    // then the planning core's, as ShowDesign last found them.
    const std::vector<ShownProblem>& Problems() const { return problems_; }

    // Fills the fields from a design, without measurementsChanged().
    void SetMeasurements(const plan::Measurements& measurements);

    // The whole design as the window composes it, with its inputs resolved:
    // the results are worked out from its measurements, scale, target and
    // unit.
    void ShowDesign(const plan::PlanInputs& design, const plan::ResolvedInputs& resolved);

    Stopwatch* TheStopwatch() const;

  signals:
    void measurementsChanged();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // One lap in the list, in the order timed or typed. Its length is the
    // run length field's; empty while that field holds no length.
    struct Lap {
        plan::Direction direction;
        std::optional<double> lengthMm;
        double seconds;
    };

    void SetUpTables();
    void FitTables();
    void ConnectEdits();
    void Changed();
    void Read();
    std::optional<double> ReadCv(QLineEdit* edit, plan::Field field, double empty);
    std::optional<plan::GivenSpeed> ReadSpeed(QLineEdit* edit, plan::Field field);
    plan::TopSpeedInput TopOf(plan::Direction direction, QLineEdit* speedEdit, plan::Field speedField);
    plan::Direction ChosenDirection() const;
    void LengthEdited();
    void AddLap(double seconds);
    void AddTypedLap();
    void RemoveChosenLap();
    int LapIndexInDirection(int row) const;

    void MarkProblems();
    void ShowLaps(const plan::MeasureResults& results);
    void ShowNeeds(const plan::MeasureInputs& inputs, const plan::MeasureResults& results);
    void ShowSpeeds(const plan::MeasureInputs& inputs, const plan::MeasureResults& results);
    void ShowTimingCard(const plan::MeasureResults& results);
    void ShowDecoder(const plan::MeasureResults& results);

    std::unique_ptr<Ui::MeasurePanel> ui_;
    QButtonGroup* directionGroup_;
    LocaleNumbers numbers_;
    plan::Measurements measurements_;
    std::vector<Lap> laps_;
    std::vector<ShownProblem> unreadable_;
    std::vector<ShownProblem> problems_;
    plan::SpeedUnit unit_ = plan::SpeedUnit::Mph;
};

}  // namespace tovrel::planner
