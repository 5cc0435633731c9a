// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/headroom_panel.h"

#include <QHeaderView>

#include "desktop/qt_text.h"
#include "planner/plan_words.h"
#include "ui_headroom_panel.h"

namespace tovrel::planner {

// Shows how much of the motor's no-load speed each scale speed takes, or says which inputs are
// still needed to work that out. ShowPlan drives it: the planning core returns either a value,
// which fills the summary and the table, or a list of needs, which NeedsWords turns into a phrase.
// After each call one of the two labels is shown and the other hidden. The table's items are kept
// from call to call, so an update mostly rewrites text in place.
QString NeedsWords(const std::vector<plan::Field>& needs) {
    using plan::Field;
    QStringList words;
    for (const Field field : needs) {
        switch (field) {
            case Field::Scale: words << HeadroomPanel::tr("a scale"); break;
            case Field::Wheel: words << HeadroomPanel::tr("a driving wheel"); break;
            case Field::TargetValue: words << HeadroomPanel::tr("a target speed"); break;
            case Field::GearingRatio:
            case Field::GearingTrain: words << HeadroomPanel::tr("the gearing"); break;
            case Field::Motor:
                words << HeadroomPanel::tr("the motor's no-load speed (a motor given by its top speed has none)");
                break;
            default: words << HeadroomPanel::tr("the marked inputs corrected"); break;
        }
    }
    // Different fields can give the same phrase, as both gearing fields do. Scale, GearingRatio
    // and GearingTrain together become "a scale and the gearing".
    words.removeDuplicates();
    if (words.size() < 2) return words.join(QString());
    return HeadroomPanel::tr("%1 and %2").arg(QStringList(words.mid(0, words.size() - 1)).join(", "), words.last());
}

HeadroomPanel::HeadroomPanel(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::HeadroomPanel>()) {
    ui_->setupUi(this);
    ui_->headroomTable->setColumnCount(kColumns);
    ui_->headroomTable->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Empty inputs put the labels, headers and table in a consistent state before the first real
    // plan arrives. This has to follow setupUi(), which creates the widgets.
    ShowPlan({}, {});
}

// Defined here because destroying the generated Ui class needs its complete type, which
// ui_headroom_panel.h supplies.
HeadroomPanel::~HeadroomPanel() = default;

QColor HeadroomPanel::ZoneColour(plan::HeadroomZone zone) {
    // Light shades, so that black text reads on them and a grey print
    // keeps the words legible.
    switch (zone) {
        case plan::HeadroomZone::Green: return QColor(0xc8, 0xf0, 0xc8);
        case plan::HeadroomZone::Amber: return QColor(0xff, 0xe0, 0x99);
        case plan::HeadroomZone::Red: return QColor(0xff, 0xb8, 0xb8);
    }
    // Reached only by a value outside the three zones; the colour returned is an invalid QColor.
    return {};
}

void HeadroomPanel::ShowPlan(const plan::PlanInputs& inputs, const plan::Plan& plan) {
    const plan::Worked<plan::MotorHeadroom> worked = plan::WorkOutHeadroom(inputs, plan);
    const QString unit = ToQString(plan::SpeedUnitName(inputs.speedUnit));
    const QString speedHeader = tr("Scale speed, %1").arg(unit);
    const QTableWidgetItem* shown = ui_->headroomTable->horizontalHeaderItem(kScaleSpeed);
    // The header item is null until labels are first set. After that the labels are replaced only
    // when the speed unit changes the text, not on every update.
    if (shown == nullptr || shown->text() != speedHeader) {
        ui_->headroomTable->setHorizontalHeaderLabels(
            {tr("% of target"), speedHeader, tr("Motor rpm"), tr("% of no-load"), tr("Zone")});
    }
    if (!worked.value) {
        // Dropping the rows deletes their items too, so the next plan that can be worked out
        // creates them afresh.
        ui_->headroomTable->setRowCount(0);
        ui_->headroomSummary->clear();
        ui_->headroomNeeds->setText(tr("The motor headroom needs %1.").arg(NeedsWords(worked.needs)));
        ui_->headroomNeeds->show();
        ui_->headroomSummary->hide();
        return;
    }
    const plan::MotorHeadroom& headroom = *worked.value;
    ui_->headroomNeeds->hide();
    ui_->headroomSummary->show();
    ui_->headroomSummary->setText(
        tr("The motor speed each scale speed takes, against %1 rpm no-load at the supply: green up to "
           "%2 %, amber up to 100 %, red beyond the motor's reach.")
            .arg(numbers_.Grouped(headroom.noLoadAtSupply, 0), numbers_.GroupedTrimmed(headroom.sharePercent, 2)));
    // Rows that remain keep their items. Rows beyond the new count are deleted with theirs, and
    // added rows start with null items, which the loop below fills.
    ui_->headroomTable->setRowCount(static_cast<int>(headroom.rows.size()));
    for (std::size_t i = 0; i < headroom.rows.size(); ++i) {
        const plan::HeadroomRow& row = headroom.rows[i];
        // The order here must match the header labels and the column constants, with one entry for
        // each of the kColumns columns, since the loop indexes this list by column.
        const QStringList cells{QString::number(row.percentOfTarget), numbers_.Fixed(row.scaleSpeed, 1),
                                numbers_.Grouped(row.motorRpm, 0), numbers_.Fixed(row.percentOfNoLoad, 1),
                                HeadroomZoneWords(row.zone)};
        for (int column = 0; column < kColumns; ++column) {
            // Each cell's item made once: new ones would have the whole
            // table laid out and painted again on every key.
            QTableWidgetItem* item = ui_->headroomTable->item(static_cast<int>(i), column);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                item->setTextAlignment(column == kZone ? Qt::AlignLeft | Qt::AlignVCenter
                                                       : Qt::AlignRight | Qt::AlignVCenter);
                ui_->headroomTable->setItem(static_cast<int>(i), column, item);
            }
            item->setText(cells[column]);
            if (column == kZone) {
                // Set on every update, not just when the item is made, because a kept row can move
                // to another zone. Black text goes with the light shades whatever the palette's
                // own text colour is.
                item->setBackground(ZoneColour(row.zone));
                item->setForeground(QColor(Qt::black));
            }
        }
    }
}

}  // namespace tovrel::planner
