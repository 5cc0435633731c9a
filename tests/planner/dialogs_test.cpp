// SPDX-License-Identifier: GPL-3.0-or-later
// The real dialogs the planner asks its questions with: their captions,
// texts and buttons, and what each answer gives back. The one place the
// planner's tests put real dialogs on screen; each is answered from a timer
// once it is exposed, as a user would.

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "planner/dialogs.h"
#include "tests/planner/planner_test_support.h"

using namespace tovrel::planner;
using namespace tovrel::planner::test;

namespace {

// What the modal dialog showed when it came up, and an answer given to it.
struct Seen {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    QString defaultButton;
};

// Waits for the next modal dialog to be on screen, notes what it shows, and
// answers it with `answer`.
class NextDialog : public QObject {
  public:
    // Build this before the call that opens the dialog: that call blocks until the dialog is
    // answered, and the timer goes on firing inside the dialog's own event loop.
    explicit NextDialog(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, &NextDialog::Look);
        timer_.start();
    }
    const Seen& seen() const { return seen_; }

  private:
    void Look() {
        QWidget* modal = QApplication::activeModalWidget();
        // A dialog can be the active modal widget before its window is on screen. Returning here
        // leaves the timer running, so the next tick, 20 ms later, looks again.
        if (modal == nullptr || modal->windowHandle() == nullptr || !modal->windowHandle()->isExposed()) return;
        // Stopped before the answer is sent, so one object answers one dialog. A second dialog
        // needs a NextDialog of its own.
        timer_.stop();
        seen_.caption = modal->windowTitle();
        // A file dialog is no QMessageBox: for it the caption alone is noted and the other fields
        // keep their defaults.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            seen_.text = box->text();
            seen_.icon = box->icon();
            // The ampersand that marks a button's shortcut key is dropped, so "&Save" is noted as
            // "Save".
            for (QAbstractButton* button : box->buttons()) seen_.buttons << button->text().remove(QLatin1Char('&'));
            if (box->defaultButton() != nullptr) seen_.defaultButton = box->defaultButton()->text().remove('&');
        }
        // Answered on a later turn of the event loop, after this slot has returned. With the
        // dialog as context the call is dropped if the dialog is gone by then.
        QTimer::singleShot(0, modal, [this, modal] { answer_(modal); });
    }

    QTimer timer_;
    std::function<void(QWidget*)> answer_;
    Seen seen_;
};

void ClickButton(QWidget* modal, const QString& text) {
    // The search goes down through all levels of children, so buttons inside a button box are
    // found too. The ampersand is removed from a copy of the text; the button keeps its own.
    for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
        if (button->text().remove(QLatin1Char('&')) == text) return QTest::mouseClick(button, Qt::LeftButton);
    }
    // Ends the program, as a dialog left unanswered would block the test.
    qFatal("no button %s", qPrintable(text));
}

std::function<void(QWidget*)> Clicking(const QString& text) {
    // The text is captured by value because the function runs long after Clicking has returned.
    return [text](QWidget* modal) { ClickButton(modal, text); };
}

void Escape(QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); }

// Puts a name into a file dialog's name field and presses Enter.
std::function<void(QWidget*)> Naming(const QString& name) {
    return [name](QWidget* modal) {
        // The field is found by its object name inside Qt's own file dialog. A native dialog of
        // the desktop has no such child widget and would end at the qFatal below.
        auto* field = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (field == nullptr) qFatal("the file dialog has no name field");
        field->setFocus();
        field->setText(name);
        QTest::keyClick(field, Qt::Key_Return);
    };
}

}  // namespace

class DialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void saveQuestionNamesTheDesign_data();
    void saveQuestionNamesTheDesign();
    void messageIsPlainTextWithOneButton();
    void fileToSaveAddsTheExtension();
    void fileToOpenStartsInTheFolderAndCanBeCancelled();
    void confirmationIsNoUnlessAccepted();

  private:
    QWidget owner_;
};

void DialogsTest::saveQuestionNamesTheDesign_data() {
    QTest::addColumn<QString>("button");  // empty: Escape
    QTest::addColumn<SaveChoice>("choice");
    QTest::newRow("save") << "Save" << SaveChoice::Save;
    QTest::newRow("discard") << "Discard" << SaveChoice::Discard;
    QTest::newRow("cancel") << "Cancel" << SaveChoice::Cancel;
    QTest::newRow("escape") << "" << SaveChoice::Cancel;
}

void DialogsTest::saveQuestionNamesTheDesign() {
    QFETCH(QString, button);
    QFETCH(SaveChoice, choice);
    DesktopDialogs dialogs(&owner_);
    // The row with no button text presses Escape; the others click the button they name.
    NextDialog next(button.isEmpty() ? std::function<void(QWidget*)>(Escape) : Clicking(button));
    QCOMPARE(dialogs.AskToSave(QStringLiteral("<b>jinty</b>.tovrelplan")), choice);
    QCOMPARE(next.seen().caption, QStringLiteral("Tovrel Planner"));
    QCOMPARE(next.seen().text, QStringLiteral("Save the changes to \u201c<b>jinty</b>.tovrelplan\u201d?"));
    QCOMPARE(next.seen().icon, QMessageBox::Question);
    QStringList buttons = next.seen().buttons;
    // Sorted because a message box orders its buttons by the desktop's style.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Cancel", "Discard", "Save"}));
    QCOMPARE(next.seen().defaultButton, QStringLiteral("Save"));
}

void DialogsTest::messageIsPlainTextWithOneButton() {
    DesktopDialogs dialogs(&owner_);
    NextDialog next(Clicking(QStringLiteral("OK")));
    // The tags and the ampersand have to come back exactly as given, neither dropped nor escaped.
    dialogs.Tell(QStringLiteral("<i>a</i> & b"), QMessageBox::Warning);
    QCOMPARE(next.seen().caption, QStringLiteral("Tovrel Planner"));
    QCOMPARE(next.seen().text, QStringLiteral("<i>a</i> & b"));
    QCOMPARE(next.seen().icon, QMessageBox::Warning);
    QCOMPARE(next.seen().buttons, QStringList{"OK"});
}

void DialogsTest::fileToSaveAddsTheExtension() {
    QTemporaryDir folder;
    DesktopDialogs dialogs(&owner_);
    NextDialog next(Naming(QStringLiteral("worked")));
    const QString path =
        dialogs.FileToSave({QStringLiteral("Save the Design"), QStringLiteral("Tovrel plans (*.tovrelplan)"),
                            QStringLiteral("tovrelplan"), folder.path(), QStringLiteral("Untitled.tovrelplan")});
    // "worked" was typed, and the suffix from the question makes it "worked.tovrelplan" in the
    // starting folder.
    QCOMPARE(path, folder.filePath(QStringLiteral("worked.tovrelplan")));
    QCOMPARE(next.seen().caption, QStringLiteral("Save the Design"));
}

void DialogsTest::fileToOpenStartsInTheFolderAndCanBeCancelled() {
    QTemporaryDir folder;
    // Left empty, as the test compares only the path that comes back.
    QFile file(folder.filePath(QStringLiteral("jinty.tovrelplan")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    DesktopDialogs dialogs(&owner_);
    const FileQuestion question{
        QStringLiteral("Open a Design"), QStringLiteral("Tovrel plans (*.tovrelplan)"), {}, folder.path(), {}};
    {
        NextDialog next(Naming(QStringLiteral("jinty.tovrelplan")));  // a name in the folder it starts in
        QCOMPARE(dialogs.FileToOpen(question), file.fileName());
    }
    NextDialog next(Escape);
    // An empty and a null QString compare equal, so either would pass here.
    QCOMPARE(dialogs.FileToOpen(question), QString());
}

void DialogsTest::confirmationIsNoUnlessAccepted() {
    DesktopDialogs dialogs(&owner_);
    {
        NextDialog next(Clicking(QStringLiteral("Save Anyway")));
        QVERIFY(dialogs.Confirm(QStringLiteral("jinty.tovrelplan is read-only."), QStringLiteral("Save Anyway")));
        // With Cancel as the default, pressing Enter without reading does not accept.
        QCOMPARE(next.seen().defaultButton, QStringLiteral("Cancel"));
    }
    NextDialog next(Escape);
    QVERIFY(!dialogs.Confirm(QStringLiteral("jinty.tovrelplan is read-only."), QStringLiteral("Save Anyway")));
}

TOVREL_PLANNER_TEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
