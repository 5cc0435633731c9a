// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/results_model.h"

#include <QFont>

#include "calc/drive_units.h"
#include "planner/plan_words.h"

namespace tovrel::planner {
namespace {

// Serves a plan to a Qt view as a table that cannot be edited. SetPlan takes over the rows, the
// offers' names, the unit and the decimals to show, and tells the view by a reset or by change
// signals; the view then asks for cells through data, which gets its words from Text and settles
// alignment, colours and font itself. rows_ and decimals_ are read with the same index, so they
// must be replaced together. Before the first SetPlan the table is empty.
QString KindText(plan::RowKind kind) {
    switch (kind) {
        case plan::RowKind::Ideal: return ResultsModel::tr("Ideal");
        case plan::RowKind::Gearing: return ResultsModel::tr("Gearing");
        case plan::RowKind::Offer: return ResultsModel::tr("On offer");
    }
    return {};
}

}  // namespace

// The number formatter is kept by reference, so it must outlive the model.
ResultsModel::ResultsModel(const LocaleNumbers& numbers, QObject* parent)
    : QAbstractTableModel(parent), numbers_(numbers) {}

// Static and public so that ResultsPanel can use the same colours for whether the axle gear fits.
QColor ResultsModel::VerdictColour(plan::Verdict verdict) {
    switch (verdict) {
        case plan::Verdict::Slow: return QColor(0xff, 0xe0, 0x9e);    // amber
        case plan::Verdict::Within: return QColor(0xb9, 0xe4, 0xbc);  // green
        case plan::Verdict::Fast: return QColor(0xff, 0xb8, 0xb8);    // red
    }
    return {};
}

void ResultsModel::SetPlan(const plan::Plan& plan, plan::SpeedUnit unit, const std::vector<std::string>& offerNames) {
    // Only the number of rows is compared. Going from four rows to four changes the cells in
    // place; going from four to five is a reset, which has to be announced before rows_ changes
    // and ended once the other members are set, and which costs the view its selection.
    const bool sameShape = plan.rows.size() == rows_.size();
    if (!sameShape) beginResetModel();
    rows_ = plan.rows;
    offerNames_ = offerNames;
    decimals_ = plan::ShownDecimals(plan, unit);
    // Must be compared before unit_ is overwritten on the next line.
    const bool unitChanged = unit != unit_;
    unit_ = unit;
    // A reset makes the view read its headers again as well, so the signals below are not needed
    // after it.
    if (!sameShape) {
        endResetModel();
        return;
    }
    // Same rows, new values: the view keeps its place and chosen row.
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1));
    // The heading of this column names the unit, and dataChanged covers cells only.
    if (unitChanged) emit headerDataChanged(Qt::Horizontal, kScaleSpeed, kScaleSpeed);
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells in a flat table have no children; a view that asks must
    // get 0.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ResultsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QString ResultsModel::Text(std::size_t index, int column) const {
    const plan::PlanRow& row = rows_[index];
    const plan::RowDecimals& decimals = decimals_[index];
    // An unset result becomes a blank cell rather than a zero.
    const auto shown = [&](const std::optional<Extended>& value, int places) {
        return value ? numbers_.Fixed(*value, places) : QString();
    };
    switch (column) {
        case kKind:
            // The names may be absent or fewer than the offers; a row whose index lies beyond them
            // falls through to the plain "On offer".
            if (row.kind == plan::RowKind::Offer && row.offerIndex < offerNames_.size()) {
                return tr("On offer: %1").arg(QString::fromStdString(offerNames_[row.offerIndex]));
            }
            return KindText(row.kind);
        case kRatio: return numbers_.Ratio(row.ratio, decimals.ratio);
        case kModelSpeed:
            // The row holds millimetres a minute and the column shows metres: 9500 is shown as
            // 9.50 where the decimal point is a dot.
            return row.modelMmPerMinute ? numbers_.Fixed(*row.modelMmPerMinute / kMillimetresPerMetre, 2) : QString();
        case kScaleSpeed: return shown(unit_ == plan::SpeedUnit::Mph ? row.scaleMph : row.scaleKmh, decimals.speed);
        case kPercent: return shown(row.percentOfTarget, decimals.percent);
        case kVerdict: return row.verdict ? VerdictWords(*row.verdict) : QString();
    }
    return {};
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    // Guards the subscript into rows_. The column needs no such check, since Text gives an empty
    // string for one it does not know.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const plan::PlanRow& row = rows_[static_cast<std::size_t>(index.row())];
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole: return Text(static_cast<std::size_t>(index.row()), column);
        case Qt::TextAlignmentRole:
            // Words stand to the left and figures to the right.
            return QVariant::fromValue(column == kKind || column == kVerdict ? Qt::AlignLeft | Qt::AlignVCenter
                                                                             : Qt::AlignRight | Qt::AlignVCenter);
        case Qt::BackgroundRole:
            if (column == kVerdict && row.verdict) return VerdictColour(*row.verdict);
            return {};
        case Qt::ForegroundRole:
            if (column == kVerdict && row.verdict) return QColor(Qt::black);  // readable on its colour in any theme
            return {};
        case Qt::FontRole:
            // Not tied to a column, so the ideal ratio's whole row is bold.
            if (row.kind == plan::RowKind::Ideal) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
            return {};
        default: return {};
    }
}

QVariant ResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Tooltips are answered first, because the test below hands all roles but the display role to
    // the base class.
    if (orientation == Qt::Horizontal && role == Qt::ToolTipRole) {
        switch (section) {
            case kKind: return tr("The ideal ratio, your gearing, and the ratios on offer");
            case kRatio: return tr("The gear ratio n : 1: turns of the motor for one turn of the driving wheels");
            case kModelSpeed: return tr("How fast the model runs at full throttle, in metres a minute along the track");
            case kScaleSpeed:
                return tr("The model's top speed as the full-size loco's, in %1 at the scale")
                    .arg(SpeedUnitWords(unit_));
            case kPercent: return tr("The model's top speed as a share of the prototype's");
            case kVerdict:
                return tr(
                    "Whether the top speed meets NEM 661: slow below the prototype's, within up to the "
                    "class's tolerance above it, fast beyond");
        }
    }
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
        // An empty heading is given on purpose: the base class would number the column instead.
        case kKind: return QString();
        case kRatio: return tr("Ratio");
        case kModelSpeed: return tr("Model m/min");
        case kScaleSpeed: return tr("Scale %1").arg(SpeedUnitWords(unit_));
        case kPercent: return tr("% of target");
        case kVerdict: return tr("NEM 661");
    }
    return {};
}

}  // namespace tovrel::planner
