// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/soak/scale_field_model.h"

#include "calc/scale_table.h"
#include "desktop/qt_text.h"

namespace tovrel::soak {
namespace {

QString EntryText(std::size_t index) { return ToQString(kScaleTable[index].text); }

// The field with its selected part (or, with nothing selected, what lies at
// the caret) replaced by `insert`.
ScaleField Replaced(const ScaleField& before, const QString& insert, bool deleteBackward) {
    // The copy carries the old entry along; callers must settle it themselves.
    ScaleField after = before;
    int from = before.cursor;
    int length = 0;
    if (before.selectionStart >= 0) {
        from = before.selectionStart;
        length = static_cast<int>(before.selected.size());
    } else if (deleteBackward && before.cursor > 0) {
        // With "1:76" and the caret at 4, Backspace gives from 3 and length 1, leaving "1:7" with
        // the caret at 3. At caret 0 nothing is removed.
        from = before.cursor - 1;
        length = 1;
    }
    after.text = before.text.left(from) + insert + before.text.mid(from + length);
    after.selectionStart = -1;
    after.selected.clear();
    after.cursor = from + static_cast<int>(insert.size());
    return after;
}

}  // namespace

ScaleFieldOutcome AfterScaleKey(const ScaleField& before, QChar key) {
    ScaleFieldOutcome outcome;
    if (key == QLatin1Char('\b')) {
        outcome.field = Replaced(before, QString(), true);
        outcome.field.entry = -1;
        // Reported even if the field was already empty.
        outcome.changed = true;
        return outcome;
    }

    // With "1:76" and the selection starting at 3, typing 2 gives "1:72". With no selection the
    // caret's place doesn't matter here.
    const QString candidate =
        (before.selectionStart >= 0 ? before.text.left(before.selectionStart) : before.text) + key;
    // The first match in table order wins, so reordering the table can change the completion.
    for (std::size_t i = 0; i < kScaleTable.size(); ++i) {
        const QString entry = EntryText(i);
        if (!entry.startsWith(candidate, Qt::CaseInsensitive)) continue;
        const QString rest = entry.mid(candidate.size());
        // What was typed keeps its own case; only the remainder comes from the entry.
        outcome.field.text = candidate + rest;
        outcome.field.selectionStart = rest.isEmpty() ? -1 : static_cast<int>(candidate.size());
        outcome.field.selected = rest;
        outcome.field.cursor = static_cast<int>(outcome.field.text.size());
        outcome.field.entry = static_cast<int>(i);
        // Typing on through the entry already selected reports nothing.
        outcome.changed = outcome.field.entry != before.entry;
        return outcome;
    }

    // Without a completion the key goes in at the caret or over the selection, and text after it
    // stays.
    outcome.field = Replaced(before, QString(key), false);
    outcome.entryKnown = false;
    outcome.changed = true;
    return outcome;
}

}  // namespace tovrel::soak
