// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QColor>

#include "plan/plan.h"
#include "planner/locale_numbers.h"

namespace tovrel::planner {

// The plan's table for a view: the ideal ratio, the design's gearing and the
// ratios on offer, each with its model speed, its top scale speed in the
// chosen unit, the per cent of the target and the NEM 661 verdict, which is
// shown as its word on a background of its colour. A result the inputs do
// not allow yet is left blank.
class ResultsModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    enum Column { kKind, kRatio, kModelSpeed, kScaleSpeed, kPercent, kVerdict, kColumns };

    explicit ResultsModel(const LocaleNumbers& numbers, QObject* parent = nullptr);

    // `offerNames` are the ratios on offer's gearboxes, by their index, or
    // none: a named offer's row is "On offer: 38:1 two-stage".
    void SetPlan(const plan::Plan& plan, plan::SpeedUnit unit, const std::vector<std::string>& offerNames = {});

    static QColor VerdictColour(plan::Verdict verdict);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  private:
    QString Text(std::size_t row, int column) const;

    const LocaleNumbers& numbers_;
    std::vector<plan::PlanRow> rows_;
    std::vector<plan::RowDecimals> decimals_;
    std::vector<std::string> offerNames_;  // each row's, as shown
    plan::SpeedUnit unit_ = plan::SpeedUnit::Mph;
};

}  // namespace tovrel::planner
