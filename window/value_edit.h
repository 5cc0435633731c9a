// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

namespace tovrel {

// A value box: a single-line edit box of any length.
//
// When it takes the focus other than by a left press on it (Tab, Shift+Tab,
// a right click) its whole text is selected, so typing replaces it. A middle
// click keeps the desktop's own meaning: it pastes the primary selection
// where the pointer is, with nothing selected first.
class ValueEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit ValueEdit(QWidget* parent = nullptr);

    // Whether the last entry asked for the whole text to be selected. The
    // run of the box just left may rewrite this one, which drops the
    // selection; the window selects the text again after the run.
    bool SelectsAllOnEntry() const { return selectAllOnEntry_; }

  protected:
    void focusInEvent(QFocusEvent* event) override;

  private:
    bool selectAllOnEntry_ = false;
};

}  // namespace tovrel
