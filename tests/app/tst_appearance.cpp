// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "app/AppKeys.h"
#include "app/Appearance.h"
#include "app/SystemAppearance.h"
#include "model/JVUser.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QApplication>

using namespace jv;
using namespace jv::test;

namespace {

class FakeDesktop : public SystemAppearance
{
public:
    bool isDark() const override { return dark; }
    void switchTo(bool toDark)
    {
        dark = toDark;
        emit changed();
    }
    bool dark = false;
};

} // namespace

// The four theme settings, the palette they give and following the desktop's light or dark
// choice.
class TestAppearance : public QObject
{
    Q_OBJECT

private:
    FakeDesktop m_desktop;
    QObject m_context;
    QStringList m_posted;

private slots:
    void initTestCase()
    {
        SystemAppearance::install(&m_desktop);
        JVUser::shared().registerDefaults();
        for (const char *name : {"RefreshListsNotification", "RefreshItemsNotification",
                                 "AppearanceChangedNotification"})
            NotificationCenter::defaultCenter().addObserver(
                QString::fromLatin1(name), &m_context,
                [this](const Notification &n) { m_posted << n.name; });
    }
    void cleanupTestCase() { SystemAppearance::install(nullptr); }

    void init()
    {
        Appearance::reset();
        m_posted.clear();
    }

    void themeSetting_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<bool>("desktopDark");
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("vibrancy");
        QTest::addColumn<bool>("follows");
        QTest::addColumn<QColor>("background");
        QTest::newRow("light") << 0 << true << 0 << true << false << QColor(Qt::white);
        QTest::newRow("dark") << 1 << false << 1 << false << false << QColor(30, 30, 30);
        QTest::newRow("dark with vibrancy")
            << 2 << false << 1 << true << false << QColor(30, 30, 30);
        QTest::newRow("unknown value 7 as 2")
            << 7 << false << 1 << true << false << QColor(30, 30, 30);
        QTest::newRow("desktop dark") << 3 << true << 1 << true << true << QColor(30, 30, 30);
        QTest::newRow("desktop light") << 3 << false << 0 << true << true << QColor(Qt::white);
    }

    void themeSetting()
    {
        QFETCH(int, setting);
        QFETCH(bool, desktopDark);
        QFETCH(int, theme);
        QFETCH(bool, vibrancy);
        QFETCH(bool, follows);
        QFETCH(QColor, background);
        m_desktop.dark = desktopDark;

        // Read at set-up from the stored setting ...
        Defaults::standard().setInteger(AppKeys::ThemeMac, setting);
        Appearance &setUp = Appearance::sharedInstance();
        QCOMPARE(setUp.currentTheme(), theme);
        QCOMPARE(setUp.vibrancy(), vibrancy);
        QCOMPARE(setUp.isFollowingSystem(), follows);
        QCOMPARE(setUp.backgroundColor(), background);
        QCOMPARE(setUp.currentItemColor(), background);
        QVERIFY(m_posted.isEmpty());

        // ... and chosen from the preferences, which stores it and tells the views.
        Appearance::reset();
        Defaults::standard().setInteger(AppKeys::ThemeMac, setting == 0 ? 1 : 0);
        Appearance &chosen = Appearance::sharedInstance();
        chosen.setTheme(setting);
        QCOMPARE(Defaults::standard().integerForKey(AppKeys::ThemeMac), setting);
        QCOMPARE(chosen.currentTheme(), theme);
        QCOMPARE(chosen.vibrancy(), vibrancy);
        QCOMPARE(chosen.isFollowingSystem(), follows);
        QCOMPARE(chosen.currentItemColor(), chosen.backgroundColor());
        QCOMPARE(m_posted, (QStringList{QStringLiteral("RefreshListsNotification"),
                                        QStringLiteral("RefreshItemsNotification"),
                                        QStringLiteral("AppearanceChangedNotification")}));
    }

    // The whole application takes a palette of the chosen lightness, so dialogs, editors and
    // scroll bars follow the theme; the desktop's own lightness is still read from its palette.
    void applicationPaletteFollowsTheTheme()
    {
        const QPalette desktop = QApplication::palette();
        QVERIFY(!Appearance::isDarkPalette(desktop));
        Appearance &appearance = Appearance::sharedInstance();
        for (int setting : {1, 0, 2}) {
            appearance.setTheme(setting);
            const bool dark = setting != 0;
            const QPalette palette = QApplication::palette();
            QCOMPARE(Appearance::isDarkPalette(palette), dark);
            QCOMPARE(palette.color(QPalette::WindowText).lightness() > 128, dark);
            QCOMPARE(palette.color(QPalette::Base).lightness() < 128, dark);
            QCOMPARE(palette.color(QPalette::Button).lightness() < 128, dark);
            QCOMPARE(Appearance::isDarkPalette(Appearance::systemPalette()), false);
        }
        appearance.setTheme(0);
    }

    void followsTheDesktopUntilAnotherSettingIsChosen()
    {
        m_desktop.dark = true;
        Defaults::standard().setInteger(AppKeys::ThemeMac, 3);
        Appearance &appearance = Appearance::sharedInstance();
        QCOMPARE(appearance.backgroundColor(), QColor(30, 30, 30));

        m_desktop.switchTo(false);
        QCOMPARE(appearance.currentTheme(), 0);
        QCOMPARE(appearance.backgroundColor(), QColor(Qt::white));
        QCOMPARE(appearance.currentItemColor(), QColor(Qt::white));
        QCOMPARE(m_posted, (QStringList{QStringLiteral("RefreshListsNotification"),
                                        QStringLiteral("RefreshItemsNotification")}));

        appearance.setTheme(1);
        m_posted.clear();
        m_desktop.switchTo(false);
        m_desktop.switchTo(true);
        m_desktop.switchTo(false);
        QCOMPARE(appearance.currentTheme(), 1);
        QVERIFY(m_posted.isEmpty());
    }
};

JV_TEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
