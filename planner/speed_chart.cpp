// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/speed_chart.h"

#include <array>
#include <cmath>

#include <QAreaSeries>
#include <QCursor>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QToolTip>
#include <QValueAxis>

#include "planner/chart_axis.h"

namespace tovrel::planner {
namespace {

const QColor kGearingColour(0x1f, 0x5f, 0xbf);
const QColor kIdealColour(0x2e, 0x7d, 0x32);
const QColor kOfferColour(0x9a, 0xae, 0xc6);  // lighter than the design's own
const QColor kBandColour(0x4c, 0xaf, 0x50);

// Changing an axis lays out its labels again: only when it really changes.
void SetAxis(QValueAxis* axis, AxisRange range) {
    if (axis->min() != 0 || axis->max() != range.max) axis->setRange(0, range.max);
    if (axis->tickCount() != range.ticks) axis->setTickCount(range.ticks);
}

// New points make the chart lay the series out again: only when they differ.
void Replace(QXYSeries* series, const QList<QPointF>& points) {
    if (series->points() != points) series->replace(points);
}

QPen Pen(const QColor& colour, double width, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, width, style);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// The ratios on offer share a colour, so each has a dash pattern of its own
// (in pen widths): short, middling and long dashes, then each with a dot
// between, then two dots, and so on, so that no two lines are alike however
// many there are. None is the ideal's plain dashes, which are thicker too.
QPen OfferPen(std::size_t index) {
    constexpr std::array<qreal, 3> kDashes{2, 5, 8};  // the longest still broken in a legend entry
    QPen pen = Pen(kOfferColour, 1.5);
    pen.setCapStyle(Qt::FlatCap);  // round caps would close the gaps
    QList<qreal> pattern{kDashes[index % kDashes.size()], 2.5};
    for (std::size_t dot = 0; dot < index / kDashes.size(); ++dot) pattern << 1 << 2.5;
    pen.setDashPattern(pattern);
    return pen;
}

}  // namespace

SpeedChart::SpeedChart(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    setFocusPolicy(Qt::NoFocus);  // nothing to do with the keys; its description is read out
    QChart* chart = this->chart();
    chart->legend()->setAlignment(Qt::AlignRight);
    // Each entry a short stretch of its line, dashes and all, so that the
    // legend tells the lines apart as the chart draws them.
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    chart->setMargins(QMargins(4, 4, 4, 4));
    xAxis_ = new QValueAxis(chart);
    yAxis_ = new QValueAxis(chart);
    xAxis_->setLabelFormat(QStringLiteral("%g"));
    yAxis_->setLabelFormat(QStringLiteral("%g"));
    chart->addAxis(xAxis_, Qt::AlignBottom);
    chart->addAxis(yAxis_, Qt::AlignLeft);

    // The band first, so that the lines are drawn over it.
    bandLow_ = new QLineSeries(chart);
    bandHigh_ = new QLineSeries(chart);
    bandArea_ = new QAreaSeries(bandHigh_, bandLow_);
    bandArea_->setObjectName(QStringLiteral("bandArea"));
    QColor fill = kBandColour;
    fill.setAlpha(70);
    bandArea_->setBrush(fill);
    bandArea_->setPen(Qt::NoPen);
    chart->addSeries(bandArea_);
    bandArea_->attachAxis(xAxis_);
    bandArea_->attachAxis(yAxis_);
    // The band's entry a patch of its shade, as lines' entries are lines.
    for (QLegendMarker* marker : chart->legend()->markers(bandArea_)) {
        marker->setShape(QLegend::MarkerShapeRectangle);
        marker->setBrush(fill);
    }
    bandLine_ = AddLine(QStringLiteral("bandLine"), Pen(kBandColour, 3));
    ideal_ = AddLine(QStringLiteral("idealSeries"), Pen(kIdealColour, 2, Qt::DashLine));
    gearing_ = AddLine(QStringLiteral("gearingSeries"), Pen(kGearingColour, 3));
    SetData(ChartData{});
}

QLineSeries* SpeedChart::AddLine(const QString& objectName, const QPen& pen) {
    auto* series = new QLineSeries(chart());
    series->setObjectName(objectName);
    series->setPen(pen);
    chart()->addSeries(series);
    series->attachAxis(xAxis_);
    series->attachAxis(yAxis_);
    // The pointer resting on a line names it, as the table does.
    connect(series, &QLineSeries::hovered, this, [this, series](const QPointF&, bool entered) {
        if (entered) {
            QToolTip::showText(QCursor::pos(), series->name(), this);
        } else {
            QToolTip::hideText();
        }
    });
    return series;
}

void SpeedChart::ShowSeries(QAbstractSeries* series, bool visible) {
    // Both leave things as they are when nothing changes.
    series->setVisible(visible);
    for (QLegendMarker* marker : chart()->legend()->markers(series)) marker->setVisible(visible);
}

void SpeedChart::ShowPlan(const plan::Plan& plan, plan::SpeedUnit unit, const QString& whyNothing) {
    const ChartData data = BuildChartData(plan, unit, numbers_, whyNothing);
    SetData(data);
    setAccessibleDescription(DescribeChart(data, numbers_));
}

void SpeedChart::SetData(const ChartData& data) {
    const bool drawn = data.message.isEmpty();
    if (chart()->title() != data.message) chart()->setTitle(data.message);
    xAxis_->setVisible(drawn);
    yAxis_->setVisible(drawn);
    if (xAxis_->titleText() != data.xTitle) xAxis_->setTitleText(data.xTitle);
    if (yAxis_->titleText() != data.yTitle) yAxis_->setTitleText(data.yTitle);
    SetAxis(xAxis_, RoundAxis(data.xMax));
    SetAxis(yAxis_, RoundAxis(data.yMax * 1.05));  // room above the highest line

    const auto show = [this](QLineSeries* series, const std::optional<ChartLine>& line) {
        if (line) {
            series->setName(line->name);
            Replace(series, line->points);
        }
        ShowSeries(series, line.has_value());
    };
    show(gearing_, data.gearing);
    show(ideal_, data.ideal);

    while (offers_.size() < data.offers.size()) {
        offers_.push_back(AddLine(QStringLiteral("offerSeries"), OfferPen(offers_.size())));
    }
    for (std::size_t i = 0; i < offers_.size(); ++i) {
        show(offers_[i], i < data.offers.size() ? std::optional<ChartLine>(data.offers[i]) : std::nullopt);
    }

    const bool band = data.band && data.band->high > data.band->low;
    const bool bandLine = data.band && !band;
    if (data.band) {
        const double right = xAxis_->max();
        const QList<QPointF> low{{0, data.band->low}, {right, data.band->low}};
        const QList<QPointF> high{{0, data.band->high}, {right, data.band->high}};
        Replace(bandLow_, low);
        Replace(bandHigh_, high);
        Replace(bandLine_, low);
        bandArea_->setName(data.band->name);
        bandLine_->setName(data.band->name);
    }
    ShowSeries(bandArea_, band);
    ShowSeries(bandLine_, bandLine);
}

}  // namespace tovrel::planner
