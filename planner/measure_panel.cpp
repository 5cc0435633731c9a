// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/measure_panel.h"

#include <algorithm>
#include <map>

#include <QButtonGroup>
#include <QHeaderView>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include "desktop/qt_text.h"
#include "plan/measure_inputs.h"
#include "plan/measured_run.h"
#include "plan/nem661.h"
#include "plan/plan.h"
#include "plan/run_text.h"
#include "planner/field_marks.h"
#include "planner/form_parts.h"
#include "planner/measure_words.h"
#include "planner/plan_words.h"
#include "planner/results_model.h"
#include "planner/stopwatch.h"
#include "ui_measure_panel.h"

namespace tovrel::planner {
namespace {

using plan::Direction;
using plan::Field;

// The words for a speed's unit as text for the form; SetMeasurements puts them after the number
// when it fills a speed field.
QString UnitWords(plan::MeasuredUnit unit) { return ToQString(plan::MeasuredUnitName(unit)); }

}  // namespace

// Order matters here. setupUi creates the widgets that every later step uses, the tables get their
// columns before anything is shown in them, and the closing Read fills measurements_ from the
// untouched form, so that it holds the fields' defaults before the user types anything.
MeasurePanel::MeasurePanel(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<Ui::MeasurePanel>()), directionGroup_(new QButtonGroup(this)) {
    ui_->setupUi(this);
    // Being in one group makes the two radio buttons exclusive, which lets ChosenDirection look at
    // the reverse button alone.
    directionGroup_->addButton(ui_->forwardRadio);
    directionGroup_->addButton(ui_->reverseRadio);
    SetUpTables();
    for (QLabel* reasons : {ui_->lapsReason, ui_->speedsReason, ui_->inForceReason, ui_->choicesReason}) {
        ShowReasons(reasons, {});
    }
    ui_->measureNeeds->setVisible(false);
    ConnectEdits();
    Read();
}

// Defined here rather than in the header because destroying the unique_ptr needs the complete
// Ui::MeasurePanel, which ui_measure_panel.h supplies.
MeasurePanel::~MeasurePanel() = default;

// Lays the form out again for the new width. The scroll bar's width comes from its size hint, so
// it is taken off whether or not the bar is showing, and the columns do not depend on its coming
// and going. The left margin is counted twice, to stand for both sides.
void MeasurePanel::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The room inside the scrolling form, less its scroll bar.
    const int room = width() - ui_->measurePanelScroll->verticalScrollBar()->sizeHint().width() -
                     ui_->measureContentsLayout->contentsMargins().left() * 2;
    ArrangeColumns(ui_->measureInputsLayout, room);
    ArrangeColumns(ui_->decoderTimingLayout, room);
    // Comes after the columns are arranged, as the tables' widths, and so the wrapping of their
    // rows, follow from that.
    FitTables();
}

// Brings each table's row heights, and then its own height, in line with its present width. The
// rows go first because FitToRows works from their heights. Called on a resize and, deferred,
// after each ShowDesign.
void MeasurePanel::FitTables() {
    // Rows of wrapped words change height as their columns widen or narrow.
    for (QTableWidget* table : {ui_->lapsTable, ui_->speedsTable, ui_->decoderTable, ui_->timingTable}) {
        table->resizeRowsToContents();
        FitToRows(table);
    }
}

// The stopwatch belongs to the form, so the pointer is good for as long as the panel lives and the
// caller must not delete it.
Stopwatch* MeasurePanel::TheStopwatch() const { return ui_->stopwatch; }

// Gives the four tables their shared behaviour and their headers. Columns are addressed by number
// elsewhere: ShowLaps rewrites header 2 of the laps, and ShowSpeeds rewrites headers 8 and 9 and
// colours column 7. A column added or moved here has to be followed there.
void MeasurePanel::SetUpTables() {
    const auto setUp = [](QTableWidget* table, const QStringList& headers) {
        table->setColumnCount(static_cast<int>(headers.size()));
        table->setHorizontalHeaderLabels(headers);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->verticalHeader()->setVisible(false);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        table->horizontalHeader()->setStretchLastSection(true);
        // The table is made as tall as its rows and the form around it does the scrolling, so a
        // bar of its own has no use. This relies on FitToRows being called whenever rows change.
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        table->setWordWrap(true);
        // Lets Tab move on to the next widget instead of stepping through the cells.
        table->setTabKeyNavigation(false);
        QObject::connect(table->verticalHeader(), &QHeaderView::sectionResized, table, [table] { FitToRows(table); });
        // Wrapped words take fewer lines in a wider column.
        QObject::connect(table->horizontalHeader(), &QHeaderView::sectionResized, table, [table] {
            // Put off until control returns to the event loop, when the header has finished
            // resizing its sections; one pass of the header can resize several. With the table as
            // the timer's context, the call is dropped if the table is destroyed first.
            QTimer::singleShot(0, table, [table] {
                table->resizeRowsToContents();
                FitToRows(table);
            });
        });
        FitToRows(table);
    };
    setUp(ui_->lapsTable, {tr("Direction"), tr("Time"), tr("Scale speed"), tr("m/min")});
    ui_->lapsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->lapsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Sends the table's key presses through eventFilter, which is how Delete and Backspace remove
    // a lap.
    ui_->lapsTable->installEventFilter(this);
    setUp(ui_->speedsTable, {tr("Direction"), tr("Laps"), tr("m/min"), tr("mm/s"), tr("mph"), tr("km/h"),
                             tr("% of target"), tr("NEM 661"), tr("Slowest lap"), tr("Fastest lap")});
    setUp(ui_->decoderTable, {tr("CV"), tr("Value"), tr("Why none, or what to do")});
    setUp(ui_->timingTable, {tr("% of target"), tr("mph"), tr("km/h"), tr("Seconds")});
    // The results are read, not chosen: the keyboard passes them by.
    for (QTableWidget* table : {ui_->speedsTable, ui_->decoderTable, ui_->timingTable}) {
        // Focus is turned off as well as selection, since a table that cannot be selected in would
        // still be a stop for the Tab key.
        table->setSelectionMode(QAbstractItemView::NoSelection);
        table->setFocusPolicy(Qt::NoFocus);
    }
}

// Wires the form up. The fields are connected by textEdited, which Qt emits for the user's typing
// but not for setText, so SetMeasurements can fill them without setting off Changed once per
// field. The check box has no such signal: toggled also fires from code, and SetMeasurements
// blocks it.
void MeasurePanel::ConnectEdits() {
    for (QLineEdit* edit : {ui_->forwardSpeedEdit, ui_->reverseSpeedEdit, ui_->cv5Edit, ui_->startLevelEdit,
                            ui_->forwardTrimEdit, ui_->reverseTrimEdit, ui_->cv29Edit, ui_->step1Edit,
                            ui_->levelSpeedsEdit, ui_->matchEdit, ui_->otherCv5Edit, ui_->timingLengthEdit}) {
        connect(edit, &QLineEdit::textEdited, this, &MeasurePanel::Changed);
    }
    // Not in the list above because the length has to be copied into the laps before the form is
    // read again.
    connect(ui_->runLengthEdit, &QLineEdit::textEdited, this, &MeasurePanel::LengthEdited);
    connect(ui_->speedTableCheck, &QCheckBox::toggled, this, &MeasurePanel::Changed);
    connect(ui_->stopwatch, &Stopwatch::lapTimed, this, &MeasurePanel::AddLap);
    connect(ui_->lapTimeEdit, &QLineEdit::returnPressed, this, &MeasurePanel::AddTypedLap);
    // Typing clears the mark left by a time that could not be read. It does not go through
    // Changed, as a lap time counts for nothing until AddTypedLap turns it into a lap.
    connect(ui_->lapTimeEdit, &QLineEdit::textEdited, this, [this] { MarkField(ui_->lapTimeEdit, {}); });
    connect(ui_->addLapButton, &QPushButton::clicked, this, &MeasurePanel::AddTypedLap);
    connect(ui_->removeLapButton, &QPushButton::clicked, this, &MeasurePanel::RemoveChosenLap);
    // The current row alone is not enough: the table may still have one while laps_ is already
    // empty, before ShowLaps has refilled it.
    connect(ui_->lapsTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { ui_->removeLapButton->setEnabled(ui_->lapsTable->currentRow() >= 0 && !laps_.empty()); });
    ui_->removeLapButton->setEnabled(false);
}

// Takes Delete and Backspace from the laps table and removes the chosen lap. Returning true keeps
// the key from the table, even when no lap was chosen; every other event goes the normal way.
bool MeasurePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->lapsTable && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
            RemoveChosenLap();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Forward unless the reverse button is checked, so a form with neither checked still gives a
// direction.
Direction MeasurePanel::ChosenDirection() const {
    return ui_->reverseRadio->isChecked() ? Direction::Reverse : Direction::Forward;
}

// The common end of every edit: the form is read first, so that listeners to the signal find
// measurements_ and unreadable_ up to date. Nothing is redrawn here; the tables and marks change
// when ShowDesign is called.
void MeasurePanel::Changed() {
    Read();
    emit measurementsChanged();
}

void MeasurePanel::LengthEdited() {
    // The run length is the length every lap was timed over: a corrected
    // length corrects them all.
    const std::optional<double> length =
        plan::ReadLengthMm(ui_->runLengthEdit->text().toStdString(), numbers_.DecimalPoint().toStdString());
    // Text that is no length gives an empty optional, which is stored too: the laps stay in the
    // list without a length, TopOf then withholds them, and Read reports the field. Typing a good
    // length brings them back.
    for (Lap& lap : laps_) lap.lengthMm = length;
    Changed();
}

// Adds a lap in the chosen direction, from the stopwatch or from AddTypedLap. A lap is kept even
// when the run length is empty or unreadable, so a timing is not lost; LengthEdited fills the
// length in later.
void MeasurePanel::AddLap(double seconds) {
    const std::optional<double> length =
        plan::ReadLengthMm(ui_->runLengthEdit->text().toStdString(), numbers_.DecimalPoint().toStdString());
    laps_.push_back({ChosenDirection(), length, seconds});
    Changed();
    // After Changed, so that if its listeners refill the table at once, the new last row is the
    // one scrolled to.
    ui_->lapsTable->scrollToBottom();
}

// Turns the typed time into a lap. Empty text is ignored without a mark; text that is no time is
// marked and left in the field to be corrected; a good time empties the field, ready for the next
// lap.
void MeasurePanel::AddTypedLap() {
    const QString typed = ui_->lapTimeEdit->text().trimmed();
    if (typed.isEmpty()) return;
    const std::optional<double> seconds = plan::ReadSeconds(typed.toStdString(), numbers_.DecimalPoint().toStdString());
    if (!seconds) {
        MarkField(ui_->lapTimeEdit, tr("\u201c%1\u201d is not a time in seconds, such as 2.5 or 2.5s.").arg(typed));
        return;
    }
    MarkField(ui_->lapTimeEdit, {});
    ui_->lapTimeEdit->clear();
    AddLap(*seconds);
}

// The table's rows and laps_ share their order, so the row is the index to erase. The range check
// covers a table with no current row and one not yet refilled to match laps_.
void MeasurePanel::RemoveChosenLap() {
    const int row = ui_->lapsTable->currentRow();
    if (row < 0 || row >= static_cast<int>(laps_.size())) return;
    laps_.erase(laps_.begin() + row);
    Changed();
    // Keeps a lap chosen, so that the key can be pressed again. Of three laps, removing row 0
    // selects row 0, the lap that followed it; removing row 2 leaves two laps, and min(2, 1)
    // selects row 1, the new last one.
    if (!laps_.empty()) ui_->lapsTable->selectRow(std::min(row, static_cast<int>(laps_.size()) - 1));
}

// Turns a table row into the lap's place among those of its own direction, which is how the core
// numbers runs, since TopOf hands each direction over as a list of its own. For laps forward,
// reverse, forward, the rows give 0, 0 and 1. The row must be a valid index into laps_.
int MeasurePanel::LapIndexInDirection(int row) const {
    int index = 0;
    for (int i = 0; i < row; ++i) {
        if (laps_[i].direction == laps_[row].direction) ++index;
    }
    return index;
}

// Empty text means the value passed as empty, which is not a problem. An empty result means the
// text could not be read, and the problem has then been added to unreadable_. Callers that need a
// number replace that result with the same default, so the rest can still be worked out while the
// field is marked.
std::optional<double> MeasurePanel::ReadCv(QLineEdit* edit, Field field, double empty) {
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) return empty;
    if (const std::optional<double> value = numbers_.Read(text)) return value;
    unreadable_.push_back(NotANumber({field}, text));
    return std::nullopt;
}

// Gives nothing both for an empty field and for text that is no speed; the two differ in that the
// second also adds a problem to unreadable_. A caller that must tell them apart has to look at the
// text.
std::optional<plan::GivenSpeed> MeasurePanel::ReadSpeed(QLineEdit* edit, Field field) {
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) return std::nullopt;
    if (auto speed = plan::ReadMeasuredSpeed(text.toStdString(), numbers_.DecimalPoint().toStdString())) return speed;
    unreadable_.push_back(
        {{field}, tr("%1 is not a speed such as 77.85mph, 125kmh, 24m/min or 400mm/s.").arg(InputName({field}, {}))});
    return std::nullopt;
}

// Works out one direction's top speed from its laps or from its speed field. Laps win when there
// are any, a given speed comes next, and an empty list of runs stands for a direction with nothing
// usable. Runs keep the order of laps_, which LapIndexInDirection depends on.
plan::TopSpeedInput MeasurePanel::TopOf(Direction direction, QLineEdit* speedEdit, Field speedField) {
    plan::Runs runs;
    bool lengthMissing = false;
    for (const Lap& lap : laps_) {
        if (lap.direction != direction) continue;
        if (!lap.lengthMm) lengthMissing = true;
        // The 0 for a missing length goes no further than this function: lengthMissing makes it
        // return an empty list instead of these runs.
        runs.push_back({lap.lengthMm.value_or(0), lap.seconds});
    }
    const std::optional<plan::GivenSpeed> speed = ReadSpeed(speedEdit, speedField);
    if (!runs.empty()) {
        // One lap without a length holds back the whole direction, so the core never gets a
        // shortened list whose indexes would no longer match the rows. Read reports the missing
        // length itself.
        if (lengthMissing) return plan::Runs{};
        // The text is tested as well as the speed, so that unreadable text beside laps is also
        // reported as being in the way, in addition to the problem from ReadSpeed.
        if (speed || !speedEdit->text().trimmed().isEmpty()) {
            unreadable_.push_back({{speedField},
                                   tr("%1 must be left empty while laps in that direction are listed: a direction is "
                                      "measured one way.")
                                       .arg(InputName({speedField}, {}))});
        }
        return runs;
    }
    if (speed) return *speed;
    return plan::Runs{};
}

// Builds the measurements afresh from the form and laps_, and collects in unreadable_ what could
// not be read. It changes no widget and emits nothing, which is why the constructor and
// SetMeasurements can call it directly.
void MeasurePanel::Read() {
    // Has to come before any of the readers below, which append to this list; otherwise problems
    // already corrected would stay.
    unreadable_.clear();
    plan::Measurements read;
    const std::string point = numbers_.DecimalPoint().toStdString();

    const QString lengthText = ui_->runLengthEdit->text().trimmed();
    const bool anyLapWithoutLength =
        std::any_of(laps_.begin(), laps_.end(), [](const Lap& lap) { return !lap.lengthMm.has_value(); });
    // The length matters once a lap needs it, so with no laps listed neither an empty nor an
    // unreadable field is reported. The text then decides which message fits: not given, or not a
    // length.
    if (anyLapWithoutLength) {
        if (lengthText.isEmpty()) {
            unreadable_.push_back(NotGiven({Field::RunLength}));
        } else {
            unreadable_.push_back(
                {{Field::RunLength},
                 tr("%1 is not a length such as 500mm, 1m, 36in or 3ft.").arg(InputName({Field::RunLength}, {}))});
        }
    }
    read.forward = TopOf(Direction::Forward, ui_->forwardSpeedEdit, Field::MeasuredSpeed);
    read.reverse = TopOf(Direction::Reverse, ui_->reverseSpeedEdit, Field::ReverseMeasuredSpeed);

    // Several points are parted by semicolons, as the comma may be the locale's decimal symbol.
    // Empty parts are skipped, so a trailing semicolon does no harm.
    const QStringList points = ui_->levelSpeedsEdit->text().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int i = 0; i < points.size(); ++i) {
        const QString text = points[i].trimmed();
        if (text.isEmpty()) continue;
        if (auto point = plan::ReadLevelSpeed(text.toStdString(), numbers_.DecimalPoint().toStdString())) {
            read.measuredAt.push_back(*point);
        } else {
            // The problem's index counts the points read so far, not the parts of the text. In
            // "64:20mph; x; 128:45mph" the x gets index 1. The whole list is then dropped, so that
            // nothing is worked out from some of the points the user typed.
            unreadable_.push_back({{Field::MeasuredAtLevel, static_cast<int>(read.measuredAt.size())},
                                   tr("\u201c%1\u201d is not LEVEL:SPEED, such as 128:45mph.").arg(text)});
            read.measuredAt.clear();
            break;
        }
    }

    plan::DecoderInForce& inForce = read.inForce;
    // The defaults appear twice on purpose: the argument serves an empty field, and value_or an
    // unreadable one. They must also match those in SetMeasurements, which shows a value equal to
    // its default as an empty field.
    inForce.cv5 = ReadCv(ui_->cv5Edit, Field::Cv5InForce, 255).value_or(255);
    inForce.startLevel = ReadCv(ui_->startLevelEdit, Field::StartLevel, 0).value_or(0);
    inForce.forwardTrim = ReadCv(ui_->forwardTrimEdit, Field::ForwardTrimInForce, 128).value_or(128);
    inForce.reverseTrim = ReadCv(ui_->reverseTrimEdit, Field::ReverseTrimInForce, 128).value_or(128);
    // CV29 has no default: an empty field leaves it unset, which is different from 0. The test for
    // text comes first so that the 0 passed as the empty value is not used.
    if (!ui_->cv29Edit->text().trimmed().isEmpty()) inForce.cv29 = ReadCv(ui_->cv29Edit, Field::Cv29InForce, 0);

    plan::DecoderChoices& choices = read.choices;
    choices.speedTable = ui_->speedTableCheck->isChecked();
    choices.step1 = ReadSpeed(ui_->step1Edit, Field::Step1Speed);
    choices.match = ReadSpeed(ui_->matchEdit, Field::MatchSpeed);
    choices.otherCv5 = ReadCv(ui_->otherCv5Edit, Field::OtherCv5InForce, 255).value_or(255);

    const QString timing = ui_->timingLengthEdit->text().trimmed();
    if (!timing.isEmpty()) {
        read.timingLengthMm = plan::ReadLengthMm(timing.toStdString(), point);
        if (!read.timingLengthMm) {
            unreadable_.push_back(
                {{Field::TimingLength},
                 tr("%1 is not a length such as 500mm, 1m, 36in or 3ft.").arg(InputName({Field::TimingLength}, {}))});
        }
    }
    // Replaced in one step at the end, so measurements_ never holds a half-read form.
    measurements_ = read;
}

// Fills the form from stored measurements, the reverse of Read, and then reads it back so that
// measurements_ and unreadable_ agree with what is shown. It does not emit measurementsChanged; a
// caller that wants the results redrawn has to see to that.
void MeasurePanel::SetMeasurements(const plan::Measurements& measurements) {
    // Without this the check box would emit toggled halfway through and run Changed on a form only
    // partly filled.
    const QSignalBlocker blockCheck(ui_->speedTableCheck);
    const auto length = [&](double mm) { return numbers_.Editable(mm) + QStringLiteral(" mm"); };
    const auto speed = [&](const std::optional<plan::GivenSpeed>& given) {
        return given ? numbers_.Editable(given->value) + QLatin1Char(' ') + UnitWords(given->unit) : QString();
    };
    laps_.clear();
    QString runLength;
    QString forwardSpeed;
    QString reverseSpeed;
    // Forward laps are listed before reverse ones, whatever order they were timed in, as the
    // measurements keep one list for each direction.
    for (const Direction direction : {Direction::Forward, Direction::Reverse}) {
        const plan::TopSpeedInput& top = direction == Direction::Forward ? measurements.forward : measurements.reverse;
        if (const auto* runs = std::get_if<plan::Runs>(&top)) {
            for (const plan::Run& run : *runs) {
                laps_.push_back({direction, run.lengthMm, run.seconds});
                // The form has one length field, so the first run found supplies its text. Each
                // lap keeps its own stored length until the user edits the field, when
                // LengthEdited gives them all the same one.
                if (runLength.isEmpty()) runLength = length(run.lengthMm);
            }
        } else {
            (direction == Direction::Forward ? forwardSpeed : reverseSpeed) = speed(std::get<plan::GivenSpeed>(top));
        }
    }
    ui_->runLengthEdit->setText(runLength);
    ui_->forwardSpeedEdit->setText(forwardSpeed);
    ui_->reverseSpeedEdit->setText(reverseSpeed);
    QStringList points;
    for (const plan::LevelSpeed& point : measurements.measuredAt) {
        points << numbers_.Editable(point.level) + QLatin1Char(':') + speed(point.speed);
    }
    ui_->levelSpeedsEdit->setText(points.join(QStringLiteral("; ")));
    // A value equal to its default is shown as an empty field, and Read turns that back into the
    // default: a CV5 of 255 becomes empty text, then 255 again. The exact comparison is enough
    // because the defaults are whole numbers.
    const auto cv = [&](double value, double empty) { return value == empty ? QString() : numbers_.Editable(value); };
    const plan::DecoderInForce& inForce = measurements.inForce;
    ui_->cv5Edit->setText(cv(inForce.cv5, 255));
    ui_->startLevelEdit->setText(cv(inForce.startLevel, 0));
    ui_->forwardTrimEdit->setText(cv(inForce.forwardTrim, 128));
    ui_->reverseTrimEdit->setText(cv(inForce.reverseTrim, 128));
    ui_->cv29Edit->setText(inForce.cv29 ? numbers_.Editable(*inForce.cv29) : QString());
    const plan::DecoderChoices& choices = measurements.choices;
    ui_->speedTableCheck->setChecked(choices.speedTable);
    ui_->step1Edit->setText(speed(choices.step1));
    ui_->matchEdit->setText(speed(choices.match));
    ui_->otherCv5Edit->setText(cv(choices.otherCv5, 255));
    ui_->timingLengthEdit->setText(measurements.timingLengthMm ? length(*measurements.timingLengthMm) : QString());
    ui_->lapTimeEdit->clear();
    MarkField(ui_->lapTimeEdit, {});
    Read();
}

// Works out the results for a design and redraws everything below the inputs. The measurements
// used are those that reach the core through these arguments, while the rows come from laps_, so
// the design should carry what the panel last read; otherwise lap speeds and marks land on the
// wrong rows.
void MeasurePanel::ShowDesign(const plan::PlanInputs& design, const plan::ResolvedInputs& resolved) {
    // Set before any table is filled, as ShowLaps and ShowSpeeds write their headers and speeds in
    // this unit.
    unit_ = design.speedUnit;
    const plan::MeasureInputs inputs = plan::MeasureInputsOf(design, resolved);
    const plan::MeasureResults results = plan::ComputeMeasureResults(inputs, numbers_.Style());
    // Starts from a copy of the form's own problems and adds the core's, so repeated calls do not
    // pile up old ones and unreadable_ stays as Read left it.
    problems_ = unreadable_;
    for (const plan::Problem& problem : results.problems) problems_.push_back(ProblemWords(problem, {}, numbers_));
    // Must come before MarkProblems, which marks the cells that this creates.
    ShowLaps(results);
    MarkProblems();
    ShowNeeds(inputs, results);
    ShowSpeeds(inputs, results);
    ShowTimingCard(results);
    ShowDecoder(results);
    // Once the columns have their widths.
    QTimer::singleShot(0, this, &MeasurePanel::FitTables);
}

// Spreads problems_ over the form: each goes to its field, where it has one, to the label of its
// group, and, for a lap's time, to the lap's row. Everything is marked again each time, with empty
// text where there is no problem, which is what clears the marks of the time before.
void MeasurePanel::MarkProblems() {
    // Where a problem is shown. The field is null when no input box answers for it, as with the
    // time of a listed lap; the label is set in every case.
    struct Place {
        QWidget* field;
        QLabel* reasons;
    };
    const auto placeOf = [&](Field field) -> Place {
        switch (field) {
            case Field::RunLength:
            // Both directions share the one run length field.
            case Field::ReverseRunLength: return {ui_->runLengthEdit, ui_->lapsReason};
            case Field::RunTime:
            case Field::ReverseRunTime: return {nullptr, ui_->lapsReason};
            case Field::MeasuredSpeed: return {ui_->forwardSpeedEdit, ui_->speedsReason};
            case Field::ReverseMeasuredSpeed: return {ui_->reverseSpeedEdit, ui_->speedsReason};
            case Field::Cv5InForce: return {ui_->cv5Edit, ui_->inForceReason};
            case Field::StartLevel: return {ui_->startLevelEdit, ui_->inForceReason};
            case Field::ForwardTrimInForce: return {ui_->forwardTrimEdit, ui_->inForceReason};
            case Field::ReverseTrimInForce: return {ui_->reverseTrimEdit, ui_->inForceReason};
            case Field::Cv29InForce: return {ui_->cv29Edit, ui_->inForceReason};
            case Field::Step1Speed: return {ui_->step1Edit, ui_->choicesReason};
            case Field::MeasuredAtLevel:
            case Field::MeasuredAtSpeed: return {ui_->levelSpeedsEdit, ui_->choicesReason};
            case Field::MatchSpeed: return {ui_->matchEdit, ui_->choicesReason};
            case Field::OtherCv5InForce: return {ui_->otherCv5Edit, ui_->choicesReason};
            case Field::TimingLength: return {ui_->timingLengthEdit, ui_->choicesReason};
            // A field this form does not have still gets its reason shown, under the laps, rather
            // than being dropped.
            default: return {nullptr, ui_->lapsReason};
        }
    };
    std::map<QWidget*, QStringList> fieldReasons;
    std::map<QLabel*, QStringList> groupReasons;
    for (QWidget* field : {static_cast<QWidget*>(ui_->runLengthEdit), static_cast<QWidget*>(ui_->forwardSpeedEdit),
                           static_cast<QWidget*>(ui_->reverseSpeedEdit), static_cast<QWidget*>(ui_->cv5Edit),
                           static_cast<QWidget*>(ui_->startLevelEdit), static_cast<QWidget*>(ui_->forwardTrimEdit),
                           static_cast<QWidget*>(ui_->reverseTrimEdit), static_cast<QWidget*>(ui_->cv29Edit),
                           static_cast<QWidget*>(ui_->step1Edit), static_cast<QWidget*>(ui_->levelSpeedsEdit),
                           static_cast<QWidget*>(ui_->matchEdit), static_cast<QWidget*>(ui_->otherCv5Edit),
                           static_cast<QWidget*>(ui_->timingLengthEdit)}) {
        // Indexing the map creates an empty entry, so a field without problems is still visited
        // below and loses its old mark. An input added to placeOf needs to be added here as well.
        fieldReasons[field];
    }
    for (QLabel* reasons : {ui_->lapsReason, ui_->speedsReason, ui_->inForceReason, ui_->choicesReason}) {
        groupReasons[reasons];
    }
    std::map<int, QStringList> lapReasons;  // by row of the laps
    for (const ShownProblem& problem : problems_) {
        const Place place = placeOf(problem.where.field);
        if (place.field != nullptr) fieldReasons[place.field] << problem.text;
        groupReasons[place.reasons] << problem.text;
        if (problem.where.field == Field::RunTime || problem.where.field == Field::ReverseRunTime) {
            const Direction direction = problem.where.field == Field::RunTime ? Direction::Forward : Direction::Reverse;
            for (int row = 0; row < static_cast<int>(laps_.size()); ++row) {
                // The core numbers the runs within a direction, so the index has to be matched to
                // a row. With laps forward, reverse, reverse, a problem with reverse run time 1
                // falls on row 2.
                if (laps_[row].direction == direction && LapIndexInDirection(row) == problem.where.index) {
                    lapReasons[row] << problem.text;
                }
            }
        }
    }
    for (const auto& [field, reasons] : fieldReasons) MarkField(field, reasons.join(QLatin1Char('\n')));
    for (const auto& [label, reasons] : groupReasons) {
        // Two fields of a group can give the same reason, as when both directions share a length;
        // the label lists it once, in the order first met.
        QStringList unique;
        for (const QString& reason : reasons) {
            if (!unique.contains(reason)) unique << reason;
        }
        ShowReasons(label, unique);
    }
    for (int row = 0; row < ui_->lapsTable->rowCount(); ++row) {
        for (int column = 0; column < ui_->lapsTable->columnCount(); ++column) {
            MarkCell(ui_->lapsTable->item(row, column), lapReasons[row].join(QLatin1Char('\n')));
        }
    }
}

// Refills the laps table from laps_, with the speeds the core found for them. A lap it gave no
// speed for, such as one without a length, keeps its row and time and has the two speed cells
// empty.
void MeasurePanel::ShowLaps(const plan::MeasureResults& results) {
    QTableWidget* table = ui_->lapsTable;
    const int current = table->currentRow();
    table->setHorizontalHeaderItem(2, new QTableWidgetItem(tr("Scale %1").arg(SpeedUnitWords(unit_))));
    table->setRowCount(static_cast<int>(laps_.size()));
    for (int row = 0; row < static_cast<int>(laps_.size()); ++row) {
        const Lap& lap = laps_[row];
        table->setItem(row, 0, ShownCell(DirectionWords(lap.direction), false));
        table->setItem(row, 1, ShownCell(tr("%1 s").arg(numbers_.Fixed(lap.seconds, 3)), true));
        QString scale;
        QString model;
        for (const plan::DirectionSpeed& speed : results.speeds) {
            const auto index = static_cast<std::size_t>(LapIndexInDirection(row));
            // Speeds are matched by direction and by place within it. The size check leaves the
            // cells empty where the core returned fewer lap speeds than there are laps.
            if (speed.direction != lap.direction || index >= speed.lapSpeeds.size()) continue;
            scale = numbers_.Fixed(speed.lapSpeeds[index].scale.In(unit_), 2);
            model = numbers_.Fixed(speed.lapSpeeds[index].MetresPerMinute(), 2);
        }
        table->setItem(row, 2, ShownCell(scale, true));
        table->setItem(row, 3, ShownCell(model, true));
    }
    // Puts the current cell back after the refill if that row still exists, so that redrawing does
    // not lose the user's place in the list.
    if (current >= 0 && current < table->rowCount()) table->setCurrentCell(current, 0);
    FitToRows(table);
    ui_->removeLapButton->setEnabled(table->currentRow() >= 0 && !laps_.empty());
}

// Says what is still missing before results can be shown. Scale and target are asked for once
// there is something to work out with them, a measured direction or a timing length, so an
// untouched form does not complain about them.
void MeasurePanel::ShowNeeds(const plan::MeasureInputs& inputs, const plan::MeasureResults& results) {
    QStringList needs;
    const bool measured = plan::IsMeasured(inputs.forward) || plan::IsMeasured(inputs.reverse);
    if (!inputs.scaleRatio && (measured || inputs.timingLengthMm)) {
        needs << tr("The speeds need the design's scale.");
    }
    if (!inputs.target && (measured || inputs.timingLengthMm)) {
        needs << tr(
            "The per cent of the target, the NEM 661 verdict, the timing card and the decoder values need "
            "the target speed.");
    }
    // Reached when laps are listed but TopOf withheld them for want of a length. It gives way to
    // the messages above.
    if (!measured && !laps_.empty() && results.speeds.empty() && needs.isEmpty()) {
        needs << tr("The laps need a run length.");
    }
    // The opening hint, shown when the design is ready but nothing has been measured. A speed to
    // match counts as a start, and the hint then stays away.
    if (!measured && laps_.empty() && !inputs.choices.match && inputs.target && inputs.scaleRatio) {
        needs << tr(
            "Time laps with the stopwatch, type lap times, or give a top speed measured another way: the "
            "decoder values follow from them.");
    }
    ui_->measureNeeds->setText(needs.join(QLatin1Char('\n')));
    ui_->measureNeeds->setVisible(!needs.isEmpty());
}

void MeasurePanel::ShowSpeeds(const plan::MeasureInputs& inputs, const plan::MeasureResults& results) {
    QTableWidget* table = ui_->speedsTable;
    // These two columns follow the design's speed unit, so their headers are rewritten on each
    // call; mph and km/h have fixed columns of their own.
    table->setHorizontalHeaderItem(8, new QTableWidgetItem(tr("Slowest lap, %1").arg(SpeedUnitWords(unit_))));
    table->setHorizontalHeaderItem(9, new QTableWidgetItem(tr("Fastest lap, %1").arg(SpeedUnitWords(unit_))));
    table->setRowCount(static_cast<int>(results.speeds.size()));
    for (int row = 0; row < static_cast<int>(results.speeds.size()); ++row) {
        const plan::DirectionSpeed& speed = results.speeds[row];
        // As many decimals as it takes never to contradict the verdict.
        const MeasuredDecimals decimals = MeasuredSpeedDecimals(speed, inputs);
        const auto lap = [&](const std::optional<plan::TrackSpeed>& track) {
            return track ? numbers_.Fixed(track->scale.In(unit_), 2) : QString();
        };
        const QStringList cells{
            DirectionWords(speed.direction),
            speed.laps == 0 ? tr("given") : QString::number(speed.laps),
            numbers_.Fixed(speed.speed.MetresPerMinute(), 2),
            numbers_.Fixed(speed.speed.MmPerSecond(), 1),
            numbers_.Fixed(speed.speed.scale.mph, decimals.mph),
            numbers_.Fixed(speed.speed.scale.kmh, decimals.kmh),
            speed.percentOfTarget ? numbers_.Fixed(*speed.percentOfTarget, decimals.percent) : QString(),
            speed.verdict ? VerdictWords(*speed.verdict) : QString(),
            lap(speed.slowestLap),
            lap(speed.fastestLap)};
        for (int column = 0; column < cells.size(); ++column) {
            // Columns 0 and 7, the direction and the verdict, hold words; the others are laid out
            // as numbers.
            table->setItem(row, column, ShownCell(cells[column], column != 0 && column != 7));
        }
        if (speed.verdict) {
            // In the results table's colours, black on them in any theme.
            table->item(row, 7)->setBackground(ResultsModel::VerdictColour(*speed.verdict));
            table->item(row, 7)->setForeground(QColor(Qt::black));
        }
    }
    FitToRows(table);
    const bool any = !results.speeds.empty();
    ui_->speedsHeading->setVisible(any);
    table->setVisible(any);
}

// Shows the timing card, or hides its heading, table and window text together when the core gave
// none. Old rows are removed in that case, so the hidden table keeps nothing from an earlier
// design.
void MeasurePanel::ShowTimingCard(const plan::MeasureResults& results) {
    QTableWidget* table = ui_->timingTable;
    const bool any = results.timingCard.has_value();
    ui_->timingHeading->setVisible(any);
    table->setVisible(any);
    ui_->timingWindow->setVisible(any);
    if (!any) {
        table->setRowCount(0);
        return;
    }
    const plan::TimingCard& card = *results.timingCard;
    ui_->timingHeading->setText(tr("<b>Timing card</b> over %1 mm").arg(numbers_.GroupedTrimmed(card.lengthMm, 3)));
    table->setRowCount(static_cast<int>(card.rows.size()));
    for (int row = 0; row < static_cast<int>(card.rows.size()); ++row) {
        const plan::TimingRow& timing = card.rows[row];
        const QString percent = numbers_.GroupedTrimmed(timing.percentOfTarget, 3);
        table->setItem(row, 0, ShownCell(timing.nem661Limit ? tr("NEM 661 limit, %1").arg(percent) : percent, true));
        table->setItem(row, 1, ShownCell(numbers_.Fixed(timing.speed.mph, 2), true));
        table->setItem(row, 2, ShownCell(numbers_.Fixed(timing.speed.kmh, 2), true));
        table->setItem(row, 3, ShownCell(numbers_.Fixed(timing.seconds, 3), true));
    }
    FitToRows(table);
    if (card.window) {
        // The limits are whole milliseconds, so three decimals show them exactly: 2345 becomes
        // 2.345. The cast comes before the division, which would otherwise drop the fraction.
        const auto seconds = [&](std::int64_t ms) { return numbers_.Fixed(static_cast<Extended>(ms) / 1000, 3); };
        ui_->timingWindow->setText(tr("Over %1 mm, a run timed from %2 s to %3 s passes NEM 661.")
                                       .arg(numbers_.GroupedTrimmed(card.lengthMm, 3),
                                            seconds(card.window->fromMilliseconds),
                                            seconds(card.window->toMilliseconds)));
    } else {
        ui_->timingWindow->setText(
            tr("No run timed to the millisecond is sure to pass: the class allows nothing over the target, or the "
               "length is too short."));
    }
}

// Shows the decoder values with the reason or advice for each, and the notes below them. As with
// the timing card, having no result hides the section and empties the table.
void MeasurePanel::ShowDecoder(const plan::MeasureResults& results) {
    QTableWidget* table = ui_->decoderTable;
    const bool any = results.decoder.has_value();
    ui_->decoderHeading->setVisible(any);
    table->setVisible(any);
    // The test of any must come first: it keeps the notes from being looked up in an empty
    // optional.
    ui_->decoderNotes->setVisible(any && !results.decoder->notes.empty());
    if (!any) {
        table->setRowCount(0);
        return;
    }
    const plan::DecoderValues& decoder = *results.decoder;
    table->setRowCount(static_cast<int>(decoder.values.size()));
    for (int row = 0; row < static_cast<int>(decoder.values.size()); ++row) {
        const plan::CvOutcome& outcome = decoder.values[row];
        const QString cv = outcome.otherLoco ? tr("Other loco's CV%1").arg(outcome.cv) : tr("CV%1").arg(outcome.cv);
        table->setItem(row, 0, ShownCell(cv, false));
        // A CV without a value keeps its row and says "none", with the reason in the next column,
        // instead of being left out.
        table->setItem(row, 1, ShownCell(outcome.value ? QString::number(*outcome.value) : tr("none"), true));
        table->setItem(row, 2, ShownCell(ToQString(outcome.why), false));
    }
    FitToRows(table);
    QStringList notes;
    for (const std::string& note : decoder.notes) notes << tr("Note: %1.").arg(ToQString(note));
    ui_->decoderNotes->setText(notes.join(QLatin1Char('\n')));
}

}  // namespace tovrel::planner
