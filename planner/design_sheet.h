// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include <QByteArray>
#include <QLocale>
#include <QPageSize>
#include <QString>

#include "plan/inputs.h"

class QPagedPaintDevice;

namespace tovrel::planner {

// The design sheet: one page to keep beside the kit. The loco's name and
// notes, then what tovrel-plan reports for the design (the inputs as
// understood, the table of ratios with their verdicts, the shaft speeds,
// the gear train's sizes and centre distances, the motor headroom), the
// variants side by side, the track's timing card and decoder values where
// the design has measurements, and the speed chart. All of it is text drawn
// as text (it can be searched and copied), black on white, so that it
// reads as well printed in grey; the whole is made smaller to fit the page
// when it is long.

// A4, or Letter in the countries whose paper is Letter.
QPageSize SheetPageSize(const QLocale& locale = QLocale());

// Paints the sheet of the design (with its variants) on the device's
// current page.
void PaintDesignSheet(QPagedPaintDevice& device, const plan::PlanInputs& design);

// Writes the sheet as a one-page PDF to `path` (bytes as the system names
// files). The message on failure names the file.
std::optional<QString> WriteDesignSheetPdf(const QByteArray& path, const plan::PlanInputs& design);

}  // namespace tovrel::planner
