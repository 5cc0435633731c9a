// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTableWidget>

#include "plan/inputs.h"

namespace tovrel::planner {

// The gear train as a table, one stage a row in order from the motor:
// driver (a gear's teeth or a worm's starts), driven teeth, and whether the
// driver is a worm. Counts are typed in the cells (whole numbers); Space
// ticks the worm box. Tab leaves the table, arrows move within it.
class StageTable : public QTableWidget {
    Q_OBJECT

  public:
    enum Column { kDriver, kDriven, kWorm };

    explicit StageTable(QWidget* parent = nullptr);

    plan::GearTrain Train() const;
    void SetTrain(const plan::GearTrain& train);  // without trainEdited

    // A stage after the chosen one (or at the end): a worm 1 : 30 as the
    // first stage, a spur pair 12 : 24 after that, to be edited.
    void AddStage();
    void RemoveChosenStage();

    // Shows a problem at a cell (row, column); an empty reason clears it.
    void MarkCell(int row, int column, const QString& reason);
    void ClearMarks();

  signals:
    void trainEdited();

  private:
    void SetStage(int row, const plan::GearStage& stage);
};

}  // namespace tovrel::planner
