// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/search_panel.h"

#include <algorithm>
#include <utility>

#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>

#include "calc/drive_units.h"
#include "desktop/qt_text.h"
#include "plan/gear_sizes.h"
#include "plan/gear_train.h"
#include "plan/nem661.h"
#include "planner/field_marks.h"
#include "planner/plan_words.h"
#include "planner/results_model.h"
#include "ui_search_panel.h"

namespace tovrel::planner {
namespace {

using plan::Field;

// Reads a form into a gear-train search, runs it and lists the trains found in a table whose
// columns stand in this enum's order. SetPlan supplies the design; Search checks the fields, notes
// them with the design's basis and starts a run; Finished moves the result and those notes into
// the found members; ShowRows redraws the table from them. Edits never start a search: they only
// lead to ShowStale, which compares the present fields and basis with those noted. The lists of
// headers and tips in ShowRows are indexed by these values, so a new column needs an entry in
// both, in the same place.
enum Column {
    kTrain,
    kStages,
    kRatio,
    kError,
    kOthers,
    kScaleSpeed,
    kPercent,
    kVerdict,
    kCentres,
    kAxleGear,
    kFit,
    kColumns
};

// A progress bar for a search over sooner than this would only flicker.
constexpr int kProgressAfterMs = 500;
// The timer ticks from the start of a search, and ShowProgress ignores the ticks before the limit
// above, so the bar appears at the first tick after it and then moves about ten times a second.
constexpr int kProgressEveryMs = 100;

// The new item has no owner until setItem gives it to the table, so each cell made here must be
// handed over. The default alignment suits figures; columns of words pass a left alignment.
QTableWidgetItem* Cell(const QString& text, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter) {
    auto* cell = new QTableWidgetItem(text);
    cell->setTextAlignment(alignment);
    return cell;
}

// A cell's words on a colour, kept readable in any theme.
void Colour(QTableWidgetItem* cell, const QColor& colour) {
    cell->setBackground(colour);
    // The text colour is set along with the background: a dark theme's light text would be hard to
    // read on the colour given.
    cell->setForeground(QColor(Qt::black));
}

}  // namespace

// The first values are set and the first ShowRows is made before any signal is connected, so that
// filling the form neither counts as the user's choice of aim nor runs the edit handlers.
// UpdateEnabled at the end then brings the fields into line with those values.
SearchPanel::SearchPanel(QWidget* parent)
    : QWidget(parent),
      ui_(std::make_unique<Ui::SearchPanel>()),
      aimGroup_(new QButtonGroup(this)),
      shapeGroup_(new QButtonGroup(this)) {
    ui_->setupUi(this);
    // The two choices share a parent: each is a group of its own.
    aimGroup_->addButton(ui_->bandRadio);
    aimGroup_->addButton(ui_->nearRadio);
    shapeGroup_->addButton(ui_->wormRadio);
    shapeGroup_->addButton(ui_->spurOnlyRadio);

    // The two remembered stage counts have no initial value in the class, so they are set here
    // before the spin box uses one. The requests differ only in the worm flag, and SpurStages
    // gives the count for each shape.
    const plan::SearchRequest defaults;
    stagesAfterWorm_ = plan::SpurStages(defaults);
    plan::SearchRequest alone;
    alone.worm = false;
    stagesAlone_ = plan::SpurStages(alone);
    ui_->bandRadio->setChecked(true);
    ui_->wormRadio->setChecked(true);
    // The range comes before the value, because a spin box clamps a value to the range it has at
    // that moment.
    ui_->spurStagesSpin->setRange(static_cast<int>(plan::kSpurStagesAfterWorm.min),
                                  static_cast<int>(plan::kSpurStagesAfterWorm.max));
    ui_->spurStagesSpin->setValue(stagesAfterWorm_);
    ui_->spurTeethEdit->setText(ToQString(plan::WriteTeethSet(defaults.spurTeeth)));
    ui_->wormTeethEdit->setText(ToQString(plan::WriteTeethSet(defaults.wormTeeth)));

    const QFontMetrics metrics = fontMetrics();
    ui_->wantedRatioEdit->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("0000.000")) + 14);
    for (QLineEdit* teeth : {ui_->spurTeethEdit, ui_->wormTeethEdit}) {
        teeth->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("10,12,15,20,30")) + 14);
    }
    ui_->spurStagesSpin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui_->searchProgress->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("0000000000000")));
    ui_->searchProgress->hide();
    ui_->cancelButton->setEnabled(false);
    // A disabled button ignores its shortcut, so Esc reaches Cancel only from the start of a
    // search until Cancel or Finished disables the button.
    ui_->cancelButton->setShortcut(QKeySequence(Qt::Key_Escape));
    ui_->useTrainButton->setEnabled(false);
    ui_->useTrainLayout->setStretch(0, 1);
    ui_->searchHeading->hide();
    QPalette stale = ui_->staleNote->palette();
    stale.setColor(QPalette::WindowText, QColor(0x8a, 0x4b, 0x00));  // a warning's amber, dark enough to read
    ui_->staleNote->setPalette(stale);
    ui_->staleNote->hide();
    ShowReasons(ui_->searchReason, {});

    QTableWidget* list = ui_->searchResults;
    list->setColumnCount(kColumns);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->horizontalHeader()->setStretchLastSection(true);
    list->verticalHeader()->setVisible(false);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 10);
    ShowRows();

    for (QWidget* field : std::initializer_list<QWidget*>{ui_->bandRadio, ui_->nearRadio, ui_->wantedRatioEdit,
                                                          ui_->wormRadio, ui_->spurOnlyRadio, ui_->spurStagesSpin,
                                                          ui_->spurTeethEdit, ui_->wormTeethEdit}) {
        field->installEventFilter(this);
    }
    // A change of aim toggles both buttons, so this handler and the next both run. Only the one
    // switched on records a choice; the second FieldEdited finds the same state and does no harm.
    connect(ui_->bandRadio, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) aimChosen_ = true;
        FieldEdited();
    });
    connect(ui_->nearRadio, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) aimChosen_ = true;
        FieldEdited();
    });
    // A ratio typed is a ratio to search near.
    connect(ui_->wantedRatioEdit, &QLineEdit::textEdited, this, [this] {
        // When the near button is already on, perhaps because SetPlan put it there, setChecked
        // emits nothing. The next two lines are therefore needed: without aimChosen_ a later
        // SetPlan could move the aim back to the band under a ratio the user has typed.
        ui_->nearRadio->setChecked(true);
        aimChosen_ = true;
        FieldEdited();
    });
    // Changing the shape toggles both buttons; acting only on the one switched on makes
    // ChooseShape run once.
    connect(ui_->wormRadio, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) ChooseShape(true);
    });
    connect(ui_->spurOnlyRadio, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) ChooseShape(false);
    });
    // The count goes to whichever shape is chosen now, so each shape gets its own back in
    // ChooseShape.
    connect(ui_->spurStagesSpin, &QSpinBox::valueChanged, this, [this](int stages) {
        (ui_->wormRadio->isChecked() ? stagesAfterWorm_ : stagesAlone_) = stages;
        FieldEdited();
    });
    for (QLineEdit* teeth : {ui_->spurTeethEdit, ui_->wormTeethEdit}) {
        connect(teeth, &QLineEdit::textEdited, this, &SearchPanel::FieldEdited);
    }
    connect(ui_->searchButton, &QPushButton::clicked, this, &SearchPanel::Search);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &SearchPanel::Cancel);
    connect(ui_->useTrainButton, &QPushButton::clicked, this, &SearchPanel::UseChosen);
    connect(list, &QTableWidget::itemSelectionChanged, this,
            [this] { ui_->useTrainButton->setEnabled(!ui_->searchResults->selectedItems().isEmpty()); });
    connect(list, &QTableWidget::itemActivated, this, &SearchPanel::UseChosen);
    progressTimer_.setInterval(kProgressEveryMs);
    connect(&progressTimer_, &QTimer::timeout, this, &SearchPanel::ShowProgress);
    UpdateEnabled();
}

// A search still running is stopped, and its thread waited for.
SearchPanel::~SearchPanel() { delete run_; }

// The speed unit is left out: a change of unit makes SetPlan redraw the same rows in the new unit
// and does not mark them stale. An input that comes to affect the rows must be added here and to
// Basis.
SearchPanel::Basis SearchPanel::BasisOf(const plan::PlanInputs& inputs) {
    return {inputs.scale, inputs.wheel, inputs.target, inputs.motor, inputs.gearSizes};
}

// The inputs and the plan must belong together, since the basis comes from one and the requests
// are checked against the other. Rows already found are not recalculated: found_ holds the plan
// they were ranked by.
void SearchPanel::SetPlan(const plan::PlanInputs& inputs, const plan::Plan& plan,
                          const std::vector<ShownProblem>& inputProblems) {
    plan_ = plan;
    basis_ = BasisOf(inputs);
    sizeProblems_.clear();
    for (const ShownProblem& problem : inputProblems) {
        // Those out of range come with the search's own problems.
        const bool coreKnows = std::any_of(plan.inputs.problems.begin(), plan.inputs.problems.end(),
                                           [&](const plan::Problem& core) { return core.where == problem.where; });
        // A size typed as letters is known only from inputProblems, so it is kept for Search to
        // add to its list. One that the plan names at the same place is skipped here, or it would
        // be listed twice.
        if (plan::IsGearSize(problem.where.field) && !coreKnows) sizeProblems_.push_back(problem);
    }
    // Until the user chooses, the aim is the band whenever the plan has what it needs.
    if (!aimChosen_) {
        const plan::ResolvedInputs& resolved = plan.inputs;
        const bool band = resolved.scale && resolved.modelWheelMm && resolved.target && resolved.motor;
        // Both buttons are silenced because checking one unchecks the other. If their handlers
        // ran, aimChosen_ would be set and the aim would stop following the plan after the first
        // call. With the signals off, UpdateEnabled has to be called by hand.
        const QSignalBlocker quietBand(ui_->bandRadio);
        const QSignalBlocker quietNear(ui_->nearRadio);
        (band ? ui_->bandRadio : ui_->nearRadio)->setChecked(true);
        UpdateEnabled();
    }
    // Rows found hold both units; before a search the columns follow the design.
    if (inputs.speedUnit != unit_ || !found_) {
        // The unit is stored first because ShowRows reads it for the header, the tip and the
        // decimals. A redraw also puts the selection back on the first row.
        unit_ = inputs.speedUnit;
        ShowRows();
    }
    // ShowRows does this too, but it is skipped when the unit is the same and rows are listed,
    // which is just when a changed design can make them stale.
    ShowStale();
}

void SearchPanel::SetSearcher(SearchRun::Searcher searcher) { searcher_ = std::move(searcher); }

void SearchPanel::ChooseShape(bool worm) {
    QSpinBox* spin = ui_->spurStagesSpin;
    const plan::Limit& stages = worm ? plan::kSpurStagesAfterWorm : plan::kSpurStagesAlone;
    {
        // The new shape's button is already checked here, so a valueChanged sent while setRange
        // clamps the old shape's value would be stored as the new shape's count. If 4 stages stood
        // in the box and the new range ended at 2, the new shape's remembered 1 would become 2.
        const QSignalBlocker quiet(spin);
        spin->setRange(static_cast<int>(stages.min), static_cast<int>(stages.max));
        spin->setValue(worm ? stagesAfterWorm_ : stagesAlone_);
    }
    FieldEdited();
}

// Problems marked by the last Search stay as they are while the user edits, since only Search
// calls MarkProblems.
void SearchPanel::FieldEdited() {
    UpdateEnabled();
    ShowStale();
}

// This is more than looks: ReadRequest reads a set of teeth only if its field is enabled. It must
// therefore run after each change of shape or stage count, including those made with signals
// blocked.
void SearchPanel::UpdateEnabled() {
    const bool worm = ui_->wormRadio->isChecked();
    ui_->wormTeethEdit->setEnabled(worm);
    ui_->wormTeethLabel->setEnabled(worm);
    const bool spur = ui_->spurStagesSpin->value() > 0;
    ui_->spurTeethEdit->setEnabled(spur);
    ui_->spurTeethLabel->setEnabled(spur);
    // Tab enters each choice at the button chosen; arrows move from there.
    for (QRadioButton* radio : {ui_->bandRadio, ui_->nearRadio, ui_->wormRadio, ui_->spurOnlyRadio}) {
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// Enter is consumed by returning true, so the field does not act on it as well; other events go on
// as usual. Enter during a search does nothing, because Search returns at once.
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

// Texts are compared as typed apart from spaces at the ends: "40 " equals "40", but "40.0" counts
// as a change although the number is the same.
SearchPanel::Fields SearchPanel::ReadFields() const {
    return {ui_->bandRadio->isChecked(),  ui_->wantedRatioEdit->text().trimmed(), ui_->wormRadio->isChecked(),
            ui_->spurStagesSpin->value(), ui_->spurTeethEdit->text().trimmed(),   ui_->wormTeethEdit->text().trimmed()};
}

// Works in two steps. The fields are read first, and if one fails the request is dropped, since it
// would still hold a default in that place; only a complete request goes to CheckSearch together
// with the design. Problems are added to the caller's list, and the result is empty exactly when
// some were added.
std::optional<plan::SearchRequest> SearchPanel::ReadRequest(std::vector<ShownProblem>& problems) const {
    const std::size_t before = problems.size();
    plan::SearchRequest request;
    // For the band, nearRatio stays unset; that is how Heading later tells the two aims apart.
    if (ui_->nearRadio->isChecked()) {
        const QString typed = ui_->wantedRatioEdit->text().trimmed();
        if (typed.isEmpty()) {
            problems.push_back(NotGiven({Field::SearchRatio}));
        } else if (const std::optional<double> ratio = numbers_.Read(typed)) {
            request.nearRatio = *ratio;
        } else {
            problems.push_back(NotANumber({Field::SearchRatio}, typed));
        }
    }
    request.worm = ui_->wormRadio->isChecked();
    request.spurStages = ui_->spurStagesSpin->value();
    // A set that is not used is not read.
    const auto teeth = [&](const QLineEdit* edit, Field field, plan::TeethSet& set) {
        if (!edit->isEnabled()) return;
        if (const auto read = plan::ReadTeethSet(edit->text().trimmed().toStdString())) {
            set = *read;
        } else {
            problems.push_back(NotATeethSet({field}));
        }
    };
    teeth(ui_->spurTeethEdit, Field::SearchSpurTeeth, request.spurTeeth);
    teeth(ui_->wormTeethEdit, Field::SearchWormTeeth, request.wormTeeth);
    if (problems.size() > before) return std::nullopt;
    for (const plan::Problem& problem : plan::CheckSearch(request, plan_)) {
        problems.push_back(ProblemWords(problem, {}, numbers_));
    }
    return problems.size() > before ? std::nullopt : std::optional(request);
}

// Each of the four fields is given its text on every call, empty when it has no problem, so
// MarkField also hears of fields that have been put right.
void SearchPanel::MarkProblems(const std::vector<ShownProblem>& problems) {
    // The search's own fields are marked here; a problem with an input of the
    // design is marked there, and listed here too.
    QStringList ratio, stages, spur, worm, all;
    for (const ShownProblem& problem : problems) {
        all << problem.text;
        switch (problem.where.field) {
            case Field::SearchRatio: ratio << problem.text; break;
            case Field::SearchSpurStages: stages << problem.text; break;
            case Field::SearchSpurTeeth: spur << problem.text; break;
            case Field::SearchWormTeeth: worm << problem.text; break;
            default: break;
        }
    }
    const QChar line(QLatin1Char('\n'));
    MarkField(ui_->wantedRatioEdit, ratio.join(line));
    MarkField(ui_->spurStagesSpin, stages.join(line));
    MarkField(ui_->spurTeethEdit, spur.join(line));
    MarkField(ui_->wormTeethEdit, worm.join(line));
    ShowReasons(ui_->searchReason, all);
}

// A search that is stopping still counts as running, so a new one is refused until Finished has
// cleared run_. Past that test the old rows are dropped even if the new request turns out to have
// problems.
void SearchPanel::Search() {
    if (Running()) return;
    std::vector<ShownProblem> problems;
    const std::optional<plan::SearchRequest> request = ReadRequest(problems);
    // Added after ReadRequest, so that a bad gear size and bad search fields are reported
    // together. The request may be complete and the list still not empty, which is why both are
    // tested below.
    problems.insert(problems.end(), sizeProblems_.begin(), sizeProblems_.end());
    MarkProblems(problems);
    found_.reset();
    stopped_.clear();
    if (!request || !problems.empty()) {
        ShowRows();
        return;
    }

    // Noted at the start, not at the end: if the user edits a field or the design while the search
    // runs, the rows arrive already marked as stale.
    runFields_ = ReadFields();
    runBasis_ = basis_;
    run_ = new SearchRun(*request, plan_, searcher_, this);
    connect(run_, &SearchRun::finished, this, &SearchPanel::Finished);
    runClock_.start();
    progressTimer_.start();
    // Cancel first, so that a focus leaving the Search button lands on it.
    ui_->cancelButton->setEnabled(true);
    ui_->searchButton->setEnabled(false);
    ShowRows();
}

// Only asks the run to stop. run_ stays set until Finished is called, and meanwhile ShowRows says
// that the search is stopping.
void SearchPanel::Cancel() {
    if (run_ == nullptr) return;
    run_->Stop();
    ui_->cancelButton->setEnabled(false);
    ShowRows();
}

void SearchPanel::ShowProgress() {
    if (run_ == nullptr || runClock_.elapsed() < kProgressAfterMs) return;
    // Progress is scaled to the bar's maximum: 0.25 with a maximum of 100 shows 25.
    ui_->searchProgress->setValue(static_cast<int>(run_->Progress() * ui_->searchProgress->maximum()));
    ui_->searchProgress->show();
}

// What is shown depends on the outcome, not on whether Cancel was pressed: a search that completes
// before the stop takes effect still lists its rows.
void SearchPanel::Finished(const plan::SearchOutcome& outcome, bool outOfMemory) {
    progressTimer_.stop();
    ui_->searchProgress->hide();
    if (outOfMemory) {
        stopped_ = tr("The search ran out of memory: try fewer gears or fewer stages.");
    } else if (outcome.cancelled) {
        stopped_ = tr("The search was stopped: nothing is listed.");
    } else {
        found_ = Found{run_->plan(), run_->request(), outcome};
        foundFields_ = runFields_;
        foundBasis_ = runBasis_;
    }
    // This slot runs inside a signal of the run, so the run must not be deleted on the spot. Its
    // plan and request have been taken by now, and run_ is cleared before ShowRows, which would
    // otherwise still say that it is searching.
    run_->deleteLater();
    run_ = nullptr;
    ui_->searchButton->setEnabled(true);
    ui_->cancelButton->setEnabled(false);
    ShowRows();
}

void SearchPanel::ShowStale() {
    // Values are compared, not edits counted, so the note goes away again when the user puts back
    // what the rows were found for.
    const bool stale = found_ && (basis_ != foundBasis_ || ReadFields() != foundFields_);
    ui_->staleNote->setText(
        stale ? tr("These rows are from earlier inputs: search again for the inputs as they are now.") : QString());
    ui_->staleNote->setVisible(stale);
}

// Call it only with found_ set, and for a band search only when its plan has a scale. The words
// describe the order in which the search returned the rows; nothing is sorted here, so they must
// change if the ranking does.
QString SearchPanel::Heading() const {
    const plan::Plan& plan = found_->plan;
    const Extended aim = found_->outcome.aim;
    QString text;
    if (found_->request.nearRatio) {
        text = tr("Nearest %1 first, then fewer stages.").arg(numbers_.Ratio(aim, 3));
    } else {
        const plan::SizeClass sizeClass = plan.inputs.scale->sizeClass;
        text = plan::TolerancePercent(sizeClass) == 0
                   ? tr("Within the band first (%1; ideal %2), then nearest the ideal, then fewer stages.")
                   : tr("Within the band first (%1; ideal %2), then fewer stages, then nearest the ideal.");
        // Both places are filled in one call, so a percent sign and digit within the first text
        // cannot be taken for the place of the second.
        text = text.arg(ToleranceWords(sizeClass), numbers_.Ratio(aim, 3));
    }
    if (plan::SizesGiven(plan.inputs.gearSizes)) {
        text += QLatin1Char(' ') + tr("Trains whose gear on the axle does not fit come after all that do.");
    }
    return text;
}

QString SearchPanel::MoreRowsLine() const {
    const plan::SearchOutcome& outcome = found_->outcome;
    // Tested first, because with no rows and none left over the next line would claim that
    // everything found is listed.
    if (outcome.rows.empty()) return tr("No train of these gears comes within the ratios allowed.");
    if (outcome.moreRows == 0) return tr("No more: every ratio and stage count found is listed.");
    if (outcome.moreRows == 1) return tr("\u2026 and 1 more row the search found (another ratio or stage count).");
    return tr("\u2026 and %1 more rows the search found (other ratios and stage counts).")
        .arg(numbers_.Grouped(static_cast<Extended>(outcome.moreRows), 0));
}

// Rebuilds the table from the present state, so it can be called after any change. Without found_
// it leaves the table empty, hides the columns the design could not fill and says whether a search
// is running, stopping or ended; with it, the rows and columns come from the plan kept with the
// search, not from plan_.
void SearchPanel::ShowRows() {
    QTableWidget* list = ui_->searchResults;
    // Headers of two lines where the figures are narrower than the words,
    // so that every column fits beside the rest.
    const QString speedHeader = tr("Scale\n%1").arg(SpeedUnitWords(unit_));
    const QStringList headers{tr("Train"),       tr("Stages"),        tr("Ratio"),        tr("Error\n%"),
                              tr("Others"),      speedHeader,         tr("% of\ntarget"), tr("NEM\n661"),
                              tr("Centres\nmm"), tr("Axle gear\nmm"), tr("Fit")};
    const QStringList tips{
        tr("Driver:driven per stage from the motor; w marks a worm's starts"),
        tr("How many stages the train has"),
        tr("The train's ratio n : 1: turns of the motor for one turn of the driving wheels"),
        tr("How far the ratio is from the aim: the wanted ratio, or the ideal for the band"),
        tr("How many other trains of these gears give the same ratio with as many stages"),
        tr("The model's top speed as the full-size loco's, in %1 at the scale").arg(SpeedUnitWords(unit_)),
        tr("The model's top speed as a share of the prototype's"),
        tr("Whether the top speed meets NEM 661: slow below the prototype's, within up to the class's tolerance "
           "above it, fast beyond"),
        tr("Each stage's centre distance from the motor, in millimetres"),
        tr("The outside diameter of the gear on the driving axle, in millimetres"),
        tr("What does not fit: a gear on the axle that fouls the rail, or leaves too little metal round the "
           "axle. Empty for a train that fits, or whose sizes are not all given")};
    for (int column = 0; column < kColumns; ++column) {
        // The table owns its header items and deletes the one replaced. They are made anew each
        // time because two of the texts name the speed unit.
        auto* header = new QTableWidgetItem(headers[column]);
        header->setToolTip(tips[column]);
        list->setHorizontalHeaderItem(column, header);
    }
    list->clearContents();
    list->setRowCount(0);
    ui_->searchHeading->setVisible(found_.has_value());
    ui_->useTrainButton->setEnabled(false);
    ShowStale();
    if (!found_) {
        // The columns a search of the design now would fill.
        const plan::ResolvedInputs& now = plan_.inputs;
        const bool speeds = now.scale && now.modelWheelMm && now.motor;
        for (const int column : {kScaleSpeed, kPercent, kVerdict}) {
            // With a scale, a wheel and a motor but no target, the speed column shows while the
            // percentage and the verdict stay hidden.
            list->setColumnHidden(column, !(speeds && (column == kScaleSpeed || now.target)));
        }
        for (const int column : {kCentres, kAxleGear, kFit})
            list->setColumnHidden(column, !plan::SizesGiven(now.gearSizes));
        // stopped_ is empty before the first search and after one refused for its problems, so the
        // line is then blank.
        ui_->searchInfo->setText(!Running()         ? stopped_
                                 : run_->Stopping() ? tr("Stopping the search\u2026")
                                                    : tr("Searching\u2026"));
        return;
    }

    const plan::Plan& plan = found_->plan;
    const std::vector<plan::SearchRow>& rows = found_->outcome.rows;
    // The plan rows are copied out in the same order, so that decimals[index] belongs to
    // rows[index] below.
    std::vector<plan::PlanRow> planRows;
    for (const plan::SearchRow& row : rows) planRows.push_back(row.plan);
    const std::vector<plan::RowDecimals> decimals = plan::ShownDecimals(plan.inputs, planRows, unit_);

    // A column is shown if at least one row has a value for it; rows without one get an empty
    // cell.
    bool speeds = false, verdicts = false;
    for (const plan::SearchRow& row : rows) {
        speeds = speeds || row.plan.scaleMph.has_value();
        verdicts = verdicts || row.plan.verdict.has_value();
    }
    const bool sizes = plan::SizesGiven(plan.inputs.gearSizes);
    list->setColumnHidden(kScaleSpeed, !speeds);
    list->setColumnHidden(kPercent, !verdicts);
    list->setColumnHidden(kVerdict, !verdicts);
    for (const int column : {kCentres, kAxleGear, kFit}) list->setColumnHidden(column, !sizes);

    // The rows must exist before setItem is called, as the table does not take an item for a row
    // outside its count.
    list->setRowCount(static_cast<int>(rows.size()));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    for (int index = 0; index < list->rowCount(); ++index) {
        const plan::SearchRow& row = rows[static_cast<std::size_t>(index)];
        const plan::RowDecimals& shown = decimals[static_cast<std::size_t>(index)];
        const auto fixed = [&](const std::optional<Extended>& value, int places) {
            return value ? numbers_.Fixed(*value, places) : QString();
        };
        list->setItem(index, kTrain, Cell(ToQString(plan::WriteGearTrain(row.train)), left));
        list->setItem(index, kStages, Cell(QString::number(row.train.size())));
        // At least three decimals, and more if the row needs them: 2 gives 3, 5 stays 5.
        list->setItem(index, kRatio, Cell(numbers_.Fixed(row.ratio, std::max(3, shown.ratio))));
        list->setItem(index, kError, Cell(numbers_.SignedFixed(row.errorPercent, 3)));
        list->setItem(index, kOthers, Cell(numbers_.Grouped(static_cast<Extended>(row.sameRatioTrains), 0)));
        list->setItem(index, kScaleSpeed,
                      Cell(fixed(unit_ == plan::SpeedUnit::Mph ? row.plan.scaleMph : row.plan.scaleKmh, shown.speed)));
        list->setItem(index, kPercent, Cell(fixed(row.plan.percentOfTarget, shown.percent)));
        auto* verdict = Cell(row.plan.verdict ? VerdictWords(*row.plan.verdict) : QString(), left);
        if (row.plan.verdict) Colour(verdict, ResultsModel::VerdictColour(*row.plan.verdict));
        list->setItem(index, kVerdict, verdict);

        QStringList centres;
        if (row.geometry.centreDistancesMm) {
            for (const Extended centre : *row.geometry.centreDistancesMm) centres << numbers_.Fixed(centre, 2);
        }
        list->setItem(index, kCentres, Cell(centres.join(QStringLiteral("; "))));
        list->setItem(
            index, kAxleGear,
            Cell(fixed(row.geometry.axleGear ? std::optional(row.geometry.axleGear->outsideMm) : std::nullopt, 2)));
        // Only what does not fit is said, on the colour of a verdict that
        // fails: a column of "clears the rail" would hide the few that do not.
        const FitWords fit = AxleGearFitWords(row.geometry);
        auto* fitCell = Cell(fit.fits == false ? fit.text : QString(), left);
        if (fit.fits == false) Colour(fitCell, ResultsModel::VerdictColour(plan::Verdict::Fast));
        list->setItem(index, kFit, fitCell);
    }
    ui_->searchHeading->setText(Heading());
    ui_->searchInfo->setText(MoreRowsLine());
    // Choosing the first row lets the button and UseChosen work at once, without a click in the
    // table.
    if (!rows.empty()) list->setCurrentCell(0, kTrain);
    ui_->useTrainButton->setEnabled(!rows.empty());
}

// The table's row number is used directly as an index into the rows found, so the table must never
// be sorted on its own. The current row is -1 when there is none, which the test below turns away.
void SearchPanel::UseChosen() {
    const int row = ui_->searchResults->currentRow();
    if (!found_ || row < 0 || row >= static_cast<int>(found_->outcome.rows.size())) return;
    // The train is passed by reference into found_. A receiver that starts a new search must have
    // finished with it first, since Search resets found_.
    emit useTrain(found_->outcome.rows[static_cast<std::size_t>(row)].train);
}

}  // namespace tovrel::planner
