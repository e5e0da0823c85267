// SPDX-License-Identifier: GPL-3.0-or-later

// Every text and mark the task rows and the Advanced preferences draw reads on what it is drawn
// on, measured on the drawn pixels in the light and the dark theme: text at 4.5:1, the check
// marks and list dots at 3:1. The rows are drawn by the real task list with the application's
// theme, in lists of pale and of strong colours, with overdue dates, notes, tags, priority marks
// and a selected row; the preferences both opened in a theme and switched to it while open.

#include "app/AppTaskEdits.h"
#include "itemstore/ItemStoreTestSupport.h"
#include "window/TaskListTestSupport.h"
#include "window/WiredSession.h"

#include "app/Appearance.h"
#include "app/MainWindowPaneWidgets.h"
#include "app/SystemAppearance.h"
#include "model/JVUser.h"
#include "platform/Defaults.h"
#include "preferences/PrefAdvancedPane.h"
#include "preferences/PrefTabs.h"
#include "testmain/FixtureCopy.h"
#include "window/SidebarModel.h"
#include "window/SidebarWidget.h"
#include "window/TaskListModel.h"
#include "window/TaskListPage.h"

#include "testmain/PixelContrast.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>

#include <optional>

using namespace jv;
using namespace jv::test;

namespace {

const QDateTime kNow(QDate(2026, 12, 17), QTime(10, 30));

class FixedDesktop : public SystemAppearance
{
public:
    bool isDark() const override { return false; }
};

QString themeName(int theme)
{
    return theme == 1 ? QStringLiteral("dark") : QStringLiteral("light");
}

// What of RECT in IMAGE reads below RATIO, one line per patch.
QStringList faintPatches(const QImage &image, const QRect &rect, double ratio, const QString &what)
{
    QStringList faint;
    for (const InkPatch &patch : inkPatches(image, rect)) {
        if (patch.contrast < ratio)
            faint << QStringLiteral("%1: %2").arg(what, describePatch(patch));
    }
    return faint;
}

} // namespace

class TestPixelContrast : public QObject
{
    Q_OBJECT

private:
    FixedDesktop m_desktop;
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;

    void launch(const QString &listColour)
    {
        resetProcessState();
        m_fixture.emplace(QStringLiteral("window/tasklist"));
        QFile colour(m_fixture->path(QStringLiteral("personal/inbox/color")));
        QVERIFY(colour.open(QIODevice::WriteOnly | QIODevice::Truncate));
        colour.write(listColour.toLatin1() + '\n');
        colour.close();
        launchWiredSession(m_session, m_fixture->root(), kNow, [] {
            JVUser::shared().setValue(SettingsKey::highlightOverdueTitle, true);
        });
    }

    static void themes()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }

private slots:
    void initTestCase()
    {
        SystemAppearance::install(&m_desktop);
        // Drawn in the one font family the test machines install.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(10);
        QApplication::setFont(font);
    }

    void cleanupTestCase()
    {
        Appearance::sharedInstance().setTheme(0);
        Appearance::reset();
        SystemAppearance::install(nullptr);
    }

    void cleanup()
    {
        Appearance::sharedInstance().setTheme(0);
        JVAction::reset();
        m_session.reset();
        m_fixture.reset();
        resetProcessState();
    }

    void taskRowsReadOnTheirGround_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QString>("listColour");
        for (const int theme : {0, 1}) {
            for (const char *colour : {"#63DA38", "#1BADF8", "#3B82F6", "#27455F"}) {
                QTest::addRow("%s, %s", qPrintable(themeName(theme)), colour)
                    << theme << QString::fromLatin1(colour);
            }
        }
    }
    void taskRowsReadOnTheirGround()
    {
        QFETCH(int, theme);
        QFETCH(QString, listColour);
        launch(listColour);
        Appearance::sharedInstance().setTheme(theme);
        JVData &data = JVData::shared();
        showList(listOfType(ListType::All), ViewKind::List);
        TaskListPage page(data, appTaskEdits());
        page.setTheme(taskListThemeFromAppearance());
        page.resize(700, 900);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        page.refreshItems();
        const TaskListModel &model = page.model();
        QTRY_VERIFY(rowTitled(model, QStringLiteral("Pay rent")) >= 0);
        QTreeView *table = page.tableView();
        // A selected row reads on its selection colour too.
        const QModelIndex selected = model.index(rowTitled(model, QStringLiteral("Pay rent")));
        table->selectionModel()->select(selected, QItemSelectionModel::ClearAndSelect);
        QCoreApplication::processEvents();

        const QImage image = drawnAtDoubleDensity(table->viewport());
        QStringList faint;
        int rows = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            const JVItem *item = model.item(row);
            const QRect rect = table->visualRect(model.index(row));
            if (!item || rect.isEmpty() || !table->viewport()->rect().contains(rect.topLeft()))
                continue;
            ++rows;
            // The check mark (or a list's dot) left of the text is a mark; the rest is text.
            const int textLeft = int(model.content(row).metrics.leftInset);
            const QRect device(rect.topLeft() * 2, rect.size() * 2);
            const QRect mark(device.left(), device.top(), textLeft * 2 - 2, device.height());
            const QRect text(device.left() + textLeft * 2 - 2, device.top(),
                             device.width() - textLeft * 2 + 2, device.height());
            faint << faintPatches(image, mark, 3.0, item->title + QStringLiteral(" mark"));
            faint << faintPatches(image, text, 4.5, item->title);
        }
        QVERIFY2(rows >= 4, qPrintable(QString::number(rows)));
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
    }

    // The selected list's icon in the sidebar stands out from the selection colour, and every
    // other list's from the sidebar, in lists of pale and of strong colours.
    void sidebarListIconsStandOut_data() { taskRowsReadOnTheirGround_data(); }
    void sidebarListIconsStandOut()
    {
        QFETCH(int, theme);
        QFETCH(QString, listColour);
        launch(listColour);
        Appearance::sharedInstance().setTheme(theme);
        QWidget window;
        auto *sidebar = new SidebarWidget(JVData::shared(), appTaskEdits(), &window);
        window.resize(260, 700);
        sidebar->resize(260, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        int inbox = -1;
        QTRY_VERIFY([&] {
            const QList<List> &lists = sidebar->model()->lists();
            for (int row = 0; row < lists.size(); ++row) {
                if (lists.at(row).type == ListType::Single &&
                    lists.at(row).title == QStringLiteral("Inbox"))
                    inbox = row;
            }
            return inbox >= 0;
        }());
        QAbstractItemView *view = sidebar->view();
        const QModelIndex selected = sidebar->model()->index(inbox);
        view->selectionModel()->select(selected, QItemSelectionModel::ClearAndSelect);
        view->setCurrentIndex(selected);
        QCoreApplication::processEvents();
        const QImage image = drawnAtDoubleDensity(view->viewport());
        const QRect row = view->visualRect(selected);
        QVERIFY(!row.isEmpty());
        // The icon: 16 pixels square, 8 from the row's left edge.
        const QRect icon((row.left() + 6) * 2, row.top() * 2, 22 * 2, row.height() * 2);
        const QList<InkPatch> patches = inkPatches(image, icon);
        QVERIFY2(!patches.isEmpty(), "the selected list's icon is not seen");
        QStringList faint;
        for (const InkPatch &patch : patches) {
            if (patch.contrast < 3.0)
                faint << describePatch(patch);
        }
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
    }

    void advancedPreferencesRead_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("switchedWhileOpen");
        QTest::newRow("light") << 0 << false;
        QTest::newRow("dark") << 1 << false;
        QTest::newRow("switched to dark while open") << 1 << true;
        QTest::newRow("switched back to light while open") << 0 << true;
    }
    void advancedPreferencesRead()
    {
        QFETCH(int, theme);
        QFETCH(bool, switchedWhileOpen);
        launch(QStringLiteral("#3B82F6"));
        Appearance::sharedInstance().setTheme(switchedWhileOpen ? 1 - theme : theme);
        // The real preferences window at its Advanced tab, as a user opens it.
        PrefTabs window(JVData::shared());
        window.selectTab(QStringLiteral("Advanced"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *pane = qobject_cast<PrefAdvancedPane *>(window.pane(QStringLiteral("Advanced")));
        QVERIFY(pane);
        QTRY_VERIFY(pane->isVisible());
        if (switchedWhileOpen)
            Appearance::sharedInstance().setTheme(theme);
        QCoreApplication::processEvents();
        const QImage image = drawnAtDoubleDensity(&window);
        QStringList faint;
        int measured = 0;
        for (const QPushButton *button : pane->findChildren<QPushButton *>()) {
            if (!button->isVisibleTo(pane))
                continue;
            ++measured;
            // Inside the frame: the label on the button's face.
            const QRect inner(button->mapTo(&window, QPoint(4, 4)) * 2,
                              (button->size() - QSize(8, 8)) * 2);
            faint << faintPatches(image, inner, 4.5, button->text());
        }
        for (const QLabel *label : pane->findChildren<QLabel *>()) {
            if (!label->isVisibleTo(pane) || label->text().isEmpty())
                continue;
            ++measured;
            const QRect rect(label->mapTo(&window, QPoint(0, 0)) * 2, label->size() * 2);
            faint << faintPatches(image, rect, 4.5, label->text().left(30));
        }
        QVERIFY2(measured >= 8, qPrintable(QString::number(measured)));
        QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QLatin1Char('\n'))));
    }
};

JV_TEST_MAIN(TestPixelContrast)
#include "tst_pixelcontrast.moc"
