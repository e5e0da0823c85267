// SPDX-License-Identifier: GPL-3.0-or-later

#include "lists/SmartListPresets.h"
#include "testmain/TestMain.h"

using namespace jv;

// The ready-made smart lists: titles joined from their words, the rules' value types and the
// views they open with.
class TestSmartListPresets : public QObject
{
    Q_OBJECT

private slots:
    void presets_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("view");
        QTest::newRow("0") << 0 << "High Priorities" << 0;
        QTest::newRow("3") << 3 << "Today + Overdue" << 10;
        QTest::newRow("5") << 5 << "Within 3 days" << 10;
        // The title mirrors the rules that ruleValues() checks: the "!" before Overdue belongs to
        // the second rule, which has both "overdue" and "not" set.
        QTest::newRow("6") << 6 << "Within 3 days & !Overdue" << 10;
        QTest::newRow("9") << 9 << "Tasks to rearrange" << 0;
        QTest::newRow("12") << 12 << "#Later !#Hide" << 0;
        QTest::newRow("13") << 13 << "5 Scheduled tasks" << 10;
        QTest::newRow("14") << 14 << "Today: Morning" << 10;
        // Number 15 is one past the last preset. It gives an empty title, view 0 and no rules.
        QTest::newRow("15") << 15 << "" << 0;
    }
    void presets()
    {
        QFETCH(int, preset);
        QFETCH(QString, title);
        QFETCH(int, view);
        QCOMPARE(SmartListPresets::title(preset), title);
        QCOMPARE(SmartListPresets::defaultView(preset), view);
        // Each row up to 14 must have at least one rule, while anything above must have none.
        QCOMPARE(SmartListPresets::filters(preset).isEmpty(), preset > 14);
    }

    // "nweeks" of preset 9 is the negative integer -2; preset 6's rules come in their order.
    void ruleValues()
    {
        const QList<QVariantMap> rearrange = SmartListPresets::filters(9);
        QCOMPARE(rearrange.size(), 1);
        const QVariant weeks = rearrange.first().value(QStringLiteral("nweeks"));
        // toLongLong() would also convert an int or a numeric string, so the stored type is
        // checked separately from the number.
        QCOMPARE(weeks.typeId(), int(QMetaType::LongLong));
        QCOMPARE(weeks.toLongLong(), -2);
        const QList<QVariantMap> within = SmartListPresets::filters(6);
        QCOMPARE(within.size(), 3);
        QCOMPARE(within.at(1).value(QStringLiteral("overdue")), QVariant(true));
        QCOMPARE(within.at(1).value(QStringLiteral("not")), QVariant(true));
        // The third rule has rank 2, because the first has none and the joined ones count from 1.
        QCOMPARE(within.at(2).value(QStringLiteral("order")).toLongLong(), 2);
    }
};

JV_TEST_MAIN(TestSmartListPresets)
#include "tst_smartlistpresets.moc"
