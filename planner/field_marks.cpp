// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/field_marks.h"

#include <QLabel>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace tovrel::planner {

QColor ProblemBackground() { return QColor(0xff, 0xd6, 0xd6); }

void MarkField(QWidget* field, const QString& reason) {
    const bool marked = !reason.isEmpty();
    if (marked) {
        QPalette palette = field->palette();
        // Base fills edit boxes, Button the face of a closed list.
        palette.setColor(QPalette::Base, ProblemBackground());
        palette.setColor(QPalette::Button, ProblemBackground());
        palette.setColor(QPalette::Text, Qt::black);
        palette.setColor(QPalette::ButtonText, Qt::black);
        field->setPalette(palette);
    } else if (field->property("problem").toBool()) {
        field->setPalette(QPalette());  // back to the style's
    }
    field->setProperty("problem", marked);
    // The field's own tool tip says what it is for; a problem comes first.
    if (!field->property("ownToolTip").isValid()) field->setProperty("ownToolTip", field->toolTip());
    const QString own = field->property("ownToolTip").toString();
    field->setToolTip(marked && !own.isEmpty() ? reason + QStringLiteral("\n\n") + own : marked ? reason : own);
    field->setAccessibleDescription(reason);
}

namespace {

// A long run with no space in it (a quoted text as typed) would not wrap: a
// zero-width space every few characters lets it break, so that the reason
// is never cut off in the room the inputs leave it.
QString Breakable(const QString& text) {
    constexpr int kLongRun = 24;
    constexpr int kEvery = 12;
    QString out;
    int run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        out += c;
        if (run >= kLongRun && run % kEvery == 0) out += QChar(0x200B);
    }
    return out;
}

}  // namespace

void ShowReasons(QLabel* label, const QStringList& reasons) {
    if (!label->property("reasonColours").toBool()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x20));
        label->setPalette(palette);
        label->setProperty("reasonColours", true);
    }
    label->setTextFormat(Qt::PlainText);  // the reasons quote what was typed
    label->setText(Breakable(reasons.join(QLatin1Char('\n'))));
    label->setVisible(!reasons.isEmpty());
}

}  // namespace tovrel::planner
