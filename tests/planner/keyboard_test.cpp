// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard alone: the worked example planned with keys, the Tab order,
// the Alt keys of the labels, and a name for everything a screen reader
// reaches.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>

#include "planner/planner_application.h"
#include "planner/planner_window.h"
#include "planner/results_model.h"
#include "planner/speed_chart.h"
#include "tests/planner/planner_test_support.h"

using namespace tovrel::planner;
using namespace tovrel::planner::test;

namespace {

// Names the widget that has the keyboard focus, so that a test compares plain strings and a
// failure prints the names. With no focus it gives "(none)", which matches no expected stop.
QString FocusName() {
    const QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr) return QStringLiteral("(none)");
    // A tab bar or a spin box's edit box is named by what it belongs to.
    if (focus->objectName().isEmpty() || focus->objectName().startsWith(QLatin1String("qt_"))) {
        // Goes up one level. The tab bar inside a QTabWidget has a name beginning with qt_, so it
        // is reported as "resultsTabs".
        return focus->parentWidget()->objectName();
    }
    return focus->objectName();
}

// Where Tab takes the focus, starting from where it is.
QStringList TabStops(int count) {
    // The starting widget is the first entry, so count entries take count - 1 presses:
    // TabStops(26) presses Tab 25 times.
    QStringList stops{FocusName()};
    for (int i = 1; i < count; ++i) {
        Press(Qt::Key_Tab);
        stops << FocusName();
    }
    return stops;
}

// Asks for the name a screen reader would get. It need not come from the accessibleName property:
// a label whose buddy is the widget can supply it too. A widget without an interface gives an
// empty string, which fails the caller's check. Qt owns the interface, so nothing is deleted here.
QString AccessibleName(QWidget* widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

}  // namespace

// Qt Test runs the private slots as tests, apart from the one ending in _data, which supplies the
// rows for the slot of the same name. Every test builds its own Planner and so starts from a fresh
// window.
class KeyboardTest : public QObject {
    Q_OBJECT

  private slots:
    void workedExampleWithTheKeyboardAlone();
    void tabRunsDownTheInputsThenTheResults();
    void tabReachesTheSearchAndTheTrainTable();
    void altKeysReachTheirInputs_data();
    void altKeysReachTheirInputs();
    void everyAltKeyIsTheOnlyOne();
    void everyInputAndResultHasAName();
};

// Focus is moved by key presses alone, so each text goes to whatever input the keys have reached.
// The FocusName() checks on the way show where a changed Tab order first sends the typing astray,
// rather than leaving a wrong result at the end.
void KeyboardTest::workedExampleWithTheKeyboardAlone() {
    Planner p;
    QCOMPARE(FocusName(), QStringLiteral("scaleCombo"));
    Type(QStringLiteral("4"));  // the list finds "4mm / OO, EM, P4, S4 (1:76.2)"
    QCOMPARE(p.Combo("scaleCombo")->currentText(), QStringLiteral("4mm / OO, EM, P4, S4 (1:76.2)"));
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("modelWheelRadio"));
    Press(Qt::Key_Down);  // to the prototype's feet and inches
    QCOMPARE(FocusName(), QStringLiteral("prototypeWheelRadio"));
    QVERIFY(p.Radio("prototypeWheelRadio")->isChecked());
    // The next two stops are the feet and the inches. 4 ft 7 in is 55 in or 1397 mm, and at 1:76.2
    // that makes a model wheel of 18.33 mm.
    Press(Qt::Key_Tab);
    Type(QStringLiteral("4"));
    Press(Qt::Key_Tab);
    Type(QStringLiteral("7"));
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("targetEdit"));
    Type(QStringLiteral("60"));
    // Two Tabs, because the target's own unit list stands between targetEdit and speedUnitCombo.
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("speedUnitCombo"));
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("noLoadRadio"));  // the data sheet's way is the first
    Press(Qt::Key_Down);
    QCOMPARE(FocusName(), QStringLiteral("topRpmRadio"));
    QVERIFY(p.Radio("topRpmRadio")->isChecked());
    Press(Qt::Key_Tab);
    Type(QStringLiteral("9800"));
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);
    Press(Qt::Key_Tab);  // past the presets and the motors from the parts
    QCOMPARE(FocusName(), QStringLiteral("noGearingRadio"));
    Press(Qt::Key_Right);  // arrows go by where the buttons stand
    QVERIFY(p.Radio("ratioRadio")->isChecked());
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("ratioEdit"));
    // No key follows the 40, so the results below must already follow the typing without Enter or
    // a change of focus.
    Type(QStringLiteral("40"));

    // 60 mph is 1609.344 m a minute, or 21.12 m at 1:76.2. A wheel of 18.33 mm rolls 57.6 mm a
    // turn, so it needs 366.7 rpm, and 9800 ÷ 366.7 is 26.73.
    QCOMPARE(p.Label("idealLabel")->text(), QStringLiteral("26.73 : 1"));
    const int gearing = p.ResultRow(QStringLiteral("Gearing"));
    // At 40 : 1 the wheel turns at 9800 ÷ 40 = 245 rpm, which at 57.6 mm a turn is 14.11 m a
    // minute. The scale speed is 60 × 26.73 ÷ 40 = 40.1, well under the 60 asked for, hence
    // "slow".
    QCOMPARE(p.Result(gearing, ResultsModel::kModelSpeed), QStringLiteral("14.11"));
    QCOMPARE(p.Result(gearing, ResultsModel::kScaleSpeed), QStringLiteral("40.1"));
    QCOMPARE(p.Result(gearing, ResultsModel::kVerdict), QStringLiteral("slow"));
}

// One stop for each choice of radio buttons (arrows move within it), none
// for inputs not in use, and round again.
void KeyboardTest::tabRunsDownTheInputsThenTheResults() {
    Planner p;
    p.Open(WorkedExample());
    // Setting the start here keeps the expected list independent of where opening a design leaves
    // the focus.
    p.Combo("scaleCombo")->setFocus(Qt::TabFocusReason);
    // There are 24 different stops; the last two entries repeat the first two and so prove that
    // the order closes into a ring. A new input has to be added at its place in the list and to
    // the count.
    QCOMPARE(TabStops(26),
             (QStringList{"scaleCombo",     "prototypeWheelRadio", "prototypeFeetEdit", "prototypeInchesEdit",
                          "targetEdit",     "targetUnitCombo",     "speedUnitCombo",    "topRpmRadio",
                          "topRpmEdit",     "presetsButton",       "motorPartButton",   "ratioRadio",
                          "ratioEdit",      "gearboxPartButton",   "offersEdit",        "wormModuleEdit",
                          "spurModuleEdit", "wormDiameterEdit",    "railClearanceEdit", "axleEdit",
                          "resultsTable",   "resultsTabs",         "nameEdit",          "notesEdit",
                          "scaleCombo",     "prototypeWheelRadio"}));
}

void KeyboardTest::tabReachesTheSearchAndTheTrainTable() {
    Planner p;
    tovrel::plan::PlanInputs inputs = WorkedExample();
    // The worked example uses a top rpm and a single ratio, which keep the voltages and the stage
    // table out of the Tab order. This motor and this train bring them in.
    inputs.motor = tovrel::plan::NoLoadMotor{9800, 12, std::nullopt, 75};
    inputs.gearing = tovrel::plan::GearTrain{{1, 40, true}};
    p.Open(inputs);
    // Tab passes over widgets that are hidden, so the search page must be in front before the
    // stops are collected.
    p.Find<QTabWidget>("resultsTabs")->setCurrentIndex(1);
    p.Edit("noLoadRpmEdit")->setFocus(Qt::TabFocusReason);
    // One stop for each choice in the search too; Cancel only while a search
    // runs, Use this train only with rows.
    QCOMPARE(
        TabStops(28),
        (QStringList{"noLoadRpmEdit",     "ratedVoltsEdit", "supplyVoltsEdit", "shareEdit",      "presetsButton",
                     "motorPartButton",   "trainRadio",     "stageTable",      "addStageButton", "removeStageButton",
                     "gearboxPartButton", "offersEdit",     "wormModuleEdit",  "spurModuleEdit", "wormDiameterEdit",
                     "railClearanceEdit", "axleEdit",       "resultsTable",    "resultsTabs",    "bandRadio",
                     "wantedRatioEdit",   "wormRadio",      "spurStagesSpin",  "spurTeethEdit",  "wormTeethEdit",
                     "searchButton",      "searchResults",  "nameEdit"}));
}

// Each label's Alt key takes the keyboard to its input; a radio button's
// chooses it.
void KeyboardTest::altKeysReachTheirInputs_data() {
    // The column names and types must match the QFETCH lines of the test, which runs once for each
    // row. An Alt key that is moved to another letter needs its row changed here.
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Alt+C") << Qt::Key_C << "scaleCombo";
    QTest::newRow("Alt+P") << Qt::Key_P << "prototypeWheelRadio";
    QTest::newRow("Alt+M") << Qt::Key_M << "prototypeMmRadio";
    QTest::newRow("Alt+T") << Qt::Key_T << "targetEdit";
    QTest::newRow("Alt+D") << Qt::Key_D << "noLoadRadio";
    QTest::newRow("Alt+V") << Qt::Key_V << "ratedVoltsEdit";
    QTest::newRow("Alt+Y") << Qt::Key_Y << "supplyVoltsEdit";
    QTest::newRow("Alt+U") << Qt::Key_U << "shareEdit";
    QTest::newRow("Alt+L") << Qt::Key_L << "ratioRadio";
    QTest::newRow("Alt+A") << Qt::Key_A << "trainRadio";
    QTest::newRow("Alt+I") << Qt::Key_I << "offersEdit";
    QTest::newRow("Alt+S") << Qt::Key_S << "speedUnitCombo";
    QTest::newRow("Alt+B") << Qt::Key_B << "bandRadio";
    QTest::newRow("Alt+N") << Qt::Key_N << "nearRadio";
    QTest::newRow("Alt+R") << Qt::Key_R << "spurTeethEdit";
    QTest::newRow("Alt+O") << Qt::Key_O << "wormTeethEdit";
    QTest::newRow("Alt+E") << Qt::Key_E << "topRpmRadio";
}

void KeyboardTest::altKeysReachTheirInputs() {
    QFETCH(Qt::Key, key);
    QFETCH(QString, focus);
    Planner p;
    p.Open(WorkedExample());
    Click(p.Radio("noLoadRadio"));  // its voltages and share take input
    // An Alt key works only for a widget that can be seen, and rows such as bandRadio and
    // wormTeethEdit are on the search page.
    p.Find<QTabWidget>("resultsTabs")->setCurrentIndex(1);
    p.Edit("offersEdit")->setFocus();
    // The focus must start somewhere other than the expected input, or the comparison would pass
    // without the key doing anything. The offersEdit row therefore starts from targetEdit.
    if (focus == QLatin1String("offersEdit")) p.Edit("targetEdit")->setFocus();
    Press(key, Qt::AltModifier);
    QCOMPARE(FocusName(), focus);
    // The search by type gives null for edits and lists, so the check applies to radio buttons
    // alone. It waits because an Alt key presses a button with a short animation, and the button
    // becomes checked only when that ends.
    if (auto* radio = p.window().findChild<QRadioButton*>(focus)) QTRY_VERIFY(radio->isChecked());
}

// No two labels, buttons or menus share an Alt key (F and H are the menus').
void KeyboardTest::everyAltKeyIsTheOnlyOne() {
    Planner p;
    QStringList owners;
    QSet<QKeySequence> keys;
    // Records the Alt key found in a text, if it has one: "&File" gives Alt+F, and a text without
    // a marked letter is passed over. QVERIFY2 returns from the lambda only, so after a clash the
    // loops go on and can report further ones, while the test still counts as failed.
    const auto take = [&](const QString& owner, const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty()) return;
        QVERIFY2(!keys.contains(key), qPrintable(owner + " shares " + key.toString()));
        keys.insert(key);
        owners << owner;
    };
    for (const QAction* menu : p.window().menuBar()->actions()) take(menu->text(), menu->text());
    // findChildren also returns widgets on pages not in front, so keys must differ across the
    // whole window and not just among what is shown together.
    for (QLabel* label : p.window().findChildren<QLabel*>()) {
        if (label->buddy() == nullptr) continue;
        // A label with a buddy must have an Alt key, while a button may do without. Labels without
        // a buddy lead to no input and are skipped above.
        QVERIFY2(!QKeySequence::mnemonic(label->text()).isEmpty(), qPrintable(label->objectName()));
        take(label->objectName(), label->text());
    }
    for (QAbstractButton* button : p.window().findChildren<QAbstractButton*>()) {
        take(button->objectName(), button->text());
    }
    // Guards against an empty pass: if the searches found few widgets, the loops would have
    // nothing to compare and would succeed.
    QVERIFY(owners.size() >= 20);
}

void KeyboardTest::everyInputAndResultHasAName() {
    Planner p;
    p.Open(WorkedExample());
    QWidgetList named;
    for (QWidget* widget : p.window().findChildren<QWidget*>()) {
        const bool input = qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
                           qobject_cast<QAbstractButton*>(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
                           qobject_cast<QAbstractItemView*>(widget);
        // Leaves out the parts Qt builds inside its widgets, such as the headers of a table, which
        // are item views themselves. The outer widget is the one that needs the name. An input
        // without an object name is also passed over, so a new one must have one to be checked.
        const bool inner = widget->objectName().startsWith(QLatin1String("qt_")) ||
                           qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) ||
                           qobject_cast<QAbstractItemView*>(widget->parentWidget()) || widget->objectName().isEmpty();
        if (input && !inner) named << widget;
    }
    // These would not be caught by the casts above, which look for inputs, so a new result or
    // reason must be added by hand.
    for (const char* result :
         {"idealLabel", "needsLabel", "classInfo", "wheelInfo", "motorInfo", "gearingInfo", "trainSizesLabel",
          "searchInfo", "searchHeading", "staleNote", "scaleReason", "wheelReason", "targetReason", "motorReason",
          "gearingReason", "offersReason", "sizesReason", "searchReason"}) {
        named << p.Find<QWidget>(result);
    }
    named << p.Chart();
    // As with the Alt keys, a least number keeps the loop below from passing on a nearly empty
    // list.
    QVERIFY(named.size() >= 50);
    for (QWidget* widget : named) QVERIFY2(!AccessibleName(widget).isEmpty(), qPrintable(widget->objectName()));
    // The chart needs a description besides its name.
    QVERIFY(!p.Chart()->accessibleDescription().isEmpty());
}

TOVREL_PLANNER_TEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
