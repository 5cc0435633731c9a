// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>

#include <QDialog>
#include <QString>

#include "plan/parts_library.h"
#include "planner/locale_numbers.h"

namespace Ui {
class PartsDialog;
}

namespace tovrel::planner {

class Dialogs;
class PartsStore;

// My Parts: the builder's motors and gearboxes, listed, added, changed,
// removed, imported from a parts file and exported to one. Every change is
// saved at once through the store; when it cannot be (the data folder is
// not writable, or the library file was refused when read) the message says
// why and the dialog keeps what was entered, so that nothing typed is lost
// and a later change saves it all.
//
// A gearbox's gearing is typed as a ratio ("38"), a fraction of tooth
// counts ("43/16") or a gear train ("w1:38, 12:24": a worm's starts after
// "w", stages from the motor).
class PartsDialog : public QDialog {
    Q_OBJECT

  public:
    PartsDialog(PartsStore& store, Dialogs& dialogs, QWidget* parent = nullptr);
    ~PartsDialog() override;

    // The entries as the dialog holds them: the store's, or more when a
    // save failed.
    const plan::PartsLibrary& Entries() const { return library_; }
    // Whether the entries shown are not all saved.
    bool Unsaved() const { return unsaved_; }

    // Reads the store's library afresh (the file may have been mended).
    void Reload();

  private:
    void Connect();
    void ShowEntries();
    void ShowChosenMotor();
    void ShowChosenGearbox();
    std::optional<plan::MotorPart> TypedMotor();
    std::optional<plan::GearboxPart> TypedGearbox();
    void AddMotor();
    void ChangeMotor();
    void RemoveMotor();
    void AddGearbox();
    void ChangeGearbox();
    void RemoveGearbox();
    void Import();
    void Export();
    // Takes `next` as the entries and saves them.
    void Commit(const plan::PartsLibrary& next);
    void ShowProblem(const QString& text);

    std::unique_ptr<Ui::PartsDialog> ui_;
    PartsStore& store_;
    Dialogs& dialogs_;
    LocaleNumbers numbers_;
    plan::PartsLibrary library_;
    bool unsaved_ = false;
};

// A gearbox's gearing as the dialog shows it: "38.00 : 1", or the train
// "w1:38, 12:24 = 76.00 : 1".
QString GearingText(const plan::GearingInput& gearing, const LocaleNumbers& numbers);

}  // namespace tovrel::planner
