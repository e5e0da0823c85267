// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/ListIcons.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

using namespace jv;

namespace {

// Every icon number there is, with a margin on both sides.
QList<int> allIconNumbers()
{
    QList<int> numbers;
    // Numbers below 0 and from 427 up lie outside the table, so the sweeps that use this list also
    // see what out-of-range numbers produce.
    for (int icon = -3; icon <= 430; ++icon)
        numbers.append(icon);
    return numbers;
}

} // namespace

// Checks the functions that turn a list's icon number into an image name, a circle flag and a
// theme icon name. Fixed rows pin chosen numbers, many of them at the edges of the number ranges.
// The last two tests instead sweep the whole range and compare the result with the mapped names
// and with the installed theme. The functions are called with plain values, so the tests need no
// setup and can run in any order.
class TestListIcons : public QObject
{
    Q_OBJECT

private slots:
    void imageName_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<QString>("asset");
        QTest::addColumn<QString>("symbol");

        // Numbers 0, 1, 19 and 20 give the same name with and without symbols.
        QTest::newRow("0") << 0 << "CheckOn"
                           << "CheckOn";
        QTest::newRow("1") << 1 << "ListIconBasic"
                           << "ListIconBasic";
        QTest::newRow("2") << 2 << "ListIconHigh"
                           << "exclamationmark.circle.fill";
        // The digit in a name is not the icon number: 13 gives ListIcon7, and 18 gives ListIcon2
        // with the symbol 00.circle.fill.
        QTest::newRow("13") << 13 << "ListIcon7"
                            << "7.circle.fill";
        QTest::newRow("18") << 18 << "ListIcon2"
                            << "00.circle.fill";
        QTest::newRow("19") << 19 << "ListIconAll"
                            << "ListIconAll";
        QTest::newRow("20") << 20 << "ListIconAll2"
                            << "ListIconAll2";
        // From 100 on the asset stays ListIconBasic and the symbol alone tells the numbers apart.
        // 100 and 169 are the ends of one range, 200 and 426 the ends of the next.
        QTest::newRow("100") << 100 << "ListIconBasic"
                             << "checkmark.circle.fill";
        QTest::newRow("136") << 136 << "ListIconBasic"
                             << "building.2.crop.circle.fill";
        QTest::newRow("169") << 169 << "ListIconBasic"
                             << "bitcoinsign.circle.fill";
        QTest::newRow("200") << 200 << "ListIconBasic"
                             << "plus.circle";
        QTest::newRow("382") << 382 << "ListIconBasic"
                             << "graduationcap";
        QTest::newRow("387") << 387 << "ListIconBasic"
                             << "minus.plus.batteryblock.fill";
        QTest::newRow("426") << 426 << "ListIconBasic"
                             << "ear";
        // These sit just outside the ranges (21 and 99, 170 and 199, 427, -1). They fall back to
        // the basic icon in both modes instead of giving an empty name.
        for (int icon : {21, 99, 170, 199, 427, -1})
            QTest::addRow("%d", icon) << icon << "ListIconBasic"
                                      << "ListIconBasic";
    }

    void imageName()
    {
        QFETCH(int, icon);
        QFETCH(QString, asset);
        QFETCH(QString, symbol);
        QCOMPARE(listIconImageName(icon, false), asset);
        QCOMPARE(listIconImageName(icon, true), symbol);
    }

    // The basic set, the circled symbols and the numbers below 200 that show the basic icon
    // draw as circles; the plain symbols and the numbers above the table do not.
    void circleIcons_data()
    {
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("circle");
        for (int icon : {0, 19, 169, 199, 99, -1})
            QTest::addRow("%d", icon) << icon << true;
        // 427 shows the same basic image as 199 but is no circle, so the flag follows from the
        // number and cannot be derived from the image name.
        for (int icon : {200, 426, 427})
            QTest::addRow("%d", icon) << icon << false;
    }
    void circleIcons()
    {
        QFETCH(int, icon);
        QFETCH(bool, circle);
        QCOMPARE(listIconIsCircle(icon), circle);
    }

    // Numbers that share a symbol; a slip in the tables shifts one of each pair.
    void sharedSymbols_data()
    {
        QTest::addColumn<QList<int>>("icons");
        QTest::newRow("exclamationmark") << QList<int>{2, 3, 4, 159};
        QTest::newRow("number") << QList<int>{6, 162};
        QTest::newRow("arrow.clockwise") << QList<int>{7, 164};
        QTest::newRow("plus") << QList<int>{8, 160};
        QTest::newRow("mappin") << QList<int>{9, 139};
        QTest::newRow("line.horizontal.3") << QList<int>{10, 154};
        QTest::newRow("staroflife") << QList<int>{11, 150};
        QTest::newRow("arrowtriangle.right") << QList<int>{12, 166};
        QTest::newRow("speaker") << QList<int>{14, 117};
        QTest::newRow("doc") << QList<int>{15, 107};
        QTest::newRow("link") << QList<int>{16, 112};
        // Both numbers of these last pairs lie above 100, so they compare entries within the
        // symbol tables and not with the basic set.
        QTest::newRow("heart") << QList<int>{121, 290};
        QTest::newRow("star") << QList<int>{122, 292};
        QTest::newRow("repeat") << QList<int>{277, 418};
    }

    void sharedSymbols()
    {
        QFETCH(QList<int>, icons);
        // The row name is just a label. The first number of the row supplies the expected symbol
        // for the others.
        for (int icon : icons)
            QCOMPARE(listIconImageName(icon, true), listIconImageName(icons.first(), true));
    }

    void everyImageHasItsOwnThemeIcon()
    {
        const QStringList mapped = listIconMappedImageNames();
        QStringList producible;
        for (int icon : allIconNumbers()) {
            for (bool symbols : {false, true}) {
                const QString name = listIconImageName(icon, symbols);
                // Without symbols, 2 to 18 give asset names such as ListIconHigh. Those are left
                // out here, so a theme mapping for one of them would fail the reverse check below.
                if (symbols || icon < 2 || icon == 19 || icon == 20)
                    producible.append(name);
            }
        }
        producible.removeDuplicates();
        for (const QString &name : producible)
            QVERIFY2(mapped.contains(name), qPrintable(name + " has no theme icon"));
        // The reverse direction catches stale or misspelt entries, which no icon number can reach.
        for (const QString &name : mapped)
            QVERIFY2(producible.contains(name), qPrintable(name + " is no list icon"));
        // An unknown name yields the fallback and no error, so a missing entry would not show in
        // the returned name. That is why the loops above compare against the list of mapped names.
        QCOMPARE(listIconThemeName(QStringLiteral("no.such.symbol")), QString(kListIconFallback));
    }

    // The theme the application ships with must hold every icon the table names.
    void themeIconsExist()
    {
        const QString themeDir = QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                                        QStringLiteral("icons/") + kListIconTheme,
                                                        QStandardPaths::LocateDirectory);
        // A missing theme fails the test instead of skipping it, so the check cannot drop out
        // unnoticed.
        if (themeDir.isEmpty())
            QFAIL("The icon theme is not installed (Debian package breeze-icon-theme).");
        const QSettings index(themeDir + QStringLiteral("/index.theme"), QSettings::IniFormat);
        const QStringList folders =
            index.value(QStringLiteral("Icon Theme/Directories")).toStringList() +
            index.value(QStringLiteral("Icon Theme/ScaledDirectories")).toStringList();
        // An unreadable index gives two empty lists. Without this stop, the first icon looked up
        // would be blamed for it.
        QVERIFY(!folders.isEmpty());

        // One file in any listed folder is enough, whatever its size. Themes that this one
        // inherits from are not searched.
        auto resolves = [&](const QString &name) {
            for (const QString &folder : folders) {
                for (const char *suffix : {".svg", ".png"}) {
                    if (QFileInfo::exists(themeDir + u'/' + folder + u'/' + name + suffix))
                        return true;
                }
            }
            return false;
        };
        // A set, because many numbers share one theme icon and each file needs one lookup.
        QSet<QString> names{QString(kListIconFallback)};
        for (int icon : allIconNumbers())
            names.insert(listIconThemeName(icon));
        for (const QString &name : listIconMappedImageNames())
            names.insert(listIconThemeName(name));
        for (const QString &name : std::as_const(names))
            QVERIFY2(resolves(name), qPrintable(name + " is not in the theme"));
    }
};

JV_TEST_MAIN(TestListIcons)
#include "tst_listicons.moc"
