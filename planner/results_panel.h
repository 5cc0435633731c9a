// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QStringList>
#include <QWidget>

#include "plan/plan.h"
#include "planner/locale_numbers.h"

class QTableView;

namespace Ui {
class ResultsPanel;
}

namespace tovrel::planner {

class ResultsModel;

// The plan's answers: the ideal ratio in large type, the scale's NEM 661
// class, the design's gear train as its sizes give it (centre distances, the
// gear on the axle and whether it fits), what the ideal ratio still needs,
// and the table of the ideal, the design's gearing and the ratios on offer.
class ResultsPanel : public QWidget {
    Q_OBJECT

  public:
    explicit ResultsPanel(QWidget* parent = nullptr);
    ~ResultsPanel() override;

    // The plan of these inputs. `missing` is what the ideal ratio lacks, as the
    // inputs say it ("a scale"); empty when nothing is missing, or when an
    // input cannot be used.
    void ShowPlan(const plan::PlanInputs& inputs, const plan::Plan& plan, const QStringList& missing);

    // The chosen rows (Ctrl+A: all) with the header, as tab-separated text for
    // a spreadsheet; Ctrl+C in the table puts it on the clipboard.
    QString ChosenRowsAsText() const;

    QTableView* Table() const;
    // The height that shows the header and `rows` rows of the table.
    int TableHeightFor(int rows) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowTrainSizes(const plan::Plan& plan);
    void ShowShaftSpeeds(const plan::Plan& plan);

    std::unique_ptr<Ui::ResultsPanel> ui_;
    LocaleNumbers numbers_;
    ResultsModel* model_;
};

}  // namespace tovrel::planner
