// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/ListIcons.h"
#include "rendering/ListIconImage.h"

using namespace jv;

// Checks which picture ListIconImage::forIcon() gives for a list's icon number. The icon theme is
// set once before the tests, as the picture names are looked up in it. One data-driven test
// compares the circle flag, the symbol flag and the theme name for single numbers; the other
// compares two numbers with each other.
class TestListIconImage : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the test slots. The system icon folder is appended, so the
    // search paths Qt already has stay in front of it.
    void initTestCase()
    {
        // The bundled theme copy is what the program falls back to.
        QIcon::setThemeSearchPaths(QIcon::themeSearchPaths() << QStringLiteral("/usr/share/icons"));
        QIcon::setThemeName(QString::fromLatin1(kListIconTheme));
    }

    void table_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("symbol");
        QTest::addColumn<bool>("circle");
        QTest::addColumn<QString>("name"); // the image name it is drawn with
        QTest::newRow("0") << 0 << false << true << "CheckOn";
        QTest::newRow("19") << 19 << false << true << "ListIconAll";
        // 199, 99 and -1 get ListIconBasic with a circle, while 427 gets the same picture without
        // one: the circle flag does not follow from the picture.
        QTest::newRow("199") << 199 << false << true << "ListIconBasic";
        QTest::newRow("99") << 99 << false << true << "ListIconBasic";
        QTest::newRow("-1") << -1 << false << true << "ListIconBasic";
        QTest::newRow("427") << 427 << false << false << "ListIconBasic";
        QTest::newRow("169") << 169 << true << true << "bitcoinsign.circle.fill";
        QTest::newRow("200") << 200 << true << false << "plus.circle";
    }
    void table()
    {
        QFETCH(int, icon);
        QFETCH(bool, symbol);
        QFETCH(bool, circle);
        QFETCH(QString, name);
        const ListIconImage image = ListIconImage::forIcon(icon);
        QCOMPARE(image.isCircleIcon, circle);
        // Stands after the circle check, which holds without the theme, and before the two checks
        // that need the symbol's picture.
        if (symbol && image.image.isNull())
            QSKIP("the icon theme is not installed");
        QCOMPARE(image.isSymbol, symbol);
        QCOMPARE(image.image.name(), listIconThemeName(name));
    }

    // Numbers that name one symbol draw the same icon.
    void sameSymbol_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::newRow("2 and 3") << 2 << 3;
        QTest::newRow("3 and 4") << 3 << 4;
        QTest::newRow("150 and 11") << 150 << 11;
        QTest::newRow("418 and 277") << 418 << 277;
    }
    void sameSymbol()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QCOMPARE(ListIconImage::forIcon(first).image.name(),
                 ListIconImage::forIcon(second).image.name());
        QCOMPARE(ListIconImage::forIcon(first).isSymbol, ListIconImage::forIcon(second).isSymbol);
    }
};

JV_TEST_MAIN(TestListIconImage)
#include "tst_listiconimage.moc"
