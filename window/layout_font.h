// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include <QFont>
#include <QStringList>

class QWidget;

namespace tovrel {

// A text the window shows and the width it has for it, in pixels.
struct TextRoom {
    QString text;
    int width;
};

// `font` in the first of `families` that is installed (else in its own
// family), at its own point size or smaller, in half points, until every text
// fits its room; never below 6 points.
QFont FitFont(QFont font, const QStringList& families, const std::vector<TextRoom>& texts);

// The width a widget may take to its right: up to the nearest sibling that
// shares its row, or the inside edge of its parent.
int RoomRightOf(const QWidget& widget);

}  // namespace tovrel
