// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/design_sheet.h"

#include <algorithm>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextDocument>

#include "desktop/qt_text.h"
#include "plan/cli/measure_report.h"
#include "plan/cli/pulling_report.h"
#include "plan/cli/report.h"
#include "plan/decoder.h"
#include "plan/files.h"
#include "plan/measure_inputs.h"
#include "plan/plan.h"
#include "plan/pulling.h"
#include "plan/resolved_inputs.h"
#include "planner/design_document.h"

namespace tovrel::planner {
namespace {

QString UntitledSheetName() { return QObject::tr("Untitled design"); }

// The report's blocks, parted by blank lines, without the speed curve's
// table: the chart below draws it.
QString ReportWithoutCurve(const std::string& report) {
    QStringList kept;
    for (const QString& block : ToQString(report).split(QStringLiteral("\n\n"))) {
        if (!block.startsWith(QStringLiteral("Speed against"))) kept << block;
    }
    return kept.join(QStringLiteral("\n\n"));
}

// Fixed-width text as the command line lays it out, wrapped where a line is
// longer than the page is wide.
QString Pre(const QString& text) {
    return QStringLiteral("<p style=\"white-space: pre-wrap; font-family: 'DejaVu Sans Mono'; font-size: 7pt\">%1</p>")
        .arg(text.toHtmlEscaped());
}

QString SheetHtml(const plan::PlanInputs& design, const plan::Plan& plan) {
    QString html = QStringLiteral("<html><body>");
    const QString name = design.name.empty() ? UntitledSheetName() : ToQString(design.name);
    html += QStringLiteral("<h2>%1</h2>").arg(name.toHtmlEscaped());
    if (!design.notes.empty()) {
        html +=
            QStringLiteral("<p style=\"white-space: pre-wrap\">%1</p>").arg(ToQString(design.notes).toHtmlEscaped());
    }
    plan::PlanInputs own = design;
    own.variants.clear();
    QString report = ReportWithoutCurve(plan::cli::WritePlanTable(own, plan));
    // The report starts with the name, which heads the sheet already.
    if (!design.name.empty() && report.startsWith(ToQString(plan::cli::OneLine(design.name)) + QLatin1Char('\n'))) {
        report = report.mid(report.indexOf(QLatin1Char('\n')) + 1);
    }
    html += Pre(report.trimmed());
    if (!design.variants.empty()) html += Pre(ToQString(plan::cli::WriteVariantsTable(design)).trimmed());
    // What it can pull, where the design says anything of it.
    if (design.traction != plan::Traction{}) {
        const plan::PullingResults pulling = plan::WorkOutPulling(plan::PullingInputsOf(own, plan.inputs));
        html += Pre(ToQString(plan::cli::WritePullingReport(pulling, design.speedUnit)).trimmed());
    }
    if (design.measurements != plan::Measurements{}) {
        const plan::MeasureInputs measure = plan::MeasureInputsOf(own, plan.inputs);
        const std::string report = plan::cli::WriteMeasureReport(measure, plan::ComputeMeasureResults(measure));
        if (!report.empty()) html += Pre(ToQString(report).trimmed());
    }
    return html + QStringLiteral("</body></html>");
}

// The speed curve of the design's gearing: scale speed against the supply
// voltage (or the throttle), with the target as a dashed line. Lines in
// black and grey, labels as text.
void PaintChart(QPainter& painter, const QRectF& area, const plan::PlanInputs& design, const plan::Plan& plan) {
    painter.save();
    painter.setPen(QPen(Qt::black, 0));
    QFont font = painter.font();
    painter.setFont(font);
    const QFontMetricsF metrics(font, painter.device());
    const qreal line = metrics.height();
    const QString unit = ToQString(plan::SpeedUnitName(design.speedUnit));
    if (!plan.curve || !plan.inputs.gearing) {
        painter.drawText(area, Qt::AlignLeft | Qt::AlignTop,
                         QObject::tr("Speed chart: it needs the design's gearing and motor."));
        painter.restore();
        return;
    }
    const plan::SpeedCurve& curve = *plan.curve;
    const bool volts = curve.axis == plan::CurveAxis::SupplyVolts;
    const auto speedOf = [&](const plan::CurvePoint& point) -> std::optional<Extended> {
        return design.speedUnit == plan::SpeedUnit::Mph ? point.scaleMph : point.scaleKmh;
    };
    Extended top = 0, right = 0;
    for (const plan::CurvePoint& point : curve.points) {
        if (const auto speed = speedOf(point)) top = std::max(top, *speed);
        right = std::max(right, point.x);
    }
    std::optional<Extended> target;
    if (plan.inputs.target) {
        target = design.speedUnit == plan::SpeedUnit::Mph ? plan.inputs.target->mph : plan.inputs.target->kmh;
        top = std::max(top, *target);
    }
    if (top <= 0 || right <= 0) {
        painter.restore();
        return;
    }
    top *= 1.1L;
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line), Qt::AlignLeft,
                     QObject::tr("Scale speed (%1) against %2 at %3")
                         .arg(unit, volts ? QObject::tr("the supply voltage") : QObject::tr("the throttle (%)"),
                              ToQString(plan::RatioText(plan.inputs.gearing->ratio, 2))));
    const QRectF plot(area.left() + metrics.horizontalAdvance(QStringLiteral("0000")) + line / 2,
                      area.top() + 1.5 * line, 0, 0);
    QRectF box = plot;
    box.setRight(area.right() - line);
    box.setBottom(area.bottom() - 2 * line);
    painter.drawRect(box);
    const auto at = [&](Extended x, Extended y) {
        return QPointF(box.left() + static_cast<qreal>(x / right) * box.width(),
                       box.bottom() - static_cast<qreal>(y / top) * box.height());
    };
    // Five ticks on each axis, with their values.
    for (int i = 0; i <= 4; ++i) {
        const Extended x = right * i / 4;
        const Extended y = top * i / 4;
        const QPointF bottom = at(x, 0);
        painter.drawLine(bottom, bottom + QPointF(0, line / 4));
        painter.drawText(QRectF(bottom.x() - 2 * line, bottom.y() + line / 4, 4 * line, line), Qt::AlignHCenter,
                         QString::number(static_cast<double>(x), 'f', volts ? 1 : 0));
        const QPointF left = at(0, y);
        painter.drawLine(left, left - QPointF(line / 4, 0));
        painter.drawText(QRectF(area.left(), left.y() - line / 2, left.x() - area.left() - line / 3, line),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(static_cast<double>(y), 'f', 0));
    }
    painter.drawText(QRectF(box.left(), box.bottom() + 1.1 * line, box.width(), line), Qt::AlignHCenter,
                     volts ? QObject::tr("supply, V") : QObject::tr("throttle, %"));
    if (target) {
        painter.setPen(QPen(Qt::black, 0, Qt::DashLine));
        painter.drawLine(at(0, *target), at(right, *target));
        painter.drawText(at(0, *target) + QPointF(line / 3, -line / 4),
                         QObject::tr("target %1 %2").arg(QString::number(static_cast<double>(*target), 'f', 0), unit));
    }
    QPainterPath path;
    bool first = true;
    for (const plan::CurvePoint& point : curve.points) {
        const auto speed = speedOf(point);
        if (!speed) continue;
        const QPointF where = at(point.x, *speed);
        if (first) {
            path.moveTo(where);
            first = false;
        } else {
            path.lineTo(where);
        }
    }
    painter.setPen(QPen(Qt::black, line / 8));
    painter.drawPath(path);
    painter.restore();
}

}  // namespace

QPageSize SheetPageSize(const QLocale& locale) {
    // The countries of the Americas whose standard paper is Letter (ANSI A);
    // the rest of the world uses A4 (ISO 216).
    switch (locale.territory()) {
        case QLocale::UnitedStates:
        case QLocale::Canada:
        case QLocale::Mexico:
        case QLocale::Philippines:
        case QLocale::Chile:
        case QLocale::Colombia:
        case QLocale::Venezuela:
        case QLocale::PuertoRico: return QPageSize(QPageSize::Letter);
        default: return QPageSize(QPageSize::A4);
    }
}

void PaintDesignSheet(QPagedPaintDevice& device, const plan::PlanInputs& design) {
    plan::PlanInputs own = design;
    own.variants.clear();
    const plan::Plan plan = plan::ComputePlan(own);

    QPainter painter(&device);
    // Everything in the device's own units, its fonts in points on the
    // device, so that the text's size on paper is what the points say.
    const QRectF page(0, 0, device.width(), device.height());
    const qreal point = device.logicalDpiY() / 72.0;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8);
    QTextDocument document;
    document.documentLayout()->setPaintDevice(&device);
    document.setDefaultFont(font);
    document.setDocumentMargin(0);
    document.setPageSize(QSizeF(page.width(), 1e9));
    document.setHtml(SheetHtml(design, plan));
    const qreal textHeight = document.size().height();
    const qreal chartHeight = 200 * point;
    // Too long for the page: all of it smaller, so the sheet stays one page.
    const qreal fit = std::min<qreal>(1.0, page.height() / (textHeight + chartHeight));
    // Laid out again as wide as the page is once made smaller: no line
    // wraps that has room, and the text is no taller than it was.
    document.setPageSize(QSizeF(page.width() / fit, 1e9));
    painter.scale(fit, fit);
    document.drawContents(&painter);
    painter.setFont(QFont(font, &device));
    PaintChart(painter, QRectF(0, document.size().height() + 10 * point, page.width() / fit, chartHeight - 10 * point),
               design, plan);
}

std::optional<QString> WriteDesignSheetPdf(const QByteArray& path, const plan::PlanInputs& design) {
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&pdf);
        writer.setPageSize(SheetPageSize());
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(design.name.empty() ? UntitledSheetName() : ToQString(design.name));
        writer.setCreator(QStringLiteral("Tovrel Planner"));
        PaintDesignSheet(writer, design);
    }
    // Put in place whole, so that a failure leaves an older file as it was.
    try {
        plan::WriteFileAtomically(path.toStdString(), std::string_view(pdf.data().constData(), pdf.data().size()));
    } catch (const plan::FileError& error) {
        return QObject::tr("%1: not written: %2").arg(ShownPath(path), ToQString(error.what()));
    }
    return std::nullopt;
}

}  // namespace tovrel::planner
