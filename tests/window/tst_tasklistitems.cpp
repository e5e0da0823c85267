// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/JVItem.h"
#include "window/TaskListItems.h"

using namespace jv;

namespace {

QList<JVItem> numberedItems(int count)
{
    QList<JVItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i) {
        JVItem item;
        item.isTask = true;
        item.identifier = QStringLiteral("task-%1").arg(i);
        item.title = QStringLiteral("Task number %1").arg(i);
        item.remindersTags = {QStringLiteral("#t%1").arg(i % 7)};
        items.append(item);
    }
    return items;
}

} // namespace

// The item arrays of the shown list: the same items in the same order whether they are
// shared, copied in one go or copied in parts.
class TestTaskListItems : public QObject
{
    Q_OBJECT

private slots:
    void itemsOf_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<bool>("shared");
        QTest::newRow("whole array in order") << 5000 << "all" << true;
        QTest::newRow("whole short array") << 12 << "all" << true;
        QTest::newRow("reversed") << 5000 << "reversed" << false;
        QTest::newRow("every other, long") << 9001 << "even" << false;
        QTest::newRow("every other, short") << 300 << "even" << false;
        QTest::newRow("all but the last") << 4097 << "butLast" << false;
        QTest::newRow("none") << 100 << "none" << false;
    }

    void itemsOf()
    {
        QFETCH(int, count);
        QFETCH(QString, pick);
        QFETCH(bool, shared);
        const QList<JVItem> source = numberedItems(count);
        ItemRefs refs;
        QStringList expected;
        for (int i = 0; i < count; ++i) {
            const int index = pick == QLatin1String("reversed") ? count - 1 - i : i;
            if ((pick == QLatin1String("even") && index % 2) ||
                (pick == QLatin1String("butLast") && index == count - 1) ||
                pick == QLatin1String("none"))
                continue;
            refs.append(source.constData() + index);
            expected.append(source.at(index).identifier);
        }
        const QList<JVItem> items = TaskListItems::itemsOf(refs, source);
        QCOMPARE(items.constData() == source.constData(), shared);
        QStringList identifiers;
        for (const JVItem &item : items)
            identifiers.append(item.identifier);
        QCOMPARE(identifiers, expected);
        for (qsizetype i = 0; i < items.size(); ++i) {
            const JVItem &item = items.at(i);
            const JVItem &from = *refs.at(i);
            if (item.title != from.title || item.remindersTags != from.remindersTags)
                QFAIL(qPrintable(QStringLiteral("item %1 differs from its source").arg(i)));
        }
    }
};

JV_TEST_MAIN(TestTaskListItems)
#include "tst_tasklistitems.moc"
