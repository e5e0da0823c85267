// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "app/AppKeys.h"
#include "app/Appearance.h"
#include "app/SystemAppearance.h"
#include "model/ColorUtils.h"
#include "model/JVUser.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "theme/ReadableStyle.h"

#include <QApplication>
#include <QToolButton>

using namespace jv;
using namespace jv::test;

namespace {

// Checks which theme, palette and notifications Appearance gives for a stored setting and for a
// desktop whose lightness the tests control. One FakeDesktop is installed for the whole run, while
// init() resets Appearance, so the first sharedInstance() call in a test reads the setting afresh.
// A test therefore puts the desktop's lightness and the stored setting in place before that call.
// The names of posted notifications gather in one list, which the tests compare as a whole, and
// the contrast tests measure palettes and painted pixels.
class FakeDesktop : public SystemAppearance
{
public:
    bool isDark() const override { return dark; }
    // The new value is stored before the signal goes out, so a slot that calls isDark() while
    // handling it reads the new lightness. The signal is sent even when the value stays the same.
    void switchTo(bool toDark)
    {
        dark = toDark;
        emit changed();
    }
    // Public so that a test can set the starting lightness without emitting changed().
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
    // Keeps names in posting order with repeats, so comparing the whole list checks both the order
    // and the number of notifications.
    QStringList m_posted;

private slots:
    void initTestCase()
    {
        SystemAppearance::install(&m_desktop);
        JVUser::shared().registerDefaults();
        // The observers are added once for the run. Adding them in init() would record each name
        // several times from the second test on and break the list comparisons.
        for (const char *name : {"RefreshListsNotification", "RefreshItemsNotification",
                                 "AppearanceChangedNotification"})
            NotificationCenter::defaultCenter().addObserver(
                QString::fromLatin1(name), &m_context,
                [this](const Notification &n) { m_posted << n.name; });
    }
    // The installed pointer refers to a member of this object, so it is taken out before the
    // object goes away.
    void cleanupTestCase() { SystemAppearance::install(nullptr); }

    void init()
    {
        // The reset comes before the clearing, so nothing posted during it could count towards the
        // next test.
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
        // The fixed settings run against the opposite desktop: 0 with a dark one, 1 with a light
        // one. A fixed setting that followed the desktop by mistake would fail here.
        QTest::newRow("light") << 0 << true << 0 << true << false << QColor(Qt::white);
        QTest::newRow("dark") << 1 << false << 1 << false << false << QColor(30, 30, 30);
        QTest::newRow("dark with vibrancy")
            << 2 << false << 1 << true << false << QColor(30, 30, 30);
        // A number outside 0 to 3 is expected to act as 2: dark, with vibrancy, not following the
        // desktop.
        QTest::newRow("unknown value 7 as 2")
            << 7 << false << 1 << true << false << QColor(30, 30, 30);
        // Setting 3 takes its theme from the desktop, so the same number gives theme 1 in this row
        // and theme 0 in the next.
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
        Defaults::standard().setInteger(settingsKeyName(SettingsKey::themeMac), setting);
        Appearance &setUp = Appearance::sharedInstance();
        QCOMPARE(setUp.currentTheme(), theme);
        QCOMPARE(setUp.vibrancy(), vibrancy);
        QCOMPARE(setUp.isFollowingSystem(), follows);
        QCOMPARE(setUp.backgroundColor(), background);
        QCOMPARE(setUp.currentItemColor(), background);
        // Reading the setting at set-up posts nothing; only the later setTheme() call does.
        QVERIFY(m_posted.isEmpty());

        // ... and chosen from the preferences, which stores it and tells the views.
        Appearance::reset();
        // Starts from a value other than the one under test, so the stored number can match only
        // if setTheme() wrote it: setting 0 starts from 1, the others from 0.
        Defaults::standard().setInteger(settingsKeyName(SettingsKey::themeMac),
                                        setting == 0 ? 1 : 0);
        Appearance &chosen = Appearance::sharedInstance();
        chosen.setTheme(setting);
        // The number is stored as given. For 7 the store holds 7, although the theme in force is
        // that of 2.
        QCOMPARE(Defaults::standard().integerForKey(settingsKeyName(SettingsKey::themeMac)),
                 setting);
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
        // The check of systemPalette() in the loop expects a light desktop, so that condition is
        // confirmed first, before a theme is set.
        const QPalette desktop = QApplication::palette();
        QVERIFY(!Appearance::isDarkPalette(desktop));
        Appearance &appearance = Appearance::sharedInstance();
        // In this order the lightness goes dark, light, dark, so each step has to replace the
        // palette left by the step before.
        for (int setting : {1, 0, 2}) {
            appearance.setTheme(setting);
            const bool dark = setting != 0;
            const QPalette palette = QApplication::palette();
            QCOMPARE(Appearance::isDarkPalette(palette), dark);
            // Text runs opposite to its background. On QColor's scale of 0 to 255 a dark palette
            // needs text above 128 and base and button below it; for setting 0 both comparisons
            // must be false.
            QCOMPARE(palette.color(QPalette::WindowText).lightness() > 128, dark);
            QCOMPARE(palette.color(QPalette::Base).lightness() < 128, dark);
            QCOMPARE(palette.color(QPalette::Button).lightness() < 128, dark);
            QCOMPARE(Appearance::isDarkPalette(Appearance::systemPalette()), false);
        }
        // The palette belongs to the whole application, so the light theme is put back for what
        // runs next.
        appearance.setTheme(0);
    }

    // The roles the program draws with, readable in both themes: text 4.5:1 on its
    // background, the selection (a selected row, a selected segment) 3:1 against the button
    // face and the base beside it and its text 4.5:1 on it. Also for a desktop palette whose
    // own colours fall short (the light accent of a dark desktop, a pale placeholder).
    void paletteContrast_data()
    {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light theme") << Appearance::paletteFor(false);
        QTest::newRow("dark theme") << Appearance::paletteFor(true);
        // The constructor takes button and window colours and derives the other roles; the calls
        // below then override single roles in all colour groups.
        QPalette weakDark(QColor(66, 66, 66), QColor(66, 66, 66));
        weakDark.setColor(QPalette::Base, QColor(59, 59, 59));
        weakDark.setColor(QPalette::Button, QColor(66, 66, 66));
        // Grey 120 on the base of 59 reaches only about 2.5:1, so readablePalette() has to change
        // a colour for the row to pass 4.5:1.
        weakDark.setColor(QPalette::Text, QColor(120, 120, 120));
        weakDark.setColor(QPalette::WindowText, QColor(140, 140, 140));
        weakDark.setColor(QPalette::ButtonText, QColor(200, 60, 60));
        // This blue is about 2.7:1 against the button grey of 66, and white on it about 3.7:1, so
        // both the fill and its text miss their limits before the correction.
        weakDark.setColor(QPalette::Highlight, QColor(48, 140, 198));
        weakDark.setColor(QPalette::HighlightedText, QColor(Qt::white));
        QTest::newRow("weak dark desktop") << Appearance::readablePalette(weakDark);
        QPalette weakLight(QColor(239, 239, 239), QColor(239, 239, 239));
        weakLight.setColor(QPalette::Base, QColor(Qt::white));
        // Grey 170 on white is about 2.3:1.
        weakLight.setColor(QPalette::PlaceholderText, QColor(170, 170, 170));
        weakLight.setColor(QPalette::Highlight, QColor(48, 140, 198));
        weakLight.setColor(QPalette::HighlightedText, QColor(Qt::white));
        weakLight.setColor(QPalette::Button, QColor(219, 219, 219));
        QTest::newRow("weak light desktop") << Appearance::readablePalette(weakLight);
    }

    void paletteContrast()
    {
        QFETCH(QPalette, palette);
        // Only the Active colour group is measured; the inactive and disabled colours are not
        // covered.
        const auto ratio = [&palette](QPalette::ColorRole a, QPalette::ColorRole b) {
            return contrastRatio(palette.color(QPalette::Active, a),
                                 palette.color(QPalette::Active, b));
        };
        // Each pair is the text role first, then the role it is drawn on. A new text role the
        // program draws with needs its pair here to be checked.
        const QList<std::pair<QPalette::ColorRole, QPalette::ColorRole>> text = {
            {QPalette::Text, QPalette::Base},
            {QPalette::WindowText, QPalette::Window},
            {QPalette::ButtonText, QPalette::Button},
            {QPalette::PlaceholderText, QPalette::Base},
            {QPalette::ToolTipText, QPalette::ToolTipBase},
            {QPalette::Link, QPalette::Base},
            {QPalette::HighlightedText, QPalette::Highlight}};
        for (const auto &[foreground, background] : text)
            QVERIFY2(ratio(foreground, background) >= 4.5,
                     qPrintable(QStringLiteral("%1 on %2: %3")
                                    .arg(int(foreground))
                                    .arg(int(background))
                                    .arg(ratio(foreground, background))));
        QVERIFY2(ratio(QPalette::Highlight, QPalette::Button) >= 3.0,
                 qPrintable(QString::number(ratio(QPalette::Highlight, QPalette::Button))));
        QVERIFY2(ratio(QPalette::Highlight, QPalette::Base) >= 3.0,
                 qPrintable(QString::number(ratio(QPalette::Highlight, QPalette::Base))));
        // The frame colour comes from ReadableStyle, not from a palette role, so it is asked for
        // with the same palette. As a shape and not text, it needs 3:1.
        QVERIFY(contrastRatio(ReadableStyle::checkBoxFrame(palette),
                              palette.color(QPalette::Active, QPalette::Base)) >= 3.0);
    }

    // On the real widgets in each theme: a selected segment (a checked tool button, as the
    // segmented controls are made of) is filled with the selection colour, which stands 3:1
    // apart from an unselected one.
    void selectedSegmentStandsOut_data()
    {
        QTest::addColumn<int>("theme");
        QTest::newRow("light") << 0;
        QTest::newRow("dark") << 1;
    }

    void selectedSegmentStandsOut()
    {
        QFETCH(int, theme);
        Appearance::sharedInstance().setTheme(theme);
        // The pixel checks below depend on this style doing the painting, so the test stops here
        // if another one is in place.
        QVERIFY(qobject_cast<ReadableStyle *>(QApplication::style()));
        QWidget holder;
        holder.setAutoFillBackground(true);
        auto *on = new QToolButton(&holder);
        auto *off = new QToolButton(&holder);
        for (QToolButton *segment : {on, off}) {
            segment->setCheckable(true);
            segment->setText(QStringLiteral("+"));
            segment->resize(48, 28);
        }
        off->move(48, 0);
        on->setChecked(true);
        holder.resize(96, 28);
        // grab() renders the holder and its children without showing a window.
        const QImage image = holder.grab().toImage();
        // The point is 8 pixels from the left edge at half the height of 28, clear of the centred
        // "+". The second sample is the same point moved by one button width, 48.
        const QColor selected = image.pixelColor(8, 14);
        const QColor unselected = image.pixelColor(48 + 8, 14);
        // rgb() compares 8 bits per channel, whereas comparing QColor objects would also take in
        // their colour model and finer values.
        QCOMPARE(selected.rgb(),
                 QApplication::palette().color(QPalette::Active, QPalette::Highlight).rgb());
        QVERIFY2(contrastRatio(selected, unselected) >= 3.0,
                 qPrintable(selected.name() + QLatin1Char('/') + unselected.name()));
        Appearance::sharedInstance().setTheme(0);
    }

    // The measure itself: black on white is 21:1, a colour on itself 1:1, and a colour made
    // readable keeps its hue.
    void contrastMeasure()
    {
        QCOMPARE(qRound(contrastRatio(Qt::black, Qt::white)), 21);
        QCOMPARE(contrastRatio(QColor(42, 100, 170), QColor(42, 100, 170)), 1.0);
        // Pure red on grey 54 is only about 3:1, so withContrast() has to alter it to reach 4.5:1;
        // the hue must stay at 0.
        const QColor red = withContrast(QColor(Qt::red), QColor(54, 54, 54), 4.5);
        QVERIFY(contrastRatio(red, QColor(54, 54, 54)) >= 4.5);
        QCOMPARE(red.hslHue(), QColor(Qt::red).hslHue());
    }

    void followsTheDesktopUntilAnotherSettingIsChosen()
    {
        m_desktop.dark = true;
        Defaults::standard().setInteger(settingsKeyName(SettingsKey::themeMac), 3);
        Appearance &appearance = Appearance::sharedInstance();
        QCOMPARE(appearance.backgroundColor(), QColor(30, 30, 30));

        // Following the desktop refreshes lists and items but posts no
        // "AppearanceChangedNotification", unlike setTheme().
        m_desktop.switchTo(false);
        QCOMPARE(appearance.currentTheme(), 0);
        QCOMPARE(appearance.backgroundColor(), QColor(Qt::white));
        QCOMPARE(appearance.currentItemColor(), QColor(Qt::white));
        QCOMPARE(m_posted, (QStringList{QStringLiteral("RefreshListsNotification"),
                                        QStringLiteral("RefreshItemsNotification")}));

        // setTheme() posts its own notifications, so the list is cleared after it and then covers
        // the desktop's changes alone.
        appearance.setTheme(1);
        m_posted.clear();
        // The first call repeats the current light value, the next two are real changes. The
        // desktop ends light, so theme 1 can come only from the chosen setting.
        m_desktop.switchTo(false);
        m_desktop.switchTo(true);
        m_desktop.switchTo(false);
        QCOMPARE(appearance.currentTheme(), 1);
        QVERIFY(m_posted.isEmpty());
    }
};

JV_TEST_MAIN(TestAppearance)
#include "tst_appearance.moc"
