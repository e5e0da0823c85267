// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/UrlGrammar.h"
#include "app/UrlSchemeHandler.h"
#include "platform/Defaults.h"
#include "testmain/TestMain.h"

#include <QTest>

using namespace jv;

namespace {

// Records what the dispatch asks the application to do, one line per call.
class RecordingActions : public UrlSchemeActions
{
public:
    // Expected text is compared with this list joined by ";", so an empty expectation means that
    // no action was called, and a second unexpected call would show up as an extra part.
    QStringList calls;
    // Empty stands for "no task selected"; a test fills it before calling handle(), because the
    // reply to the callback URL is built during that call.
    std::optional<UrlGrammar::SelectedTask> selection;
    // The titles alone go into the call line, so addParameters() reads priority and due text from
    // this copy.
    UrlAddParameters lastAdd;

    void addTasks(const UrlAddParameters &parameters, const QStringList &titles) override
    {
        lastAdd = parameters;
        // The bar keeps two titles apart from one title with a line break in it: "add a|b" is two
        // tasks, "add a\nb" is one.
        calls << QStringLiteral("add ") + titles.join(QLatin1Char('|'));
    }
    void smartAdd(const QString &text) override { calls << QStringLiteral("smartadd ") + text; }
    void openItem(const QString &identifier) override
    {
        calls << QStringLiteral("open ") + identifier;
    }
    // No prefill is handed over in this call. It travels through the settings instead, which
    // openAddStoresThePrefill() checks.
    void openNewTaskWindow() override { calls << QStringLiteral("openadd"); }
    void openPage(UrlAction action) override
    {
        // The rows build their expected number with the same cast, so reordering the enumeration
        // doesn't break them.
        calls << QStringLiteral("page %1").arg(int(action));
    }
    void confirmImport(ImportKind kind, const QVariantMap &payload) override
    {
        calls << QStringLiteral("import %1 %2")
                     .arg(int(kind))
                     .arg(payload.value(QStringLiteral("title")).toString());
    }
    void refuseImport(ImportKind kind, const QString &error) override
    {
        // The error text is kept out of the call line, so a comparison of calls doesn't depend on
        // its wording.
        calls << QStringLiteral("refused %1").arg(int(kind));
        lastError = error;
    }
    void showTaskWithTitle(const QString &title) override
    {
        calls << QStringLiteral("task title ") + title;
    }
    void showTaskWithExternalIdentifier(const QString &identifier) override
    {
        calls << QStringLiteral("task identifier ") + identifier;
    }
    void showWidgetItem(const QString &identifier, const std::optional<QString> &list,
                        int view) override
    {
        // The two-text form of arg() fills both places in one pass, so a "%2" inside the
        // identifier is not taken for the list's place. The "-" marks a list that was not given,
        // which an empty text could not tell from an empty list identifier.
        calls << QStringLiteral("widget %1 %2 %3")
                     .arg(identifier, list.value_or(QStringLiteral("-")))
                     .arg(view);
    }
    void search(const QString &keyword, const QString &listTitle) override
    {
        calls << QStringLiteral("search %1 %2").arg(keyword, listTitle);
    }
    void openListDescription(const QVariantMap &description) override
    {
        QStringList parts;
        // QVariantMap iterates in key order, so the line reads "row=4 section=1 view=0" whatever
        // the order of the parameters in the URL.
        for (auto it = description.begin(); it != description.end(); ++it)
            parts << it.key() + QLatin1Char('=') + it.value().toString();
        calls << QStringLiteral("list ") + parts.join(QLatin1Char(' '));
    }
    std::optional<UrlGrammar::SelectedTask> selectedTask() const override { return selection; }
    void sendReply(const QString &reply, bool carriesTitle) override
    {
        // The prefix makes the flag part of the comparison: the success replies below expect
        // "reply+title", the error replies plain "reply".
        calls << (carriesTitle ? QStringLiteral("reply+title ") : QStringLiteral("reply ")) + reply;
    }

    QString lastError;
};

} // namespace

// The grammar of the "jorvane3" URL scheme: which URL names which action, and what the action
// hands on; without a window.
class TestUrlGrammar : public QObject
{
    Q_OBJECT

private slots:
    // The two result columns are independent. An empty "expected" with handled = true is a URL
    // whose action is known but which lacks what the action needs; handled = false means that the
    // URL names no action of this scheme.
    void dispatch_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("handled");

        // The title decodes to "a", an empty line and "b". With multiple=1 it is split at the line
        // breaks and the empty line is dropped, which leaves two titles.
        QTest::newRow("add two lines") << "jorvane3://add?title=a%0A%0Ab&multiple=1&due=14:00"
                                       << "add a|b" << true;
        // Without "multiple" the decoded line break stays inside a single title.
        QTest::newRow("add one title") << "jorvane3://add?title=a%0Ab"
                                       << "add a\nb" << true;
        // A plus sign is literal here. Decoding it as a space, as HTML forms do, would turn "1+1"
        // into "1 1".
        QTest::newRow("add keeps plus") << "jorvane3://add?title=1+1"
                                        << "add 1+1" << true;
        QTest::newRow("add no query") << "jorvane3://add"
                                      << "" << true;
        QTest::newRow("add notes only") << "jorvane3://add?notes=x"
                                        << "" << true;
        // After splitting, the lines are a lone space and an empty text. Both count as blank, so
        // no title is left and addTasks() is not called.
        QTest::newRow("add blank lines only") << "jorvane3://add?title=%20%0A&multiple=1"
                                              << "" << true;
        QTest::newRow("smartadd") << "jorvane3://smartadd?text=buy%20milk"
                                  << "smartadd buy milk" << true;
        // A parameter that is present but empty is treated like a missing one.
        QTest::newRow("smartadd empty") << "jorvane3://smartadd?text="
                                        << "" << true;
        QTest::newRow("open") << "jorvane3://open?uuid=U-1"
                              << "open U-1" << true;
        // The parameter name has to be "uuid"; "id" is not accepted in its place, yet the URL
        // still counts as handled.
        QTest::newRow("open without uuid") << "jorvane3://open?id=U-1"
                                           << "" << true;
        QTest::newRow("openadd") << "jorvane3://openadd?taskTitle=Call"
                                 << "openadd" << true;
        QTest::newRow("openaddevent")
            << "jorvane3://openaddevent"
            << QStringLiteral("page %1").arg(int(UrlAction::OpenAddEvent)) << true;
        QTest::newRow("opengoals")
            << "jorvane3://opengoals" << QStringLiteral("page %1").arg(int(UrlAction::OpenGoals))
            << true;
        QTest::newRow("openreports")
            << "jorvane3://openreports"
            << QStringLiteral("page %1").arg(int(UrlAction::OpenReports)) << true;
        QTest::newRow("opentoday")
            << "jorvane3://opentoday" << QStringLiteral("page %1").arg(int(UrlAction::OpenToday))
            << true;
        QTest::newRow("opennext") << "jorvane3://opennext"
                                  << QStringLiteral("page %1").arg(int(UrlAction::OpenNext))
                                  << true;
        QTest::newRow("opensearch")
            << "jorvane3://opensearch" << QStringLiteral("page %1").arg(int(UrlAction::OpenSearch))
            << true;
        // The title wins although the identifier comes first in the URL, so the choice does not
        // follow the order of the parameters.
        QTest::newRow("task by title first") << "jorvane3://task?identifier=X&title=Milk"
                                             << "task title Milk" << true;
        QTest::newRow("task by identifier") << "jorvane3://task?identifier=X"
                                            << "task identifier X" << true;
        QTest::newRow("task without either") << "jorvane3://task?foo=1"
                                             << "" << true;
        // Views count from one in the URL and from zero in the application: view=2 arrives as 1.
        QTest::newRow("widget") << "jorvane3://widget?identifier=I&listIdentifier=L&view=2"
                                << "widget I L 1" << true;
        // A missing view arrives as 0, the first view, and a missing list as no value rather than
        // an empty text.
        QTest::newRow("widget without list") << "jorvane3://widget?identifier=I"
                                             << "widget I - 0" << true;
        QTest::newRow("widget without identifier") << "jorvane3://widget?listIdentifier=L"
                                                   << "" << true;
        QTest::newRow("search") << "jorvane3://search?keyword=milk&list=wo"
                                << "search milk wo" << true;
        // The list alone does not start a search; the keyword must have text.
        QTest::newRow("search empty keyword") << "jorvane3://search?keyword=&list=wo"
                                              << "" << true;
        QTest::newRow("view by title") << "jorvane3://view?view=3&title=Work"
                                       << "list title=Work view=2" << true;
        // The identifier wins over the title, and the losing title is left out of the description
        // altogether. The view is shifted as above, from 11 to 10.
        QTest::newRow("view by identifier first")
            << "jorvane3://view?title=Work&identifier=L7&view=11"
            << "list listIdentifier=L7 view=10" << true;
        // With neither title nor identifier the list is described by its position, and a missing
        // section and row both become 0.
        QTest::newRow("view by position") << "jorvane3://view?view=1"
                                          << "list row=0 section=0 view=0" << true;
        // Section and row count from one in the URL as well: 2 becomes 1 and 5 becomes 4. The
        // missing view becomes 0.
        QTest::newRow("view by section and row") << "jorvane3://view?section=2&row=5"
                                                 << "list row=4 section=1 view=0" << true;
        // An explicit 0 is shifted like other numbers and gives -1, which is a different result
        // from a missing view.
        QTest::newRow("view 0 keeps the view") << "jorvane3://view?view=0&identifier=L"
                                               << "list listIdentifier=L view=-1" << true;
        // Text that is no number gives 0, the same as a missing view. Reading it as the number 0
        // and then subtracting one would give -1 and mix it up with the row above.
        QTest::newRow("view not a number") << "jorvane3://view?view=two&identifier=L"
                                           << "list listIdentifier=L view=0" << true;
        QTest::newRow("view without query") << "jorvane3://view"
                                            << "" << true;
        // QUrl lower-cases hosts and schemes, so this row and "scheme is exact" would fail if the
        // comparison were made on a parsed QUrl instead of the text as it was sent.
        QTest::newRow("host is case-sensitive") << "jorvane3://View?view=1"
                                                << "" << false;
        QTest::newRow("unknown action") << "jorvane3://delete?uuid=1"
                                        << "" << false;
        QTest::newRow("other scheme") << "https://example.org"
                                      << "" << false;
        QTest::newRow("scheme is exact") << "Jorvane3://add?title=x"
                                         << "" << false;
        // The scheme has to match as a whole; a test for the beginning "jorvane3" alone would let
        // this one through.
        QTest::newRow("scheme prefix only") << "jorvane3x://add?title=x"
                                            << "" << false;
        QTest::newRow("no host") << "jorvane3://?title=x"
                                 << "" << false;
        // The callback host is enough for the URL to count as handled. A path other than the
        // current task's sends no reply, even though x-success is given.
        QTest::newRow("callback path other") << "jorvane3://x-callback-url/tasks?x-success=a://b"
                                             << "" << true;
        // Nothing is selected here, and without a query there is no x-error address to send the
        // error to, so no reply goes out.
        QTest::newRow("callback without query") << "jorvane3://x-callback-url/currenttask"
                                                << "" << true;
        // The path is compared without regard to case, unlike the host. No task is selected in
        // this test, so the answer goes to x-error.
        QTest::newRow("callback path case")
            << "jorvane3://x-callback-url/currentTask?x-error=e://f"
            << "reply e://f?errorCode=44&errorMessage=No%20item%20selected" << true;
    }

    void dispatch()
    {
        QFETCH(QString, url);
        QFETCH(QString, expected);
        QFETCH(bool, handled);
        RecordingActions actions;
        // The result is checked before the calls: QCOMPARE leaves the function on failure, so a
        // wrong result is reported without the call comparison.
        QCOMPARE(UrlSchemeHandler::handle(url, actions), handled);
        QCOMPARE(actions.calls.join(QLatin1Char(';')), expected);
    }

    // "openadd" stores exactly the keys it was given (an item without "=" as the empty text)
    // and replaces what was stored; without a query the stored prefill is empty.
    void openAddStoresThePrefill()
    {
        // These settings are shared by the whole process, which is why the stored key is removed
        // again at the end.
        Defaults &standard = Defaults::standard();
        RecordingActions actions;
        UrlSchemeHandler::handle(
            QStringLiteral("jorvane3://openadd?taskTitle=Call&priority=1&colour=red&notes"),
            actions);
        // "colour" is missing from the expected map: a parameter the prefill does not know is
        // dropped, while "notes" without a value is kept.
        const QVariantMap expected = {{QStringLiteral("taskTitle"), QStringLiteral("Call")},
                                      {QStringLiteral("priority"), QStringLiteral("1")},
                                      {QStringLiteral("notes"), QString()}};
        QCOMPARE(standard.objectForKey(QStringLiteral("URLOpenAddDict")).toMap(), expected);
        // Run on top of the stored prefill, this shows that old values don't leak into the next
        // window. An absent key would also read back as an empty map, so both ways of clearing it
        // pass.
        UrlSchemeHandler::handle(QStringLiteral("jorvane3://openadd"), actions);
        QCOMPARE(standard.objectForKey(QStringLiteral("URLOpenAddDict")).toMap(), QVariantMap());
        // The window opens in both cases, with or without a prefill.
        QCOMPARE(actions.calls,
                 QStringList({QStringLiteral("openadd"), QStringLiteral("openadd")}));
        standard.removeObjectForKey(QStringLiteral("URLOpenAddDict"));
    }

    // The "add" parameters reach the store writer as they were sent, and the writer's rules
    // turn them into the task's fields: priority and the date forms with their roll-forward.
    void addParameters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("priority"); // -1: unset
        QTest::addColumn<QString>("due");  // "yyyy-MM-dd HH:mm", or empty for none

        // Now is Tuesday 2024-05-14 10:30 (local time).
        QTest::newRow("priority 1 low") << "priority=1" << 9 << "";
        // The scales run in opposite directions: 1, 2, 3 in the URL mean low, medium, high and are
        // stored as 9, 5, 1.
        QTest::newRow("priority 2 medium") << "priority=2" << 5 << "";
        QTest::newRow("priority 3 high") << "priority=3" << 1 << "";
        // Numbers above 3 are treated as 3, so 7 is stored as 1.
        QTest::newRow("priority 7 high") << "priority=7" << 1 << "";
        // Zero is a real stored value, "none", and must stay distinct from a priority that is not
        // set.
        QTest::newRow("priority 0 none") << "priority=0" << 0 << "";
        // The -1 expected here does not come from the URL. A negative number gives no value at
        // all, and the test shows that as -1.
        QTest::newRow("priority -1 unset") << "priority=-1" << -1 << "";
        QTest::newRow("priority word unset") << "priority=high" << -1 << "";
        QTest::newRow("time later today") << "due=14:00" << -1 << "2024-05-14 14:00";
        // A bare time means its next occurrence: 09:15 lies before 10:30 and moves to the 15th,
        // while 14:00 in the row above stays on the 14th.
        QTest::newRow("time passed: tomorrow") << "due=09:15" << -1 << "2024-05-15 09:15";
        QTest::newRow("full date and time") << "due=2024-06-03%2008:45" << -1 << "2024-06-03 08:45";
        // A date without a time is stored as midnight of that day.
        QTest::newRow("date only") << "due=2024-06-03" << -1 << "2024-06-03 00:00";
        QTest::newRow("month-day ahead") << "due=12-31" << -1 << "2024-12-31 00:00";
        QTest::newRow("month-day passed: next year") << "due=05-01" << -1 << "2025-05-01 00:00";
        // Today's date with a passed time rolls forward by a year, not by a day, because the text
        // names a month and day: 10:00 is before 10:30, so 2024 becomes 2025.
        QTest::newRow("month-day time passed") << "due=05-14%2010:00" << -1 << "2025-05-14 10:00";
        QTest::newRow("not a date") << "due=soon" << -1 << "";
    }

    void addParameters()
    {
        QFETCH(QString, query);
        QFETCH(int, priority);
        QFETCH(QString, due);
        RecordingActions actions;
        // The title comes first because "add" without one makes no call, and lastAdd would then
        // keep its initial values.
        UrlSchemeHandler::handle(QStringLiteral("jorvane3://add?title=T&") + query, actions);
        QCOMPARE(actions.calls, QStringList({QStringLiteral("add T")}));
        const std::optional<int> stored = UrlSchemeTasks::storePriority(actions.lastAdd.priority);
        QCOMPARE(stored.value_or(-1), priority);
        // The moment is passed in rather than read from the clock, so the roll-forward rows give
        // the same result on whatever day the test runs.
        const QDateTime now(QDate(2024, 5, 14), QTime(10, 30));
        // Both a missing due parameter and text that is no date end as no value, which the
        // comparison below shows as an empty text.
        const std::optional<QDateTime> date =
            actions.lastAdd.due ? UrlSchemeTasks::dateFromURLText(*actions.lastAdd.due, now)
                                : std::nullopt;
        QCOMPARE(date ? date->toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString(), due);
    }

    // The reply to "x-callback-url": the selected task's title and identifier, encoded so that
    // nothing in them can end or split a value; or errorCode 44 without a selection.
    void callbackReply_data()
    {
        QTest::addColumn<QString>("url");
        // An empty title means that no task is selected; callbackReply() then leaves the selection
        // unset.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("expected");

        QTest::newRow("success") << "jorvane3://x-callback-url/currenttask?x-success=app://done"
                                 << "Milk"
                                 << "reply+title app://done?title=Milk&identifier=ID-7";
        QTest::newRow("success with query")
            << "jorvane3://x-callback-url/currenttask?x-success=app%3A%2F%2Fdone%3Fa%3D1"
            << "Milk"
            << "reply+title app://done?a=1&title=Milk&identifier=ID-7";
        // Each reserved character is percent-encoded, the plus as %2B so that it can't be read as
        // a space, and "ü" as its two UTF-8 bytes. Left as it is, the "&" would end the title
        // early and the "#" would cut off the identifier.
        QTest::newRow("title encoded")
            << "jorvane3://x-callback-url/currenttask?x-success=app://done"
            << "a&b=c?d#e+f g/ü"
            << "reply+title app://done?title=a%26b%3Dc%3Fd%23e%2Bf%20g%2F%C3%BC&identifier=ID-7";
        // Both addresses are given, but without a selection just x-error gets a reply.
        QTest::newRow("no selection")
            << "jorvane3://x-callback-url/currenttask?x-success=app://done&x-error=app://fail?x=1"
            << ""
            << "reply app://fail?x=1?errorCode=44&errorMessage=No%20item%20selected";
    }

    void callbackReply()
    {
        QFETCH(QString, url);
        QFETCH(QString, title);
        QFETCH(QString, expected);
        RecordingActions actions;
        if (!title.isEmpty())
            actions.selection = UrlGrammar::SelectedTask{title, QStringLiteral("ID-7")};
        QVERIFY(UrlSchemeHandler::handle(url, actions));
        // Comparing the whole list also proves that exactly one reply was sent.
        QCOMPARE(actions.calls, QStringList({expected}));
    }
};

// The .moc include has to follow the class, because Q_OBJECT is used in a source file rather than
// in a header.
JV_TEST_MAIN(TestUrlGrammar)
#include "tst_urlgrammar.moc"
