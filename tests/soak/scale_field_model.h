// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChar>
#include <QString>

namespace tovrel::soak {

// The scale list's text field as the user sees it.
struct ScaleField {
    QString text;
    int selectionStart = -1;  // -1: nothing selected
    QString selected;
    int cursor = 0;
    int entry = -1;  // the selected entry, -1 for none
};

// What one key typed into the field should do: the field afterwards, whether
// the selected entry is known (after a character no entry begins with, it is
// the toolkit's affair), and whether a change is reported.
struct ScaleFieldOutcome {
    ScaleField field;
    bool entryKnown = true;
    bool changed = false;
};

// The rule for a printable character (completion to the first entry that
// begins with the text before the selected part, or the whole text, and the
// character, in any case of letters) and for Backspace ('\b': the selected
// part or the character before the caret goes, and no entry stays selected).
ScaleFieldOutcome AfterScaleKey(const ScaleField& before, QChar key);

}  // namespace tovrel::soak
