// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

namespace tovrel {

// The scale list: a drop-down list whose text field can be typed into.
//
// Typed characters complete to the first entry that begins with the text
// typed so far (letters in any case), and that entry becomes the selected
// one; Backspace leaves no entry selected. The mouse wheel steps through the
// entries only while the list has the focus, one step per notch as an arrow
// key does; over a list without the focus it does nothing. `changed` reports what the user
// did to the selection or the text; `closedUp` reports the open list closing.
// Changes made by the program report nothing.
class ScaleBox : public QComboBox {
    Q_OBJECT

  public:
    explicit ScaleBox(QWidget* parent = nullptr);

    // The selected entry's data; ListIndexError(-1) when none is selected.
    int SelectedData() const;

    // The width the text field has for text, in pixels.
    int TextRoom() const;

    void showPopup() override;

  signals:
    void changed();
    void closedUp();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void TypeCharacter(QChar character);
    void DeleteBackward(QKeyEvent* event);
    void UserEditedText();
    void Activated();
    void FinishCloseUp();

    int wheelTurned_ = 0;          // wheel travel not yet acted on, in eighths of a degree
    bool editing_ = false;         // the box itself is rewriting the text field
    bool closeUpPending_ = false;  // the open list has closed, not yet reported
};

}  // namespace tovrel
