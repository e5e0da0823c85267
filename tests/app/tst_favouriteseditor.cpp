// SPDX-License-Identifier: GPL-3.0-or-later

// The favourites editor over a window with the application's menus: after Close saved a
// change, the Favourites menu is built again, and Alt+1 opens its first favourite.

#include "app/AppTaskEdits.h"
#include "itemstore/ItemStoreTestSupport.h"
#include "window/MainWindowTestSupport.h"

#include "app/AppMenus.h"
#include "app/FavouritesEditorOpener.h"
#include "model/JVUser.h"
#include "platform/NotificationCenter.h"
#include "preferences/EditFavouriteDialog.h"
#include "window/MainWindow.h"
#include "window/WindowBar.h"
#include "window/WindowBarStrip.h"
#include "window/WindowNotifications.h"

#include "testmain/TestMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

using namespace jv;
using namespace jv::test;

// Opens the favourites editor on a window, changes the list as a user would, and checks what
// saving and closing rebuilds. The favourites start out in JVUser::shared(), which the whole
// process shares, so the state is reset before and after each test. They must be stored before the
// menus or the window are set up, since both tests first rely on the old number of entries. The
// editor's changes stay in the editor until saveFavoritesAndClose.
class TestFavouritesEditor : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetProcessState(); }
    void cleanup()
    {
        // The observer writes to a local variable of the test, so it must not outlive the test for
        // long; it was added with this object as its key and is removed by it.
        NotificationCenter::defaultCenter().removeObservers(this);
        resetProcessState();
    }

    void closeRebuildsTheMenuAndAltOneOpensTheFirst()
    {
        JVUser::shared().setValue(
            SettingsKey::jvFavs,
            QVariantList{
                QVariantMap{{"title", "Goals"}, {"type", 2}, {"favID", "F1"}, {"identifier", ""}},
                QVariantMap{
                    {"title", "Search"}, {"type", 7}, {"favID", "F2"}, {"identifier", ""}}});
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("&Task"));
        window.menuBar()->addMenu(QStringLiteral("&Window"));
        AppMenus *menus = AppMenus::install(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        EditFavouriteDialog *editor = openFavouritesEditor(&window);
        QVERIFY(editor);
        // Row 1 is "Search". It is renamed to "Find" and must keep its favID, F2: an edit changes
        // the entry in place.
        editor->selectRow(1);
        editor->editSelected();
        editor->titleTextField()->setText(QStringLiteral("Find"));
        editor->saveEditedFavorite();
        QCOMPARE(editor->favourites().at(1).value(QStringLiteral("favID")).toString(),
                 QStringLiteral("F2"));
        // With the edit saved, the next save adds an entry instead of changing one. Index 4 gives
        // a "Today Page" of type 4 as the third row.
        editor->typePopUpButton()->setCurrentIndex(4);
        editor->applyTypeDefaults();
        editor->saveEditedFavorite();
        // Still the two entries from the start, since the editor hasn't been closed yet.
        QCOMPARE(menus->favoritesMenu()->actions().size(), 2);
        // Moves the new row 2 to the top: Goals, Find, Today Page becomes Today Page, Goals, Find.
        editor->moveRows({2}, 0);
        editor->saveFavoritesAndClose();

        const QList<QAction *> actions = menus->favoritesMenu()->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions.first()->text(), QStringLiteral("Today Page"));
        QCOMPARE(actions.at(2)->text(), QStringLiteral("Find"));
        QCOMPARE(actions.first()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_1));

        QVariantMap chosen;
        NotificationCenter::defaultCenter().addObserver(
            QString(WindowNotifications::FavSelected), this,
            [&chosen](const Notification &notification) { chosen = notification.userInfo; });
        // A shortcut is answered only in the active window, so this comes before the key press.
        window.activateWindow();
        QTest::keyClick(&window, Qt::Key_1, Qt::AltModifier);
        QCOMPARE(chosen.value(QStringLiteral("title")).toString(), QStringLiteral("Today Page"));
        QCOMPARE(chosen.value(QStringLiteral("type")).toInt(), 4);
    }

    // The window bar's favourites strip shows the saved favourites at once.
    void closeRebuildsTheWindowBarStrip()
    {
        WindowSession session(QStringLiteral("deletion"), thursdayMorning());
        JVUser::shared().setValue(
            SettingsKey::jvFavs,
            QVariantList{
                QVariantMap{{"title", "Goals"}, {"type", 2}, {"favID", "F1"}, {"identifier", ""}}});
        // Set before the window is built, as the test needs its bar to exist right after.
        Defaults::standard().setBool(WindowBar::kShownKey, true);
        RecordingPanes panes;
        MainWindow window(JVData::shared(), appTaskEdits(), panes.panes());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        WindowBar *bar = window.windowBar();
        QVERIFY(bar);
        auto *strip = qobject_cast<WindowBarStrip *>(bar->itemWidget(WindowBarItems::Item::Favs));
        QVERIFY(strip);
        QCOMPARE(strip->count(), 1);

        EditFavouriteDialog *editor = openFavouritesEditor(&window);
        // Nothing is being edited, so this save adds a second entry, "Search", behind "Goals".
        editor->typePopUpButton()->setCurrentIndex(7);
        editor->applyTypeDefaults();
        editor->saveEditedFavorite();
        editor->saveFavoritesAndClose();
        settle();
        // Asked for again, because a rebuild may have replaced the strip's widget and the pointer
        // from before can't be relied on.
        strip = qobject_cast<WindowBarStrip *>(bar->itemWidget(WindowBarItems::Item::Favs));
        QVERIFY(strip);
        QCOMPARE(strip->count(), 2);
        QCOMPARE(strip->title(1), QStringLiteral("Search"));
    }
};

JV_TEST_MAIN(TestFavouritesEditor)
#include "tst_favouriteseditor.moc"
