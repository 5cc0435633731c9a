// SPDX-License-Identifier: GPL-3.0-or-later
// The window as the user first sees it: texts, locks, scale list, focus, tab
// order, title and place, and that every text can be read in full.

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include "tests/window/window_test_support.h"
#include "window/application.h"
#include "window/layout_font.h"
#include "window/main_form.h"
#include "window/scale_box.h"

using namespace tovrel::test;

// Each slot builds its own Window, so it starts from a freshly shown, active main form and shares
// no state with the others. Controls are looked up by object name, then compared with literal
// texts, sizes and orders, or driven with the key and mouse helpers. Qt Test finds the private
// slots through the meta-object, so Q_OBJECT and the moc include at the end are both needed. A
// failed check returns from the slot at once, which also destroys the local Window.
class StartUpTest : public QObject {
    Q_OBJECT

  private slots:
    void opensWithTheDesignedTextsAndLocks();
    void showsNoMessageAndChangesNothingAtStart();
    void scaleListHoldsTheNineScalesWithTheSecondSelected();
    void titleIsExactlyTheProgramAndVersion();
    void opensCentredWithTheDesignedClientWidth();
    void controlsKeepTheirPlacesWhenResized();
    void focusStartsInMotorSpeedWithItsTextSelected();
    void tabVisitsControlsInDesignedOrder();
    void shiftTabVisitsThemBackwards();
    void valueBoxesCarryTheirSourceNumbers();
    void everyTextFitsItsControl();
    void controlsHaveAccessibleNames();
    void scaleListIsAnnouncedByNameWithTheEntryAsValue();
    void onlyOneMainFormExists();
};

void StartUpTest::opensWithTheDesignedTextsAndLocks() {
    Window w;
    QCOMPARE(w.text("RPMBox"), QStringLiteral("16500"));
    QCOMPARE(w.text("GearRatioBox"), QStringLiteral("38"));
    QCOMPARE(w.text("WheelSizeBox"), QStringLiteral("10"));
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("13.64"));
    QCOMPARE(w.text("ModelmphBox"), QStringLiteral("78"));
    QVERIFY(!w.lock("MotorLocked")->isChecked());
    QVERIFY(!w.lock("GearLocked")->isChecked());
    QVERIFY(!w.lock("WheelLocked")->isChecked());
    QVERIFY(w.lock("SpeedLocked")->isChecked());
    // The name is passed as the failure message, since the check alone would not tell which of the
    // lock boxes failed.
    for (const char* name : {"MotorLocked", "GearLocked", "WheelLocked", "SpeedLocked"}) {
        QVERIFY2(w.lock(name)->text().isEmpty(), name);
    }
}

void StartUpTest::showsNoMessageAndChangesNothingAtStart() {
    // Made before the window, so that its timer is already running while the form is shown and
    // activated.
    ModalBoxCloser closer;
    Window w;
    // Gives the closer's 20 ms timer about ten chances to look. Without this wait the list could
    // be empty merely because no event loop had run.
    QTest::qWait(200);
    QVERIFY(closer.boxes().isEmpty());
    QCOMPARE(w.text("SpeedBox"), QStringLiteral("13.64"));
    QCOMPARE(w.text("ModelmphBox"), QStringLiteral("78"));
}

void StartUpTest::scaleListHoldsTheNineScalesWithTheSecondSelected() {
    Window w;
    // The second value is the scale ratio times 100, which keeps it a whole number that compares
    // exactly: 1:152.4 is stored as 15240.
    const QList<QPair<QString, int>> expected = {
        {"1.9mm (1:160)", 16000}, {"2mm (1:152.4)", 15240}, {"N (1:148)", 14800},
        {"3mm (1:101.6)", 10160}, {"3.5mm (1:87.1)", 8710}, {"4mm (1:76.2)", 7620},
        {"S (1:64)", 6400},       {"7mm (1:43.5)", 4350},   {"10mm (1:30.5)", 3050},
    };
    tovrel::ScaleBox* scale = w.scale();
    QCOMPARE(scale->count(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(scale->itemText(i), expected[i].first);
        QCOMPARE(scale->itemData(i).toInt(), expected[i].second);
    }
    QCOMPARE(scale->currentIndex(), 1);
    QCOMPARE(scale->currentText(), QStringLiteral("2mm (1:152.4)"));
    QVERIFY(scale->isEditable());
    // With NoInsert, a text typed into the editable box and confirmed with Return does not become
    // an extra entry.
    QCOMPARE(scale->insertPolicy(), QComboBox::NoInsert);
}

void StartUpTest::titleIsExactlyTheProgramAndVersion() {
    Window w;
    QCOMPARE(w.form().windowTitle(), QStringLiteral("Tovrel 1.0"));
    // The native window's title is compared as well, because Qt can append an application display
    // name there while windowTitle() stays unchanged.
    QCOMPARE(w.form().windowHandle()->title(), QStringLiteral("Tovrel 1.0"));
    // The title the window manager sees is checked on the running program.
}

void StartUpTest::opensCentredWithTheDesignedClientWidth() {
    Window w;
    auto* client = w.form().centralWidget();
    QCOMPARE(client->width(), 393);
    QCOMPARE(client->height(), 193);
    // The available geometry leaves out space reserved by desktop panels, so its centre can differ
    // from that of the whole screen.
    const QRect available = w.form().screen()->availableGeometry();
    const QPoint offset = w.form().geometry().center() - available.center();
    // Integer centres are rounded, so a small offset is allowed. The length is the sum of both
    // distances: 1,1 gives 2 and passes, 2,1 gives 3 and fails.
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QStringLiteral("off centre by %1,%2").arg(offset.x()).arg(offset.y())));
    // The groups keep the designed margins of 8 pixels.
    const auto* panel3 = client->findChild<QFrame*>(QStringLiteral("Panel3"));
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1: with a width of
    // 393 and a right edge at 384, 393 - 384 - 1 leaves 8.
    QCOMPARE(client->width() - panel3->geometry().right() - 1, 8);
}

void StartUpTest::controlsKeepTheirPlacesWhenResized() {
    Window w;
    const QRect before = w.box("SpeedBox")->geometry();
    const QRect panelBefore = w.form().findChild<QFrame*>(QStringLiteral("Panel4"))->geometry();
    w.form().resize(w.form().width() + 150, w.form().height() + 100);
    // A resize can reach the central widget only after further events, so the width is polled
    // until it is 543. Comparing places before that could pass without any resize having happened.
    QTRY_COMPARE(w.form().centralWidget()->width(), 393 + 150);
    QCOMPARE(w.box("SpeedBox")->geometry(), before);
    // A geometry is relative to the parent, so a control inside a panel that moved would still
    // compare equal; the panel needs its own check.
    QCOMPARE(w.form().findChild<QFrame*>(QStringLiteral("Panel4"))->geometry(), panelBefore);
}

void StartUpTest::focusStartsInMotorSpeedWithItsTextSelected() {
    Window w;
    QCOMPARE(QApplication::focusWidget(), w.box("RPMBox"));
    QCOMPARE(w.box("RPMBox")->selectedText(), QStringLiteral("16500"));
    // Typing replaces the selected text.
    Type(QStringLiteral("19200"));
    QCOMPARE(w.text("RPMBox"), QStringLiteral("19200"));
}

void StartUpTest::tabVisitsControlsInDesignedOrder() {
    Window w;
    // Focus starts in RPMBox, so the list begins with the control after it, and the tenth Tab
    // closes the circle there.
    const QStringList order = {"MotorLocked", "GearRatioBox", "GearLocked",  "WheelSizeBox", "WheelLocked",
                               "SpeedBox",    "ModelmphBox",  "SpeedLocked", "ScaleBox",     "RPMBox"};
    for (const QString& name : order) {
        Press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
}

void StartUpTest::shiftTabVisitsThemBackwards() {
    Window w;
    const QStringList order = {"ScaleBox",     "SpeedLocked", "ModelmphBox",  "SpeedBox",    "WheelLocked",
                               "WheelSizeBox", "GearLocked",  "GearRatioBox", "MotorLocked", "RPMBox"};
    for (const QString& name : order) {
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
        Press(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget()->objectName(), name);
    }
}

void StartUpTest::valueBoxesCarryTheirSourceNumbers() {
    Window w;
    for (std::size_t source = 0; source < kValueBoxNames.size(); ++source) {
        // Tag must equal the box's position in kValueBoxNames, from 0 for RPMBox to 4 for
        // ModelmphBox. Reordering that array without the tags breaks this test.
        QCOMPARE(w.box(kValueBoxNames[source])->property("Tag").toInt(), static_cast<int>(source));
    }
}

// No label or scale text may be cut off: each label's text fits the label,
// and the label ends before the next control on its row.
void StartUpTest::everyTextFitsItsControl() {
    Window w;
    const QList<QLabel*> labels = w.form().findChildren<QLabel*>();
    // Fixes the count first, because the loop below would pass without checking anything if no
    // labels were found. Adding a label to the form means changing this number.
    QCOMPARE(labels.size(), 11);
    for (const QLabel* label : labels) {
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        // Compares with the contents rectangle, since a frame or margin takes width away from the
        // text.
        QVERIFY2(needed <= label->contentsRect().width(), qPrintable(label->text()));
        QVERIFY2(label->fontMetrics().height() <= label->height(), qPrintable(label->text()));
        // Even a text that fits its label could be covered by a neighbour if the label itself
        // reached too far, so the label's width is held against the free room.
        QVERIFY2(label->width() <= tovrel::RoomRightOf(*label), qPrintable(label->text()));
    }
    tovrel::ScaleBox* scale = w.scale();
    for (int i = 0; i < scale->count(); ++i) {
        QVERIFY2(scale->fontMetrics().horizontalAdvance(scale->itemText(i)) <= scale->TextRoom(),
                 qPrintable(scale->itemText(i)));
    }
    QVERIFY(w.form().font().pointSizeF() <= 8.0);
}

void StartUpTest::controlsHaveAccessibleNames() {
    Window w;
    const QList<QPair<const char*, QString>> names = {
        {"RPMBox", "Motor Speed (rpm)"},
        {"GearRatioBox", "Gear Reduction (n : 1)"},
        {"WheelSizeBox", "Driving Wheel size (mm)"},
        {"SpeedBox", "Speed (meters/min)"},
        {"ModelmphBox", "Scale Speed (mph)"},
        {"MotorLocked", "Lock Motor Speed"},
        {"GearLocked", "Lock Gear Reduction"},
        {"WheelLocked", "Lock Driving Wheel size"},
        {"SpeedLocked", "Lock Speed and Scale Speed"},
        {"ScaleBox", "Scale"},
    };
    // As assistive technology reads them: through the accessibility tree.
    for (const auto& [name, accessible] : names) {
        // Qt's accessibility cache owns the returned interface, so it is not deleted here.
        QAccessibleInterface* control =
            QAccessible::queryAccessibleInterface(w.form().findChild<QWidget*>(QLatin1String(name)));
        QVERIFY(control != nullptr);
        QCOMPARE(control->text(QAccessible::Name), accessible);
    }
}

// The scale list is announced by its name, with the entry shown as its
// value, and the value follows the choice.
void StartUpTest::scaleListIsAnnouncedByNameWithTheEntryAsValue() {
    Window w;
    QAccessibleInterface* scale = QAccessible::queryAccessibleInterface(w.scale());
    QVERIFY(scale != nullptr);
    QCOMPARE(scale->role(), QAccessible::ComboBox);
    QCOMPARE(scale->text(QAccessible::Name), QStringLiteral("Scale"));
    QCOMPARE(scale->text(QAccessible::Value), QStringLiteral("2mm (1:152.4)"));
    // Indexes count from 0, so 5 picks the sixth entry. The value is then polled, as the choice
    // may take effect only after more events.
    ChooseScale(w.scale(), 5);
    QTRY_COMPARE(scale->text(QAccessible::Value), QStringLiteral("4mm (1:76.2)"));
    QCOMPARE(scale->text(QAccessible::Name), QStringLiteral("Scale"));
    QVERIFY(scale->actionInterface() != nullptr);
    // The show-menu action lets assistive technology open the list without a mouse.
    QVERIFY(scale->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
}

void StartUpTest::onlyOneMainFormExists() {
    Window w;
    // MainForm is the global pointer through which the key helpers reactivate the window, so it
    // must point to the very form this Window owns.
    QCOMPARE(MainForm, &w.form());
    QCOMPARE(w.form().objectName(), QStringLiteral("TMainForm"));
}

TOVREL_WINDOW_TEST_MAIN(StartUpTest)
#include "start_up_test.moc"
