// SPDX-License-Identifier: GPL-3.0-or-later

// A colour of its own (a list's colour, the overdue red, a date's blue, a grey of the theme)
// made readable on what it is drawn on: shaded darker on a light ground, lighter on a dark one,
// until it reaches the contrast text (4.5:1) or an icon (3:1) needs, with its hue kept; a
// colour that reads already stays as it is.

#include "testmain/TestMain.h"

#include "model/ColorUtils.h"

using namespace jv;

class TestReadableColours : public QObject
{
    Q_OBJECT

private slots:
    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("the same") << QColor(99, 20, 200) << QColor(99, 20, 200) << 1.0;
        QTest::newRow("either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("overdue red on white")
            << QColor(0xE6, 0x32, 0x1E) << QColor(Qt::white) << 4.34;
        QTest::newRow("date blue on white")
            << QColor(0x3A, 0x7B, 0xD5) << QColor(Qt::white) << 4.22;
        QTest::newRow("green list on white")
            << QColor(0x63, 0xDA, 0x38) << QColor(Qt::white) << 1.80;
        QTest::newRow("red on a dark button")
            << QColor(0xDB, 0, 0) << QColor(0x4A, 0x4A, 0x4A) << 1.69;
    }
    void contrastRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(std::abs(jv::contrastRatio(a, b) - ratio) < 0.01,
                 qPrintable(QString::number(jv::contrastRatio(a, b))));
    }

    void withContrast_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<bool>("kept"); // reads already, so it is returned as it is
        const QColor white(Qt::white), base(30, 30, 30), button(0x4A, 0x4A, 0x4A);
        const QColor window(239, 239, 239);
        QTest::newRow("green list, text on white")
            << QColor(0x63, 0xDA, 0x38) << white << kTextContrast << false;
        QTest::newRow("light green list, text on white")
            << QColor(0x72, 0xDD, 0x4B) << white << kTextContrast << false;
        QTest::newRow("sky list, text on white")
            << QColor(0x1B, 0xAD, 0xF8) << white << kTextContrast << false;
        QTest::newRow("green list, check mark on white")
            << QColor(0x63, 0xDA, 0x38) << white << kIconContrast << false;
        QTest::newRow("overdue red on white")
            << QColor(0xE6, 0x32, 0x1E) << white << kTextContrast << false;
        QTest::newRow("overdue red on dark")
            << QColor(0xE6, 0x32, 0x1E) << base << kTextContrast << false;
        QTest::newRow("date blue on dark")
            << QColor(0x3A, 0x7B, 0xD5) << base << kTextContrast << false;
        QTest::newRow("notes grey on the light window")
            << QColor(128, 128, 128) << window << kTextContrast << false;
        QTest::newRow("red button text on a dark face")
            << QColor(0xDB, 0, 0) << button << kTextContrast << false;
        QTest::newRow("navy list on dark, an icon")
            << QColor(0x27, 0x45, 0x5F) << base << kIconContrast << false;
        QTest::newRow("navy list on white reads")
            << QColor(0x27, 0x45, 0x5F) << white << kTextContrast << true;
        QColor halfBlack(Qt::black);
        halfBlack.setAlphaF(0.5f);
        QTest::newRow("half-black secondary text on the light window")
            << halfBlack << window << kTextContrast << false;
        QTest::newRow("black on white reads")
            << QColor(Qt::black) << white << kTextContrast << true;
        QTest::newRow("mid grey on mid grey")
            << QColor(120, 120, 120) << QColor(118, 118, 118) << kIconContrast << false;
    }
    void withContrast()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, ground);
        QFETCH(double, ratio);
        QFETCH(bool, kept);
        const QColor made = jv::withContrast(colour, ground, ratio);
        // A translucent colour is judged as it shows on the ground.
        const QColor seen = colour.alpha() < 255 ? jv::blended(colour, ground) : colour;
        QVERIFY2(jv::contrastRatio(made, ground) >= ratio,
                 qPrintable(QStringLiteral("%1 on %2: %3:1")
                                .arg(made.name(), ground.name())
                                .arg(jv::contrastRatio(made, ground))));
        if (kept) {
            QCOMPARE(made.rgba(), colour.rgba());
            return;
        }
        // No further than needed: one step of lightness back falls short of the ratio, and the
        // hue is the list's own (a grey stays a grey).
        QVERIFY(made.rgba() != seen.rgba());
        QCOMPARE(made.alpha(), 255);
        // Eight bits a channel move the hue by a degree or two at most.
        QVERIFY2(std::abs(made.toHsl().hslHue() - seen.toHsl().hslHue()) <= 3,
                 qPrintable(QStringLiteral("%1 from %2").arg(made.name(), seen.name())));
        const bool darker = made.toHsl().lightnessF() < seen.toHsl().lightnessF();
        const QColor back =
            QColor::fromHslF(
                made.toHsl().hslHueF(), made.toHsl().hslSaturationF(),
                std::clamp(made.toHsl().lightnessF() + (darker ? 0.02f : -0.02f), 0.0f, 1.0f))
                .toRgb();
        QVERIFY2(jv::contrastRatio(back, ground) < ratio,
                 qPrintable(QStringLiteral("%1 reads already").arg(back.name())));
    }

    void blended_data()
    {
        QTest::addColumn<QColor>("over");
        QTest::addColumn<QColor>("under");
        QTest::addColumn<QColor>("seen");
        QColor quarterRed(255, 0, 0);
        quarterRed.setAlphaF(0.25f);
        QColor clear(Qt::black);
        clear.setAlphaF(0.0f);
        QTest::newRow("opaque") << QColor(10, 20, 30) << QColor(Qt::white) << QColor(10, 20, 30);
        QTest::newRow("clear") << clear << QColor(40, 50, 60) << QColor(40, 50, 60);
        QTest::newRow("a quarter red on white")
            << quarterRed << QColor(Qt::white) << QColor(255, 191, 191);
    }
    void blended()
    {
        QFETCH(QColor, over);
        QFETCH(QColor, under);
        QFETCH(QColor, seen);
        const QColor made = jv::blended(over, under);
        QVERIFY2(std::abs(made.red() - seen.red()) <= 1 &&
                     std::abs(made.green() - seen.green()) <= 1 &&
                     std::abs(made.blue() - seen.blue()) <= 1,
                 qPrintable(made.name()));
    }
};

JV_TEST_MAIN(TestReadableColours)
#include "tst_readablecolours.moc"
