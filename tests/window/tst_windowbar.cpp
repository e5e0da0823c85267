// SPDX-License-Identifier: GPL-3.0-or-later

#include "MainWindowTestSupport.h"
#include "support/EngineEdits.h"

#include "window/MainWindow.h"
#include "window/WindowBar.h"
#include "window/WindowBarItems.h"
#include "window/WindowBarPopover.h"
#include "window/WindowBarServices.h"
#include "window/WindowBarStrip.h"
#include "window/WindowNotifications.h"

#include <QToolBar>
#include <QToolButton>

using namespace jv;
using namespace jv::test;

namespace {

using Item = WindowBarItems::Item;
using Selected = WindowBarItems::SelectedItem;

// The first flag says whether the item is a task, an event otherwise; the second whether it has a
// link.
const Selected kTask{true, false};
const Selected kTaskWithLink{true, true};
const Selected kEvent{false, false};
const Selected kEventWithLink{false, true};

// Turns the items into their names, so that expectations can be written as text and a failed
// comparison shows readable words.
QStringList names(const QList<Item> &items)
{
    QStringList found;
    for (Item item : items)
        found << WindowBarItems::name(item);
    return found;
}

// Stands in for the application's side of the bar. It answers the visibility question from a plain
// field and notes a quick action as one line, the action's title, a colon and the task titles
// joined by commas, without running anything.
class RecordingBarServices : public WindowBarServices
{
public:
    bool newTaskWindowVisible() const override { return newTaskWindow; }
    bool runsQuickActions() const override { return true; }
    void runQuickAction(const QVariantMap &quickAction, const QList<JVItem> &tasks,
                        QWidget *) override
    {
        QStringList titles;
        for (const JVItem &task : tasks)
            titles << task.title;
        runs << quickAction.value(QStringLiteral("title")).toString() + QLatin1Char(':') +
                    titles.join(QLatin1Char(','));
    }
    // Public and changeable, so a test can open the new-task window in the middle of its run.
    bool newTaskWindow = false;
    QStringList runs;
};

// Changes only the shared view state and never touches the bar. A bar that shows the right items
// afterwards has therefore noticed the change by itself.
void select(const QList<JVItem> &items)
{
    JVData::shared().viewState().setCurrentSelectedItems(items);
}

} // namespace

// The bar under the window's toolbar: which items it shows for a selection, its link and
// placement rules, and the bar on the real window.
class TestWindowBar : public QObject
{
    Q_OBJECT

private slots:
    // Three things decide the items: how many are selected, whether the first is a task, and
    // whether the new-task window is open. The lists are compared in order, so the position of a
    // button is part of the rule.
    void items_data()
    {
        QTest::addColumn<QList<Selected>>("selection");
        QTest::addColumn<bool>("newTaskWindow");
        QTest::addColumn<QStringList>("shown");
        // The favourites strip appears only with an empty selection; once something is selected
        // the favButton takes its place.
        QTest::newRow("nothing selected")
            << QList<Selected>{} << false << QStringList{"addButton", "favs"};
        QTest::newRow("one task") << QList<Selected>{kTask} << false
                                  << QStringList{"addButton",         "favButton",
                                                 "checkButton",       "editTitleButton",
                                                 "quickActionButton", "addSubtaskButton",
                                                 "addNotesButton"};
        // The link button is placed before the notes button and not at the end.
        QTest::newRow("one task with a link")
            << QList<Selected>{kTaskWithLink} << false
            << QStringList{"addButton",       "favButton",         "checkButton",
                           "editTitleButton", "quickActionButton", "addSubtaskButton",
                           "openURLButton",   "addNotesButton"};
        QTest::newRow("one event")
            << QList<Selected>{kEvent} << false << QStringList{"addButton", "favButton"};
        QTest::newRow("one event with a link")
            << QList<Selected>{kEventWithLink} << false
            << QStringList{"addButton", "favButton", "openURLButton"};
        // Editing the title, subtasks, notes and the link belong to a single item, so they go when
        // a second one is selected, although the first task has a link.
        QTest::newRow("two tasks")
            << QList<Selected>{kTaskWithLink, kTask} << false
            << QStringList{"addButton", "favButton", "checkButton", "quickActionButton"};
        // The first item decides on the check button: with the event in front it is missing, with
        // the task in front, in the next row, it is there. The quick actions need just one task
        // anywhere in the selection.
        QTest::newRow("event first, then a task")
            << QList<Selected>{kEventWithLink, kTask} << false
            << QStringList{"addButton", "favButton", "quickActionButton"};
        QTest::newRow("task first, then an event")
            << QList<Selected>{kTask, kEvent} << false
            << QStringList{"addButton", "favButton", "checkButton", "quickActionButton"};
        // An open new-task window outranks the selection and leaves only the add button, and it
        // hides the favourites in the next row as well.
        QTest::newRow("new-task window open, one task")
            << QList<Selected>{kTaskWithLink} << true << QStringList{"addButton"};
        QTest::newRow("new-task window open, nothing selected")
            << QList<Selected>{} << true << QStringList{"addButton"};
    }

    void items()
    {
        QFETCH(QList<Selected>, selection);
        QFETCH(bool, newTaskWindow);
        QFETCH(QStringList, shown);
        QCOMPARE(names(WindowBarItems::items(selection, newTaskWindow)), shown);
    }

    void identifiers()
    {
        // The identifier ends with the same name that the items table uses for this button.
        QCOMPARE(WindowBarItems::identifier(Item::QuickActionButton),
                 QStringLiteral("com.lumbrook.Jorvane3Mac.TouchBarItem.quickActionButton"));
    }

    // An address with a scheme passes unchanged, a bare web address gets one, and otherwise the
    // text is searched for a web link. An empty expectation means that nothing can be opened.
    void linkToOpen_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");
        QTest::newRow("mail link as it is") << "mailto:ann@example.org?subject=Hi"
                                            << "mailto:ann@example.org?subject=Hi";
        QTest::newRow("own scheme as it is") << "jorvane3://open?list=A"
                                             << "jorvane3://open?list=A";
        QTest::newRow("web link") << "https://example.org/a?b=2"
                                  << "https://example.org/a?b=2";
        QTest::newRow("address without scheme completed") << "www.example.org/menu"
                                                          << "https://www.example.org/menu";
        // The leading word http is not taken for an address, and the full stop that ends the
        // sentence is not part of the link.
        QTest::newRow("web link inside text") << "http see http://example.org/x."
                                              << "http://example.org/x";
        // Digits alone do not make an address, so a telephone number opens nothing.
        QTest::newRow("no address") << "call 030 1234567"
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void linkToOpen()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        const std::optional<QUrl> url = WindowBarItems::linkToOpen(link);
        // No link is compared as an empty string, which is how the table writes it.
        QCOMPARE(url ? url->toString() : QString(), opened);
    }

    // All rows place a popover of 300 by 100 in an area of 1000 by 700 that starts at 0, 0.
    void popoverPosition_data()
    {
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QPoint>("position");
        // The top is 50 + 20 = 70, the anchor's y plus its height. QRect::bottom() would give 69,
        // one less.
        QTest::newRow("under the button") << QRect(100, 50, 30, 20) << QPoint(100, 70);
        // From x 900 the popover would end at 1200, so it moves left to 1000 - 300 = 700; the
        // height is not affected.
        QTest::newRow("kept inside on the right") << QRect(900, 50, 30, 20) << QPoint(700, 70);
        // Below the button it would reach 670 + 100 = 770, past 700, so it goes above: 650 - 100 =
        // 550.
        QTest::newRow("above when no room below") << QRect(100, 650, 30, 20) << QPoint(100, 550);
        QTest::newRow("kept inside on the left") << QRect(-40, 50, 30, 20) << QPoint(0, 70);
    }

    void popoverPosition()
    {
        QFETCH(QRect, anchor);
        QFETCH(QPoint, position);
        QCOMPARE(WindowBarItems::popoverPosition(anchor, QSize(300, 100), QRect(0, 0, 1000, 700)),
                 position);
    }

    // Hidden at first; the View menu's command shows it and the choice is kept.
    void viewMenuTogglesTheBarAndKeepsTheChoice()
    {
        // Created before the windows and so destroyed after them, since locals go in reverse
        // order.
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        RecordingPanes panes;
        {
            // The inner block ends this window before the second one is built. The second can then
            // know the choice only from what was stored, not from a window still open.
            MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
            // The window has to be shown first: a child of a hidden window never counts as
            // visible, so the checks on the holder would say nothing about the command.
            window.show();
            auto *holder = window.findChild<QToolBar *>(QStringLiteral("windowBarHolder"));
            QVERIFY(holder);
            QVERIFY(!holder->isVisible());
            QVERIFY(!window.windowBarAction()->isChecked());
            window.windowBarAction()->trigger();
            QVERIFY(holder->isVisible());
            QVERIFY(Defaults::standard().boolForKey(WindowBar::kShownKey));
        }
        MainWindow again(JVData::shared(), jv::test::engineEdits(), panes.panes());
        again.show();
        QVERIFY(again.findChild<QToolBar *>(QStringLiteral("windowBarHolder"))->isVisible());
        QVERIFY(again.windowBarAction()->isChecked());
        // Switching off has to be stored too, or the bar would come back with the next window.
        again.windowBarAction()->trigger();
        QVERIFY(!Defaults::standard().boolForKey(WindowBar::kShownKey));
    }

    // The bar follows the selection; the favourites strip posts the chosen favourite whole and
    // the quick actions run on the selected tasks only.
    void barFollowsTheSelection()
    {
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        // Shared, so the test keeps its own hold on the object to read the recorded runs and to
        // flip newTaskWindow after it is installed.
        auto services = std::make_shared<RecordingBarServices>();
        WindowBarServices::install(services);
        // One favourite has no view entry and the other has one. The second is the one clicked
        // below, to show that such an extra entry travels along.
        const QVariantMap inbox{{"title", "Inbox"}, {"type", 0}, {"favID", "F1"}};
        const QVariantMap week{{"title", "Week"}, {"type", 0}, {"favID", "F2"}, {"view", 2}};
        JVUser::shared().setValue(SettingsKey::jvFavs, QVariantList{inbox, week});
        JVUser::shared().setValue(
            SettingsKey::jvQuickActions2,
            QVariantList{QVariantMap{{"title", "Tomorrow"}}, QVariantMap{{"title", "Flag\nthem"}}});
        JVDB::shared().loadQuickActions();
        // The bar is hidden by default, so the setting is made before the window is built.
        Defaults::standard().setBool(WindowBar::kShownKey, true);

        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        WindowBar *bar = window.windowBar();
        select({});
        QCOMPARE(names(bar->shownItems()), (QStringList{"addButton", "favs"}));
        auto *strip = qobject_cast<WindowBarStrip *>(bar->itemWidget(Item::Favs));
        QVERIFY(strip);
        QCOMPARE(strip->count(), 2);
        QCOMPARE(strip->title(1), QStringLiteral("Week"));

        QList<QVariantMap> posted;
        // The lambda writes to the local list by reference, so the observer has to be removed
        // before the function ends; the last line does that.
        NotificationCenter::defaultCenter().addObserver(
            WindowNotifications::FavSelected, this,
            [&posted](const Notification &n) { posted << n.userInfo; });
        // Emitting the signal by hand tests what follows a click without needing mouse positions;
        // the test after this one uses the real mouse.
        emit strip->clicked(strip->model()->index(1, 0));
        // The posted map equals the stored favourite entry for entry, favID and view included, so
        // the receiver need not look it up again.
        QCOMPARE(posted, QList<QVariantMap>{week});
        // A click in the strip is a command and not a choice that stays, so no entry is left
        // marked.
        QVERIFY(!strip->currentIndex().isValid());

        const JVItem letter = WindowSession::task(QStringLiteral("Post the letter"));
        const JVItem plants = WindowSession::task(QStringLiteral("Water the plants"));
        const JVItem dinner = WindowSession::event(QStringLiteral("Dinner with Ada"));
        // Makes sure the three items were found by title; with an empty one the checks below would
        // test a different selection.
        QVERIFY(!letter.title.isEmpty() && !plants.title.isEmpty() && !dinner.title.isEmpty());
        // The event comes first, which is why the check button is missing although two tasks are
        // selected.
        select({dinner, letter, plants});
        QCOMPARE(names(bar->shownItems()),
                 (QStringList{"addButton", "favButton", "quickActionButton"}));
        bar->showQuickActionsPopover();
        QVERIFY(bar->openPopover());
        // A line break in a title is shown as a space, so the entry stays on one line.
        QCOMPARE(bar->openPopover()->strip()->title(1), QStringLiteral("Flag them"));
        bar->chooseQuickAction(0);
        // Action 0 is Tomorrow. The event is left out and the two tasks keep the order of the
        // selection.
        QCOMPARE(services->runs, QStringList{"Tomorrow:Post the letter,Water the plants"});

        // Setting the field tells the bar nothing. The selection made after it gives the bar its
        // reason to work out the items again.
        services->newTaskWindow = true;
        select({letter});
        QCOMPARE(names(bar->shownItems()), QStringList{"addButton"});
        // Takes the recording object out of the shared place, so that it does not stay installed
        // after this test.
        WindowBarServices::install(nullptr);
        NotificationCenter::defaultCenter().removeObservers(this);
    }

    // The open-link button hands an event's address to the link opener; a favourite whose
    // choice changes the selection rebuilds the bar from inside the strip's own click.
    void buttonsReachTheWindow()
    {
        WindowSession s(QStringLiteral("deletion"), thursdayMorning());
        Defaults::standard().setBool(WindowBar::kShownKey, true);
        JVUser::shared().setValue(SettingsKey::jvFavs,
                                  QVariantList{QVariantMap{{"title", "Inbox"}, {"favID", "F1"}}});
        RecordingPanes panes;
        MainWindow window(JVData::shared(), jv::test::engineEdits(), panes.panes());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        WindowBar *bar = window.windowBar();

        JVItem dinner = WindowSession::event(QStringLiteral("Dinner with Ada"));
        // The link is put on the local item, which reaches the bar through the selection. It has
        // no scheme, so the opener must receive the completed https address.
        dinner.urlString = QStringLiteral("www.example.org/menu");
        select({dinner});
        QCOMPARE(names(bar->shownItems()),
                 (QStringList{"addButton", "favButton", "openURLButton"}));
        auto *open = qobject_cast<QToolButton *>(bar->itemWidget(Item::OpenURLButton));
        QVERIFY(open);
        open->click();
        QCOMPARE(s.services->links, QStringList{"https://www.example.org/menu"});

        // The strip exists only while nothing is selected, so the event has to be deselected
        // before it can be fetched.
        select({});
        auto *strip = qobject_cast<WindowBarStrip *>(bar->itemWidget(Item::Favs));
        QVERIFY(strip);
        // The event is captured by value. Choosing the favourite selects it at once, which makes
        // the bar drop the strip while the strip is still handling the click.
        NotificationCenter::defaultCenter().addObserver(
            WindowNotifications::FavSelected, this,
            [dinner](const Notification &) { select({dinner}); });
        // Sent to the viewport because that is where an item view receives its mouse events.
        // Unlike an emitted signal it runs through the strip's own mouse code, which continues
        // after the rebuild and needs the strip to be alive still.
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, {},
                          strip->visualRect(strip->model()->index(0, 0)).center());
        QCOMPARE(names(bar->shownItems()),
                 (QStringList{"addButton", "favButton", "openURLButton"}));
        // Objects given to deleteLater wait for an event loop, and none is running here. This
        // delivers the waiting deletions, so the next line can check that the old strip is really
        // gone and not just hidden.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!bar->findChild<WindowBarStrip *>());
        // The observer selects an event whenever a favourite is chosen, so it must not stay behind
        // after this test.
        NotificationCenter::defaultCenter().removeObservers(this);
    }
};

JV_TEST_MAIN(TestWindowBar)
#include "tst_windowbar.moc"
