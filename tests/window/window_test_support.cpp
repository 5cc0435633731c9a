// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/window/window_test_support.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <cstdlib>

#include "window/main_form.h"
#include "window/scale_box.h"

namespace tovrel::test {

// Drives the main form with key, mouse and wheel events and keeps the tests in step with the
// window system. Window owns the form, while the key helpers reach it through MainForm when no
// window has the focus. A modal box started with exec() blocks its opener in a nested event loop,
// so ModalBoxCloser answers it from a timer that also fires there; it must therefore exist before
// the step that opens the box. When a window does not open or become active in time, qFatal ends
// the program rather than letting later steps act on the wrong target.
ModalBoxCloser::ModalBoxCloser(Qt::Key closeKey) : closeKey_(closeKey) {
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, &ModalBoxCloser::Look);
    timer_.start();
}

QStringList ModalBoxCloser::texts() const {
    QStringList out;
    for (const SeenBox& box : boxes_) out << box.text;
    return out;
}

// Handles at most one box per tick and leaves other modal widgets alone, since the cast then gives
// null.
void ModalBoxCloser::Look() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A box can stay active for a tick after its key, and closed_ keeps it from being noted twice.
    // The QPointers turn null when a box is destroyed, so a new box at the same address still
    // counts as new.
    if (box == nullptr || !box->isVisible() || closed_.contains(box)) return;
    SeenBox seen;
    seen.caption = box->windowTitle();
    seen.text = box->text();
    seen.icon = box->icon();
    // Removes the mnemonic marker, so "&OK" is noted as "OK".
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text().remove(QLatin1Char('&'));
    const QPoint centre = box->geometry().center();
    const QPoint screenCentre = box->screen()->availableGeometry().center();
    seen.centredOnScreen = (centre - screenCentre).manhattanLength() <= 2;
    boxes_ << seen;
    // Noted before the key is sent, because the key may close the box, and a timer tick during its
    // handling must already find it here.
    closed_ << box;
    QTest::keyClick(box, closeKey_);
}

Window::Window() : form_(std::make_unique<TMainForm>()) {
    // Showing comes first because it creates the native window whose handle Activate() compares.
    form_->show();
    Activate();
}

// Defined here, where TMainForm is complete; the header only declares it, and unique_ptr needs the
// full type to delete the form.
Window::~Window() = default;

void Window::Activate() const {
    if (QGuiApplication::focusWindow() == form_->windowHandle()) return;
    form_->activateWindow();
    // Activation is only a request to the window system, so keys sent before it is granted could
    // be lost.
    if (!QTest::qWaitForWindowActive(form_.get())) qFatal("the main window did not become active");
}

// The lookups search all descendants by name and type and give null when nothing matches. The form
// keeps ownership of what they return.
QLineEdit* Window::box(const char* name) const { return form_->findChild<QLineEdit*>(QLatin1String(name)); }
QCheckBox* Window::lock(const char* name) const { return form_->findChild<QCheckBox*>(QLatin1String(name)); }
ScaleBox* Window::scale() const { return form_->findChild<ScaleBox*>(QStringLiteral("ScaleBox")); }
QAction* Window::action(const char* name) const { return form_->findChild<QAction*>(QLatin1String(name)); }
QMenu* Window::menu(const char* name) const { return form_->findChild<QMenu*>(QLatin1String(name)); }

void MakeEveryRunFail(Window& w) {
    Click(w.box("GearRatioBox"));
    SelectAllAndType(QStringLiteral("0"));
    ModalBoxCloser closer;
    // Moving the focus away from the gear box sets off the run that fails, so the closer has to be
    // in place before this click.
    Click(w.box("SpeedBox"));
    QCOMPARE(closer.texts(), QStringList{kDivisionByZero});
    w.Activate();
}

namespace {

// Keys go to the focus window; a message box just closed may have left none
// active on a bare X server.
void EnsureFocusWindow() {
    // Any window that already has the focus is left in place, so keys can also go to an open
    // dialog.
    if (QGuiApplication::focusWindow() != nullptr || MainForm == nullptr) return;
    MainForm->activateWindow();
    if (!QTest::qWaitForWindowActive(MainForm)) qFatal("the main window did not become active");
}

}  // namespace

void Type(const QString& text) {
    EnsureFocusWindow();
    for (const QChar c : text) {
        const char ascii = c.toLatin1();
        // With a null widget QTest picks the target anew for each key, normally the focus widget,
        // so a key that moves the focus redirects the ones after it.
        QTest::keyClick(static_cast<QWidget*>(nullptr), ascii);
    }
}

void Press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    EnsureFocusWindow();
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
}

void SelectAllAndType(const QString& text) {
    Press(Qt::Key_A, Qt::ControlModifier);
    // Typing an empty text would send no key and leave the selected text standing, so it is
    // deleted instead.
    if (text.isEmpty()) {
        Press(Qt::Key_Delete);
    } else {
        Type(text);
    }
}

void Click(QWidget* widget, Qt::MouseButton button) { ClickAt(widget, widget->rect().center(), button); }

void ClickAt(QWidget* widget, QPoint position, Qt::MouseButton button) {
    QTest::mouseClick(widget, button, Qt::NoModifier, position);
}

void ChooseFromMenuBar(QMenu* menu, QAction* item) {
    QMenuBar* bar = nullptr;
    // A menu's action can be attached to several objects; the first menu bar among them is used.
    for (QObject* holder : menu->menuAction()->associatedObjects()) {
        if ((bar = qobject_cast<QMenuBar*>(holder))) break;
    }
    QTEST_ASSERT(bar != nullptr);
    ClickAt(bar, bar->actionGeometry(menu->menuAction()).center());
    // The item positions are read only once the menu is on screen and laid out.
    if (!QTest::qWaitForWindowExposed(menu)) qFatal("the menu did not open");
    ClickAt(menu, menu->actionGeometry(item).center());
}

void TurnWheelOver(QWidget* widget, int notches) {
    // Counts the wheel events the window receives from the window system.
    class WheelCounter : public QObject {
      public:
        int seen = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Wheel) ++seen;
            // Returning false lets the event travel on to the widget; the filter only counts.
            return false;
        }
    } counter;
    QWindow* window = widget->window()->windowHandle();
    window->installEventFilter(&counter);
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    // X11 reports wheel turns as button clicks, 4 for up and 5 for down: -3 notches become three
    // clicks of button 5.
    const QString button = notches > 0 ? QStringLiteral("4") : QStringLiteral("5");
    const int clicks = std::abs(notches);
    // This blocks until xdotool ends, so the wheel events are handled, and counted, only in the
    // wait below.
    const int status = QProcess::execute(
        QStringLiteral("xdotool"),
        {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
         QStringLiteral("--repeat"), QString::number(clicks), QStringLiteral("--delay"), QStringLiteral("30"), button});
    if (status != 0) qFatal("xdotool could not turn the wheel");
    if (!QTest::qWaitFor([&] { return counter.seen >= clicks; }, 5000)) qFatal("the wheel did not reach the window");
    window->removeEventFilter(&counter);
    QCoreApplication::processEvents();
}

void SendWheelDelta(QWidget* widget, int angleDelta) {
    const QPointF centre = QRectF(widget->rect()).center();
    // The angle is in eighths of a degree: 120 is one notch of a common wheel, 30 a quarter of
    // one.
    QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

void OpenScaleList(ScaleBox* scale) {
    QStyleOptionComboBox option;
    option.initFrom(scale);
    // The style places the arrow according to this option, so it has to describe an editable box
    // as the real one is.
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = scale->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, scale);
    ClickAt(scale, arrow.center());
}

void ChooseScale(ScaleBox* scale, int index) {
    OpenScaleList(scale);
    QAbstractItemView* list = scale->view();
    if (!QTest::qWaitForWindowExposed(list->window())) qFatal("the scale list did not open");
    // The release of the click that opened the list is ignored for a moment.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    const QModelIndex entry = list->model()->index(index, 0);
    // An entry outside the visible part would have a rectangle outside the viewport, so it is
    // scrolled into view before its position is read.
    list->scrollTo(entry);
    ClickAt(list->viewport(), list->visualRect(entry).center());
}

}  // namespace tovrel::test
