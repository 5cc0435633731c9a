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

// The design sheet: one page to keep beside the kit. The loco's name, its
// scale and target and the notes; then, under headings, tables of what the
// window shows for the design: the inputs as understood, the results with
// their NEM 661 verdicts, the gear train's shaft speeds, sizes and centre
// distances, the motor headroom, the variants side by side, what it can
// pull, the speeds measured on the track with the timing card, and the
// decoder values; each only where the design has something for it; last,
// the speed chart. Every figure and word is the planning core's, as the
// window words it. All of it is text drawn as text (it can be searched and
// copied), black and grey on white, with the zones and verdicts in words,
// so that it reads as well printed in grey. The sections stand one above
// the other, or in two columns when that keeps the type larger, and the
// whole is made smaller to fit the page when it is long.

// A4, or Letter in the countries whose paper is Letter.
QPageSize SheetPageSize(const QLocale& locale = QLocale());

// Paints the sheet of the design (with its variants) on the device's
// current page.
void PaintDesignSheet(QPagedPaintDevice& device, const plan::PlanInputs& design);

// Writes the sheet as a one-page PDF to `path` (bytes as the system names
// files). The message on failure names the file.
std::optional<QString> WriteDesignSheetPdf(const QByteArray& path, const plan::PlanInputs& design);

}  // namespace tovrel::planner
