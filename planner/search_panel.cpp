// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/search_panel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "desktop/qt_text.h"
#include "plan/gear_train.h"
#include "planner/field_marks.h"
#include "planner/problem_words.h"
#include "ui_search_panel.h"

namespace tovrel::planner {
namespace {

enum Column { kTrain, kRatio, kError, kStages, kColumns };

QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter) {
    auto* cell = new QTableWidgetItem(text);
    cell->setTextAlignment(alignment);
    return cell;
}

}  // namespace

SearchPanel::SearchPanel(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::SearchPanel>()) {
    ui_->setupUi(this);
    QTableWidget* list = ui_->searchResults;
    list->setColumnCount(kColumns);
    list->setHorizontalHeaderLabels({tr("Train"), tr("Ratio"), tr("Error %"), tr("Stages")});
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->horizontalHeader()->setSectionResizeMode(kTrain, QHeaderView::Stretch);
    list->verticalHeader()->setVisible(false);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 10);
    ui_->useTrainLayout->setStretch(0, 1);
    ui_->wantedRatioEdit->setFixedWidth(
        ui_->wantedRatioEdit->fontMetrics().horizontalAdvance(tr("ideal, %1").arg(QStringLiteral("0000.00"))) + 14);
    for (QSpinBox* teeth : {ui_->spurMinSpin, ui_->spurMaxSpin, ui_->wormMinSpin, ui_->wormMaxSpin}) {
        teeth->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    ui_->useTrainButton->setEnabled(false);
    ShowReasons(ui_->searchReason, {});

    for (QWidget* field : {static_cast<QWidget*>(ui_->wantedRatioEdit), static_cast<QWidget*>(ui_->spurMinSpin),
                           static_cast<QWidget*>(ui_->spurMaxSpin), static_cast<QWidget*>(ui_->wormMinSpin),
                           static_cast<QWidget*>(ui_->wormMaxSpin)}) {
        field->installEventFilter(this);
    }
    connect(ui_->searchButton, &QPushButton::clicked, this, &SearchPanel::Search);
    connect(ui_->useTrainButton, &QPushButton::clicked, this, &SearchPanel::UseChosen);
    connect(list, &QTableWidget::itemSelectionChanged, this,
            [this] { ui_->useTrainButton->setEnabled(!ui_->searchResults->selectedItems().isEmpty()); });
    connect(list, &QTableWidget::itemActivated, this, &SearchPanel::UseChosen);
    SetIdeal(std::nullopt);
}

SearchPanel::~SearchPanel() = default;

void SearchPanel::SetIdeal(std::optional<Extended> ideal) {
    ideal_ = ideal;
    ui_->wantedRatioEdit->setPlaceholderText(ideal ? tr("ideal, %1").arg(numbers_.Fixed(*ideal, 2))
                                                   : tr("type a ratio"));
}

bool SearchPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Search();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SearchPanel::Search() {
    std::vector<ShownProblem> problems;
    std::optional<double> wanted;
    const QString typed = ui_->wantedRatioEdit->text().trimmed();
    if (!typed.isEmpty()) {
        wanted = numbers_.Read(typed);
        if (!wanted) problems.push_back(NotANumber({plan::Field::SearchRatio}, typed));
    } else if (ideal_) {
        wanted = static_cast<double>(*ideal_);
    } else {
        problems.push_back(
            {{plan::Field::SearchRatio}, tr("Type the wanted ratio, or give the inputs for the ideal ratio.")});
    }
    const plan::SearchRequest request{
        wanted.value_or(0), plan::TeethRange{ui_->spurMinSpin->value(), ui_->spurMaxSpin->value()},
        plan::TeethRange{ui_->wormMinSpin->value(), ui_->wormMaxSpin->value()}, true, std::nullopt};
    const plan::Plan noPlan = plan::ComputePlan({});
    if (wanted) {
        for (const plan::Problem& problem : plan::CheckSearch(request, noPlan)) {
            problems.push_back(ProblemWords(problem, {}, numbers_));
        }
    }

    QStringList ratio, spur, worm, all;
    for (const ShownProblem& problem : problems) {
        all << problem.text;
        if (problem.where.field == plan::Field::SearchRatio) ratio << problem.text;
        if (problem.where.field == plan::Field::SearchSpurTeeth) spur << problem.text;
        if (problem.where.field == plan::Field::SearchWormTeeth) worm << problem.text;
    }
    MarkField(ui_->wantedRatioEdit, ratio.join(QLatin1Char('\n')));
    MarkField(ui_->spurMinSpin, spur.join(QLatin1Char('\n')));
    MarkField(ui_->spurMaxSpin, spur.join(QLatin1Char('\n')));
    MarkField(ui_->wormMinSpin, worm.join(QLatin1Char('\n')));
    MarkField(ui_->wormMaxSpin, worm.join(QLatin1Char('\n')));
    ShowReasons(ui_->searchReason, all);

    results_ = problems.empty() ? plan::SearchGearTrains(request, noPlan).rows : std::vector<plan::SearchRow>{};
    ShowResults();
    if (problems.empty()) {
        ui_->searchInfo->setText(
            tr("%1 trains nearest %2 : 1").arg(results_.size()).arg(numbers_.Fixed(*request.nearRatio, 3)));
    } else {
        ui_->searchInfo->clear();
    }
}

void SearchPanel::ShowResults() {
    QTableWidget* list = ui_->searchResults;
    list->clearContents();
    list->setRowCount(static_cast<int>(results_.size()));
    for (int row = 0; row < list->rowCount(); ++row) {
        const plan::SearchRow& result = results_[static_cast<std::size_t>(row)];
        list->setItem(row, kTrain,
                      Cell(ToQString(plan::WriteGearTrain(result.train)), Qt::AlignLeft | Qt::AlignVCenter));
        list->setItem(row, kRatio, Cell(numbers_.Fixed(result.ratio, 3)));
        list->setItem(row, kError, Cell(numbers_.SignedFixed(result.errorPercent, 3)));
        list->setItem(row, kStages, Cell(QString::number(result.train.size())));
    }
    if (!results_.empty()) list->setCurrentCell(0, kTrain);
    ui_->useTrainButton->setEnabled(!results_.empty());
}

void SearchPanel::UseChosen() {
    const int row = ui_->searchResults->currentRow();
    if (row < 0 || row >= static_cast<int>(results_.size())) return;
    emit useTrain(results_[static_cast<std::size_t>(row)].train);
}

}  // namespace tovrel::planner
