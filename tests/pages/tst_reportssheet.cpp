// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "window/WiredSession.h"

#include "actions/JVAction.h"
#include "itemstore/ItemStoreSyncServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/SettingsKeys.h"
#include "pages/ReportPeriod.h"
#include "pages/ReportRowsModel.h"
#include "pages/ReportsSheet.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"
#include "rendering/ReportDayFile.h"

#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTreeView>

using namespace jv;
using namespace jv::test;

namespace {

// Thursday 17 December 2026, 15:00.
const QDateTime kNow(QDate(2026, 12, 17), QTime(15, 0));
const QDate kToday(2026, 12, 17);

// The sync folder's files arrive when the test says so.
class WaitingSyncServices : public DefaultItemStoreSyncServices
{
public:
    bool downloaded = false;
    bool downloadedAllCloudFiles() const override { return downloaded; }
};

// The synced day files are asked for and never arrive until the test answers.
class HoldingSyncServices : public DefaultItemStoreSyncServices
{
public:
    QList<std::function<void(const std::optional<QString> &)>> waiting;
    QStringList asked; // the files of `waiting`, in the same order
    void requestFile(const QString &path,
                     std::function<void(const std::optional<QString> &)> completion) override
    {
        waiting.append(std::move(completion));
        asked.append(path);
    }
    // Answers the request for the file whose name ends so, as though it were not there.
    bool answerMissing(const QString &nameEnd)
    {
        for (qsizetype index = 0; index < asked.size(); ++index) {
            if (asked.at(index).endsWith(nameEnd)) {
                asked.removeAt(index);
                waiting.takeAt(index)(std::nullopt);
                return true;
            }
        }
        return false;
    }
};

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QString todaysReport()
{
    return ReportDayFile::localFolder() + QStringLiteral("/20261217.csv");
}

QStringList titles(const ReportRowsModel &model)
{
    QStringList titles;
    for (int row = 0; row < model.rowCount(); ++row)
        titles << model.data(model.index(row), Qt::DisplayRole).toString();
    return titles;
}

ReportPeriod::Calendar fixedCalendar()
{
    ReportPeriod::Calendar calendar;
    calendar.today = QDate(2028, 2, 16);
    calendar.thisWeek = QDate(2028, 2, 13);
    calendar.thisMonth = QDate(2028, 2, 1);
    calendar.weekStart = [](const QDate &day) { return day.addDays(-(day.dayOfWeek() % 7)); };
    calendar.monthStart = [](const QDate &day) { return QDate(day.year(), day.month(), 1); };
    return calendar;
}

} // namespace

// The reports sheet on a copied vdir with two tasks completed today and two equal ones
// completed yesterday in the same second.
class TestReportsSheet : public QObject
{
    Q_OBJECT

private:
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;
    std::unique_ptr<ReportsSheet> m_sheet;

    ReportsSheet &openSheet()
    {
        m_sheet = std::make_unique<ReportsSheet>(JVData::shared());
        m_sheet->show();
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(m_sheet.get());
        return *m_sheet;
    }

private slots:
    void init()
    {
        resetProcessState();
        m_fixture.emplace(QStringLiteral("pages/reports"));
        launchWiredSession(m_session, m_fixture->root(), kNow);
        QDir(Paths::localDocumentsFolder()).removeRecursively();
        QDir(Paths::syncFolder()).removeRecursively();
    }

    void cleanup()
    {
        m_sheet.reset();
        ItemStoreSyncServices::install(nullptr);
        m_session.reset();
        m_fixture.reset();
        resetProcessState();
    }

    // Today's two completed tasks show, are counted and written to today's file; opening the
    // sheet again finds them there and leaves the file alone.
    void todaysReport()
    {
        ReportsSheet &sheet = openSheet();
        QVERIFY(!sheet.isRefreshRunning());
        QCOMPARE(sheet.rowsModel()->rowCount(), 2);
        QCOMPARE(titles(*sheet.rowsModel()),
                 QStringList({QStringLiteral("Water the plants"), QStringLiteral("<b>x</b>")}));
        QCOMPARE(sheet.statusText(), QStringLiteral("Tasks: 2, Subtasks: 2"));
        QFile file(::todaysReport());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.size(), 4); // the header, two rows and the end of the last line
        QCOMPARE(QString::fromUtf8(lines.first()), ReportDayFile::kHeader);
        QVERIFY(lines.last().isEmpty());
        file.close();
        const QDateTime written = QFileInfo(::todaysReport()).lastModified();

        QTest::qWait(20);
        m_sheet.reset();
        ReportsSheet &again = openSheet();
        QCOMPARE(again.rowsModel()->rowCount(), 2);
        QCOMPARE(QFileInfo(::todaysReport()).lastModified(), written);
        QCOMPARE(ReportDayFile::readLocal(kToday).size(), 2);
    }

    // The focus time of the day ends the status; the Today page's start notes are row 0.
    void focusAndDailyNotes()
    {
        const qint64 start = toReferenceSeconds(QDateTime(kToday, QTime(9, 0)));
        writeFile(Paths::localDocumentsFolder() + QStringLiteral("/Focus/20261217_090000.json"),
                  QStringLiteral("{\"startTime\":%1,\"endTime\":%2}")
                      .arg(start)
                      .arg(start + 3600)
                      .toUtf8());
        writeFile(Paths::localDocumentsFolder() + QStringLiteral("/Today/20261217.json"),
                  "{\"startNotes\":\"Plan <the> day\",\"endNotes\":5}");
        ReportsSheet &sheet = openSheet();
        QVERIFY2(sheet.statusText().endsWith(QStringLiteral("Focus: 1h ")),
                 qPrintable(sheet.statusText()));
        ReportRowsModel &model = *sheet.rowsModel();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.kind(0), ReportRowsModel::Kind::StartNotes);
        QCOMPARE(model.notes(0), QStringLiteral("Plan <the> day"));
        sheet.toggleShowHideDailyNotes();
        QCOMPARE(model.rowCount(), 2);
        QVERIFY(
            !Defaults::standard().boolForKey(settingsKeyName(SettingsKey::reportsShowDailyNotes)));
    }

    // Tab steps Daily, Weekly, Monthly and back, and the range is kept.
    void tabCyclesTheRanges()
    {
        ReportsSheet &sheet = openSheet();
        sheet.tableView()->setFocus();
        for (const int range : {1, 2, 0}) {
            QTest::keyClick(sheet.tableView(), Qt::Key_Tab);
            QTRY_VERIFY(!sheet.isRefreshRunning());
            QCOMPARE(sheet.period().range(), range);
            QCOMPARE(Defaults::standard().integerForKey(
                         settingsKeyName(SettingsKey::reportsSelectedRange)),
                     range);
        }
        QTest::keyClick(sheet.tableView(), Qt::Key_Tab);
        QCOMPARE(sheet.period().range(), 1);
        QCOMPARE(sheet.period().days().size(), 7);
        QCOMPARE(sheet.rowsModel()->rowCount(), 4);
    }

    // Two tasks of the same title and list completed in the same second are two rows.
    void duplicatesStayTwoRows()
    {
        ReportsSheet &sheet = openSheet();
        QTest::keyClick(sheet.tableView(), Qt::Key_Left);
        QTRY_VERIFY(!sheet.isRefreshRunning());
        QCOMPARE(sheet.period().selectedDate(), kToday.addDays(-1));
        QCOMPARE(titles(*sheet.rowsModel()), QStringList({QStringLiteral("Take out the bins"),
                                                          QStringLiteral("Take out the bins")}));
        QCOMPARE(ReportDayFile::readLocal(kToday.addDays(-1)).size(), 2);
    }

    // While the sync folder's files are still downloading, Refresh does nothing; the rows come
    // once, when they have arrived (or after ten seconds without them).
    void refreshTwiceGivesNoDoubleRows()
    {
        auto services = std::make_shared<WaitingSyncServices>();
        ItemStoreSyncServices::install(services);
        ReportsSheet &sheet = openSheet();
        QVERIFY(sheet.isRefreshRunning());
        QCOMPARE(sheet.rowsModel()->rowCount(), 0);
        sheet.deleteAndRefreshData();
        sheet.startRefresh();
        sheet.movePeriod(-1);
        QCOMPARE(sheet.period().selectedDate(), kToday);
        m_session->advance(1.0);
        QVERIFY(sheet.isRefreshRunning());
        services->downloaded = true;
        m_session->advance(1.0);
        QVERIFY(!sheet.isRefreshRunning());
        QCOMPARE(sheet.rowsModel()->rowCount(), 2);
        sheet.deleteAndRefreshData();
        sheet.deleteAndRefreshData();
        QCOMPARE(sheet.rowsModel()->rowCount(), 2);

        services->downloaded = false;
        sheet.startRefresh();
        m_session->advance(9.0);
        QVERIFY(sheet.isRefreshRunning());
        m_session->advance(1.5);
        QVERIFY(!sheet.isRefreshRunning());
        QCOMPARE(sheet.rowsModel()->rowCount(), 2);
    }

    // A synced day file that does not arrive leaves the day to its local rows after ten seconds;
    // its answer coming later, or after the sheet was closed, changes nothing.
    void lateSyncedFilesAreDropped()
    {
        QVERIFY(QDir().mkpath(Paths::syncFolder() + QStringLiteral("/Documents/Reports/data")));
        auto services = std::make_shared<HoldingSyncServices>();
        ItemStoreSyncServices::install(services);
        ReportsSheet &sheet = openSheet();
        QVERIFY(sheet.isRefreshRunning());
        QCOMPARE(services->waiting.size(), 1);
        m_session->advance(9.0);
        QVERIFY(sheet.isRefreshRunning());
        m_session->advance(1.5);
        QVERIFY(!sheet.isRefreshRunning());
        QCOMPARE(sheet.rowsModel()->rowCount(), 2);
        const QString synced =
            Paths::syncFolder() + QStringLiteral("/Documents/Reports/data/x.csv");
        ReportItem other;
        other.identifier = QStringLiteral("elsewhere");
        other.title = QStringLiteral("Done elsewhere");
        writeFile(synced, ReportDayFile::text({other}).toUtf8());
        services->asked.removeFirst();
        services->waiting.takeFirst()(synced);
        QCOMPARE(sheet.rowsModel()->rowCount(), 2);
        QVERIFY(!sheet.isRefreshRunning());

        sheet.startRefresh();
        QCOMPARE(services->waiting.size(), 1);
        m_sheet.reset();
        services->asked.removeFirst();
        services->waiting.takeFirst()(synced);
        m_session->advance(11.0);
        // The rows went to the sync folder's file, the local one stays as it was.
        QCOMPARE(ReportDayFile::readSync(kToday).size(), 2);
    }

    // The printed page holds the date label and both titles, markup printed as text.
    void printsToPdf()
    {
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        ReportsSheet &sheet = openSheet();
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        sheet.printTo(printer);
        QProcess run;
        run.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(run.waitForFinished(30000));
        const QString text = QString::fromUtf8(run.readAllStandardOutput())
                                 .normalized(QString::NormalizationForm_KC);
        QVERIFY2(text.contains(sheet.dateText()), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Water the plants")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("<b>x</b>")), qPrintable(text));
    }

    // Today's file from another computer has a bare inch mark in its first row: the rows
    // after it show, and the file keeps every row and that line through the sheet's opening,
    // a refresh and a task completed today.
    void aStrayQuoteCostsOnlyItsLine()
    {
        const QString stamp = QString::number(toReferenceSeconds(QDateTime(kToday, QTime(8, 0))));
        const QString bad = QStringLiteral("\"x1\",\"Measure the 27\" screen\",\"Work\",\"L1\","
                                           "1A2B3C,%1,0,false,\".\",\".\"")
                                .arg(stamp);
        ReportItem ferns;
        ferns.identifier = QStringLiteral("r1");
        ferns.title = QStringLiteral("Water the ferns");
        ferns.completionDateInt = stamp.toLongLong();
        ReportItem plumber = ferns;
        plumber.identifier = QStringLiteral("r2");
        plumber.title = QStringLiteral("Call the plumber, \"Bob\"\nat nine");
        writeFile(::todaysReport(), (ReportDayFile::kHeader + QLatin1Char('\n') + bad +
                                     QLatin1Char('\n') + ferns.csvRow() + plumber.csvRow())
                                        .toUtf8());
        const auto fileText = [] {
            QFile file(::todaysReport());
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        };
        const auto expectFile = [&](int rows) {
            const QString text = fileText();
            QVERIFY2(text.contains(bad + QLatin1Char('\n')), qPrintable(text));
            QVERIFY2(text.contains(ferns.csvRow()) && text.contains(plumber.csvRow()),
                     qPrintable(text));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                                   "Skipped line \\d+ of the report")));
            QCOMPARE(ReportDayFile::readLocal(kToday).size(), rows);
        };

        ReportsSheet &sheet = openSheet();
        QTRY_VERIFY(!sheet.isRefreshRunning());
        QStringList shown = titles(*sheet.rowsModel());
        QVERIFY2(shown.contains(QStringLiteral("Water the ferns")), qPrintable(shown.join(u'|')));
        QVERIFY(shown.contains(plumber.title));
        QCOMPARE(shown.size(), 4); // the two of the store and the file's two good rows
        expectFile(4);

        sheet.startRefresh();
        QTRY_VERIFY(!sheet.isRefreshRunning());
        QCOMPARE(sheet.rowsModel()->rowCount(), 4);
        expectFile(4);

        JVItem milk;
        for (const JVItem &item : JVDB::shared().tasksArray()) {
            if (item.title == QStringLiteral("Buy milk"))
                milk = item;
        }
        QVERIFY(!milk.identifier.isEmpty());
        JVAction::shared().completeTaskNow(std::make_shared<JVItem>(milk), true);
        m_session->advance(0.5);
        sheet.startRefresh();
        QTRY_VERIFY(!sheet.isRefreshRunning());
        QVERIFY2(titles(*sheet.rowsModel()).contains(QStringLiteral("Buy milk")),
                 qPrintable(titles(*sheet.rowsModel()).join(u'|')));
        QVERIFY(fileText().contains(QStringLiteral("Buy milk")));
        expectFile(5);
    }

    // The open sheet follows the store: a task completed while it is open joins its rows and
    // the day's file once the store publishes the completion, also when that publication comes
    // while a refresh is under way, after the refresh has merged the day (a week whose synced
    // day files are answered one by one, today's first).
    void aTaskCompletedWhileTheSheetIsOpenJoinsIt_data()
    {
        QTest::addColumn<bool>("duringRefresh");
        QTest::newRow("sheet at rest") << false;
        QTest::newRow("refresh under way") << true;
    }

    void aTaskCompletedWhileTheSheetIsOpenJoinsIt()
    {
        QFETCH(bool, duringRefresh);
        auto services = std::make_shared<HoldingSyncServices>();
        if (duringRefresh) {
            QVERIFY(QDir().mkpath(Paths::syncFolder() + QStringLiteral("/Documents/Reports/data")));
            ItemStoreSyncServices::install(services);
            Defaults::standard().setInteger(settingsKeyName(SettingsKey::reportsSelectedRange),
                                            ReportPeriod::Weekly);
        }
        const auto dayFile = [duringRefresh] {
            QStringList shown;
            for (const ReportItem &row :
                 duringRefresh ? ReportDayFile::readSync(kToday) : ReportDayFile::readLocal(kToday))
                shown << row.title;
            return shown;
        };
        const auto milkCompleted = [] {
            for (const JVItem &item : JVDB::shared().tasksArray()) {
                if (item.title == QStringLiteral("Buy milk"))
                    return item.isCompleted;
            }
            return false;
        };
        JVItem milk;
        for (const JVItem &item : JVDB::shared().tasksArray()) {
            if (item.title == QStringLiteral("Buy milk"))
                milk = item;
        }
        QVERIFY(!milk.identifier.isEmpty() && !milk.isCompleted);

        ReportsSheet &sheet = openSheet();
        if (duringRefresh) {
            QVERIFY(sheet.isRefreshRunning());
            QCOMPARE(services->waiting.size(), 7);
            QVERIFY(services->answerMissing(QStringLiteral("/20261217.csv")));
        } else {
            QVERIFY(!sheet.isRefreshRunning());
            QCOMPARE(dayFile().size(), 2);
        }
        JVAction::shared().completeTaskNow(std::make_shared<JVItem>(milk), true);
        m_session->advance(0.5);
        QTRY_VERIFY(milkCompleted());
        if (duringRefresh) {
            QVERIFY(sheet.isRefreshRunning());
            QVERIFY(!dayFile().contains(QStringLiteral("Buy milk")));
            // The other days, and those of any refresh that follows.
            while (!services->asked.isEmpty()) {
                const QString next = services->asked.constFirst();
                QVERIFY(services->answerMissing(next));
            }
        }
        QTRY_VERIFY(!sheet.isRefreshRunning());
        QVERIFY2(titles(*sheet.rowsModel()).contains(QStringLiteral("Buy milk")),
                 qPrintable(titles(*sheet.rowsModel()).join(u'|')));
        QVERIFY2(dayFile().contains(QStringLiteral("Buy milk")), qPrintable(dayFile().join(u'|')));
        QCOMPARE(dayFile().size(), 3);
    }

    // Ranges: a week is seven days; February 2028 has 29; a day that does not start its month
    // is a month range of itself.
    void ranges()
    {
        QCOMPARE(ReportPeriod::days(QDate(2028, 2, 13), ReportPeriod::Weekly).size(), 7);
        const QList<QDate> february = ReportPeriod::days(QDate(2028, 2, 1), ReportPeriod::Monthly);
        QCOMPARE(february.size(), 29);
        QCOMPARE(february.last(), QDate(2028, 2, 29));
        QCOMPARE(ReportPeriod::days(QDate(2027, 12, 1), ReportPeriod::Monthly).size(), 31);
        QCOMPARE(ReportPeriod::days(QDate(2028, 2, 2), ReportPeriod::Monthly).size(), 1);
        QCOMPARE(ReportPeriod::days(QDate(2028, 2, 2), ReportPeriod::Daily).size(), 1);
    }

    // The saved day and week carry the user's place between ranges.
    void savedDates()
    {
        ReportPeriod period(fixedCalendar());
        period.setUp(7);
        QCOMPARE(period.range(), int(ReportPeriod::Daily));
        QCOMPARE(period.selectedDate(), QDate(2028, 2, 16));
        period.applyRange(ReportPeriod::Weekly);
        QCOMPARE(period.selectedDate(), QDate(2028, 2, 13));
        QVERIFY(period.move(1));
        QCOMPARE(period.selectedDate(), QDate(2028, 2, 20));
        period.applyRange(ReportPeriod::Monthly);
        QCOMPARE(period.selectedDate(), QDate(2028, 2, 1));
        period.applyRange(ReportPeriod::Daily);
        QCOMPARE(period.selectedDate(), QDate(2028, 2, 20)); // the saved week's first day
        QVERIFY(period.move(-1));
        period.applyRange(ReportPeriod::Weekly);
        QCOMPARE(period.selectedDate(), QDate(2028, 2, 13)); // the new day's week
        period.applyRange(ReportPeriod::Monthly);
        QVERIFY(period.move(1));
        period.applyRange(ReportPeriod::Weekly);
        QCOMPARE(period.selectedDate(), QDate(2028, 2, 27)); // the week of 1 March
        period.applyRange(ReportPeriod::Daily);
        QCOMPARE(period.selectedDate(), QDate(2028, 2, 27));
    }
};

JV_TEST_MAIN(TestReportsSheet)
#include "tst_reportssheet.moc"
