// SPDX-License-Identifier: GPL-3.0-or-later
#include "planner/train_words.h"

#include <QStringList>

namespace tovrel::planner {

// Builds one piece of text a stage, driver before driven and "worm " in front where flagged, then
// joins them with commas; an empty train gives an empty string.
QString TrainWords(const plan::GearTrain& train) {
    QStringList stages;
    for (const plan::GearStage& stage : train) {
        stages << QStringLiteral("%1%2:%3")
                      .arg(stage.worm ? QStringLiteral("worm ") : QString())
                      .arg(stage.driver)
                      .arg(stage.driven);
    }
    return stages.join(QStringLiteral(", "));
}

}  // namespace tovrel::planner
