// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/ListIcons.h"
#include "window/SymbolIcons.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPalette>

#include <cstdlib>

using namespace jv;

namespace {

// The colour of the most opaque pixel of IMAGE, or an invalid colour when every pixel is clear.
QColor inkOf(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    QRgb best = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > qAlpha(best))
                best = image.pixel(x, y);
    return qAlpha(best) ? QColor::fromRgb(best).toRgb() : QColor();
}

// The same colour but for the rounding of partly covered pixels.
bool near(const QColor &found, const QColor &wanted)
{
    if (!found.isValid())
        return false;
    return std::abs(found.red() - wanted.red()) <= 3 &&
           std::abs(found.green() - wanted.green()) <= 3 &&
           std::abs(found.blue() - wanted.blue()) <= 3;
}

QList<int> listIconNumbers()
{
    QList<int> numbers;
    for (int icon = 0; icon <= 20; ++icon)
        numbers << icon;
    for (int icon = 100; icon <= 169; ++icon)
        numbers << icon;
    for (int icon = 200; icon <= 426; ++icon)
        numbers << icon;
    return numbers;
}

} // namespace

// The bundled symbols: every list icon and every name the program asks for is there and draws
// something, in the palette's text colour, under a desktop theme that lacks the names.
class TestSymbolIcons : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QIcon::setThemeName(QStringLiteral("hicolor")); }

    void everyListIconIsBundled()
    {
        for (int icon : listIconNumbers()) {
            const QString name = listIconThemeName(icon);
            QVERIFY2(SymbolIcons::has(name), qPrintable(QString::number(icon) + u' ' + name));
            QVERIFY2(inkOf(SymbolIcons::pixmap(SymbolIcons::listIconName(icon), 16)).isValid(),
                     qPrintable(name + QStringLiteral(" draws nothing")));
        }
        QCOMPARE(SymbolIcons::listIconName(-5), QString::fromLatin1(kListIconFallback));
    }

    void symbolsTakeThePaletteTextColour_data()
    {
        QTest::addColumn<QString>("name");
        // The toolbar, the sidebar's bottom bar and a row's flag.
        for (const char *name :
             {"edit-find", "configure", "flag", "office-chart-bar", "list-add", "view-calendar-day",
              "go-next", "sidebar-show", "weather-clear-night", "alarm-symbolic", "view-pim-tasks"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void symbolsTakeThePaletteTextColour()
    {
        QFETCH(QString, name);
        const QIcon icon = SymbolIcons::icon(name);
        QVERIFY(!icon.isNull());
        const QPalette before = QApplication::palette();
        for (const QColor &ink : {QColor(240, 240, 240), QColor(20, 20, 20)}) {
            QPalette palette = before;
            palette.setColor(QPalette::WindowText, ink);
            QApplication::setPalette(palette);
            // An icon made earlier follows the palette it is drawn with.
            QVERIFY(near(inkOf(icon.pixmap(16, 16)), ink));
        }
        QApplication::setPalette(before);
        // A tint given draws the symbol in it.
        QVERIFY(
            near(inkOf(SymbolIcons::pixmap(name, 16, QColor(200, 30, 30))), QColor(200, 30, 30)));
    }

    // A name asked of the desktop theme directly still resolves under a theme without it, in
    // an ink that stands out from the palette, also for an icon made before the palette changed.
    void themeLookupsFallBackToTheBundle()
    {
        const QPalette before = QApplication::palette();
        const QIcon made = QIcon::fromTheme(QStringLiteral("office-chart-bar"));
        for (bool dark : {true, false, true}) {
            QPalette palette = before;
            palette.setColor(QPalette::WindowText,
                             dark ? QColor(233, 233, 233) : QColor(Qt::black));
            palette.setColor(QPalette::Window, dark ? QColor(42, 42, 42) : QColor(239, 239, 239));
            QApplication::setPalette(palette);
            SymbolIcons::install();
            for (const QIcon &icon : {made, QIcon::fromTheme(QStringLiteral("office-chart-bar"))}) {
                const QColor ink = inkOf(icon.pixmap(16, 16));
                QVERIFY(ink.isValid());
                QCOMPARE(ink.lightness() > 128, dark);
            }
        }
        QApplication::setPalette(before);
        SymbolIcons::install();
    }
};

JV_TEST_MAIN(TestSymbolIcons)
#include "tst_symbolicons.moc"
