// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/EditTransactionServices.h"
#include "itemstore/JVDB.h"

using namespace jv;
using namespace jv::test;

Q_DECLARE_METATYPE(jv::JVActionItem)

namespace {

// Takes the place of the edit runner: it carries out no edits and only notes what the overlay
// asked for. The queue itself is kept by the base class and reached through actionItems() and
// setActionItems().
class RecordingEdits : public DefaultEditTransactionServices
{
public:
    // Hands the leftovers over once. They go behind the snapshots already queued and the list is
    // emptied, so a second call returns false and adds nothing.
    bool restoreLeftActionItems() override
    {
        if (leftOver.isEmpty())
            return false;
        setActionItems(actionItems() + leftOver);
        leftOver.clear();
        return true;
    }
    QString addNewTask(JVItem &item, const QString &title) override
    {
        created << item.identifier + QLatin1Char('/') + title;
        return item.identifier;
    }
    void runAction() override { ++runs; }
    void runActionForce(bool fromWidget) override { forced << fromWidget; }

    ActionItemQueue leftOver;
    QStringList created;
    int runs = 0;
    QList<bool> forced;
};

JVItem task(const QString &identifier, const QString &title)
{
    JVItem item;
    item.identifier = identifier;
    item.externalIdentifier = identifier;
    item.title = title;
    item.isTask = true;
    return item;
}

// A title change the runner has written and that waits to be confirmed.
JVActionItem titleEdit(const QString &identifier, const QString &title)
{
    // isCommited decides whether a fetch may confirm the snapshot. Left false, the snapshot would
    // stay in the queue whatever was fetched.
    JVActionItem snapshot(identifier);
    snapshot.title = title;
    snapshot.isCommited = true;
    return snapshot;
}

ActionItemPtr shared(const JVActionItem &snapshot)
{
    return std::make_shared<JVActionItem>(snapshot);
}

std::shared_ptr<JVItem> sharedTask(const QString &identifier, const QString &title)
{
    return std::make_shared<JVItem>(task(identifier, title));
}

// Keeps the given order, since the order of the overlay's result is part of what is tested.
QStringList titles(const QList<JVItem> &items)
{
    QStringList result;
    for (const JVItem &item : items)
        result << item.identifier + QLatin1Char(':') + item.title;
    return result;
}

} // namespace

class TestPendingEdits : public QObject
{
    Q_OBJECT

    std::shared_ptr<RecordingEdits> m_edits;

private slots:
    void init()
    {
        ItemStoreInstances::reset();
        m_edits = std::make_shared<RecordingEdits>();
        EditTransactionServices::install(m_edits);
    }

    void cleanup() { EditTransactionServices::install(nullptr); }

    // Each row queues one snapshot for T-7. `kept` tells whether it is still queued afterwards and
    // `readCount` how often it was counted by then. Snapshots not written yet stay at 0, and so
    // does a written addition that the fetch lacks. The count of a dropped snapshot is not
    // checked.
    void overlayTable_data()
    {
        QTest::addColumn<bool>("fetched"); // the task is in the fetch
        QTest::addColumn<QString>("fetchedTitle");
        QTest::addColumn<JVActionItem>("snapshot");
        QTest::addColumn<QString>("shownTitle"); // empty: the task is not shown
        QTest::addColumn<bool>("kept");
        QTest::addColumn<int>("readCount");

        // overlayTable() names the same identifier as a literal, so both have to change together.
        const QString id = QStringLiteral("T-7");
        const JVActionItem edit = titleEdit(id, QStringLiteral("New title"));
        QTest::newRow("edit, fetch still old")
            << true << "Old title" << edit << "New title" << true << 1;
        QTest::newRow("edit, fetch already new")
            << true << "New title" << edit << "New title" << false << 0;

        // The carried item supplies the task that the fetch lacks, and the edit is laid over it,
        // so "Carried title" becomes "New title". Without an item there is nothing to show, and
        // the snapshot of the next row is dropped.
        JVActionItem carrying = edit;
        carrying.item = sharedTask(id, QStringLiteral("Carried title"));
        QTest::newRow("edit with an item, task missing")
            << false << "" << carrying << "New title" << true << 1;
        QTest::newRow("plain edit, task missing") << false << "" << edit << "" << false << 0;

        JVActionItem ignoring = edit;
        ignoring.ignoreItem = true;
        QTest::newRow("hidden while pending") << true << "Old title" << ignoring << "" << true << 1;

        // A deletion is confirmed the opposite way: it stays queued while the task is still
        // fetched and goes once the task is missing.
        JVActionItem deletion(id);
        deletion.isDeleted = true;
        deletion.isCommited = true;
        QTest::newRow("deletion, still fetched")
            << true << "Old title" << deletion << "" << true << 1;
        QTest::newRow("deletion, gone") << false << "" << deletion << "" << false << 0;

        // While the fetch lacks the task, the addition is not shown from here and only waits. Once
        // the task is fetched, the snapshot acts like a title edit, so "Old title" is shown as
        // "New title".
        JVActionItem addition = edit;
        addition.item = sharedTask(id, QStringLiteral("New title"));
        addition.isAdding = true;
        QTest::newRow("addition, not fetched yet") << false << "" << addition << "" << true << 0;
        QTest::newRow("addition, already fetched")
            << true << "Old title" << addition << "New title" << true << 1;

        // Not written yet: the fetch cannot have seen it, so it stays in every case.
        JVActionItem unwritten = edit;
        unwritten.isCommited = false;
        QTest::newRow("unwritten edit, fetch already new")
            << true << "New title" << unwritten << "New title" << true << 0;
        QTest::newRow("unwritten edit, task missing")
            << false << "" << unwritten << "" << true << 0;
        // The missing task does not confirm this deletion, because it has not been written; the
        // written one above is dropped in the same case.
        JVActionItem unwrittenDeletion = deletion;
        unwrittenDeletion.isCommited = false;
        QTest::newRow("unwritten deletion, gone")
            << false << "" << unwrittenDeletion << "" << true << 0;
    }

    void overlayTable()
    {
        QFETCH(bool, fetched);
        QFETCH(QString, fetchedTitle);
        QFETCH(JVActionItem, snapshot);
        QFETCH(QString, shownTitle);
        QFETCH(bool, kept);
        QFETCH(int, readCount);

        // No snapshot names T-1, so it must come through unchanged in every row.
        QList<JVItem> items = {task(QStringLiteral("T-1"), QStringLiteral("Untouched"))};
        if (fetched)
            items << task(QStringLiteral("T-7"), fetchedTitle);
        const ActionItemPtr queued = shared(snapshot);
        m_edits->setActionItems({queued});
        const QList<JVItem> result = JVDB::shared().applyPendingActions(items).toList();

        QStringList expected = {QStringLiteral("T-1:Untouched")};
        if (!shownTitle.isEmpty())
            expected << QStringLiteral("T-7:") + shownTitle;
        QCOMPARE(titles(result), expected);
        const ActionItemQueue queue = m_edits->actionItems();
        QCOMPARE(queue.size(), kept ? 1 : 0);
        if (kept) {
            // The queued object itself is kept and counted, not a copy of it.
            QCOMPARE(queue.first(), queued);
            QCOMPARE(queue.first()->readCount, readCount);
            // Only the row of the edit with an item gets here. The fetch lacks its task, so
            // needToAdd has to be true.
            if (snapshot.item && !snapshot.isAdding)
                QCOMPARE(queue.first()->needToAdd, std::optional<bool>(!fetched));
        }
        // The runner is started once while something remains queued, and not at all when the
        // overlay has emptied the queue.
        QCOMPARE(m_edits->runs, kept ? 1 : 0);
    }

    void anEmptyQueueLeavesTheFetchAsItIs()
    {
        // B stands before A, so that sorting by identifier or by title would show.
        const QList<JVItem> items = {task(QStringLiteral("B"), QStringLiteral("Second")),
                                     task(QStringLiteral("A"), QStringLiteral("First"))};
        QCOMPARE(JVDB::shared().applyPendingActions(items), items);
        QCOMPARE(m_edits->runs, 0);
        QVERIFY(m_edits->actionItems().isEmpty());
    }

    void orderOfTheResultAndOfTheNewQueue()
    {
        JVActionItem addition(QStringLiteral("NEW"));
        addition.item = sharedTask(QStringLiteral("NEW"), QStringLiteral("Added"));
        addition.isAdding = true;
        JVActionItem carryingC = titleEdit(QStringLiteral("C"), QStringLiteral("C edited"));
        carryingC.item = sharedTask(QStringLiteral("C"), QStringLiteral("C carried"));
        JVActionItem carryingD = titleEdit(QStringLiteral("D"), QStringLiteral("D edited"));
        carryingD.item = sharedTask(QStringLiteral("D"), QStringLiteral("D carried"));
        // Neither written nor a task, so no fetched task matches it. It shows where such snapshots
        // end up in the new queue.
        const JVActionItem unwrittenEvent = [] {
            JVActionItem edit(QStringLiteral("EV"));
            edit.isTask = false;
            edit.title = QStringLiteral("Event edited");
            return edit;
        }();
        // The queue order D, EV, B, NEW, C, A differs from both the fetched order A, B and the
        // expected new queue, so a queue merely passed through would fail.
        m_edits->setActionItems({shared(carryingD), shared(unwrittenEvent),
                                 shared(titleEdit(QStringLiteral("B"), QStringLiteral("B2"))),
                                 shared(addition), shared(carryingC),
                                 shared(titleEdit(QStringLiteral("A"), QStringLiteral("A2")))});
        const QList<JVItem> result =
            JVDB::shared()
                .applyPendingActions({task(QStringLiteral("A"), QStringLiteral("A1")),
                                      task(QStringLiteral("B"), QStringLiteral("B1"))})
                .toList();
        // Fetched order, then the missing edited tasks in queue order.
        QCOMPARE(titles(result), (QStringList{"A:A2", "B:B2", "D:D edited", "C:C edited"}));
        QStringList queued;
        for (const ActionItemPtr &snapshot : m_edits->actionItems())
            queued << snapshot->itemIdentifier;
        // The additions first, then the snapshots in the order of the items they matched, then
        // the snapshots not written yet that no fetched task matched.
        QCOMPARE(queued, (QStringList{"NEW", "A", "B", "D", "C", "EV"}));
    }

    void twoSnapshotsOfOneTaskShowItOnce()
    {
        JVActionItem deletion(QStringLiteral("A"));
        deletion.isDeleted = true;
        deletion.isCommited = true;
        // For A the deletion outweighs the title edit. For B the later of the two edits wins, so
        // B1 is shown as B3.
        m_edits->setActionItems({shared(titleEdit(QStringLiteral("A"), QStringLiteral("A2"))),
                                 shared(titleEdit(QStringLiteral("B"), QStringLiteral("B2"))),
                                 shared(titleEdit(QStringLiteral("B"), QStringLiteral("B3"))),
                                 shared(deletion)});
        const QList<JVItem> result =
            JVDB::shared()
                .applyPendingActions({task(QStringLiteral("A"), QStringLiteral("A1")),
                                      task(QStringLiteral("B"), QStringLiteral("B1"))})
                .toList();
        QCOMPARE(titles(result), QStringList{"B:B3"});
        // A fetch with A1 and B1 confirms none of the four, so all stay queued.
        QCOMPARE(m_edits->actionItems().size(), 4);
    }

    void leftOverAdditionsAreCreatedAgain()
    {
        JVActionItem addition(QStringLiteral("L-1"));
        addition.item = sharedTask(QStringLiteral("L-1"), QStringLiteral("Left over"));
        addition.isAdding = true;
        // L-1 is an addition with an item, so it is created again. L-2 is a written edit of a task
        // that the empty fetch lacks, so nothing is created for it and the overlay drops it. That
        // leaves one snapshot in the queue.
        m_edits->leftOver = {shared(addition),
                             shared(titleEdit(QStringLiteral("L-2"), QStringLiteral("x")))};
        JVDB::shared().applyPendingActions({});
        QCOMPARE(m_edits->created, QStringList{"L-1/Left over"});
        QCOMPARE(m_edits->forced, QList<bool>{false});
        QCOMPARE(m_edits->actionItems().size(), 1);
    }

    void aCompactListRebuildsTheQueueWithoutRunningIt()
    {
        // Having a compact list, even an empty one, is enough to keep the runner still. A like
        // edit without it starts the runner once, as in the first row of overlayTable_data().
        JVDBTestAccess().compactList() = List();
        m_edits->setActionItems({shared(titleEdit(QStringLiteral("A"), QStringLiteral("A2")))});
        const QList<JVItem> result =
            JVDB::shared()
                .applyPendingActions({task(QStringLiteral("A"), QStringLiteral("A1"))})
                .toList();
        QCOMPARE(titles(result), QStringList{"A:A2"});
        QCOMPARE(m_edits->actionItems().size(), 1);
        QCOMPARE(m_edits->runs, 0);
    }
};

JV_TEST_MAIN(TestPendingEdits)
#include "tst_pendingedits.moc"
