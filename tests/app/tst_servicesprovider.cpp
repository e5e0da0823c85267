// SPDX-License-Identifier: GPL-3.0-or-later

#include "storewriter/tst_storewriter_support.h"
#include "testmain/TestMain.h"

#include "app/ServicesProvider.h"
#include "model/JVUser.h"
#include "model/ListDictionary.h"
#include "platform/NotificationCenter.h"
#include "storewriter/UrlSchemeTasks.h"

using namespace jv;
using namespace jv::test;

namespace {

// Checks how plain text becomes a task. Tables cover the parts that need no session: firstLink()
// for the notes, titleFromText() for the title and currentListShows() for whether a list would
// show the new task. addTaskFromText() is then run in a writer session, and its result is read
// back from the calendar files, the notifications and the view state. The two paths name folders
// of that session, and with ":reminders" added they give the key by which a list's identifier is
// looked up.
const QString kInbox = QStringLiteral("home/inbox");
const QString kWork = QStringLiteral("home/work");

// An absent reminderCalendars and an empty one are different cases for a smart list: empty takes
// tasks of all lists, absent takes none. excludeLists turns the named lists from the ones taken
// into the ones left out.
List listOfKind(ListType type, const std::optional<QString> &identifier,
                const std::optional<QStringList> &reminderCalendars, bool excludeLists)
{
    List list;
    list.type = type;
    list.identifier = identifier;
    list.reminderCalendars = reminderCalendars;
    list.excludeLists = excludeLists;
    return list;
}

} // namespace

// `jorvane --add-text TEXT` and "New Task from Selection": the text, as it is, is the task's
// title, and the first link in it the task's notes.
class TestServicesProvider : public QObject
{
    Q_OBJECT

private slots:
    void firstLinkIsTheNotes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("link");
        QTest::newRow("no link") << "Call the bank about the loan"
                                 << "";
        // The query belongs to the link, which ends at the space.
        QTest::newRow("a web link") << "Read https://example.org/a?b=1&c=2 tonight"
                                    << "https://example.org/a?b=1&c=2";
        QTest::newRow("the first of two") << "See http://first.example and https://second.example"
                                          << "http://first.example";
        // The scheme is recognised in any case, and the link is returned as typed, not lowered.
        QTest::newRow("scheme in capitals") << "HTTPS://EXAMPLE.ORG/X"
                                            << "HTTPS://EXAMPLE.ORG/X";
        // Both marks are dropped, although a question mark inside a link, as in the row with a
        // query, is kept.
        QTest::newRow("sentence punctuation after it") << "Is it https://example.org/page?!"
                                                       << "https://example.org/page";
        // Two closing characters follow the link here, the quote and the full stop, and both have
        // to go.
        QTest::newRow("quoted") << "the page 'https://example.org/q'."
                                << "https://example.org/q";
        // This bracket was opened before the link began, so its closing partner is not part of the
        // link.
        QTest::newRow("in brackets") << "(see https://example.org/x)"
                                     << "https://example.org/x";
        // Here the opening bracket lies inside the link, so the closing one is kept. Cutting each
        // final bracket would break such addresses.
        QTest::newRow("a bracket the link opened")
            << "Read https://en.wikipedia.org/wiki/Mercury_(planet) first"
            << "https://en.wikipedia.org/wiki/Mercury_(planet)";
        QTest::newRow("in angle brackets") << "Link: <https://example.org/t>"
                                           << "https://example.org/t";
        QTest::newRow("on a later line") << "Shopping\nmilk\nhttps://shop.example/list\n"
                                         << "https://shop.example/list";
        QTest::newRow("a www address is a web link") << "Book at www.hotel.example/rooms, soon"
                                                     << "http://www.hotel.example/rooms";
        QTest::newRow("a mail link") << "Write to mailto:ann@example.org?subject=Hi"
                                     << "mailto:ann@example.org?subject=Hi";
        // The dots and the plus sign inside the address stay, only the full stop at the end goes,
        // and mailto: is put before the result.
        QTest::newRow("a mail address is a mail link") << "Ask bob.smith+work@mail.example.com."
                                                       << "mailto:bob.smith+work@mail.example.com";
        // The part around the @ looks like a mail address, but the message link starts earlier and
        // is taken whole.
        QTest::newRow("a mail message") << "Answer message:%3C1234@mail.example%3E today"
                                        << "message:%3C1234@mail.example%3E";
        // The place in the text decides, not the kind of link; the next row has the same two kinds
        // the other way round.
        QTest::newRow("a link before a mail address") << "https://a.example then carl@b.example"
                                                      << "https://a.example";
        QTest::newRow("a mail address before a link") << "carl@b.example then https://a.example"
                                                      << "mailto:carl@b.example";
        QTest::newRow("other schemes are no links") << "Open ftp://files.example/x or file:///etc"
                                                    << "";
        // A scheme needs something after its slashes to count as a link.
        QTest::newRow("a scheme alone") << "https:// is how it starts"
                                        << "";
        // www counts only at the start of a word, so the one inside awww.example is passed over.
        QTest::newRow("a word with www inside") << "awww.example is cute"
                                                << "";
    }

    void firstLinkIsTheNotes()
    {
        QFETCH(QString, text);
        QFETCH(QString, link);
        QCOMPARE(ServicesProvider::firstLink(text), link);
    }

    void titleIsTheTextAsItIs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // Several lines make one task holding them all; spaces are kept.
        QTest::newRow("several lines") << "  Milk\n\nEggs\n  "
                                       << "  Milk\n\nEggs\n  ";
        QTest::newRow("with its link") << "Read https://example.org"
                                       << "Read https://example.org";
        // A title of exactly the maximum length stays whole; the next row is two characters longer
        // and loses just those two.
        const QString longest(UrlSchemeTasks::kMaxTitleLength, u'x');
        QTest::newRow("the longest title") << longest << longest;
        QTest::newRow("longer: cut") << longest + QStringLiteral("yz") << longest;
        // A character made of two code units is never cut in half.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x93\x85");
        // The text is one unit over the limit: the maximum less one, plus the two units of the
        // emoji. A cut at the limit would leave half a character, so the title ends one unit short
        // of it.
        QTest::newRow("cut before a character it would split")
            << QString(UrlSchemeTasks::kMaxTitleLength - 1, u'x') + emoji
            << QString(UrlSchemeTasks::kMaxTitleLength - 1, u'x');
    }

    void titleIsTheTextAsItIs()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QCOMPARE(ServicesProvider::titleFromText(text), title);
    }

    // Whether the list on screen shows the new task (the window stays), or the window turns to
    // the default list.
    void currentListShows_data()
    {
        QTest::addColumn<List>("current");
        QTest::addColumn<QString>("taskList");
        QTest::addColumn<bool>("shows");
        const QString work = QStringLiteral("WORK");
        const QStringList onlyWork{work};
        const QStringList onlyHome{QStringLiteral("HOME")};
        // A single list is matched by its identifier alone; it has no list filter here and still
        // shows the task.
        QTest::newRow("its own list")
            << listOfKind(ListType::Single, work, {}, false) << work << true;
        QTest::newRow("another single list")
            << listOfKind(ListType::Single, QStringLiteral("HOME"), {}, false) << work << false;
        // The empty filter would mean all lists for a smart list, but it does not help a single
        // list that has no identifier to match.
        QTest::newRow("a single list without identifier")
            << listOfKind(ListType::Single, {}, QStringList(), false) << work << false;
        QTest::newRow("a smart list of all lists")
            << listOfKind(ListType::NewFilter, QStringLiteral("S"), QStringList(), false) << work
            << true;
        QTest::newRow("a smart list taking its list")
            << listOfKind(ListType::NewFilter, QStringLiteral("S"), onlyWork, false) << work
            << true;
        QTest::newRow("a smart list taking others")
            << listOfKind(ListType::NewFilter, QStringLiteral("S"), onlyHome, false) << work
            << false;
        // The same filter as in the row "a smart list taking its list", with excludeLists set,
        // gives the opposite answer.
        QTest::newRow("a smart list leaving its list out")
            << listOfKind(ListType::NewFilter, QStringLiteral("S"), onlyWork, true) << work
            << false;
        QTest::newRow("a smart list leaving others out")
            << listOfKind(ListType::NewFilter, QStringLiteral("S"), onlyHome, true) << work << true;
        // Differs from "a smart list of all lists" only in that the filter is absent instead of
        // empty, and the answer turns from true to false.
        QTest::newRow("no list filter at all")
            << listOfKind(ListType::NewFilter, QStringLiteral("S"), {}, false) << work << false;
        // Even a smart list of all lists does not claim a task whose list is unknown.
        QTest::newRow("the task's list unknown")
            << listOfKind(ListType::NewFilter, QStringLiteral("S"), QStringList(), false)
            << QString() << false;
    }

    void currentListShows()
    {
        QFETCH(List, current);
        QFETCH(QString, taskList);
        QFETCH(bool, shows);
        // An empty string in the table stands for an unknown list and is passed on as no value.
        QCOMPARE(ServicesProvider::currentListShows(
                     current, taskList.isEmpty() ? std::nullopt : std::optional(taskList)),
                 shows);
        // With no list on screen the answer is false, whatever list the task belongs to.
        QCOMPARE(ServicesProvider::currentListShows(std::nullopt, taskList), false);
    }

    // The task goes to the list for new tasks with the text as its title and only the first
    // link as its notes, whatever list is on screen (here a search, whose keyword a task typed
    // into it would take); the default due date applies; no other file changes. The window
    // turns to the default list, in the list view.
    void aTaskFromTextIsWrittenAsItIs()
    {
        // The clock is fixed because the expected due date is counted from it: 15 March with a
        // default of 1 gives DUE 20260316.
        WriterSession session(QStringLiteral("basic"), localTime(2026, 3, 15, 10, 30));
        const QMap<QString, QByteArray> inboxBefore = icsFiles(session.vdir().path(kInbox));
        const QMap<QString, QByteArray> workBefore = icsFiles(session.vdir().path(kWork));
        const QString inbox = session.listIdentifier(kInbox + QStringLiteral(":reminders"));
        QVERIFY(!inbox.isEmpty());
        JVUser::shared().setValue(SettingsKey::jvNewTaskDefault,
                                  QVariantMap{{QStringLiteral("list"), inbox},
                                              {QStringLiteral("dueDate"), 1},
                                              {QStringLiteral("dueTime"), QStringLiteral("00:00")},
                                              {QStringLiteral("startDate"), -100},
                                              {QStringLiteral("startTime"), QString()},
                                              {QStringLiteral("alertDate"), -100},
                                              {QStringLiteral("alertTime"), QString()}});
        const List work =
            listOfKind(ListType::Single,
                       session.listIdentifier(kWork + QStringLiteral(":reminders")), {}, false);
        // The window starts in a state that differs from the expected one in both respects, a
        // search within the work list and the week view, so the checks at the end can see it
        // change.
        JVData::shared().viewState().setCurrentList(
            textFilterList(QStringLiteral("report"), &work));
        JVData::shared().viewState().setCurrentView(ViewKind::Week);
        QStringList selected;
        int viewAnnouncements = 0;
        // The observers write into local variables, so they must be removed before this method
        // returns.
        const auto selection = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("SelectCertainListNotification"), nullptr, [&](const Notification &n) {
                selected << n.userInfo.value(QStringLiteral("listIdentifier")).toString();
            });
        const auto view = NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("CurrentViewChangedNotification"), nullptr,
            [&](const Notification &) { ++viewAnnouncements; });

        // Holds a line break, and a full stop right after the link: the title has to keep both,
        // the notes must take the link without the full stop.
        const QString text = QStringLiteral("Pay the invoice\nsee https://billing.example/42.");
        QVERIFY(ServicesProvider::addTaskFromText(text));
        NotificationCenter::defaultCenter().removeObserver(selection);
        NotificationCenter::defaultCenter().removeObserver(view);

        const QByteArray ics =
            icsWith(session.vdir().path(kInbox), QByteArrayLiteral("Pay the invoice"));
        QVERIFY(!ics.isEmpty());
        // The line break is stored as a backslash and an n, as iCalendar text requires, so the
        // title stays on one SUMMARY line.
        QCOMPARE(linesNamed(ics, QStringLiteral("SUMMARY")),
                 QStringList{"SUMMARY:Pay the invoice\\nsee https://billing.example/42."});
        QCOMPARE(linesNamed(ics, QStringLiteral("DESCRIPTION")),
                 QStringList{"DESCRIPTION:https://billing.example/42"});
        QCOMPARE(linesNamed(ics, QStringLiteral("DUE")), QStringList{"DUE;VALUE=DATE:20260316"});
        QCOMPARE(linesNamed(ics, QStringLiteral("PRIORITY")), QStringList());
        QCOMPARE(icsFiles(session.vdir().path(kWork)), workBefore);
        QMap<QString, QByteArray> inboxAfter = icsFiles(session.vdir().path(kInbox));
        // One file more, and each earlier file unchanged under its own name, means that the task
        // went into a new file of its own.
        QCOMPARE(inboxAfter.size(), inboxBefore.size() + 1);
        for (auto it = inboxBefore.cbegin(); it != inboxBefore.cend(); ++it)
            QCOMPARE(inboxAfter.value(it.key()), it.value());

        // Comparing the whole list shows that the selection was announced once, and for the inbox.
        QCOMPARE(selected, QStringList{inbox});
        QCOMPARE(viewAnnouncements, 1);
        QCOMPARE(JVData::shared().viewState().currentView(), ViewKind::List);
    }

    // Nothing to make a task of: nothing is written.
    void blankTextMakesNoTask_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces and line breaks") << " \n\t \n";
    }

    void blankTextMakesNoTask()
    {
        QFETCH(QString, text);
        // The return value is what tells the caller that no task was made. No session is set up
        // for these rows.
        QVERIFY(!ServicesProvider::addTaskFromText(text));
    }
};

JV_TEST_MAIN(TestServicesProvider)
#include "tst_servicesprovider.moc"
