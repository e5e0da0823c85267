// SPDX-License-Identifier: GPL-3.0-or-later

#include "MainWindowTestSupport.h"

#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "support/EngineEdits.h"
#include "window/LinkifiedText.h"
#include "window/PaneOperations.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

using namespace jv;
using namespace jv::test;

namespace {

// The sheet the window shows, once it is open.
QMessageBox *sheet(QWidget &window, const char *name)
{
    // Stays null when nothing turns up within two seconds, so callers check the result before
    // using it.
    QMessageBox *found = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            const auto boxes = window.findChildren<QMessageBox *>(QString::fromLatin1(name));
            for (QMessageBox *box : boxes) {
                // A closed box can still be a child of the window until it is deleted. Asking for
                // visibility keeps a second call from returning the sheet that was answered
                // before.
                if (box->isVisible())
                    found = box;
            }
            return found != nullptr;
        },
        2000);
    return found;
}

// No sheet (of that name) is open on the window any more.
bool noSheet(QWidget &window, const char *name = nullptr)
{
    // Passes as soon as no matching box is visible, whether it is hidden or already deleted; an
    // empty list passes too. It waits up to two seconds for a sheet to go, and does not watch for
    // one that opens later.
    return QTest::qWaitFor(
        [&] {
            const auto boxes = name ? window.findChildren<QMessageBox *>(QString::fromLatin1(name))
                                    : window.findChildren<QMessageBox *>();
            return std::none_of(boxes.cbegin(), boxes.cend(),
                                [](const QMessageBox *box) { return box->isVisible(); });
        },
        2000);
}

// Drops a task's own data when the task is deleted, as the program's settings sync does.
class ItemDataDropping : public RecordingWindowServices
{
public:
    void removeItemData(const QString &externalIdentifier) override
    {
        // The data of all tasks is one map under one settings key, keyed by external identifier.
        // It is read, changed and written back whole, so the entries of other tasks stay; an
        // unknown identifier changes nothing.
        QVariantMap all = JVUser::shared().object(SettingsKey::jorvaneData).toMap();
        all.remove(externalIdentifier);
        JVUser::shared().setValue(SettingsKey::jorvaneData, all);
    }
};

int exdateCount(const QByteArray &ics)
{
    // Counts EXDATE lines, not dates: a line that lists several dates counts once.
    return int(itemLines(ics, QStringLiteral("EXDATE")).size());
}

} // namespace

// The operations the panes share: deleting after a confirmation, completing the selection and
// links in a row's text.
class TestPaneState : public QObject
{
    Q_OBJECT

private slots:
    // One item is named by its title, several by their number. Without a title the dash goes as
    // well, so the text doesn't end in "Delete - ".
    void deletionMessage_data()
    {
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("message");
        QTest::newRow("one task") << QStringList{"Post the letter"}
                                  << QStringLiteral("Delete - Post the letter");
        QTest::newRow("three tasks")
            << QStringList{"a", "b", "c"} << QStringLiteral("Delete - 3 Tasks");
        QTest::newRow("a task without a title")
            << QStringList{QString()} << QStringLiteral("Delete");
    }

    void deletionMessage()
    {
        QFETCH(QStringList, titles);
        QFETCH(QString, message);
        QList<JVItem> items;
        for (const QString &title : titles) {
            JVItem item;
            item.title = title;
            item.isTask = true;
            items << item;
        }
        QCOMPARE(PaneOperations::deletionMessage(items), message);
    }

    // Return answers "Cancel": nothing goes; Ctrl+D deletes, and the file goes with the run.
    void confirmationSheet()
    {
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        QWidget window;
        window.show();
        const JVItem letter = WindowSession::task(QStringLiteral("Post the letter"));
        // An item with an empty identifier stands for "not found". Without this check, a task
        // missing from the start would let the later check for its deletion pass.
        QVERIFY(!letter.identifier.isEmpty());

        PaneOperations(jv::test::engineEdits())
            .deleteItemsWithConfirmation({letter}, &window, false, &JVData::shared().viewState());
        QMessageBox *box = sheet(window, "deleteSheet");
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Delete - Post the letter"));
        QCOMPARE(box->informativeText(), QStringLiteral("Are you sure?"));
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        // Return presses the default button, so this also fixes which button is the default.
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(noSheet(window));
        settle();
        QVERIFY(!WindowSession::task(QStringLiteral("Post the letter")).identifier.isEmpty());
        QVERIFY(s.sounds->sounds.isEmpty());

        // Asks afresh with the same item: the cancelled round must have left the task fit for
        // deletion. The earlier box pointer is not used again, as that sheet has closed.
        PaneOperations(jv::test::engineEdits())
            .deleteItemsWithConfirmation({letter}, &window, false, &JVData::shared().viewState());
        box = sheet(window, "deleteSheet");
        QVERIFY(box);
        // The key reaches the sheet as the user's active window.
        box->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(box));
        QTest::keyClick(box, Qt::Key_D, Qt::ControlModifier);
        QVERIFY(noSheet(window));
        settle();
        QVERIFY(WindowSession::task(QStringLiteral("Post the letter")).identifier.isEmpty());
        // One sound in the whole test: the cancelled round added none and the deletion added
        // exactly this one.
        QCOMPARE(s.sounds->sounds, QList<int>{8});
        // The lookup above already misses the task, but its file is checked only after this forced
        // run. Looking for the file earlier would test a moment at which it may still exist.
        JVAction::shared().runActionForce(true);
        s.advance(0.0);
        QVERIFY(!QFile::exists(s.fixture().path(QStringLiteral("personal/tasks/letter.ics"))));
    }

    // A repeating event among several items: one question for all of them; "this occurrence"
    // leaves the series with one exception and deletes the rest.
    void repeatingEventAmongSeveralAsksOnce()
    {
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        QWidget window;
        window.show();
        const JVItem tickets = WindowSession::task(QStringLiteral("Book the tickets"));
        const JVItem yoga = WindowSession::event(QStringLiteral("Yoga"));
        const JVItem dinner = WindowSession::event(QStringLiteral("Dinner with Ada"));
        QVERIFY(!tickets.identifier.isEmpty());
        QVERIFY(yoga.hasRecurrenceRules);
        QVERIFY(!dinner.identifier.isEmpty());
        const QString yogaFile = QStringLiteral("personal/family/yoga.ics");
        // The starting count must be zero for the single EXDATE found at the end to be the work of
        // this deletion.
        QCOMPARE(exdateCount(s.file(yogaFile)), 0);

        PaneOperations(jv::test::engineEdits())
            .deleteItemsWithConfirmation({tickets, yoga, dinner}, &window, false,
                                         &JVData::shared().viewState());
        QMessageBox *box = sheet(window, "deleteSheet");
        QVERIFY(box);
        // The selection is one task and two events, yet the message counts them together as tasks.
        QCOMPARE(box->text(), QStringLiteral("Delete - 3 Tasks"));
        // The button is found by its object name, which doesn't change with its label or mnemonic.
        box->findChild<QPushButton *>(QStringLiteral("delete"))->click();
        // The name is needed here: the question about the series may already be open, and waiting
        // for no sheet at all would then time out.
        QVERIFY(noSheet(window, "deleteSheet"));

        // Nothing is gone before the answer.
        box = sheet(window, "recurringEventSheet");
        QVERIFY(box);
        QVERIFY(s.file(yogaFile).contains("RRULE"));
        QVERIFY(QFile::exists(s.fixture().path(QStringLiteral("personal/family/dinner.ics"))));
        // With "Cancel" as the default, a hasty Return on this second question deletes nothing.
        QCOMPARE(box->defaultButton()->text(), QStringLiteral("Cancel"));
        // The answer concerns the series alone; the task and the single event have no other
        // occurrences and go entirely.
        box->findChild<QPushButton *>(QStringLiteral("thisEventOnly"))->click();
        QVERIFY(noSheet(window));
        settle();
        JVAction::shared().runActionForce(true);
        s.advance(0.0);

        const QByteArray series = s.file(yogaFile);
        // The rule itself must stay as it was. COUNT=10 still generates ten dates and the one
        // EXDATE takes out a single one, so the series is neither cut short nor split.
        QVERIFY(series.contains("RRULE:FREQ=WEEKLY;COUNT=10"));
        QCOMPARE(exdateCount(series), 1);
        // Rewriting the file for the exception must carry over properties the program doesn't
        // know, or a deletion would cost the user data written by other programs.
        QVERIFY(series.contains("X-KEEP-ME:unknown property kept"));
        QVERIFY(!QFile::exists(s.fixture().path(QStringLiteral("personal/family/dinner.ics"))));
        QVERIFY(!QFile::exists(s.fixture().path(QStringLiteral("personal/tasks/tickets.ics"))));
        // Looks once more after the run, since carrying out the deletion must not raise another
        // question.
        QVERIFY(noSheet(window));
    }

    // Cancelling the question about the repeating event deletes nothing at all.
    void cancelledRepeatingQuestionDeletesNothing()
    {
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        QWidget window;
        window.show();
        const JVItem tickets = WindowSession::task(QStringLiteral("Book the tickets"));
        const JVItem yoga = WindowSession::event(QStringLiteral("Yoga"));
        // With true as the third argument the sheet awaited first is the one about the series; the
        // tests above pass false and meet the general confirmation first.
        PaneOperations(jv::test::engineEdits())
            .deleteItemsWithConfirmation({tickets, yoga}, &window, true,
                                         &JVData::shared().viewState());
        QMessageBox *box = sheet(window, "recurringEventSheet");
        QVERIFY(box);
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(noSheet(window));
        settle();
        // The run is forced although nothing should be waiting. A deletion queued before the
        // question was answered would be carried out here and show up in the checks below.
        JVAction::shared().runActionForce(true);
        s.advance(0.0);
        QVERIFY(!WindowSession::task(QStringLiteral("Book the tickets")).identifier.isEmpty());
        QCOMPARE(exdateCount(s.file(QStringLiteral("personal/family/yoga.ics"))), 0);
        QVERIFY(s.sounds->sounds.isEmpty());
    }

    // A task's own data (its manual order, say) goes with the task, and undoing the deletion
    // brings it back: the undo step keeps it before it is dropped.
    void undoneDeletionBringsBackTheTasksOwnData()
    {
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        // From here on a removal really takes the entry out of the settings. The wait for the data
        // to vanish depends on it, and so does the proof that undo restored it.
        MainWindowServices::install(std::make_shared<ItemDataDropping>());
        const JVItem letter = WindowSession::task(QStringLiteral("Post the letter"));
        QVERIFY(!letter.identifier.isEmpty());
        // The own data is filed under the external identifier, not under the identifier used to
        // find the item.
        const QString key = letter.externalIdentifier;
        const QVariantMap own{{QStringLiteral("sort"), 7}};
        // Reads the settings anew at each call, so the retrying checks see later changes. A task
        // without an entry gives an invalid QVariant, which is how the test recognises that the
        // data is gone.
        const auto ownData = [&key] {
            return JVUser::shared().object(SettingsKey::jorvaneData).toMap().value(key);
        };
        // Adds to the existing map instead of replacing it, so data the session already holds for
        // other tasks is kept.
        QVariantMap all = JVUser::shared().object(SettingsKey::jorvaneData).toMap();
        all.insert(key, own);
        JVUser::shared().setValue(SettingsKey::jorvaneData, all);
        QCOMPARE(ownData(), QVariant(own));

        PaneOperations(jv::test::engineEdits()).deleteNow({letter}, false, nullptr);
        // The data must be gone before undo is called. Otherwise the final comparison could
        // succeed on an entry that had never been removed.
        QTRY_VERIFY(!ownData().isValid());
        settle();
        QVERIFY(WindowSession::task(QStringLiteral("Post the letter")).identifier.isEmpty());

        JVAction::shared().undoManager().undo();
        settle();
        // The settings no longer held the value, so {"sort": 7} can only return from what the undo
        // step had saved.
        QTRY_COMPARE(ownData(), QVariant(own));
    }

    // One item toggles; of several, the open tasks are completed when there is one. Every
    // selected item counts, shown in a row or not.
    void completionToggle_data()
    {
        QTest::addColumn<QStringList>("selection");
        // These titles must be written in alphabetical order because the test sorts what it finds:
        // selecting "Post the letter" and "Book the tickets" is expected as "Book the tickets",
        // "Post the letter".
        QTest::addColumn<QStringList>("pending");  // tasks marked for completion
        QTest::addColumn<QStringList>("reopened"); // completed tasks being re-opened
        QTest::addColumn<bool>("sound");
        QTest::newRow("one completed task re-opens without a sound")
            << QStringList{"Water the plants"} << QStringList{} << QStringList{"Water the plants"}
            << false;
        QTest::newRow("an open and a completed task: the open one completes")
            << QStringList{"Post the letter", "Water the plants"} << QStringList{"Post the letter"}
            << QStringList{} << true;
        QTest::newRow("two open tasks")
            << QStringList{"Post the letter", "Book the tickets"}
            << QStringList{"Book the tickets", "Post the letter"} << QStringList{} << true;
        // Events can't be completed, so the selection leads to no pending change and no sound.
        QTest::newRow("an event alone does nothing")
            << QStringList{"Dinner with Ada"} << QStringList{} << QStringList{} << false;
    }

    void completionToggle()
    {
        QFETCH(QStringList, selection);
        QFETCH(QStringList, pending);
        QFETCH(QStringList, reopened);
        QFETCH(bool, sound);
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        QList<JVItem> items;
        for (const QString &title : selection) {
            // A title is looked up among the tasks first and among the events if that finds
            // nothing, so the rows needn't say which kind they mean.
            JVItem item = WindowSession::task(title);
            if (item.identifier.isEmpty())
                item = WindowSession::event(title);
            QVERIFY(!item.identifier.isEmpty());
            items << item;
        }
        PaneOperations(jv::test::engineEdits()).toggleCompletionOfSelectedRows(items);
        s.advance(0.0);
        QStringList marked;
        QStringList opening;
        for (const ActionItemPtr &snapshot : JVAction::shared().actionItems()) {
            // The value has three states: unset means no change of completion, true means
            // completing and false means re-opening. Unset ones are skipped here because the value
            // is dereferenced below.
            if (!snapshot->pendingComplete)
                continue;
            // A snapshot is matched to its title by identifier. One that belongs to no selected
            // item yields an empty title, which lands in a list and fails the comparison, so a
            // change to an unselected item doesn't go unnoticed.
            const QString title = [&] {
                for (const JVItem &item : std::as_const(items)) {
                    if (item.identifier == snapshot->itemIdentifier)
                        return item.title;
                }
                return QString();
            }();
            (*snapshot->pendingComplete ? marked : opening) << title;
        }
        // The order of the snapshots is not part of the expectation. The re-opened titles need no
        // sorting, as no row expects more than one.
        marked.sort();
        QCOMPARE(marked, pending);
        QCOMPARE(opening, reopened);
        // Asks whether sound 3 is among those played; other sounds would not fail the row.
        QCOMPARE(s.sounds->sounds.contains(3), sound);
    }

    void linksInText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QStringList>("texts");
        // The full stop after the address belongs to the sentence and stays out of the link. The
        // phone link keeps the spaces of the number as typed.
        QTest::newRow("a phone number and an address")
            << QStringLiteral("Call +49 30 1234567 or see https://example.org/a?b=1.")
            << QStringList{"tel://+49 30 1234567", "https://example.org/a?b=1"}
            << QStringList{"+49 30 1234567", "https://example.org/a?b=1"};
        // Link and text differ here: the target gets a scheme while the reader still sees the text
        // as it was written.
        QTest::newRow("www without a scheme")
            << QStringLiteral("Tickets at www.example.com")
            << QStringList{"https://www.example.com"} << QStringList{"www.example.com"};
        QTest::newRow("a short number is no phone")
            << QStringLiteral("Room 1234, floor 3") << QStringList{} << QStringList{};
        // These are ten digits, as many as in the number that linkifiedLabel() expects to be
        // linked. One match for the whole address shows that they don't become a second, nested
        // link.
        QTest::newRow("digits inside an address stay in it")
            << QStringLiteral("https://example.org/1234567890")
            << QStringList{"https://example.org/1234567890"}
            << QStringList{"https://example.org/1234567890"};
    }

    void linksInText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, links);
        QFETCH(QStringList, texts);
        QStringList foundLinks;
        QStringList foundTexts;
        for (const LinkifiedText::Match &match : LinkifiedText::matches(text)) {
            foundLinks << match.link;
            // Start and length index the original text, so cutting them out shows whether the
            // visible part of the link is exact. The matches are expected in the order of the
            // text.
            foundTexts << text.mid(match.start, match.length);
        }
        QCOMPARE(foundLinks, links);
        QCOMPARE(foundTexts, texts);
    }

    // The label shows escaped text with underlined links, centred in the given font and
    // colour; a click goes to the program's link opener.
    void linkifiedLabel()
    {
        auto services = std::make_shared<RecordingWindowServices>();
        MainWindowServices::install(services);
        // The title contains markup typed as plain text. Once the label is switched to rich text,
        // an unescaped "<b>" would turn into bold type instead of being shown.
        QLabel label(QStringLiteral("<b>Call</b> 030 1234567"));
        QFont font(QStringLiteral("DejaVu Sans"), 15);
        PaneState::linkifyTextField(&label, font, QColor(10, 20, 30));
        QCOMPARE(label.textFormat(), Qt::RichText);
        QVERIFY(label.text().startsWith(QStringLiteral("&lt;b&gt;Call&lt;/b&gt; <a href=")));
        QVERIFY(label.text().contains(QStringLiteral("underline")));
        QCOMPARE(label.alignment(), Qt::AlignCenter);
        QCOMPARE(label.font().pointSize(), 15);
        QCOMPARE(label.palette().color(QPalette::WindowText), QColor(10, 20, 30));
        // The signal is emitted directly, so no mouse position is needed; what is tested is the
        // connection from the label to the installed services.
        emit label.linkActivated(QStringLiteral("tel://030 1234567"));
        QCOMPARE(services->links.size(), 1);
        // The services were installed through a global call and not for this label, so they are
        // taken out again before the test ends.
        MainWindowServices::install(nullptr);
    }
};

JV_TEST_MAIN(TestPaneState)
#include "tst_panestate.moc"
