// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/scale_box_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

#include "window/scale_box.h"

namespace tovrel {
namespace {

// Registers a factory through which Qt gets an accessible interface for each scale list, serving
// the field's current text as its value, offering an action that opens the list, and leaving other
// requests to QAccessibleWidget.
class ScaleBoxAccessible : public QAccessibleWidget {
  public:
    explicit ScaleBoxAccessible(ScaleBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return scaleBox()->lineEdit()->text();
        return QAccessibleWidget::text(kind);
    }

    // Keep this in step with doAction, which must handle the name added here itself.
    QStringList actionNames() const override { return QAccessibleWidget::actionNames() << showMenuAction(); }

    void doAction(const QString& action) override {
        if (action == showMenuAction()) {
            scaleBox()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

  private:
    // The cast holds because the constructor accepts nothing but a ScaleBox.
    ScaleBox* scaleBox() const { return static_cast<ScaleBox*>(widget()); }
};

QAccessibleInterface* ScaleBoxAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(ScaleBox::staticMetaObject.className())) {
        if (auto* box = qobject_cast<ScaleBox*>(object)) return new ScaleBoxAccessible(box);
    }
    // Null declines the object, so Qt goes on to other factories or a base class name.
    return nullptr;
}

}  // namespace

void InstallScaleBoxAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(ScaleBoxAccessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace tovrel
