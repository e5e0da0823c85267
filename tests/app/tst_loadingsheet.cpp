// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "app/Appearance.h"
#include "app/LoadingSheet.h"

#include <QWidget>

using namespace jv;
using namespace jv::test;

namespace {

const QDateTime kNow = localTime(2026, 3, 15, 10, 30);

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The loading sheet on a launched item store over reminders that still carry URLs, with the
// delayed performs on virtual time.
class TestLoadingSheet : public QObject
{
    Q_OBJECT

    std::unique_ptr<FixtureVdir> m_vdir;
    std::unique_ptr<StoreSession> m_session;

    void advance(double seconds)
    {
        settle();
        m_session->advance(seconds);
        settle();
    }

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void init()
    {
        ItemStoreInstances::reset();
        clearStoredSettings();
        m_vdir = std::make_unique<FixtureVdir>(QStringLiteral("writer/legacy"));
        m_session = std::make_unique<StoreSession>(m_vdir->root(), kNow);
        m_session->launch();
        m_session->refresh();
    }

    void cleanup()
    {
        m_session.reset();
        m_vdir.reset();
        Appearance::sharedInstance().setCurrentTheme(1);
    }

    // The job starts 0.2 s after the sheet is made, not when it is shown; the jobs close the
    // sheet 2.0 s after they end, the reset of the connection 1.0 s after it starts.
    void closesAfterItsJob_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("closesAfter");
        QTest::addColumn<bool>("urlsMoved");
        QTest::newRow("URL move") << 1 << 2.0 << true;
        QTest::newRow("conversion and URL move") << 2 << 2.0 << true;
        QTest::newRow("conversion") << 0 << 2.0 << false;
        QTest::newRow("reset") << 10 << 1.0 << false;
    }

    void closesAfterItsJob()
    {
        QFETCH(int, type);
        QFETCH(double, closesAfter);
        QFETCH(bool, urlsMoved);
        QWidget window;
        window.show();
        auto *sheet = new LoadingSheet(type, false, &window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<LoadingSheet> alive(sheet);
        QCOMPARE(sheet->text(), LoadingSheet::textForType(type));
        QVERIFY(sheet->isIndicatorRunning());

        advance(0.19);
        sheet->open();
        QVERIFY(!sheet->hasStarted());
        advance(0.01);
        QVERIFY(sheet->hasStarted());
        const QByteArray link = readFile(m_vdir->path(QStringLiteral("home/work/link.ics")));
        QCOMPARE(link.contains("\nURL"), !urlsMoved);
        QCOMPARE(!sheet->movedLinks().isEmpty(), urlsMoved);

        advance(closesAfter - 0.05);
        QVERIFY(alive);
        QVERIFY(sheet->isVisible());
        QVERIFY(sheet->isIndicatorRunning());
        advance(0.1);
        QTRY_VERIFY(!alive);
    }

    // From the main window the sheet takes the theme's light or dark look; from the
    // preferences it keeps the system's.
    void appearance_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("fromSettings");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark theme") << 1 << false << true;
        QTest::newRow("light theme") << 0 << false << false;
        QTest::newRow("dark theme, preferences") << 1 << true << false;
    }

    void appearance()
    {
        QFETCH(int, theme);
        QFETCH(bool, fromSettings);
        QFETCH(bool, dark);
        Appearance::sharedInstance().setCurrentTheme(theme);
        LoadingSheet sheet(LoadingSheet::ConvertPreviousData, fromSettings);
        const QColor background = sheet.palette().color(QPalette::Window);
        QCOMPARE(background.lightness() < 128, dark);
        if (fromSettings)
            QCOMPARE(background, QWidget().palette().color(QPalette::Window));
    }
};

JV_TEST_MAIN(TestLoadingSheet)
#include "tst_loadingsheet.moc"
