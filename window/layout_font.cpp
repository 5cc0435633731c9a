// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/layout_font.h"

#include <algorithm>

#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

namespace tovrel {
namespace {

// Shrinks a font until given texts fit their widths, and measures the room a widget has to its
// right. FitFont settles the family before the size, since text widths depend on both. RoomRightOf
// uses geometry alone, so it needs widgets that are already placed.
constexpr qreal kSmallestPointSize = 6.0;
constexpr int kGap = 2;  // between a text and the control to its right

bool AllFit(const QFont& font, const std::vector<TextRoom>& texts) {
    const QFontMetrics metrics(font);
    return std::all_of(texts.begin(), texts.end(),
                       [&](const TextRoom& t) { return metrics.horizontalAdvance(t.text) <= t.width; });
}

}  // namespace

QFont FitFont(QFont font, const QStringList& families, const std::vector<TextRoom>& texts) {
    for (const QString& family : families) {
        if (QFontDatabase::hasFamily(family)) {
            font.setFamily(family);
            break;
        }
    }
    // Steps down by half a point and stops at 6.0 even if a text is still too wide: from 8.0 at
    // most four steps.
    while (!AllFit(font, texts) && font.pointSizeF() - 0.5 >= kSmallestPointSize) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    return font;
}

int RoomRightOf(const QWidget& widget) {
    const QWidget* parent = widget.parentWidget();
    if (parent == nullptr) return widget.width();
    const QRect own = widget.geometry();
    int right = parent->contentsRect().right() + 1;  // inside a panel's bevel
    for (const QObject* child : parent->children()) {
        const auto* sibling = qobject_cast<const QWidget*>(child);
        if (sibling == nullptr || sibling == &widget || sibling->isWindow()) continue;
        const QRect other = sibling->geometry();
        const bool sameRow = other.top() <= own.bottom() && own.top() <= other.bottom();
        // The nearest neighbour wins: with own left at 10 and siblings at 100 and 150, right
        // becomes 98 and the room 88.
        if (sameRow && other.left() > own.left()) right = std::min(right, other.left() - kGap);
    }
    return right - own.left();
}

}  // namespace tovrel
