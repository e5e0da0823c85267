// SPDX-License-Identifier: GPL-3.0-or-later

// The Appearance tab with the program's own services: "Dark" gives the application a dark
// palette, a font size reaches the theme's fonts, the chosen dock icon becomes the window icon,
// and the list editors open the preferences' sort sheets once the services are installed.

#include "itemstore/ItemStoreTestSupport.h"
#include "itemstore/JVData.h"
#include "testmain/TestMain.h"

#include "app/Appearance.h"
#include "app/ApplicationPrefServices.h"
#include "app/SystemAppearance.h"
#include "lists/ListEditorSheets.h"
#include "model/JVUser.h"
#include "platform/Defaults.h"
#include "preferences/PrefAppearancePane.h"
#include "preferences/PrefAppearanceSheets.h"
#include "preferences/PrefForm.h"

#include <QApplication>
#include <QComboBox>

using namespace jv;
using namespace jv::test;

namespace {

// Works the Appearance tab through its combo boxes and reads the result from Appearance and
// QApplication, not from the stored settings. The desktop is fixed to light, so a dark palette can
// come only from the chosen setting. The services are installed once before any pane is built;
// before each test the stored settings are cleared, the defaults registered and Appearance reset,
// in that order, so it starts from the defaults.
class LightDesktop : public SystemAppearance
{
public:
    bool isDark() const override { return false; }
};

// QComboBox emits activated() only for a choice made by the user, not for setCurrentIndex(), so
// the signal is sent by hand to reach slots connected to it.
void choose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

class TestAppearancePrefs : public QObject
{
    Q_OBJECT

private:
    LightDesktop m_desktop;

private slots:
    void initTestCase()
    {
        SystemAppearance::install(&m_desktop);
        ApplicationPrefServices::installOnce();
    }
    void cleanupTestCase()
    {
        PrefAppServices::install(nullptr);
        SystemAppearance::install(nullptr);
    }

    void init()
    {
        clearStoredSettings();
        JVUser::shared().registerDefaults();
        Appearance::reset();
    }

    void darkGivesADarkPalette()
    {
        Defaults::standard().setInteger(QStringLiteral("themeMac"), 0);
        // Called for its effect: the palette has to match setting 0 before it is checked.
        Appearance::sharedInstance();
        QVERIFY(!Appearance::isDarkPalette(QApplication::palette()));
        PrefAppearancePane pane(JVData::shared().viewState());
        auto *theme =
            qobject_cast<QComboBox *>(pane.form()->control(QStringLiteral("themeButton")));
        choose(theme, 1);
        QCOMPARE(Appearance::sharedInstance().currentTheme(), 1);
        QVERIFY(Appearance::isDarkPalette(QApplication::palette()));
        // Going back to 0 shows that the dark palette is replaced again and does not stick.
        choose(theme, 0);
        QVERIFY(!Appearance::isDarkPalette(QApplication::palette()));
    }

    void aFontSizeReachesTheThemesFonts()
    {
        PrefAppearancePane pane(JVData::shared().viewState());
        auto *font =
            qobject_cast<QComboBox *>(pane.form()->control(QStringLiteral("fontSizeButton")));
        // Entry 3 stands for 20 points in titles and menus; details come out two points smaller,
        // at 18.
        choose(font, 3);
        QCOMPARE(Appearance::sharedInstance().titleFont().pointSize(), 20);
        QCOMPARE(Appearance::sharedInstance().detailFont().pointSize(), 18);
        QCOMPARE(Appearance::sharedInstance().menuFont().pointSize(), 20);
    }

    void theChosenIconIsTheWindowIcon()
    {
        PrefDockIcons::choose(5);
        // QIcon has no equality operator, so the icons are compared as images rendered at 32
        // pixels.
        const QImage alternate = QApplication::windowIcon().pixmap(32).toImage();
        QCOMPARE(alternate, QIcon(QStringLiteral(":/icons/AltIcon5.svg")).pixmap(32).toImage());
        // Rules out a match that would mean nothing because both icons render alike.
        QVERIFY(alternate != QIcon(QStringLiteral(":/icons/jorvane.svg")).pixmap(32).toImage());
        // Choice 0 returns to the icon theme's "jorvane", with the bundled file as fallback, so
        // the expected icon is looked up the same way.
        PrefDockIcons::choose(0);
        QCOMPARE(QApplication::windowIcon().pixmap(32).toImage(),
                 QIcon::fromTheme(QStringLiteral("jorvane"),
                                  QIcon(QStringLiteral(":/icons/jorvane.svg")))
                     .pixmap(32)
                     .toImage());
    }

    void theListEditorsHaveTheSortSheets()
    {
        // Only asks whether a sheet function is set; no sheet is opened.
        QVERIFY(bool(ListEditorSheets::customSortOrderSheet()));
        QVERIFY(bool(ListEditorSheets::tagOrderSheet()));
    }
};

JV_TEST_MAIN(TestAppearancePrefs)
#include "tst_appearanceprefs.moc"
