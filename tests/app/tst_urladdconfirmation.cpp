// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "itemstore/JVData.h"
#include "window/WiredSession.h"

#include "actions/JVAction.h"
#include "app/AppTaskEdits.h"
#include "app/OpenRequests.h"
#include "app/UrlAddConfirmation.h"
#include "editors/DetailEditor.h"
#include "editors/DetailTextField.h"
#include "editors/NewTaskSheet.h"
#include "editors/NewTaskWindow.h"
#include "testmain/FixtureCopy.h"

#include <QApplication>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace jv;
using namespace jv::test;

namespace {

// Tuesday 12 January 2027, early morning.
const QDateTime kNow(QDate(2027, 1, 12), QTime(8, 0));

// The SUMMARY lines of every .ics file under the folder, unfolded.
QStringList summaries(const QString &root)
{
    QStringList found;
    QDirIterator it(root, {QStringLiteral("*.ics")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text =
            QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n "), QString());
        for (const QString &line : text.split(QStringLiteral("\r\n")))
            if (line.startsWith(QLatin1String("SUMMARY:")))
                found << line.mid(8);
    }
    found.sort();
    return found;
}

UrlAddConfirmation *openQuestion()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<UrlAddConfirmation *>(widget);
            dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Types where the keyboard is: into the focus widget of the active window.
void typeAtTheKeyboard(const QString &text)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClicks(focus, text);
}

void pressReturnAtTheKeyboard()
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key_Return);
}

} // namespace

// The question before a link creates tasks: it lists what will be written, and it cannot be
// answered by a Return meant for a field the user is typing in.
class TestUrlAddConfirmation : public QObject
{
    Q_OBJECT

private:
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;

    void advance(double seconds)
    {
        settle();
        m_session->advance(seconds);
        settle();
    }

    // A link from a web page arrives while the user types; the rest of the typing and a Return
    // follow where the keyboard then is.
    void linkArrivesWhileTyping(QWidget *field, const QString &start, const QString &rest)
    {
        QTRY_COMPARE(QApplication::focusWidget(), field);
        typeAtTheKeyboard(start);
        OpenRequests::shared().handleURL(QStringLiteral("jorvane3://add?title=Injected"));
        QVERIFY(openQuestion());
        QTest::qWait(200);
        QCOMPARE(QApplication::focusWidget(), field);
        typeAtTheKeyboard(rest);
        pressReturnAtTheKeyboard();
    }

private slots:
    void init()
    {
        resetProcessState();
        m_fixture.emplace(QStringLiteral("editors/detail"));
        launchWiredSession(m_session, m_fixture->root(), kNow);
    }

    void cleanup()
    {
        while (UrlAddConfirmation *dialog = openQuestion())
            delete dialog;
        JVAction::reset();
        m_session.reset();
        m_fixture.reset();
        resetProcessState();
    }

    // Typing a task's title in the detail pane.
    void detailTitleKeepsTheKeyboard()
    {
        DetailEditor editor(JVData::shared(), appTaskEdits());
        editor.resize(380, 760);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        std::optional<JVItem> plants;
        for (const JVItem &item : JVDB::shared().tasksArray())
            if (item.title == QLatin1String("Water the plants"))
                plants = item;
        QVERIFY(plants);
        JVData::shared().viewState().setCurrentSelectedItems({*plants});
        editor.titleField()->setFocus(Qt::MouseFocusReason);
        editor.titleField()->moveCursor(QTextCursor::End);

        linkArrivesWhileTyping(editor.titleField(), QStringLiteral(" - my own ti"),
                               QStringLiteral("tle"));
        advance(5.0);
        const QStringList written = summaries(m_fixture->root());
        QVERIFY2(written.contains(QStringLiteral("Water the plants - my own title")),
                 qPrintable(written.join(u'|')));
        QVERIFY2(!written.contains(QStringLiteral("Injected")), qPrintable(written.join(u'|')));
        // The question still waits for the user.
        QVERIFY(openQuestion());
    }

    // Typing the title of a new task in the new-task window.
    void newTaskTitleKeepsTheKeyboard()
    {
        NewTaskWindow window(JVData::shared(), appTaskEdits());
        window.sheet()->setup();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        window.sheet()->titleTextField()->setFocus();

        linkArrivesWhileTyping(window.sheet()->titleTextField(), QStringLiteral("My own ti"),
                               QStringLiteral("tle"));
        // Return added the user's task: the window closes after its short fade.
        QTRY_VERIFY(!window.isVisible());
        advance(5.0);
        const QStringList written = summaries(m_fixture->root());
        QVERIFY2(written.contains(QStringLiteral("My own title")), qPrintable(written.join(u'|')));
        QVERIFY2(!written.contains(QStringLiteral("Injected")), qPrintable(written.join(u'|')));
        QVERIFY(openQuestion());
    }

    // Cancel is the default: Return on the question itself creates nothing; Create does.
    void returnOnTheQuestionCancels()
    {
        const QStringList before = summaries(m_fixture->root());
        OpenRequests::shared().handleURL(QStringLiteral("jorvane3://add?title=Injected"));
        UrlAddConfirmation *dialog = openQuestion();
        QVERIFY(dialog);
        QTest::keyClick(dialog, Qt::Key_Return);
        QVERIFY(!openQuestion());
        advance(5.0);
        QCOMPARE(summaries(m_fixture->root()), before);

        OpenRequests::shared().handleURL(QStringLiteral("jorvane3://add?title=Wanted"));
        dialog = openQuestion();
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>(QStringLiteral("createButton"))->click();
        advance(5.0);
        QVERIFY(summaries(m_fixture->root()).contains(QStringLiteral("Wanted")));
    }

    // "smartadd" makes one task of the whole text, line breaks and all: the question lists
    // that one task, and one is written.
    void smartAddConfirmsWhatItWrites()
    {
        const QStringList before = summaries(m_fixture->root());
        OpenRequests::shared().handleURL(
            QStringLiteral("jorvane3://smartadd?text=alpha%0Abeta%0Agamma"));
        UrlAddConfirmation *dialog = openQuestion();
        QVERIFY(dialog);
        QCOMPARE(dialog->titleList()->count(), 1);
        QCOMPARE(dialog->titleList()->item(0)->text(), QStringLiteral("alpha\nbeta\ngamma"));
        dialog->findChild<QPushButton *>(QStringLiteral("createButton"))->click();
        advance(5.0);
        QStringList added = summaries(m_fixture->root());
        for (const QString &title : before)
            added.removeOne(title);
        QCOMPARE(added, QStringList{QStringLiteral("alpha\\nbeta\\ngamma")});
    }
};

JV_TEST_MAIN(TestUrlAddConfirmation)
#include "tst_urladdconfirmation.moc"
