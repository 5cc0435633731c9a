// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/scale_box.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QWheelEvent>

#include "calc/errors.h"
#include "window/scale_box_accessible.h"

namespace tovrel {
namespace {

bool IsTypedText(const QKeyEvent* event) {
    if (event->text().isEmpty()) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    for (const QChar c : event->text()) {
        if (!c.isPrint()) return false;
    }
    return true;
}

}  // namespace

ScaleBox::ScaleBox(QWidget* parent) : QComboBox(parent) {
    InstallScaleBoxAccessibility();
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    // Not Qt::WheelFocus: a wheel turned over the list on its way elsewhere
    // must not take the focus, which would end the edit of a value box.
    setFocusPolicy(Qt::StrongFocus);
    // The box completes typed text itself, by its own rule.
    setCompleter(nullptr);

    connect(this, &QComboBox::activated, this, &ScaleBox::Activated);
    connect(lineEdit(), &QLineEdit::textEdited, this, &ScaleBox::UserEditedText);
    // The field losing the focus (to another control, the open list or a
    // message box) or Enter in it selects nothing: QComboBox would select the
    // entry whose text the field holds and report it as activated.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
}

int ScaleBox::SelectedData() const {
    const int index = currentIndex();
    if (index < 0) throw ListIndexError(-1);
    return itemData(index).toInt();
}

int ScaleBox::TextRoom() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    constexpr int kFieldMargins = 2 * 2 + 1;  // a line edit's text margins and its caret
    return field.width() - kFieldMargins;
}

void ScaleBox::showPopup() {
    QWidget* popup = view()->window();
    popup->removeEventFilter(this);
    popup->installEventFilter(this);
    QComboBox::showPopup();
}

// The open list hides before QComboBox takes the entry chosen in it, so the
// close-up is reported once the choice is in: both runs then see the entry
// chosen. A list closed without a choice reports it as soon as the event that
// closed it is done.
bool ScaleBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched == view()->window()) {
        closeUpPending_ = true;
        QTimer::singleShot(0, this, &ScaleBox::FinishCloseUp);
    }
    return QComboBox::eventFilter(watched, event);
}

void ScaleBox::Activated() {
    FinishCloseUp();
    emit changed();
}

void ScaleBox::FinishCloseUp() {
    if (!closeUpPending_) return;
    closeUpPending_ = false;
    emit closedUp();
}

void ScaleBox::keyPressEvent(QKeyEvent* event) {
    if (view()->isVisible()) {
        QComboBox::keyPressEvent(event);
    } else if (event->key() == Qt::Key_Backspace) {
        DeleteBackward(event);
    } else if (IsTypedText(event)) {
        for (const QChar c : event->text()) TypeCharacter(c);
        event->accept();
    } else {
        QComboBox::keyPressEvent(event);
    }
}

// One notch is 120 eighths of a degree; finer wheels and touchpads send
// parts of it, which add up. Each whole notch acts as the arrow key.
void ScaleBox::wheelEvent(QWheelEvent* event) {
    if (!hasFocus() || view()->isVisible()) {
        wheelTurned_ = 0;
        event->ignore();
        return;
    }
    event->accept();
    constexpr int kNotch = QWheelEvent::DefaultDeltasPerStep;
    const int delta = event->angleDelta().y();
    if (delta == 0) return;
    if (wheelTurned_ != 0 && (delta > 0) != (wheelTurned_ > 0)) wheelTurned_ = 0;  // turned back
    wheelTurned_ += delta;
    while (wheelTurned_ >= kNotch || wheelTurned_ <= -kNotch) {
        const bool up = wheelTurned_ > 0;
        wheelTurned_ -= up ? kNotch : -kNotch;
        QKeyEvent arrow(QEvent::KeyPress, up ? Qt::Key_Up : Qt::Key_Down, Qt::NoModifier);
        keyPressEvent(&arrow);
    }
}

// The candidate is the text before the selected part (or the whole text when
// nothing is selected) followed by the character. When an entry begins with
// it, that entry is selected and the field shows the candidate followed by
// the rest of the entry, the rest selected. Otherwise the character goes in as
// typed.
void ScaleBox::TypeCharacter(QChar character) {
    QLineEdit* field = lineEdit();
    const QString candidate =
        (field->hasSelectedText() ? field->text().left(field->selectionStart()) : field->text()) + character;

    int match = -1;
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(candidate, Qt::CaseInsensitive)) {
            match = i;
            break;
        }
    }
    if (match < 0) {
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QComboBox::keyPressEvent(&typed);  // inserted by the field, which reports the edit
        return;
    }

    const int before = currentIndex();
    const QString rest = itemText(match).mid(candidate.size());
    editing_ = true;
    setCurrentIndex(match);
    field->setText(candidate + rest);
    field->setSelection(static_cast<int>(candidate.size()), static_cast<int>(rest.size()));
    editing_ = false;
    if (match != before) emit changed();
}

// Deletes the selected part, or else the character before the caret, and
// leaves no entry selected; the text and caret stay where the deletion left
// them.
void ScaleBox::DeleteBackward(QKeyEvent* event) {
    QLineEdit* field = lineEdit();
    editing_ = true;
    QComboBox::keyPressEvent(event);
    const QString text = field->text();
    const int caret = field->cursorPosition();
    setCurrentIndex(-1);
    field->setText(text);
    field->setCursorPosition(caret);
    editing_ = false;
    emit changed();
}

void ScaleBox::UserEditedText() {
    if (!editing_) emit changed();
}

}  // namespace tovrel
