// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main_form.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include "calc/recalculate.h"
#include "calc/scale_table.h"
#include "desktop/help_opener.h"
#include "desktop/qt_text.h"
#include "ui_main_form.h"
#include "window/form_operations.h"
#include "window/layout_font.h"
#include "window/message_boxes.h"
#include "window/value_edit.h"

TMainForm* MainForm = nullptr;

namespace {

// The client area the four groups need with their margins.
constexpr int kClientWidth = 393;
constexpr int kClientHeight = 193;

// Wraps a handler so that an exception leaving it reaches the error display
// there and then; the program carries on with the event that raised it.
template <typename Handler>
auto Guarded(Handler handler) {
    return [handler]() {
        try {
            handler();
        } catch (const std::exception& error) {
            tovrel::ShowErrorBox(error);
        }
    };
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), ui_(std::make_unique<Ui::TMainForm>()) {
    ui_->setupUi(this);
    MainForm = this;

    ui_->Motor1->menuAction()->setVisible(false);
    ChooseFont();
    FitLabelsToText();
    resize(kClientWidth, kClientHeight + ui_->MainMenu1->sizeHint().height());
    CentreOnScreen();

    ui_->RPMBox->setFocus();
    ui_->RPMBox->selectAll();
    activeControl_ = ui_->RPMBox;

    BindEvents();
}

TMainForm::~TMainForm() {
    // The controls lose the focus while they are destroyed; that is no exit.
    disconnect(focusWatch_);
    if (MainForm == this) MainForm = nullptr;
}

void TMainForm::BindEvents() {
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusMoved(now); });

    connect(ui_->MotorLocked, &tovrel::LockBox::mouseReleased, this, Guarded([this] { MotorLockedMouseUp(); }));
    connect(ui_->GearLocked, &tovrel::LockBox::mouseReleased, this, Guarded([this] { GearLockedMouseUp(); }));
    connect(ui_->WheelLocked, &tovrel::LockBox::mouseReleased, this, Guarded([this] { WheelLockedMouseUp(); }));
    connect(ui_->SpeedLocked, &tovrel::LockBox::mouseReleased, this, Guarded([this] { SpeedLockedMouseUp(); }));

    connect(ui_->ScaleBox, &tovrel::ScaleBox::changed, this, Guarded([this] { ScaleBoxChange(); }));
    connect(ui_->ScaleBox, &tovrel::ScaleBox::closedUp, this, Guarded([this] { ScaleBoxCloseUp(); }));

    connect(ui_->Exit1, &QAction::triggered, this, Guarded([this] { Exit1Click(); }));
    for (QAction* preset : {ui_->Faulhaber08161, ui_->Faulhaber10161, ui_->Mashima9161, ui_->Mashima9191,
                            ui_->Veskor6vMicroMotor1, ui_->Veskor10121}) {
        connect(preset, &QAction::triggered, this, Guarded([this, preset] { Faulhaber08161Click(preset); }));
    }
    connect(ui_->Index1, &QAction::triggered, this, Guarded([this] { Index1Click(); }));
    connect(ui_->About1, &QAction::triggered, this, Guarded([this] { About1Click(); }));
}

// The layout was drawn for a narrow 8-point sans. A face with Arial's metrics
// keeps every text in the room it was given; without one, the desktop's sans
// is made smaller until every text fits.
void TMainForm::ChooseFont() {
    std::vector<tovrel::TextRoom> texts;
    for (const QLabel* label : findChildren<QLabel*>()) texts.push_back({label->text(), tovrel::RoomRightOf(*label)});
    const int scaleRoom = ui_->ScaleBox->TextRoom();
    for (const tovrel::ScaleEntry& entry : tovrel::kScaleTable) {
        texts.push_back({tovrel::ToQString(entry.text), scaleRoom});
    }
    setFont(tovrel::FitFont(
        font(), {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")}, texts));
}

// Each label grows to its text where needed, keeping its place; the font was
// chosen so that the text fits the room up to the next control.
void TMainForm::FitLabelsToText() {
    for (QLabel* label : findChildren<QLabel*>()) {
        const QSize needed = label->sizeHint();
        label->resize(std::max(label->width(), needed.width()), std::max(label->height(), needed.height()));
    }
}

void TMainForm::CentreOnScreen() {
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->availableGeometry()));
}

std::array<QLineEdit*, 5> TMainForm::ValueBoxes() const {
    return {ui_->RPMBox, ui_->GearRatioBox, ui_->WheelSizeBox, ui_->SpeedBox, ui_->ModelmphBox};
}

// A value box is left when the keyboard focus moves from it to another
// control of this window. The focus going to a message box, a menu or another
// program and coming back is no exit.
void TMainForm::FocusMoved(QWidget* now) {
    if (now == nullptr || now->window() != this || now == ui_->MainMenu1) return;
    QWidget* left = std::exchange(activeControl_, now);
    if (left == now) return;
    const auto boxes = ValueBoxes();
    const auto box = std::find(boxes.begin(), boxes.end(), left);
    if (box != boxes.end()) Guarded([this, left = *box] { RPMBoxExit(left); })();
    // Qt selected the text of a box entered by Tab before this exit run, which
    // may have written that very box and so dropped the selection.
    auto* entered = qobject_cast<tovrel::ValueEdit*>(now);
    if (entered != nullptr && entered->SelectsAllOnEntry()) entered->selectAll();
}

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) Guarded([this] { FormShow(); })();
}

void TMainForm::Recalculate(std::uint8_t source) {
    tovrel::FormOperations window(ValueBoxes(), {ui_->MotorLocked, ui_->GearLocked, ui_->WheelLocked, ui_->SpeedLocked},
                                  *ui_->ScaleBox);
    tovrel::Recalculate(window, source);
}

void TMainForm::LoadScales() {
    const QString text = ui_->ScaleBox->currentText();
    ui_->ScaleBox->clear();
    for (const tovrel::ScaleEntry& entry : tovrel::kScaleTable) {
        ui_->ScaleBox->addItem(tovrel::ToQString(entry.text), entry.hundredths);
    }
    ui_->ScaleBox->setCurrentIndex(-1);
    ui_->ScaleBox->setEditText(text);
}

void TMainForm::FormShow() {
    LoadScales();
    ui_->ScaleBox->setCurrentIndex(static_cast<int>(tovrel::kDefaultScaleIndex));
}

// One exit handler serves all five value boxes; each box's Tag is its source
// number, which tells the run what the user just left.
void TMainForm::RPMBoxExit(QLineEdit* sender) {
    if (sender->text().isEmpty()) sender->setText(QStringLiteral("0"));
    Recalculate(static_cast<std::uint8_t>(sender->property("Tag").toInt() & 0xFF));
}

// A lock handler clears the other three lock boxes and leaves its own alone;
// the new lock takes effect at the next run.
void TMainForm::ClearLocks(std::initializer_list<QCheckBox*> others) {
    for (QCheckBox* lock : others) lock->setChecked(false);
}

void TMainForm::MotorLockedMouseUp() { ClearLocks({ui_->GearLocked, ui_->WheelLocked, ui_->SpeedLocked}); }

void TMainForm::GearLockedMouseUp() { ClearLocks({ui_->MotorLocked, ui_->WheelLocked, ui_->SpeedLocked}); }

void TMainForm::WheelLockedMouseUp() { ClearLocks({ui_->GearLocked, ui_->MotorLocked, ui_->SpeedLocked}); }

void TMainForm::SpeedLockedMouseUp() { ClearLocks({ui_->GearLocked, ui_->WheelLocked, ui_->MotorLocked}); }

void TMainForm::ScaleBoxChange() { Recalculate(tovrel::kScaleListSource); }

void TMainForm::ScaleBoxCloseUp() { Recalculate(tovrel::kScaleListSource); }

void TMainForm::Exit1Click() { close(); }

// Serves every motor preset: the item's Tag is its motor speed.
void TMainForm::Faulhaber08161Click(QAction* sender) {
    ui_->RPMBox->setText(QString::number(sender->property("Tag").toInt()));
    Recalculate(0);
}

void TMainForm::About1Click() {
    tovrel::ShowPlainMessage(tr("Tovrel 1.0 by the Tovrel developers, 2026\r\nhttps://tovrel.example.org/"));
}

void TMainForm::Index1Click() {
    const int result = tovrel::OpenHelpFile(tovrel::ProgramFolder());
    if (!tovrel::HelpOpened(result)) tovrel::ShowPlainMessage(QString::number(result));
}
