// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "model/JVUser.h"
#include "pages/GoalCategoriesSheet.h"
#include "pages/GoalsPage.h"
#include "pages/SettingsRowList.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

#include <sys/stat.h>

using namespace jv;
using namespace jv::test;

namespace {

// Drives the goals page through its list, edit sheet and categories sheet, then compares what it
// shows with the files it leaves. Goals live in a local copy and a copy in the sync folder, and
// most cases turn on which of them is read and whether either may be written. Each test starts
// with cleared settings and a clock fixed in March 2026, which decides the month shown and the
// keys under which an edit is stored. The files are prepared before openPage, because the page
// loads them as it opens.
const QDateTime kNow(QDate(2026, 3, 9), QTime(10, 0));

// A file that cannot be opened reads as empty bytes, the same as an empty file, so tests that need
// to know whether it is there ask QFileInfo.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Missing parent folders are made first. Writing the sync copy thus also creates the sync folder,
// and its presence changes what the page does.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QString syncCopy()
{
    return Paths::syncFolder() + QStringLiteral("/Documents/Goals.json");
}

QByteArray json(const QVariantMap &map)
{
    return QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact);
}

// Compares by content, so the order of keys and the spacing do not matter. Bytes that are not JSON
// give an empty map, which is why the tests with broken files compare raw bytes instead.
QVariantMap parsed(const QString &path)
{
    return QJsonDocument::fromJson(readFile(path)).object().toVariantMap();
}

// The highest resident size of this process so far ("VmHWM").
qint64 peakResidentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmHWM:    5120 kB" loses its first six characters, is trimmed to "5120 kB"
    // and yields 5120.
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// Reads the setting itself rather than asking the page, so a view that changed without being
// stored is noticed.
int storedRange()
{
    return Defaults::standard()
        .objectForKey(settingsKeyName(SettingsKey::goalsSelectedRange))
        .toInt();
}

} // namespace

// The goals window's page offscreen: Tab cycles the four views and stores the choice, the sync
// copy wins over the local one and both match after an edit, an unreadable file is never
// replaced, and a renamed category takes its goals along in both copies.
class TestGoalsPage : public QObject
{
    Q_OBJECT

private:
    // Optional so that init can start the manual clock and cleanup can end it around each test.
    std::optional<ScopedManualClock> m_clock;
    std::unique_ptr<GoalsPage> m_page;

    GoalsPage &openPage()
    {
        // The new page is built before the assignment destroys an older one. A test that reopens
        // the page resets m_page first, and references to the old page end there.
        m_page = std::make_unique<GoalsPage>();
        m_page->resize(480, 700);
        m_page->show();
        m_page->activateWindow();
        // The result is deliberately unused: a platform that never activates the window costs some
        // waiting but does not fail the test.
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(m_page.get());
        return *m_page;
    }

    // Goes the way a user does: open the row's sheet, apply the text, close the sheet. The row is
    // an index in the list's model, not the number of a category.
    void edit(GoalsPage &page, int row, const QString &text)
    {
        page.editRow(row);
        QVERIFY(page.editSheet());
        page.applyEditedText(text);
        page.editSheet()->close();
    }

private slots:
    void init()
    {
        resetProcessState();
        // A range stored by an earlier test would otherwise decide which view the next page opens
        // with.
        clearStoredSettings();
        JVUser::shared().registerDefaults();
        m_clock.emplace(kNow);
    }
    void cleanup()
    {
        // The page goes first, while the fixed clock and the state it was built with are still
        // there.
        m_page.reset();
        m_clock.reset();
        resetProcessState();
    }

    void tabCyclesTheFourViews()
    {
        GoalsPage &page = openPage();
        // With no stored choice the page opens on Categories, so the cycle below begins with Month
        // and needs four presses to come back.
        QCOMPARE(page.view(), GoalsDocument::View::Categories);
        QVERIFY(page.document().isExample());
        const QList<GoalsDocument::View> order = {
            GoalsDocument::View::Month, GoalsDocument::View::Year, GoalsDocument::View::AllTime,
            GoalsDocument::View::Categories};
        for (const GoalsDocument::View expected : order) {
            QTest::keyClick(page.listView(), Qt::Key_Tab);
            QCOMPARE(page.view(), expected);
            QCOMPARE(storedRange(), int(expected));
        }
        QTest::keyClick(page.listView(), Qt::Key_Tab);
        QCOMPARE(page.view(), GoalsDocument::View::Month);
        QCOMPARE(page.headerText(), QStringLiteral("Goals  March 2026"));
        // Six sections of two rows each make 12. The text stands in the second row of a section:
        // row 1 for the overview, 3 for the first category, 5 for the second.
        QCOMPARE(page.model()->rowCount(), 12); // the overview and five categories
        QVERIFY(page.rightButton()->isEnabled());
        // Two presses lead from Month over Year to AllTime, where there is no later period to go
        // to.
        QTest::keyClick(page.listView(), Qt::Key_Tab);
        QTest::keyClick(page.listView(), Qt::Key_Tab);
        QVERIFY(!page.rightButton()->isEnabled()); // all time
        // Reopened, the page shows the stored view.
        m_page.reset();
        QCOMPARE(openPage().view(), GoalsDocument::View::AllTime);
    }

    void aStoredRangeOutsideTheViewsOpensCategories()
    {
        // The number 7 belongs to none of the views, so the page must not take it over as one.
        Defaults::standard().setInteger(settingsKeyName(SettingsKey::goalsSelectedRange), 7);
        QCOMPARE(openPage().view(), GoalsDocument::View::Categories);
    }

    void theSyncCopyWinsAndBothMatchAfterAnEdit()
    {
        // Both copies fill the same key with different words, so the text in the row tells which
        // file was read.
        writeFile(GoalsDocument::localPath(),
                  json({{"all", QVariantMap{{"overview", "local text"}}}}));
        writeFile(syncCopy(), json({{"all", QVariantMap{{"overview", "synced text"}}}}));
        GoalsPage &page = openPage();
        page.setView(GoalsDocument::View::AllTime);
        QVERIFY(!page.document().isExample());
        QCOMPARE(page.model()->row(1)->text, QStringLiteral("synced text"));
        edit(page, 3, QStringLiteral("Run a marathon")); // the first category, Health
        // The edit is added to the synced text and the result goes into both files, so "local
        // text" is gone from the local copy too.
        const QVariantMap expected{
            {"all", QVariantMap{{"overview", "synced text"}, {"Health", "Run a marathon"}}}};
        QCOMPARE(parsed(syncCopy()), expected);
        QCOMPARE(parsed(GoalsDocument::localPath()), expected);
    }

    void theFirstEditOfTheExampleLandsUnderItsMonth()
    {
        GoalsPage &page = openPage();
        page.setView(GoalsDocument::View::Month);
        QVERIFY(page.document().isExample());
        edit(page, 5, QStringLiteral("Ship it")); // the second category, Career
        // The keys come from the fixed clock: year "2026", then month "3" without a leading zero.
        // Only the edited category is stored; the example's other texts do not reach the file.
        QCOMPARE(parsed(GoalsDocument::localPath()),
                 QVariantMap({{"2026", QVariantMap{{"3", QVariantMap{{"Career", "Ship it"}}}}}}));
        QVERIFY(!QFileInfo::exists(syncCopy())); // no sync folder
    }

    void anUnreadableFileIsLeftAsItIs_data()
    {
        QTest::addColumn<bool>("synced");
        QTest::newRow("the local copy") << false;
        QTest::newRow("the sync copy") << true;
    }
    void anUnreadableFileIsLeftAsItIs()
    {
        QFETCH(bool, synced);
        // Cut off in the middle of a string, so parsing fails outright instead of giving an object
        // with fewer goals.
        const QByteArray broken("{\"all\": {\"overview\": \"half a fi");
        const QString path = synced ? syncCopy() : GoalsDocument::localPath();
        writeFile(path, broken);
        GoalsPage &page = openPage();
        // isVisibleTo asks whether the label would show with its page, so the answer does not
        // depend on the state of the window.
        QVERIFY(page.warningLabel()->isVisibleTo(&page));
        QVERIFY(page.warningLabel()->text().contains(path));
        page.setView(GoalsDocument::View::AllTime);
        // The edit goes through the sheet as usual. What counts is that saving it leaves the half
        // file byte for byte as it was.
        edit(page, 1, QStringLiteral("new words"));
        QCOMPARE(readFile(path), broken);
        // Nor is the other copy written while the first cannot be read.
        QVERIFY(!QFileInfo::exists(synced ? GoalsDocument::localPath() : syncCopy()));
        // A rename cannot carry goals it cannot read: refused.
        QVERIFY(!page.renameCategory(QStringLiteral("Health"), QStringLiteral("Body")));
        QCOMPARE(readFile(path), broken);
    }

    // A synced copy that is far larger than any goals file, a link to a file outside the sync
    // folder or a FIFO, as a sync tool may bring: not read (no allocation of its size, no wait
    // for a writer), said in the log and on the page, and never replaced.
    void aHostileSyncCopyIsNotRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("logged");
        // The sync service hands over regular files and links only: a FIFO counts as no copy
        // on the page, and a save still leaves it alone.
        QTest::addColumn<bool>("toldOnPage");
        QTest::newRow("1 GB") << "large"
                              << "is larger than" << true;
        QTest::newRow("a link to a file outside") << "link"
                                                  << "is a link" << true;
        QTest::newRow("a FIFO") << "fifo"
                                << "is not a regular file" << false;
    }
    void aHostileSyncCopyIsNotRead()
    {
        QFETCH(QString, kind);
        QFETCH(QString, logged);
        QFETCH(bool, toldOnPage);
        QTemporaryDir home;
        const QString sync = home.filePath("sync");
        QVERIFY(QDir().mkpath(sync + "/Documents"));
        qputenv("JORVANE_SYNC_DIR", QFile::encodeName(sync));
        // The variable belongs to the whole process. The guard clears it on every way out,
        // including a failed check that returns early, so later tests do not see this folder.
        const auto unset = qScopeGuard([] { qunsetenv("JORVANE_SYNC_DIR"); });
        const QString path = sync + "/Documents/Goals.json";
        const QString outside = home.filePath("outside.json");
        // These are valid goals, so a link that was followed would load without complaint and
        // could be written to by the edit.
        const QByteArray secret = json({{"all", QVariantMap{{"overview", "not synced"}}}});
        writeFile(outside, secret);
        const QByteArray native = QFile::encodeName(path);
        if (kind == "large") {
            // Sparse: a gigabyte by its size, nothing on the disk.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // 1 << 30 is 1073741824 bytes, all of them zeros when read.
            QVERIFY(file.resize(qint64(1) << 30));
        } else if (kind == "link") {
            QVERIFY(QFile::link(outside, path));
        } else {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        }
        struct stat before;
        // lstat describes the link itself and not the file it points to, so swapping the link for
        // a regular file shows up below.
        QCOMPARE(::lstat(native.constData(), &before), 0);
        // The high-water mark does not fall when memory is freed, so a large buffer still shows
        // after it has been given back.
        const qint64 peakBefore = peakResidentKilobytes();

        // Has to stand before openPage, since the warning is logged while the page loads. The end
        // of the pattern differs for each kind, so the right reason must be given.
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral("goals file .*Goals.json is not read: .*") + logged));
        GoalsPage &page = openPage();
        QCOMPARE(page.warningLabel()->isVisibleTo(&page), toldOnPage);
        QCOMPARE(page.warningLabel()->text().contains(path), toldOnPage);
        page.setView(GoalsDocument::View::AllTime);
        edit(page, 1, QStringLiteral("new words"));
        // Refused for all three kinds, even for the FIFO, about which the page itself shows no
        // warning.
        QVERIFY(!page.renameCategory(QStringLiteral("Health"), QStringLiteral("Body")));

        // Far less than the file's size was taken.
        const qint64 grown = peakResidentKilobytes() - peakBefore;
        // The limit is 256 MB, a quarter of the large file, which leaves ample room for what the
        // page itself needs.
        QVERIFY2(grown < 256 * 1024, qPrintable(QStringLiteral("%1 kB").arg(grown)));
        struct stat after;
        QCOMPARE(::lstat(native.constData(), &after), 0);
        // A new file renamed over the path would have another inode. The mode also carries the
        // file type, so a link or FIFO that became a regular file is caught as well.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(readFile(outside), secret);
        // The page is closed here rather than in cleanup, because the variable and the temporary
        // folder end with this function.
        m_page.reset();
    }

    void aSyncFolderWithoutDocumentsLoadsAsNoSyncCopy()
    {
        // Only the folder itself is made, without Documents in it. The page must settle on the
        // local copy and not be left with a refresh still running.
        QDir().mkpath(Paths::syncFolder());
        writeFile(GoalsDocument::localPath(),
                  json({{"all", QVariantMap{{"overview", "only here"}}}}));
        GoalsPage &page = openPage();
        QVERIFY(!page.isRefreshRunning());
        page.setView(GoalsDocument::View::AllTime);
        QCOMPARE(page.model()->row(1)->text, QStringLiteral("only here"));
    }

    void renamingACategoryInTheSheet()
    {
        // The category appears at all three levels, all time, year and month, because a rename has
        // to reach each of them. The local copy differs, so the result also shows which copy the
        // renamed goals came from.
        writeFile(syncCopy(),
                  json({{"all", QVariantMap{{"Health", "Run"}}},
                        {"2026", QVariantMap{{"year", QVariantMap{{"Health", "Swim"}}},
                                             {"3", QVariantMap{{"Health", "Walk"}}}}}}));
        writeFile(GoalsDocument::localPath(), json({{"all", QVariantMap{{"Health", "stale"}}}}));
        GoalsPage &page = openPage();
        page.openCategoriesSheet();
        auto *sheet = qobject_cast<GoalCategoriesSheet *>(page.categoriesSheet());
        QVERIFY(sheet);
        QCOMPARE(sheet->categories().first(), QStringLiteral("Health"));
        // editSelected works on the table's current item, so the first row, Health, has to be
        // chosen before it.
        sheet->table()->setCurrentItem(sheet->table()->topLevelItem(0));
        sheet->editSelected();
        // Taken names and the overview's key are refused.
        for (const QString &refused : {QStringLiteral("Career"), QStringLiteral("overview")}) {
            // A refusal leaves the edit of Health open: the accepted name further down replaces it
            // without another call of editSelected.
            sheet->textField()->setText(refused);
            sheet->addOrEdit();
            QVERIFY(sheet->messageLabel()->isVisibleTo(sheet));
            QCOMPARE(sheet->categories().first(), QStringLiteral("Health"));
        }
        sheet->textField()->setText(QStringLiteral("Body"));
        sheet->addOrEdit();
        QCOMPARE(sheet->categories().first(), QStringLiteral("Body"));
        // The newer synced goals moved, in both copies, before Close.
        const QVariantMap expected{{"all", QVariantMap{{"Body", "Run"}}},
                                   {"2026", QVariantMap{{"year", QVariantMap{{"Body", "Swim"}}},
                                                        {"3", QVariantMap{{"Body", "Walk"}}}}}};
        // Checked while the sheet is still open: accepting the name has already moved the goals in
        // both files.
        QCOMPARE(parsed(syncCopy()), expected);
        QCOMPARE(parsed(GoalsDocument::localPath()), expected);
        // The list in the settings and the page's own categories are checked only after the sheet
        // has closed, unlike the goals files above.
        sheet->closeSheet();
        QCOMPARE(JVUser::shared().object(SettingsKey::goalCategories).toStringList().first(),
                 QStringLiteral("Body"));
        QCOMPARE(page.categories().first(), QStringLiteral("Body"));
    }
};

JV_TEST_MAIN(TestGoalsPage)
#include "tst_goalspage.moc"
