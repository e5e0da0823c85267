// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "app/AppDelegate.h"
#include "app/AppMenuRules.h"
#include "app/AppMenus.h"
#include "app/IntroWindow.h"
#include "app/JVMain.h"
#include "editors/DatePickerPanel.h"
#include "model/JVUser.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

using namespace jv;
using namespace jv::test;

namespace {

// Checks the menus at three levels: the rules of AppMenuRules as plain functions, the menus that
// AppMenus::install() puts on a bare QMainWindow, and the whole program started through
// AppDelegate. Menus bring their items up to date on aboutToShow and their enabled state in
// validate(), so the tests emit the signal or call validate() before they look. JVUser and JVData
// are shared by the whole process, which is why the state is reset before and after each test.
calstore::Calendar calendar(const QString &identifier, const QString &title)
{
    calstore::Calendar made;
    made.calendarIdentifier = identifier;
    made.title = title;
    return made;
}

// One text serves as external identifier and title, so an expected link such as "identifier=T1"
// can be read straight off the item.
JVItem item(bool isTask, const QString &external)
{
    JVItem made;
    made.isTask = isTask;
    made.externalIdentifier = external;
    made.title = external;
    return made;
}

// Stands for the desktop's handler of web and mail links.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Keeps repeats, so a page opened twice shows up as two entries.
    QStringList opened;

public slots:
    // QDesktopServices finds this method by the name "open", so it has to remain a slot that takes
    // a QUrl. The fully encoded form keeps percent escapes visible in comparisons.
    void open(const QUrl &url) { opened << url.toString(QUrl::FullyEncoded); }
};

} // namespace

// The Favorites, Lists, Quick Actions and Templates menus, Copy Link and the Help menu.
class TestAppMenus : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetProcessState(); }
    void cleanup() { resetProcessState(); }

    void favouriteShortcuts_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("shortcut");
        // The index counts from 0 and the key from 1, so index 8 gives Alt+9. From index 9 on no
        // single digit is left, and the shortcut is empty.
        QTest::newRow("first") << 0 << "Alt+1";
        QTest::newRow("ninth") << 8 << "Alt+9";
        QTest::newRow("tenth") << 9 << "";
    }

    void favouriteShortcuts()
    {
        QFETCH(int, index);
        QFETCH(QString, shortcut);
        // PortableText gives the same spelling on every platform and in every language, so the
        // table can hold plain text.
        QCOMPARE(AppMenuRules::favouriteShortcut(index).toString(QKeySequence::PortableText),
                 shortcut);
    }

    // The Lists menu follows the sidebar's order; a selected list the order does not name is
    // left out, and so is a list of the order that is not selected.
    void listsInSidebarOrder()
    {
        const QList<calstore::Calendar> every = {
            calendar("c-home", "Home"), calendar("c-work", "Work"), calendar("c-lost", "Lost")};
        // Maps a list's identifier to its calendar's. "c-lost" has no entry, and "l-old" points to
        // a calendar that is not among the existing ones.
        const QMap<QString, QString> map = {
            {"l-home", "c-home"}, {"l-work", "c-work"}, {"l-old", "c-old"}};
        const QStringList order = {"l-work", "l-old", "l-home"};
        const auto titles = [](const QList<calstore::Calendar> &calendars) {
            QStringList result;
            for (const calstore::Calendar &c : calendars)
                result << c.title;
            return result;
        };
        // With everything selected, "l-work" leads to Work, "l-old" leads to no existing calendar
        // and is skipped, and "l-home" leads to Home. Lost is selected, but no list in the order
        // reaches it.
        QCOMPARE(titles(AppMenuRules::orderedLists(CalendarSelection::all(), every, order, map)),
                 (QStringList{"Work", "Home"}));
        // Here Work drops out because it is not selected, and Lost again because the order does
        // not name it.
        QCOMPARE(
            titles(AppMenuRules::orderedLists(
                CalendarSelection::only({calendar("c-home", "Home"), calendar("c-lost", "Lost")}),
                every, order, map)),
            QStringList{"Home"});
        // No selection at all means no lists; it is not taken as "all".
        QVERIFY(AppMenuRules::orderedLists(std::nullopt, every, order, map).isEmpty());
    }

    void taskSelectionRule_data()
    {
        QTest::addColumn<QList<JVItem>>("selected");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("link");
        QTest::newRow("none") << QList<JVItem>{} << false << "";
        // The first selected item decides. An event in front disables the command even though a
        // task follows.
        QTest::newRow("event first")
            << QList<JVItem>{item(false, "E1"), item(true, "T1")} << false << "";
        // The link names only the first task; the event behind it neither blocks nor joins it.
        QTest::newRow("task first") << QList<JVItem>{item(true, "T1"), item(false, "E1")} << true
                                    << "jorvane3://task?identifier=T1";
    }

    void taskSelectionRule()
    {
        QFETCH(QList<JVItem>, selected);
        QFETCH(bool, enabled);
        QFETCH(QString, link);
        QCOMPARE(AppMenuRules::needsTaskSelectionEnabled(selected), enabled);
        // A missing link becomes a null QString, which Qt treats as equal to the empty text in the
        // table.
        QCOMPARE(AppMenuRules::taskLink(selected).value_or(QString()), link);
    }

    // A mnemonic on the first free word start, else the first free letter; a text's own is
    // kept and taken; "&&" is an ampersand, no mnemonic.
    void mnemonics_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("given");
        // Complete takes C and Edit Title takes E. Copy Link finds C taken and moves on to its
        // next word start, L.
        QTest::newRow("word starts") << QStringList{"Complete", "Edit Title", "Copy Link"}
                                     << QStringList{"&Complete", "&Edit Title", "Copy &Link"};
        // Copy has one word only and its C is taken, so the search goes on through its letters and
        // stops at o.
        QTest::newRow("any letter when the starts are taken")
            << QStringList{"Complete", "Copy"} << QStringList{"&Complete", "C&opy"};
        // C belongs to "&Copy" although that text comes second, so Cut has to make do with u.
        QTest::newRow("an own mnemonic is kept and taken")
            << QStringList{"Cut", "&Copy"} << QStringList{"C&ut", "&Copy"};
        QTest::newRow("an ampersand of the text")
            << QStringList{"Tom && Jerry"} << QStringList{"&Tom && Jerry"};
        // Upper and lower case count as the same letter, so "A" finds nothing free and stays
        // without a mnemonic.
        QTest::newRow("no letter left") << QStringList{"a", "A"} << QStringList{"&a", "A"};
    }

    void mnemonics()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, given);
        // Filled with the texts' own mnemonics in a first pass over the whole list. In a single
        // pass Cut would take C before "&Copy" had been seen.
        QSet<QChar> used;
        for (const QString &text : texts) {
            if (const std::optional<QChar> own = AppMenuRules::mnemonicOf(text))
                used.insert(*own);
        }
        QStringList result;
        // Each call has to add the letter it gives to the set, or Copy would get the same C as
        // Complete.
        for (const QString &text : texts)
            result << AppMenuRules::withMnemonic(text, used);
        QCOMPARE(result, given);
    }

    // The window's menus get their mnemonics when they open: one letter each, none twice.
    void menuItemsHaveMnemonics()
    {
        QMainWindow window;
        QMenu *task = window.menuBar()->addMenu(QStringLiteral("&Task"));
        task->addAction(QStringLiteral("Complete"));
        task->addAction(QStringLiteral("Edit Title"));
        window.menuBar()->addMenu(QStringLiteral("&Window"));
        AppMenus::install(&window);
        // Emitting the signal stands for opening the menu and needs no popup on screen.
        emit task->aboutToShow();
        QSet<QChar> letters;
        for (QAction *action : task->actions()) {
            if (action->isSeparator())
                continue;
            const std::optional<QChar> letter = AppMenuRules::mnemonicOf(action->text());
            QVERIFY2(letter, qPrintable(action->text()));
            // Letters must be unique within one menu; other menus may use them again.
            QVERIFY2(!letters.contains(*letter), qPrintable(action->text()));
            letters.insert(*letter);
        }
        // Only two actions were added by hand above, so five letters show that the items install()
        // added to this menu are covered too.
        QVERIFY(letters.size() >= 5);
        // Opening again changes nothing.
        const QString first = task->actions().first()->text();
        // The letters given the first time now count as the texts' own, so a second opening must
        // keep them.
        emit task->aboutToShow();
        QCOMPARE(task->actions().first()->text(), first);
    }

    // On a window: Favorites gets its own menu; opening Lists, Quick Actions or Templates
    // posts "BeforeActionNotification" once first, Favorites does not; Copy Link with an event
    // first leaves the clipboard as it was.
    void menusOnTheWindow()
    {
        // The second template's title is a number. It must still get its place in the menu, with
        // an empty text.
        JVUser::shared().setValue(
            SettingsKey::templates,
            QVariantList{QVariantMap{{"title", "Trip"}}, QVariantMap{{"title", 4}}});
        JVUser::shared().setValue(
            SettingsKey::jvFavs,
            QVariantList{QVariantMap{{"title", "Inbox"}, {"type", 0}, {"favID", "F1"}}});
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("&Task"));
        window.menuBar()->addMenu(QStringLiteral("&Window"));
        AppMenus *menus = AppMenus::install(&window);
        QVERIFY(menus);
        // A second install on the same window returns the object already there and does not add
        // the menus twice.
        QCOMPARE(AppMenus::install(&window), menus);
        int before = 0;
        // The observer writes to a local variable, so it has to be removed before that variable
        // goes out of scope, as the last line of this test does.
        NotificationCenter::defaultCenter().addObserver(
            QStringLiteral("BeforeActionNotification"), this,
            [&before](const Notification &) { ++before; });
        emit menus->favoritesMenu()->aboutToShow();
        QCOMPARE(before, 0);
        emit menus->templatesMenu()->aboutToShow();
        QCOMPARE(before, 1);
        QStringList templates;
        for (QAction *action : menus->templatesMenu()->actions())
            templates << action->text();
        QCOMPARE(templates, (QStringList{"Trip", ""}));
        // Opening these two menus adds one notification each, which takes the count from 1 to 3.
        emit menus->listsMenu()->aboutToShow();
        emit menus->quickActionsMenu()->aboutToShow();
        QCOMPARE(before, 3);

        JVData::shared().viewState().setCurrentSelectedItems({item(false, "E1")});
        // The selection has just changed, so the enabled states are worked out again before they
        // are read.
        menus->validate();
        QVERIFY(!menus->copyLinkAction()->isEnabled());
        QVERIFY(!menus->listsMenu()->menuAction()->isEnabled());
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        // Called directly, past the disabled action, so the method itself has to refuse when an
        // event comes first. The text put on the clipboard beforehand shows whether it wrote
        // anything.
        menus->copyLinkTask();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));

        JVData::shared().viewState().setCurrentSelectedItems({item(true, "T9")});
        menus->validate();
        QVERIFY(menus->copyLinkAction()->isEnabled());
        menus->copyLinkTask();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("jorvane3://task?identifier=T9"));
        NotificationCenter::defaultCenter().removeObservers(this);
    }
    void generalRule_data()
    {
        QTest::addColumn<bool>("hasMainWindow");
        QTest::addColumn<bool>("datePanelOpen");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("window, no panel") << true << false << true;
        QTest::newRow("window, date panel open") << true << true << false;
        // The panel matters only together with a main window; without one the rule answers true
        // even while a panel is open.
        QTest::newRow("no window") << false << true << true;
    }

    void generalRule()
    {
        QFETCH(bool, hasMainWindow);
        QFETCH(bool, datePanelOpen);
        // QTEST compares the result with the "enabled" column directly, so that column needs no
        // QFETCH.
        QTEST(AppMenuRules::generalRuleEnabled(hasMainWindow, datePanelOpen), "enabled");
    }

    // While a date panel is open over the window, Templates and every item built from the data
    // are disabled; the selection still decides Copy Link. Closing the panel enables them again.
    void datePanelDisablesTheItemsBuiltFromData()
    {
        JVUser::shared().setValue(SettingsKey::templates,
                                  QVariantList{QVariantMap{{"title", "Trip"}}});
        JVUser::shared().setValue(
            SettingsKey::jvFavs,
            QVariantList{QVariantMap{{"title", "Inbox"}, {"type", 0}, {"favID", "F1"}}});
        // A selected task allows Copy Link, so the test can tell its rule from that of the date
        // panel.
        JVData::shared().viewState().setCurrentSelectedItems({item(true, "T1")});
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("&Task"));
        AppMenus *menus = AppMenus::install(&window);
        QVERIFY(menus);
        QVERIFY(!menus->isDatePanelOpen());

        // The panel sits inside a holder and not directly on the window, so a panel further down
        // the widget tree has to be found as well.
        auto *holder = new QWidget(&window);
        auto *panel = new DatePickerPanel(holder);
        panel->show();
        QVERIFY(menus->isDatePanelOpen());
        menus->validate();
        QVERIFY(!menus->templatesMenu()->menuAction()->isEnabled());
        QVERIFY(menus->copyLinkAction()->isEnabled());
        // Both menus fill themselves while the panel is open, so their items have to come out
        // disabled from the start.
        emit menus->favoritesMenu()->aboutToShow();
        emit menus->templatesMenu()->aboutToShow();
        for (QMenu *menu : {menus->favoritesMenu(), menus->templatesMenu()}) {
            // One favourite and one template are stored, so each menu holds exactly one item.
            QCOMPARE(menu->actions().size(), 1);
            QVERIFY(!menu->actions().constFirst()->isEnabled());
        }

        // Hiding is enough to count as closed; the panel object still exists.
        panel->hide();
        QVERIFY(!menus->isDatePanelOpen());
        menus->validate();
        QVERIFY(menus->templatesMenu()->menuAction()->isEnabled());
        // The menus are not opened again here, so validate() alone must have enabled the items
        // they already hold.
        for (QMenu *menu : {menus->favoritesMenu(), menus->templatesMenu()})
            QVERIFY(menu->actions().constFirst()->isEnabled());
    }

    void helpMenuOpensItsWindowsAndPages_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("page");
        // The window column holds the class name with its namespace, as className() reports it. A
        // row fills in a window or a page; with both empty the item is expected to be hidden.
        QTest::newRow("help") << "helpWindowAction"
                              << "jv::HelpWindow"
                              << "";
        QTest::newRow("intro") << "introWindowAction"
                               << "jv::IntroWindow"
                               << "";
        QTest::newRow("what's new") << "whatsNewWindowAction"
                                    << "jv::WhatsNewWindow"
                                    << "";
        QTest::newRow("about") << "aboutWindowAction"
                               << "jv::AboutWindow"
                               << "";
        // This build names none of the project's web pages nor a support address: their
        // items are hidden rather than pointing at pages that do not exist.
        QTest::newRow("support, no page") << "supportPageAction"
                                          << ""
                                          << "";
        QTest::newRow("forum, no page") << "forumPageAction"
                                        << ""
                                        << "";
        QTest::newRow("videos, no page") << "videoPageAction"
                                         << ""
                                         << "";
        QTest::newRow("feedback, no address") << "sendFeedbackAction"
                                              << ""
                                              << "";
    }

    // In the launched program each Help item opens its window (a second time the same one,
    // brought forward), or hands its page to the desktop's handler through the link opener,
    // or is hidden when the build has no such page.
    void helpMenuOpensItsWindowsAndPages()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, page);
        // Each row launches the program anew. This folder is removed at the end so that the next
        // launch does not find what this one left.
        const QString calendars = QDir(qEnvironmentVariable("XDG_DATA_HOME"))
                                      .filePath(QStringLiteral("jorvane/calendars"));
        UrlCatcher urls;
        // While these handlers are set, Qt passes https and mailto links to the catcher and not to
        // a browser or mail program.
        for (const char *scheme : {"https", "mailto"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls, "open");
        {
            // The inner block ends the program's life before JVMain is reset and the calendar
            // folder is removed below.
            AppDelegate app;
            app.finishLaunching();
            auto *main = qobject_cast<QMainWindow *>(app.mainWindow());
            QVERIFY(main);
            auto *menus = main->findChild<AppMenus *>();
            QVERIFY(menus);
            QMenu *help = menus->helpMenu();
            QVERIFY(help);
            QCOMPARE(main->menuBar()->actions().constLast(), help->menuAction());
            // The visibility of the items is checked only after the menu has been opened, since
            // that is when it brings them up to date.
            emit help->aboutToShow();
            // No user guide is installed here: its item is hidden, never a dead command.
            auto *guide = help->findChild<QAction *>(QStringLiteral("userGuideAction"));
            QVERIFY(guide);
            QVERIFY(!guide->isVisible());

            auto *action = help->findChild<QAction *>(item);
            QVERIFY(action);
            const bool opensSomething = !window.isEmpty() || !page.isEmpty();
            QCOMPARE(action->isVisible(), opensSomething);
            // Reads as "if it opens something, it must be enabled"; a hidden item may be in either
            // state.
            QVERIFY(!opensSomething || action->isEnabled());
            // Collects the visible top-level windows of the wanted class afresh on each call.
            // Comparing class names as text lets one test body serve all the rows.
            const auto shown = [&window] {
                QList<QWidget *> found;
                for (QWidget *widget : QApplication::topLevelWidgets()) {
                    if (widget->isVisible() &&
                        QLatin1String(widget->metaObject()->className()) == window)
                        found << widget;
                }
                return found;
            };
            // Nothing of this class may be open yet, or the count of 1 after triggering would
            // prove nothing.
            if (!window.isEmpty())
                QVERIFY(shown().isEmpty());
            // Triggered twice on purpose: a window must still be there once, while a page must
            // have been handed over twice.
            action->trigger();
            action->trigger();
            if (!window.isEmpty()) {
                QCOMPARE(shown().size(), 1);
                // For the other window classes the cast gives null and the check is skipped. The
                // introduction has to know that it was opened from the menu.
                if (auto *intro = qobject_cast<IntroWindow *>(shown().constFirst()))
                    QVERIFY(intro->isFromMenu());
                QVERIFY(urls.opened.isEmpty());
            } else {
                // A page opens each time; a hidden item opens nothing even when triggered.
                QCOMPARE(urls.opened, (page.isEmpty() ? QStringList() : QStringList{page, page}));
            }
        }
        // The handlers apply to the whole process and point to a local object, so they are taken
        // out before it is destroyed.
        for (const char *scheme : {"https", "mailto"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        JVMain::reset();
        resetProcessState();
        QDir(calendars).removeRecursively();
    }

    void windowAndFileMenusOpenThePages_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("shown");
        // The second column holds an object name for the two pages and a class name for the sheet;
        // the search below accepts either.
        QTest::newRow("goals") << "goalsPageAction"
                               << "goalsWindow";
        QTest::newRow("next") << "nextPageAction"
                              << "nextPageWindow";
        QTest::newRow("new event") << "newEventAction"
                                   << "jv::NewEventSheet";
    }

    // In the launched program the Window menu opens the Goals and Next pages (a second time
    // the same window) and the File menu the new-event sheet over the main window.
    void windowAndFileMenusOpenThePages()
    {
        QFETCH(QString, item);
        QFETCH(QString, shown);
        const QString calendars = QDir(qEnvironmentVariable("XDG_DATA_HOME"))
                                      .filePath(QStringLiteral("jorvane/calendars"));
        {
            AppDelegate app;
            app.finishLaunching();
            auto *main = qobject_cast<QMainWindow *>(app.mainWindow());
            QVERIFY(main);
            QAction *action = nullptr;
            // The item may be in any menu of the bar, so each is searched by object name and the
            // first match is kept.
            for (QAction *menu : main->menuBar()->actions()) {
                if (menu->menu() && !action)
                    action = menu->menu()->findChild<QAction *>(item);
            }
            QVERIFY(action);
            const auto windows = [&shown] {
                QList<QWidget *> found;
                for (QWidget *widget : QApplication::topLevelWidgets()) {
                    if (widget->isVisible() &&
                        (widget->objectName() == shown ||
                         QLatin1String(widget->metaObject()->className()) == shown))
                        found << widget;
                }
                return found;
            };
            QVERIFY(windows().isEmpty());
            action->trigger();
            // Runs the event loop until the window is there or the time limit is reached, so a
            // window that appears a little later also passes.
            QTRY_COMPARE(windows().size(), 1);
            // Only the two pages are triggered again and must reuse their window; the new-event
            // sheet is left out of this check.
            if (item != QLatin1String("newEventAction")) {
                action->trigger();
                QCOMPARE(windows().size(), 1);
            }
            // The loop runs over a list made once at its start, so closing a window does not
            // disturb it. Closing happens while the program object still exists.
            for (QWidget *window : windows())
                window->close();
        }
        // Comes after the block above, when the program object is gone, and ahead of the folder's
        // removal.
        JVMain::reset();
        resetProcessState();
        QDir(calendars).removeRecursively();
    }
};

JV_TEST_MAIN(TestAppMenus)
#include "tst_appmenus.moc"
