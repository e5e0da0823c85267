// SPDX-License-Identifier: GPL-3.0-or-later

// The Lists and Advanced tabs on a copied fixture vdir, with the real item store and writer:
// hiding lists (never the last shown one, other computers' hidden ids kept), the list order
// sheet, the deletion of completed tasks after the question (one commit; todoman agrees), the
// analytics switch, the local cache files, and the time-zone sheet.

#include "PreferencesTestSupport.h"
#include "itemstore/JVData.h"
#include "storewriter/tst_storewriter_support.h"

#include "lists/ListEditorOptions.h"
#include "model/ColorUtils.h"
#include "model/DeviceDefaults.h"
#include "model/SettingsLookups.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"
#include "preferences/PrefAdvancedPane.h"
#include "preferences/PrefAppServices.h"
#include "preferences/PrefForm.h"
#include "preferences/PrefListsPane.h"
#include "preferences/PrefReorder.h"
#include "preferences/PrefTabs.h"
#include "preferences/PrefTimeZoneDialog.h"

#include "testmain/TestMain.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimeZone>

#include <optional>

using namespace jv;
using namespace jv::test;

namespace {

const QString kInbox = QStringLiteral("home/inbox:reminders");
// This is the calendar's identifier. The settings hold list identifiers instead, and
// session.listIdentifier translates one into the other.
const QString kWork = QStringLiteral("home/work:reminders");

// The clock is fixed so that the age of the fixture's completed tasks, and with it the outcome of
// a cut-off, does not depend on the day the tests run.
QDateTime sundayMorning()
{
    return localTime(2026, 3, 15, 10, 30);
}

// Derives from the default services and replaces two calls only, so the others keep their normal
// behaviour.
class RecordingAppServices : public DefaultPrefAppServices
{
public:
    void setAnalyticsCollection(bool on) override
    {
        calls << QStringLiteral("analytics:%1").arg(on);
    }
    void runLoadingJob(int type, QWidget *) override
    {
        calls << QStringLiteral("job:%1").arg(type);
    }
    QStringList calls;
};

// Matches the beginning of the row's text, so the first row that starts with the title wins. It
// gives -1 when none does.
int rowOf(const PrefListsPane &pane, const QString &title)
{
    for (int row = 0; row < pane.tableView()->count(); ++row) {
        if (pane.tableView()->item(row)->text().startsWith(title))
            return row;
    }
    return -1;
}

// Reads the settings file and not the store's memory, so a change that was never saved does not
// show up here.
QStringList storedExcludedLists()
{
    return PreferencesFixture::storedValue(SettingsKey::jvExcludedLists).toStringList();
}

// What todoman lists as completed in the vdir.
QStringList todomanCompleted(const QString &root)
{
    QTemporaryDir home;
    const QString config = home.filePath(QStringLiteral("todoman.py"));
    QFile file(config);
    // A failure is returned as a list entry, so the caller's comparison fails and prints the cause
    // instead of showing an empty list.
    if (!file.open(QIODevice::WriteOnly))
        return {QStringLiteral("no config")};
    file.write(QStringLiteral("path = \"%1/*/*\"\ndate_format = \"%Y-%m-%d\"\n"
                              "time_format = \"%H:%M\"\ndefault_due = 0\ncolor = \"never\"\n"
                              "cache_path = \"%2/todoman.sqlite3\"\n")
                   .arg(root, home.path())
                   .toUtf8());
    file.close();
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("todoman"),
                  {QStringLiteral("--config"), config, QStringLiteral("--porcelain"),
                   QStringLiteral("list"), QStringLiteral("--status"),
                   QStringLiteral("COMPLETED")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {QStringLiteral("todoman failed: ") +
                QString::fromUtf8(process.readAllStandardError())};
    QStringList summaries;
    for (const QJsonValue task : QJsonDocument::fromJson(process.readAllStandardOutput()).array())
        summaries.append(task.toObject().value(QLatin1String("summary")).toString());
    summaries.sort();
    return summaries;
}

QStringList remainingTitles(const QString &folder)
{
    QStringList titles;
    const QMap<QString, QByteArray> files = icsFiles(folder);
    for (const QByteArray &content : files) {
        // Takes everything after the first colon, so a title with a colon of its own stays whole:
        // "SUMMARY:Call: Ada" gives "Call: Ada".
        for (const QString &line : linesNamed(content, QStringLiteral("SUMMARY")))
            titles << line.section(QLatin1Char(':'), 1);
    }
    titles.sort();
    return titles;
}

// The text has to match exactly. Callers click the result unchecked, so a changed button title
// stops the test with a null pointer.
QAbstractButton *buttonTitled(QMessageBox *box, const QString &title)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

} // namespace

class TestListsAndAdvanced : public QObject
{
    Q_OBJECT

private:
    // The dates and view state the panes are handed.
    JVData m_data;

private slots:
    // --- the Lists tab

    void theLastShownListCannotBeHidden()
    {
        PreferencesFixture fixture;
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        PrefListsPane pane;
        QCOMPARE(pane.tableView()->count(), 3);
        const int inbox = rowOf(pane, QStringLiteral("Inbox"));
        const int work = rowOf(pane, QStringLiteral("Work"));
        const int office = rowOf(pane, QStringLiteral("Office"));
        QVERIFY(inbox >= 0 && work >= 0 && office >= 0);
        pane.tableView()->item(inbox)->setCheckState(Qt::Unchecked);
        pane.tableView()->item(work)->setCheckState(Qt::Unchecked);
        // The two changes reach the settings file only after the delayed save has had time to run.
        session.advance(1.0);
        const QStringList twoHidden = storedExcludedLists();
        QCOMPARE(twoHidden.size(), 2);
        // The third is the last shown one: its box comes back and nothing is written.
        pane.tableView()->item(office)->setCheckState(Qt::Unchecked);
        // The box is checked again at once, without advancing the clock, so the refusal happens
        // while the click is handled.
        QCOMPARE(pane.tableView()->item(office)->checkState(), Qt::Checked);
        QCOMPARE(storedExcludedLists(), twoHidden);
        QCOMPARE(pane.excludedLists().size(), 2);
    }

    void hidingAListTakesItsTasksAwayAndKeepsOtherComputersIds()
    {
        PreferencesFixture fixture;
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        PreferencesFixture::setAutoSync(false);
        const QString workList = session.listIdentifier(kWork);
        QVERIFY(!workList.isEmpty());
        // Counts afresh from the store on each call, so the same lambda serves before hiding,
        // while hidden and after showing again.
        const auto workTasks = [&workList] {
            int count = 0;
            for (const JVItem &item : JVDB::shared().tasksArray())
                count += item.calendarJVIdentifier == workList;
            return count;
        };
        // The list must have tasks to begin with, or the count of 0 further down would prove
        // nothing.
        QVERIFY(workTasks() > 0);
        // A list hidden on another computer: its id has no calendar here.
        JVDB::shared().setExcludedLists({QStringLiteral("L-other-computer")});
        JVDB::shared().saveLists();
        // Goes through the tab window, so this also covers how the window creates and hands out
        // the Lists pane.
        PrefTabs window(m_data);
        window.selectTab(QStringLiteral("Lists"));
        auto *pane = qobject_cast<PrefListsPane *>(window.pane(QStringLiteral("Lists")));
        QVERIFY(pane);
        // The row is looked up again before each change, because the table may have been rebuilt
        // since the last one.
        pane->tableView()->item(rowOf(*pane, QStringLiteral("Work")))->setCheckState(Qt::Unchecked);
        session.advance(1.0);
        QCOMPARE(workTasks(), 0);
        // The order is part of the check: the list hidden here comes first, and the identifier
        // without a calendar follows.
        QCOMPARE(storedExcludedLists(),
                 (QStringList{workList, QStringLiteral("L-other-computer")}));
        // Showing it again keeps the other computer's id too.
        pane->tableView()->item(rowOf(*pane, QStringLiteral("Work")))->setCheckState(Qt::Checked);
        session.advance(1.0);
        QCOMPARE(storedExcludedLists(), QStringList{"L-other-computer"});
        QVERIFY(workTasks() > 0);
    }

    void theListOrderKeepsListsNotShown_data()
    {
        QTest::addColumn<QStringList>("old");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("merged");
        // A, B and C take the places 0, 2 and 3 in the old order, and these are refilled with C, A
        // and B. X is not shown and stays at place 1, which gives C, X, A, B.
        QTest::newRow("hidden one keeps its place")
            << QStringList{"A", "X", "B", "C"} << QStringList{"C", "A", "B"}
            << QStringList{"C", "X", "A", "B"};
        // Two old places take B and A. N has no old place and goes to the end.
        QTest::newRow("a new list follows")
            << QStringList{"A", "B"} << QStringList{"B", "A", "N"} << QStringList{"B", "A", "N"};
        // With nothing shown there is nothing to refill, so the old order comes back unchanged and
        // is not emptied.
        QTest::newRow("nothing shown")
            << QStringList{"A", "X"} << QStringList{} << QStringList{"A", "X"};
    }

    void theListOrderKeepsListsNotShown()
    {
        QFETCH(QStringList, old);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, merged);
        QCOMPARE(PrefListsRules::merged(old, shown), merged);
    }

    void theListOrderSheetWritesADroppedOrder()
    {
        PreferencesFixture fixture;
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        PreferencesFixture::setAutoSync(true);
        JVDB &store = JVDB::shared();
        // The refreshed order is the baseline, taken before a sheet is opened.
        const QStringList before = store.refreshListOrder();
        {
            PrefEditListOrderDialog sheet;
            QCOMPARE(sheet.listsArray().size(), 3);
            // Done without a move has to leave the order as it was.
            sheet.doneButtonAction();
            QCOMPARE(store.listOrder(), before);
        }
        PrefEditListOrderDialog sheet;
        // Moves the last of the three lists to the front.
        sheet.tableView()->dropRows({2}, 0);
        // The sheet works with calendar identifiers while the saved order holds list identifiers,
        // so this one is translated before the comparison.
        const QString moved = sheet.listsArray().first().calendarIdentifier;
        sheet.doneButtonAction();
        QCOMPARE(store.listOrder().first(), session.listIdentifier(moved));
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::jvListOrder).toStringList(),
                 store.listOrder());
    }

    // --- the Advanced tab

    void cutOffs_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("option");
        QTest::addColumn<QDate>("cutOff");
        // Three months before 31 May would be 31 February, so the date is cut to the month's last
        // day: the 28th, or the 29th in the leap year of the next row.
        QTest::newRow("31 May, 3 months") << QDate(2026, 5, 31) << 1 << QDate(2026, 2, 28);
        QTest::newRow("31 May of a leap year") << QDate(2024, 5, 31) << 1 << QDate(2024, 2, 29);
        // Option 0 goes to the first day of the previous month, whatever today's day is, so 31
        // March gives 1 February.
        QTest::newRow("31 March, previous month") << QDate(2026, 3, 31) << 0 << QDate(2026, 2, 1);
        // The previous month of January lies in the year before.
        QTest::newRow("15 January, previous month")
            << QDate(2026, 1, 15) << 0 << QDate(2025, 12, 1);
        // Option 2 gives 1 January of the current year, here the same day as today.
        QTest::newRow("1 January, this year") << QDate(2026, 1, 1) << 2 << QDate(2026, 1, 1);
    }

    void cutOffs()
    {
        QFETCH(QDate, today);
        QFETCH(int, option);
        QFETCH(QDate, cutOff);
        // The cut-off is the local start of the day. Comparing with a filled optional also fails
        // when the function returns no date.
        QCOMPARE(StoreWriter::completedTasksCutOff(option, today.startOfDay()),
                 std::optional<QDateTime>(cutOff.startOfDay()));
    }

    void completedTasksOlderThanTheCutOffGoAfterTheQuestion()
    {
        PreferencesFixture fixture;
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        const QString root = session.vdir().root();
        const QStringList completedBefore = todomanCompleted(root);
        QCOMPARE(completedBefore, (QStringList{"Filed invoices", "Old errand", "Recent errand",
                                               "Renewed passport"}));
        // The exact bytes are kept, so a rewrite of an inbox file would show even if its tasks
        // stayed the same.
        const QMap<QString, QByteArray> inboxBefore = icsFiles(session.vdir().path("home/inbox"));
        PrefAdvancedPane pane;
        pane.button(QStringLiteral("deleteCompletedOptionButton"))->click();
        QMessageBox *question = pane.question();
        QVERIFY(question);
        // Gives a deletion that wrongly started before the answer the time to show itself.
        session.advance(1.0);
        // Nothing goes before the answer.
        QCOMPARE(todomanCompleted(root), completedBefore);
        // The spy is created after that wait, so it counts only the commits that follow the
        // answer.
        QSignalSpy commits(&session.store(), &calstore::CalendarStore::changed);
        // 15 March: three months back is 15 December; only the November task is older.
        buttonTitled(question, QStringLiteral("Older than 3 months"))->click();
        session.advance(1.0);
        // One change signal means the deletion was made as a single commit and not task by task.
        QCOMPARE(commits.count(), 1);
        QCOMPARE(todomanCompleted(root),
                 (QStringList{"Filed invoices", "Old errand", "Recent errand"}));
        // "Renewed passport" is gone. "Quarterly report" was not in the completed list and has to
        // stay, as does the completed but newer "Filed invoices".
        QCOMPARE(remainingTitles(session.vdir().path("home/work")),
                 (QStringList{"Filed invoices", "Quarterly report"}));
        QCOMPARE(icsFiles(session.vdir().path("home/inbox")), inboxBefore);
    }

    // The maintenance buttons' red and the switches' descriptions stay readable on a dark
    // palette: red 4.5:1 on the button face, descriptions enabled text 4.5:1 on the window, not
    // greyed out; a pane open while the theme turns dark takes the new colours at once.
    void advancedTextsAreReadableOnDark_data()
    {
        QTest::addColumn<bool>("openBeforeTheSwitch");
        QTest::newRow("opened on dark") << false;
        QTest::newRow("switched to dark while open") << true;
    }
    void advancedTextsAreReadableOnDark()
    {
        QFETCH(bool, openBeforeTheSwitch);
        PreferencesFixture fixture;
        // The palette belongs to the whole application, so the old one is kept and put back at the
        // end for the slots that follow.
        const QPalette before = QApplication::palette();
        QPalette dark(QColor(54, 54, 54), QColor(42, 42, 42));
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        // By the usual WCAG formula, this grey of 110 on the window's 42 reaches only about 2.8:1.
        // A description drawn in the placeholder colour would therefore fail the 4.5:1 check
        // below.
        dark.setColor(QPalette::PlaceholderText, QColor(110, 110, 110));
        // The optional lets the same checks run on a pane built either before or after the palette
        // changes.
        std::optional<PrefAdvancedPane> open;
        if (openBeforeTheSwitch)
            open.emplace();
        QApplication::setPalette(dark);
        {
            if (!open)
                open.emplace();
            PrefAdvancedPane &pane = *open;
            for (const char *name : {"moveURLButton", "deleteAllCompletedButton"}) {
                const QPalette shown = pane.button(QLatin1String(name))->palette();
                QVERIFY(contrastRatio(shown.color(QPalette::ButtonText),
                                      shown.color(QPalette::Button)) >= 4.5);
                // Styles draw a dark button's face lighter than the button colour.
                QVERIFY(contrastRatio(shown.color(QPalette::ButtonText),
                                      shown.color(QPalette::Button).lighter(130)) >= 4.5);
                // Lightening the text until it is readable must not change its hue, so the buttons
                // stay recognisably red.
                QCOMPARE(shown.color(QPalette::ButtonText).hslHue(), QColor(Qt::red).hslHue());
            }
            // Counts the labels that were checked. Without it, a reworded description would match
            // nothing and the loop would pass without testing.
            int descriptions = 0;
            for (const QLabel *label : pane.findChildren<QLabel *>()) {
                if (!label->text().startsWith(QLatin1String("Shows past calendar events")))
                    continue;
                ++descriptions;
                QVERIFY(label->isEnabled());
                const QPalette shown = label->palette();
                // foregroundRole names the palette role the label really paints its text with, so
                // a label switched to another role is measured correctly.
                QVERIFY2(contrastRatio(shown.color(label->foregroundRole()),
                                       shown.color(QPalette::Window)) >= 4.5,
                         qPrintable(shown.color(label->foregroundRole()).name()));
            }
            QCOMPARE(descriptions, 1);
        }
        // The pane is destroyed while the dark palette is still set, so it does not have to follow
        // the change back.
        open.reset();
        QApplication::setPalette(before);
    }

    void cancelDeletesNothing()
    {
        PreferencesFixture fixture;
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        const QMap<QString, QByteArray> work = icsFiles(session.vdir().path("home/work"));
        PrefAdvancedPane pane;
        pane.button(QStringLiteral("deleteAllCompletedButton"))->click();
        QVERIFY(pane.question());
        buttonTitled(pane.question(), QStringLiteral("Cancel"))->click();
        // Time passes before the files are compared, so that a deletion delayed past the click
        // would be noticed.
        session.advance(1.0);
        QCOMPARE(icsFiles(session.vdir().path("home/work")), work);
    }

    void maintenanceAsksFirst()
    {
        PreferencesFixture fixture;
        auto app = std::make_shared<RecordingAppServices>();
        PrefAppServices::install(app);
        PrefAdvancedPane pane;
        for (const char *name : {"moveURLButton", "convertButton", "resetCalendarButton"}) {
            pane.button(QLatin1String(name))->click();
            // The button's name is the failure message, since the loop runs the same check for
            // three buttons.
            QVERIFY2(pane.question(), name);
            QVERIFY(app->calls.isEmpty());
            buttonTitled(pane.question(), QStringLiteral("Cancel"))->click();
        }
        // Three cancelled questions must leave no job behind. Only the confirmed move below starts
        // one, and it is recorded with type 1.
        QVERIFY(app->calls.isEmpty());
        pane.button(QStringLiteral("moveURLButton"))->click();
        buttonTitled(pane.question(), QStringLiteral("Move"))->click();
        QCOMPARE(app->calls, QStringList{"job:1"});
        // The recorder is uninstalled by hand, because the fixture used here looks after the sync
        // and preferences services only.
        PrefAppServices::install(nullptr);
    }

    void analyticsRecordOnlyWhileTheSwitchShowsOn()
    {
        PreferencesFixture fixture;
        auto app = std::make_shared<RecordingAppServices>();
        PrefAppServices::install(app);
        // Registers the device's defaults, so that the switch starts from the state of a new
        // installation, which is off.
        DeviceDefaults::registerLocalDefaults();
        Defaults &device = Defaults::standard();
        {
            PrefAdvancedPane pane;
            QVERIFY(!pane.analyticsSendButton()->isChecked());
            // Switching on takes effect at once, without a question. Only switching off has to be
            // confirmed.
            pane.analyticsSendButton()->click();
            QCOMPARE(app->calls, QStringList{"analytics:1"});
            // Both keys have to be false before analyticsOn reports true.
            QVERIFY(!device.boolForKey(QStringLiteral("analyticsOptOut")));
            QVERIFY(!device.boolForKey(QStringLiteral("analyticsOptOutD")));
            QVERIFY(PrefAdvancedPane::analyticsOn());
            // Off, then Cancel: still on, nothing changed.
            pane.analyticsSendButton()->click();
            QVERIFY(pane.question());
            buttonTitled(pane.question(), QStringLiteral("Cancel"))->click();
            QVERIFY(pane.analyticsSendButton()->isChecked());
            QVERIFY(PrefAdvancedPane::analyticsOn());
            pane.analyticsSendButton()->click();
            buttonTitled(pane.question(), QStringLiteral("Yes"))->click();
            // The cancelled attempt left no entry, so there is one call for each real change.
            QCOMPARE(app->calls, (QStringList{"analytics:1", "analytics:0"}));
            QVERIFY(device.boolForKey(QStringLiteral("analyticsOptOut")));
        }
        // Opted out, or never opted in: the switch shows off.
        device.setValue(QStringLiteral("analyticsOptOutD"), false);
        // analyticsOptOut is still true from the block above, so a false in the other key alone
        // must not make a new pane show the switch on.
        PrefAdvancedPane again;
        QVERIFY(!again.analyticsSendButton()->isChecked());
        PrefAppServices::install(nullptr);
    }

    // "Your Addresses": what is typed is taken when Return is pressed, kept as addresses alone,
    // and an invitation to one of them offers its answers at once; emptied, none does. A pane
    // opened again shows the kept addresses.
    void theUsersAddressesAnswerInvitations()
    {
        PreferencesFixture fixture;
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        const QString invite = QStringLiteral("event-invite");
        {
            PrefAdvancedPane pane;
            QLineEdit *field = pane.calendarAddressesField();
            QVERIFY(field);
            // Starts from an empty field. Return stores the empty list, and the invitation then
            // reports -1 because no participant counts as the user.
            field->clear();
            QTest::keyClick(field, Qt::Key_Return);
            session.session().refresh();
            QCOMPARE(StoreWriter::shared().currentUserParticipantStatus(invite), -1);

            QTest::keyClicks(field, QStringLiteral("nobody, mailto:Me@Example.org;"));
            QTest::keyClick(field, Qt::Key_Return);
            QCOMPARE(field->text(), QStringLiteral("Me@Example.org"));
            // The session is refreshed before the status is asked for again, so the answer
            // reflects the new addresses.
            session.session().refresh();
            QCOMPARE(StoreWriter::shared().currentUserParticipantStatus(invite),
                     int(calstore::ParticipantStatus::Pending));
        }
        QCOMPARE(Defaults::standard()
                     .objectForKey(QStringLiteral("calendarUserAddresses"))
                     .toStringList(),
                 QStringList{QStringLiteral("Me@Example.org")});
        // A new pane has only the stored addresses to go by, so this checks the reading side.
        PrefAdvancedPane again;
        QCOMPARE(again.calendarAddressesField()->text(), QStringLiteral("Me@Example.org"));
    }

    void aFreshInstallShowsTheLabDefaults()
    {
        PreferencesFixture fixture;
        PrefAdvancedPane pane;
        // Looks a check box up by name and uses it unchecked, so it suits only controls that
        // exist. The absent one at the end is tested through the form instead.
        const auto on = [&pane](const char *name) {
            return qobject_cast<QCheckBox *>(pane.form()->control(QLatin1String(name)))
                ->isChecked();
        };
        QVERIFY(on("labCheckButton4"));
        QVERIFY(on("labCheckButton5"));
        QVERIFY(on("labCheckButton7"));
        QVERIFY(!on("labCheckButton2"));
        QVERIFY(!on("labCheckButton3"));
        QVERIFY(!on("labCheckButton8"));
        QVERIFY(!on("deleteNotConfirmCheckButton"));
        // The old system's identifier switch has no meaning here.
        QVERIFY(!pane.form()->control(QStringLiteral("labCheckButton6")));
    }

    void localCacheFilesGoButTheUsersGoalsStay()
    {
        PreferencesFixture fixture;
        WriterSession session(QStringLiteral("basic"), sundayMorning());
        // Something has to be recorded first, so that the empty list after the cleanup shows that
        // it was cleared.
        ListEditorOptions::recordPreviousSortOption({QStringLiteral("priority")});
        const QString local = Paths::localDocumentsFolder() + QStringLiteral("/Goals.json");
        const QString synced =
            SettingsLookups::syncDocumentsFolder() + QStringLiteral("/Goals.json");
        // Creates the parent folder when needed and reports success only if the file opened and
        // both bytes of "{}" were accepted.
        const auto write = [](const QString &path) {
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("{}") == 2;
        };
        // Without a sync folder the local copy is the only one: it stays.
        QVERIFY(write(local));
        // Removes the whole sync folder, so the file in the local folder is the only copy of the
        // goals.
        QDir(Paths::syncFolder()).removeRecursively();
        PrefAdvancedPane::deleteLocalCacheFiles();
        session.advance(1.0);
        QVERIFY(QFile::exists(local));
        // The cleanup did run: the recorded sort option is gone even though the goals file was
        // kept.
        QVERIFY(ListEditorOptions::previousSortOptions().isEmpty());
        // With the goals in the sync folder the local copy goes, the synced one stays.
        QVERIFY(write(synced));
        // The same call now deletes the local file, because this time a copy exists in the sync
        // folder.
        PrefAdvancedPane::deleteLocalCacheFiles();
        session.advance(1.0);
        QVERIFY(!QFile::exists(local));
        QVERIFY(QFile::exists(synced));
        // The calendar files are the user's data and not a cache, so they must outlive both
        // cleanups.
        QVERIFY(QFile::exists(session.vdir().path("home/work/ancient.ics")));
    }

    // --- the time-zone sheet

    void timeZoneSearch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::newRow("new york") << "new york" << true;
        // The words may come in either order and in lower case, but an extra space, as in the next
        // two rows, leaves no match.
        QTest::newRow("york new") << "york new" << true;
        QTest::newRow("two spaces") << "new  york" << false;
        QTest::newRow("trailing space") << "york " << false;
        QTest::newRow("an abbreviation") << "cet" << false;
        QTest::newRow("empty") << "" << false;
    }

    void timeZoneSearch()
    {
        QFETCH(QString, text);
        QFETCH(bool, found);
        const QList<PrefTimeZoneRules::Zone> matches =
            PrefTimeZoneRules::matchingZones(PrefTimeZoneRules::allZones(), text);
        const bool hasNewYork = std::any_of(matches.cbegin(), matches.cend(), [](const auto &z) {
            return z.name == QLatin1String("America/New_York");
        });
        QCOMPARE(hasNewYork, found);
        // For a search that should not find New York the result has to be empty. The abbreviation
        // is exempt, as it may match the name of another zone.
        if (!found)
            QVERIFY(text == QLatin1String("cet") || matches.isEmpty());
    }

    void timeZoneSheetStoresAKnownZone()
    {
        PreferencesFixture fixture;
        PrefTimeZoneDialog sheet;
        // The sheet is shown because the checks below use its visibility to tell whether it was
        // closed.
        sheet.show();
        QTest::keyClicks(sheet.timeZoneComboBox(), QStringLiteral("paris"));
        QVERIFY(sheet.isExpanded());
        // "paris" is a search text and not a zone name, so saving it is refused: nothing is stored
        // and the sheet stays open.
        sheet.saveTimeZoneButtonAction();
        QVERIFY(!PreferencesFixture::storedValue(SettingsKey::v3TimeZone).isValid());
        QVERIFY(sheet.isVisible());
        // The first Return replaces the search text with the matching zone. The second finds a
        // complete name and must leave it alone.
        QTest::keyClick(sheet.timeZoneComboBox(), Qt::Key_Return);
        QCOMPARE(sheet.timeZoneComboBox()->text(), QStringLiteral("Europe/Paris"));
        QTest::keyClick(sheet.timeZoneComboBox(), Qt::Key_Return);
        QCOMPARE(sheet.timeZoneComboBox()->text(), QStringLiteral("Europe/Paris"));
        // A picked item brings its abbreviation, which Done cuts off.
        sheet.timeZoneComboBox()->setText(PrefTimeZoneRules::displayText(
            PrefTimeZoneRules::zone(QByteArrayLiteral("Europe/Paris"))));
        sheet.saveTimeZoneButtonAction();
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::v3TimeZone).toString(),
                 QStringLiteral("Europe/Paris"));
        QVERIFY(!sheet.isVisible());
        PrefTimeZoneDialog automatic;
        automatic.automaticButtonAction();
        const QVariant stored = PreferencesFixture::storedValue(SettingsKey::v3TimeZone);
        // The automatic choice is stored as an empty text, not by removing the key. The validity
        // check tells the two apart, since a missing value would also convert to an empty string.
        QVERIFY(stored.isValid());
        QCOMPARE(stored.toString(), QString());
        // Erasing the text empties and closes the list.
        PrefTimeZoneDialog erased;
        // Searches first so that the list has entries, because otherwise the empty list after
        // erasing would prove nothing.
        erased.filterZones(QStringLiteral("paris"));
        erased.filterZones(QString());
        QVERIFY(!erased.isExpanded());
        QVERIFY(erased.listsArray().isEmpty());
    }
};

JV_TEST_MAIN(TestListsAndAdvanced)
#include "tst_listsandadvanced.moc"
