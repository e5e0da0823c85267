// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/ViewState.h"
#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"

#include <QScopeGuard>

#include <functional>
#include <memory>

using namespace jv;
using namespace jv::test;

// One setter of the view state: how to call it, how to watch its signal (none for the state
// no pane follows), the notification it may post and how to read back what it stored.
struct ViewStateSetter
{
    // The test calls this twice on the same state, so it has to hand over an equal value both
    // times. That value must also differ from what a new ViewState holds, or `stored` would pass
    // without the setter doing anything.
    std::function<void(ViewState &)> set;
    // Left empty, it makes the test expect no emissions. Otherwise it hands back the connection,
    // so the caller can cut it before the counter captured by the callback goes out of scope.
    std::function<QMetaObject::Connection(ViewState &, std::function<void()>)> watch;
    // A non-owning view, so it must point at a constant that outlives the entry. For a setter that
    // posts nothing, it names the notification whose absence is checked.
    QLatin1StringView notification;
    // Reads through the public getter, so it proves the value arrived no matter whether a signal
    // or a notification went out.
    std::function<bool(const ViewState &)> stored;
};

// Adapts a ViewState signal to a plain counter callback. `Args` is deduced from the signal, so one
// helper serves signals with different parameters, whose values are dropped.
template<typename... Args>
std::function<QMetaObject::Connection(ViewState &, std::function<void()>)>
watching(void (ViewState::*signal)(Args...))
{
    // The signal pointer is captured by value because the returned function runs after `watching`
    // has ended. The state is both sender and context, so the connection cannot outlive it.
    return [signal](ViewState &data, std::function<void()> count) {
        return QObject::connect(&data, signal, &data, [count](Args...) { count(); });
    };
}

// The title doubles as the identifier, so two calls with the same title describe the same task.
JVItem taskTitled(const QString &title)
{
    JVItem item;
    item.identifier = title;
    item.title = title;
    item.isTask = true;
    return item;
}

// As with tasks, the identifier equals the title, which lets a stored list be compared with a
// separately built one.
List listTitled(const QString &title)
{
    List list;
    list.identifier = title;
    list.title = title;
    return list;
}

// Looks up one table entry by the name a data row carries. Functions cannot be printed as row
// data, so rows hold the name and the test fetches the behaviour here.
ViewStateSetter viewStateSetter(const QString &name)
{
    using namespace NotificationNames;
    // The lambdas below capture these locals by copy, since the returned entry is used after this
    // function has ended.
    const JVItem task = taskTitled(QStringLiteral("Water the plants"));
    const List list = listTitled(QStringLiteral("Home"));
    const QDateTime day = localTime(2026, 3, 11);
    // The whole table is rebuilt per call. Its keys must match the names in
    // `viewStateSetters_data` letter for letter, and a new setter needs both an entry here and a
    // row there.
    const QHash<QString, ViewStateSetter> setters{
        {QStringLiteral("setCurrentView"),
         {[](ViewState &d) { d.setCurrentView(ViewKind::Week); },
          {},
          CurrentViewChanged,
          [](const ViewState &d) { return d.currentView() == ViewKind::Week; }}},
        {QStringLiteral("announceCurrentView"),
         {[](ViewState &d) { d.announceCurrentView(ViewKind::BoardByTag); },
          {},
          CurrentViewChanged,
          [](const ViewState &d) { return d.currentView() == ViewKind::BoardByTag; }}},
        {QStringLiteral("setCurrentList"),
         {[list](ViewState &d) { d.setCurrentList(list); },
          {},
          RefreshItems,
          [list](const ViewState &d) { return d.currentList() == list; }}},
        {QStringLiteral("showCurrentList"),
         {[list](ViewState &d) { d.showCurrentList(list); },
          {},
          RefreshItems,
          [list](const ViewState &d) { return d.currentList() == list; }}},
        {QStringLiteral("setCurrentSelectedItems"),
         {[task](ViewState &d) { d.setCurrentSelectedItems({task}); },
          watching(&ViewState::selectedItemsChanged), CurrentSelectedItemChanged,
          [task](const ViewState &d) { return d.currentSelectedItems() == QList<JVItem>{task}; }}},
        {QStringLiteral("setFocusRunning"),
         {[](ViewState &d) { d.setFocusRunning(true); }, watching(&ViewState::focusRunningChanged),
          RefreshItems, [](const ViewState &d) { return d.isFocusRunning(); }}},
        {QStringLiteral("setSelectedDate"),
         {[day](ViewState &d) { d.setSelectedDate(day); },
          {},
          CurrentSelectedItemChanged,
          [day](const ViewState &d) { return d.selectedDate() == std::optional(day); }}},
        {QStringLiteral("setCurrentListItems"),
         {[task](ViewState &d) { d.setCurrentListItems({task}); },
          {},
          RefreshItems,
          [task](const ViewState &d) { return d.currentListItems() == QList<JVItem>{task}; }}},
        {QStringLiteral("setCurrentListAllItems"),
         {[task](ViewState &d) { d.setCurrentListAllItems({task}); },
          {},
          RefreshItems,
          [task](const ViewState &d) { return d.currentListAllItems() == QList<JVItem>{task}; }}},
        {QStringLiteral("setSearching"),
         {[](ViewState &d) { d.setSearching(true); },
          {},
          RefreshItems,
          [](const ViewState &d) { return d.isSearching(); }}},
        {QStringLiteral("setWidgetStatusChanged"),
         {[](ViewState &d) { d.setWidgetStatusChanged(true); },
          {},
          RefreshItems,
          [](const ViewState &d) { return d.widgetStatusChanged(); }}},
        {QStringLiteral("setBlockRefresh"),
         {[](ViewState &d) { d.setBlockRefresh(true); },
          {},
          RefreshItems,
          [](const ViewState &d) { return d.blockRefresh(); }}},
        {QStringLiteral("setManuallyChangingLayout"),
         {[](ViewState &d) { d.setManuallyChangingLayout(true); },
          {},
          RefreshItems,
          [](const ViewState &d) { return d.isManuallyChangingLayout(); }}},
        {QStringLiteral("saveBoardTableOffsetY"),
         {[](ViewState &d) {
              // Offsets are kept per list title and then per column title: "Home" holds the column
              // "Today" at 40.0.
              d.saveBoardTableOffsetY(QStringLiteral("Home"), {{QStringLiteral("Today"), 40.0}});
          },
          {},
          RefreshItems,
          [](const ViewState &d) {
              // `value` gives an empty map when nothing was saved for "Home", so a lost save shows
              // up as a failed comparison.
              return d.savedBoardTableOffsetY().value(QStringLiteral("Home")) ==
                     QMap<QString, double>{{QStringLiteral("Today"), 40.0}};
          }}},
        {QStringLiteral("setParentItemForDraggingSubtasks"),
         {[task](ViewState &d) { d.setParentItemForDraggingSubtasks(task); },
          {},
          RefreshItems,
          [task](const ViewState &d) {
              // The getter returns an optional. Comparing it with an engaged one also fails when
              // no parent was stored.
              return d.parentItemForDraggingSubtasks() == std::optional(task);
          }}},
        {QStringLiteral("setFocusOn"),
         {[](ViewState &d) { d.setFocusOn(FocusOnType::mid); },
          {},
          CurrentSelectedItemChanged,
          [](const ViewState &d) { return d.focusOn() == FocusOnType::mid; }}},
    };
    // An unknown name yields a default entry whose functions are all empty, which the caller has
    // to test for before calling `set`. The entry is returned by value, so it survives the local
    // table.
    return setters.value(name);
}

class TestViewState : public QObject
{
    Q_OBJECT

private:
    // Non-null from `init` to `cleanup`. `state()` dereferences it without a check, so use it
    // inside test functions.
    std::unique_ptr<ViewState> m_state;
    ViewState &state() { return *m_state; }

private slots:
    // Qt Test runs this before each test function and again before each data row. The emission
    // counts depend on the first call changing the value, so a state left over from another row
    // would break them.
    void init() { m_state = std::make_unique<ViewState>(); }
    // Destroying the state also ends the connections in which it is the sender.
    void cleanup() { m_state.reset(); }

    // Each setter stores its value; one the panes follow emits its signal once, and the same
    // value again emits nothing. Those that announce the change post their notification on
    // every call.
    void viewStateSetters_data()
    {
        QTest::addColumn<QString>("setter");
        // Notifications expected from the first call; the next column counts those the second,
        // equal call adds. The test compares the running total, so 1 and 1 means one and then two.
        QTest::addColumn<int>("postsFirst");
        QTest::addColumn<int>("postsAgain");
        // This row and the next reach the same getter by two routes: the silent one posts nothing,
        // the announcing one posts on both calls. The two list rows form the same kind of pair.
        QTest::newRow("view, silent") << QStringLiteral("setCurrentView") << 0 << 0;
        QTest::newRow("view, announced") << QStringLiteral("announceCurrentView") << 1 << 1;
        QTest::newRow("list, silent") << QStringLiteral("setCurrentList") << 0 << 0;
        QTest::newRow("list, shown") << QStringLiteral("showCurrentList") << 1 << 1;
        // Signal and notification follow different rules here. After two equal calls the watched
        // signal has fired once, but the notification has been posted twice.
        QTest::newRow("selection") << QStringLiteral("setCurrentSelectedItems") << 1 << 1;
        // The watched signal fires once while no notification arrives, so panes that follow this
        // value depend on the signal.
        QTest::newRow("focus period") << QStringLiteral("setFocusRunning") << 0 << 0;
        QTest::newRow("selected date") << QStringLiteral("setSelectedDate") << 0 << 0;
        QTest::newRow("list items") << QStringLiteral("setCurrentListItems") << 0 << 0;
        QTest::newRow("all list items") << QStringLiteral("setCurrentListAllItems") << 0 << 0;
        QTest::newRow("searching") << QStringLiteral("setSearching") << 0 << 0;
        QTest::newRow("widget status") << QStringLiteral("setWidgetStatusChanged") << 0 << 0;
        QTest::newRow("refresh blocked") << QStringLiteral("setBlockRefresh") << 0 << 0;
        QTest::newRow("layout change") << QStringLiteral("setManuallyChangingLayout") << 0 << 0;
        QTest::newRow("board offsets") << QStringLiteral("saveBoardTableOffsetY") << 0 << 0;
        QTest::newRow("dragged subtasks' parent")
            << QStringLiteral("setParentItemForDraggingSubtasks") << 0 << 0;
        QTest::newRow("focused pane") << QStringLiteral("setFocusOn") << 0 << 0;
    }

    // Runs one setter twice with an equal value and compares the counters after each call,
    // separating what depends on a change from what happens per call.
    void viewStateSetters()
    {
        QFETCH(QString, setter);
        QFETCH(int, postsFirst);
        QFETCH(int, postsAgain);
        const ViewStateSetter s = viewStateSetter(setter);
        // Calling an empty std::function throws, so a name missing from the table has to stop the
        // row here.
        QVERIFY(s.set);
        int emitted = 0;
        int posts = 0;
        // Declared after the counters, so it is destroyed before the `posts` variable that the
        // observer's callback writes to.
        QObject context;
        const QMetaObject::Connection watched =
            s.watch ? s.watch(state(), [&emitted] { ++emitted; }) : QMetaObject::Connection();
        // The callback refers to the local `emitted`, while the state lives on until `cleanup`.
        // The guard cuts the connection even when a failed check returns early; for an empty
        // connection, disconnecting does nothing.
        const auto unwatch = qScopeGuard([&watched] { QObject::disconnect(watched); });
        const int once = s.watch ? 1 : 0;
        // The observer must be in place before the first call, or that call's notification would
        // be missed. The default center is shared, so the count covers any post of this name made
        // meanwhile.
        NotificationCenter::defaultCenter().addObserver(
            QString(s.notification), &context, [&posts](const Notification &) { ++posts; });

        s.set(state());
        QVERIFY(s.stored(state()));
        QCOMPARE(emitted, once);
        QCOMPARE(posts, postsFirst);

        // The value is already held, so a change signal must stay at its first count.
        // Notifications may still grow: the selection row goes from 1 to 2.
        s.set(state());
        QVERIFY(s.stored(state()));
        QCOMPARE(emitted, once);
        QCOMPARE(posts, postsFirst + postsAgain);
    }

    // Items compare equal without their tags: an array equal to the one held still replaces it,
    // so the list's items carry the new tags.
    void equalListItemsStillTakeTheNewArray()
    {
        JVItem before;
        before.identifier = QStringLiteral("T");
        before.isTask = true;
        JVItem tagged = before;
        tagged.remindersTags = {QStringLiteral("home")};
        // The precondition of this test. If equality took tags into account, a setter that skipped
        // equal arrays would pass the checks below unnoticed.
        QVERIFY(before == tagged);
        // Fills both arrays first, so the tagged versions meet an equal array and not an empty
        // one.
        state().setCurrentListItems({before});
        state().setCurrentListAllItems({before});
        state().setCurrentListItems({tagged});
        state().setCurrentListAllItems({tagged});
        // `value(0)` returns a default item for an empty array, so a lost array fails the
        // comparison instead of tripping an index assertion.
        QCOMPARE(state().currentListItems().value(0).remindersTags, tagged.remindersTags);
        QCOMPARE(state().currentListAllItems().value(0).remindersTags, tagged.remindersTags);
    }

    // A save keeps the columns saved before and takes the new offsets over the old ones.
    void clearingBoardOffsets()
    {
        // Clearing a state that holds no offsets must leave it empty and not fail.
        state().clearSavedBoardTableOffsetY();
        QVERIFY(state().savedBoardTableOffsetY().isEmpty());
        // Traced for "Home": the first save gives Today 40, the second adds Later 10, and the
        // third changes Today to 25 while Later stays. Replacing the whole map on a save would
        // leave just Today 25.
        state().saveBoardTableOffsetY(QStringLiteral("Home"), {{QStringLiteral("Today"), 40.0}});
        state().saveBoardTableOffsetY(QStringLiteral("Home"), {{QStringLiteral("Later"), 10.0}});
        state().saveBoardTableOffsetY(QStringLiteral("Home"), {{QStringLiteral("Today"), 25.0}});
        QCOMPARE(state().savedBoardTableOffsetY().value(QStringLiteral("Home")),
                 (QMap<QString, double>{{QStringLiteral("Today"), 25.0},
                                        {QStringLiteral("Later"), 10.0}}));
        state().clearSavedBoardTableOffsetY();
        QVERIFY(state().savedBoardTableOffsetY().isEmpty());
    }

    // The announcing members emit their announcement and post their notification on every
    // call, the value changed or not; the silent setters announce nothing. A refresh request
    // is its own signal: it neither announces a new list (which rebuilds the shown page) nor
    // posts.
    void announcements_data()
    {
        using namespace NotificationNames;
        // The key into the call table of `announcements`; both must spell the member alike.
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("notification");
        QTest::addColumn<int>("postsPerCall");
        // Names of the recorded signals one call emits, in order. An empty list demands that none
        // of the four recorded signals fires.
        QTest::addColumn<QStringList>("signalsPerCall");
        QTest::newRow("selection set")
            << QStringLiteral("setCurrentSelectedItems") << QString(CurrentSelectedItemChanged) << 1
            << QStringList{"selectedItemsAnnounced"};
        QTest::newRow("selection announced")
            << QStringLiteral("announceSelectedItems") << QString(CurrentSelectedItemChanged) << 1
            << QStringList{"selectedItemsAnnounced"};
        QTest::newRow("view announced")
            << QStringLiteral("announceCurrentView") << QString(CurrentViewChanged) << 1
            << QStringList{"currentViewAnnounced"};
        QTest::newRow("view, silent") << QStringLiteral("setCurrentView")
                                      << QString(CurrentViewChanged) << 0 << QStringList{};
        QTest::newRow("list shown") << QStringLiteral("showCurrentList") << QString(RefreshItems)
                                    << 1 << QStringList{"itemsRefreshAnnounced"};
        QTest::newRow("items refresh announced")
            << QStringLiteral("announceItemsRefresh") << QString(RefreshItems) << 1
            << QStringList{"itemsRefreshAnnounced"};
        QTest::newRow("list, silent")
            << QStringLiteral("setCurrentList") << QString(RefreshItems) << 0 << QStringList{};
        // The notification column still names RefreshItems, so the row can show that a request
        // posts none of them.
        QTest::newRow("items refresh requested")
            << QStringLiteral("requestItemsRefresh") << QString(RefreshItems) << 0
            << QStringList{"itemsRefreshRequested"};
    }

    // Records all four signals in every row, so a member that emits the wrong one, or an extra
    // one, fails as surely as a member that emits nothing.
    void announcements()
    {
        QFETCH(QString, member);
        QFETCH(QString, notification);
        QFETCH(int, postsPerCall);
        QFETCH(QStringList, signalsPerCall);
        const JVItem task = taskTitled(QStringLiteral("Water the plants"));
        const List list = listTitled(QStringLiteral("Home"));
        const QHash<QString, std::function<void(ViewState &)>> calls{
            {QStringLiteral("setCurrentSelectedItems"),
             [task](ViewState &s) { s.setCurrentSelectedItems({task}); }},
            {QStringLiteral("announceSelectedItems"),
             [](ViewState &s) { s.announceSelectedItems(); }},
            {QStringLiteral("announceCurrentView"),
             [](ViewState &s) { s.announceCurrentView(ViewKind::Week); }},
            {QStringLiteral("setCurrentView"),
             [](ViewState &s) { s.setCurrentView(ViewKind::Week); }},
            {QStringLiteral("showCurrentList"), [list](ViewState &s) { s.showCurrentList(list); }},
            {QStringLiteral("announceItemsRefresh"),
             [](ViewState &s) { s.announceItemsRefresh(); }},
            {QStringLiteral("setCurrentList"), [list](ViewState &s) { s.setCurrentList(list); }},
            {QStringLiteral("requestItemsRefresh"), [](ViewState &s) { s.requestItemsRefresh(); }},
        };
        // A name without an entry gives an empty function, caught by the next check before it
        // could throw on the call.
        const std::function<void(ViewState &)> call = calls.value(member);
        QVERIFY(call);
        QStringList emitted;
        int posts = 0;
        QObject context;
        // Builds one slot per signal, each appending its own name to the shared list, which keeps
        // the order across signals. `name` is kept as a bare pointer, which holds because the
        // callers pass string literals.
        const auto record = [&emitted](const char *name) {
            return [&emitted, name] { emitted << QString::fromLatin1(name); };
        };
        // `context` is the receiver, so these connections end with it on leaving the function,
        // though the state lives on. It is declared after `emitted`, so the list outlasts the
        // slots that write to it.
        connect(&state(), &ViewState::selectedItemsAnnounced, &context,
                record("selectedItemsAnnounced"));
        connect(&state(), &ViewState::currentViewAnnounced, &context,
                record("currentViewAnnounced"));
        connect(&state(), &ViewState::itemsRefreshAnnounced, &context,
                record("itemsRefreshAnnounced"));
        connect(&state(), &ViewState::itemsRefreshRequested, &context,
                record("itemsRefreshRequested"));
        NotificationCenter::defaultCenter().addObserver(
            notification, &context, [&posts](const Notification &) { ++posts; });

        // The second call repeats the same value, which shows that announcing does not depend on a
        // change. For "view announced" the list holds `currentViewAnnounced` twice and `posts` is
        // 2.
        call(state());
        call(state());
        QCOMPARE(emitted, signalsPerCall + signalsPerCall);
        QCOMPARE(posts, 2 * postsPerCall);
    }

    // The nested scopes end in one `listAndViewShown`, when the outer one ends.
    void listAndViewScopes()
    {
        int shown = 0;
        QObject context;
        // Connected before the first scope opens, so a signal sent too early, on entering a scope,
        // would be counted as well.
        connect(&state(), &ViewState::listAndViewShown, &context, [&shown] { ++shown; });
        QVERIFY(!state().showingListAndView());
        {
            // The scopes work by lifetime: the constructor marks the state as showing, the
            // destructor ends that mark. The braces therefore set the moments being tested.
            const ViewState::ListAndViewScope outer(state());
            {
                const ViewState::ListAndViewScope inner(state());
                QVERIFY(state().showingListAndView());
            }
            // The inner scope has just ended. A plain flag reset by any scope's end would already
            // have signalled here and would fail the next check too.
            QCOMPARE(shown, 0);
            QVERIFY(state().showingListAndView());
        }
        QCOMPARE(shown, 1);
        QVERIFY(!state().showingListAndView());
    }
};

// The test class is declared in a .cpp file, so its moc output has to be included after it.
JV_TEST_MAIN(TestViewState)
#include "tst_viewstate.moc"
