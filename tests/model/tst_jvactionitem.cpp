// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/ChecklistNotes.h"
#include "model/JVActionItem.h"
#include "platform/KeyedArchive.h"

using namespace jv;

// Checks a snapshot of changes to an item through its whole use: it is archived and read back,
// stripped of what equals a base, merged with a newer snapshot and laid over an item. Throughout,
// an optional that is unset means "not changed", while one set to zero, false or an empty value is
// a change. The archive tests read back through roundTrip, and task builds the items. The metatype
// lets a snapshot be a data column of overlayTable, and the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(jv::JVActionItem)

namespace {

// Archives a snapshot and reads it back. A failed read gives a fresh snapshot with a telltale
// identifier, so callers can look at fields without dereferencing an empty optional; a comparison
// of itemIdentifier then shows what happened.
JVActionItem roundTrip(const JVActionItem &snapshot)
{
    const std::optional<JVActionItem> read =
        KeyedUnarchiver::unarchive<JVActionItem>(KeyedArchiver::archive(snapshot));
    return read ? *read : JVActionItem(QStringLiteral("<unreadable>"));
}

// The identifier matches the one overlayTable_data gives its snapshots, so item and snapshot
// belong together there.
JVItem task(const QString &title)
{
    JVItem item;
    item.identifier = QStringLiteral("T-1");
    item.title = title;
    item.isTask = true;
    return item;
}

} // namespace

class TestJVActionItem : public QObject
{
    Q_OBJECT

private slots:
    void aNewSnapshotArchivesAsAllUnset()
    {
        const JVActionItem read = roundTrip(JVActionItem(QStringLiteral("A-1")));
        QCOMPARE(read.itemIdentifier, QStringLiteral("A-1"));
        // isTask, isCommited and readCount are not optionals. They have start values, true, false
        // and 0, and those have to come back.
        QVERIFY(read.isTask);
        QVERIFY(!read.isCommited);
        QCOMPARE(read.readCount, 0);
        QVERIFY(!read.title && !read.dueDateInt && !read.isCompleted && !read.subtasks);
        QVERIFY(!read.recurrenceDaysOfTheWeek && !read.locationLatitude && !read.isDeleted);
        QVERIFY(!read.item && !read.previousItem);
    }

    // Every kind of field keeps "set to nothing" apart from "unset" through the archive.
    void setEmptyValuesSurvive()
    {
        JVActionItem snapshot(QStringLiteral("A-2"));
        // The start value is true, so reading false proves that the archive carried it.
        snapshot.isTask = false;
        snapshot.priority = 0;
        // QCOMPARE treats a null and an empty string as equal. What matters below is that the
        // optional still holds a value.
        snapshot.title = QString();
        snapshot.dueDateInt = 0;
        snapshot.isCompleted = false;
        snapshot.pendingComplete = false;
        snapshot.locationLatitude = 0.0;
        snapshot.subtasks = QList<Subtask>();
        snapshot.recurrenceDaysOfTheWeek = QList<int>();
        snapshot.isCommited = true;
        snapshot.readCount = 4;
        const JVActionItem read = roundTrip(snapshot);
        QVERIFY(!read.isTask);
        QCOMPARE(read.priority, std::optional<int>(0));
        QCOMPARE(read.title, std::optional<QString>(QString()));
        QCOMPARE(read.dueDateInt, std::optional<qint64>(0));
        QCOMPARE(read.isCompleted, std::optional<bool>(false));
        QCOMPARE(read.pendingComplete, std::optional<bool>(false));
        QCOMPARE(read.locationLatitude, std::optional<double>(0.0));
        // The first half fails if the list came back unset, the second if it gained entries.
        QVERIFY(read.subtasks && read.subtasks->isEmpty());
        QVERIFY(read.recurrenceDaysOfTheWeek && read.recurrenceDaysOfTheWeek->isEmpty());
        QVERIFY(read.isCommited);
        QCOMPARE(read.readCount, 4);
        // Fields nobody set stay unset beside the set ones.
        QVERIFY(!read.alertInt && !read.hasLocation);
    }

    void valuesAndItemsSurvive()
    {
        JVActionItem snapshot(QStringLiteral("A-3"));
        snapshot.title = QStringLiteral("Pay rent");
        snapshot.dueDateInt = 796'000'230;
        snapshot.locationLatitude = 52.52;
        snapshot.locationLongitude = 13.405;
        // One open and one done subtask, so the order and the done mark are both compared.
        snapshot.subtasks = QList<Subtask>{Subtask(QStringLiteral("Milk"), false),
                                           Subtask(QStringLiteral("Bread"), true)};
        snapshot.recurrenceDaysOfTheWeek = QList<int>{2, 4};
        // A negative position has to keep its sign.
        snapshot.recurrenceSetPositions = QList<int>{-1};
        snapshot.recurrenceEndOccurenceCount = 7;
        snapshot.item = std::make_shared<JVItem>(task(QStringLiteral("Now")));
        snapshot.previousItem = std::make_shared<JVItem>(task(QStringLiteral("Before")));
        const JVActionItem read = roundTrip(snapshot);
        QCOMPARE(read.title, snapshot.title);
        QCOMPARE(read.dueDateInt, snapshot.dueDateInt);
        QCOMPARE(read.locationLatitude, snapshot.locationLatitude);
        QCOMPARE(read.locationLongitude, snapshot.locationLongitude);
        QCOMPARE(read.subtasks, snapshot.subtasks);
        QCOMPARE(read.recurrenceDaysOfTheWeek, snapshot.recurrenceDaysOfTheWeek);
        QCOMPARE(read.recurrenceSetPositions, snapshot.recurrenceSetPositions);
        QCOMPARE(read.recurrenceEndOccurenceCount, std::optional<int>(7));
        QVERIFY(read.item && read.previousItem);
        // Reading makes new items, so their titles are compared and not the pointers. The two
        // titles differ to catch a swap of item and previousItem.
        QCOMPARE(read.item->title, QStringLiteral("Now"));
        QCOMPARE(read.previousItem->title, QStringLiteral("Before"));
    }

    void aWronglyTypedValueLeavesOnlyThatFieldUnset()
    {
        // The archive is written by hand, because a real snapshot can't hold a value of the wrong
        // type. The key names have to match those the reader looks up.
        KeyedArchiver archiver(QStringLiteral("JVActionItem"));
        archiver.encodeString(QStringLiteral("itemIdentifier"), QStringLiteral("A-4"));
        // A number where text belongs leaves this field unset; the title written after it is still
        // read.
        archiver.encodeInt64(QStringLiteral("calendarJVIdentifier"), 12);
        archiver.encodeString(QStringLiteral("title"), QStringLiteral("Kept"));
        archiver.encodeString(QStringLiteral("isTask"), QStringLiteral("yes"));
        archiver.encodeString(QStringLiteral("readCount"), QStringLiteral("3"));
        const std::optional<JVActionItem> read =
            KeyedUnarchiver::unarchive<JVActionItem>(archiver.encodedData());
        // Wrong types in single fields don't make the whole read fail.
        QVERIFY(read);
        QVERIFY(!read->calendarJVIdentifier);
        QCOMPARE(read->title, std::optional<QString>(QStringLiteral("Kept")));
        QVERIFY(read->isTask);
        // The text "3" is not converted: readCount keeps its start value 0.
        QCOMPARE(read->readCount, 0);
    }

    void aCopySharesItsItemsAndKeepsTheBookkeeping()
    {
        JVActionItem snapshot(QStringLiteral("A-5"));
        snapshot.item = std::make_shared<JVItem>(task(QStringLiteral("Shared")));
        snapshot.isCommited = true;
        snapshot.readCount = 5;
        // Copying a snapshot copies the shared pointer, not the item behind it. Although copy is
        // const, its item can still be changed, and the change shows in the original too. Code
        // that needs an item of its own has to make a new JVItem.
        const JVActionItem copy = snapshot;
        copy.item->title = QStringLiteral("Changed through the copy");
        QCOMPARE(snapshot.item->title, QStringLiteral("Changed through the copy"));
        QVERIFY(copy.isCommited);
        QCOMPARE(copy.readCount, 5);
    }

    // What is left of a snapshot after the changes its base makes the same are dropped: a
    // field alone, or a whole group (notes with subtasks, location, repeat; the Exchange rule
    // with the alarm) as soon as one of its fields differs. Each row changes one thing of the
    // base and names what stays set.
    void droppingTheChangesSameAsABase_data()
    {
        // A keyword that the test turns into one changed field; the empty one leaves snapshot and
        // base alike.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("nothing changed") << QString() << QStringList{};
        QTest::newRow("the title") << "title" << QStringList{"title"};
        QTest::newRow("the list") << "list" << QStringList{"calendarJVIdentifier"};
        // isExchange has the same value as in the base but stays, because the alarm beside it
        // differs.
        QTest::newRow("the alarm, with its Exchange rule")
            << "alert" << QStringList{"alertInt", "isExchange"};
        // Only notes is changed in this row; realNotes and subtasks still equal the base and are
        // kept with it.
        QTest::newRow("the notes, with the subtasks")
            << "notes" << QStringList{"notes", "realNotes", "subtasks"};
        QTest::newRow("one subtask, with the notes")
            << "subtask" << QStringList{"notes", "realNotes", "subtasks"};
        // The radius goes from 100 to 200, and the unchanged title and hasLocation stay with it,
        // so the location is still complete.
        QTest::newRow("the radius, with the whole location")
            << "radius" << QStringList{"hasLocation", "locationTitle", "locationRadius"};
        QTest::newRow("the interval, with the whole repeat")
            << "interval"
            << QStringList{"hasRecurrenceRules", "recurrenceFrequency", "recurrenceInterval",
                           "recurrenceDaysOfTheWeek"};
    }

    void droppingTheChangesSameAsABase()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, left);
        // The base sets several fields in each group. With just one, a row couldn't tell "the
        // whole group stays" from "the changed field stays".
        JVActionItem base(QStringLiteral("A-9"));
        base.title = QStringLiteral("Water the ferns");
        base.calendarJVIdentifier = QStringLiteral("LIST-1");
        base.alertInt = 796'000'000;
        base.isExchange = false;
        base.notes = QStringLiteral("Can\n\n[ ] Green");
        base.realNotes = QStringLiteral("Can");
        base.subtasks = QList<Subtask>{Subtask(QStringLiteral("Green"), false)};
        base.hasLocation = true;
        base.locationTitle = QStringLiteral("Garden");
        base.locationRadius = 100.0;
        base.hasRecurrenceRules = true;
        base.recurrenceFrequency = 1;
        base.recurrenceInterval = 1;
        base.recurrenceDaysOfTheWeek = QList<int>{2};

        // Starting from a full copy means that a field unset at the end was dropped by
        // dropChangesSameAs.
        JVActionItem snapshot = base;
        snapshot.item = std::make_shared<JVItem>(task(QStringLiteral("Water the ferns")));
        snapshot.isAdding = true;
        // At most one branch runs, so what stays set can be traced to a single difference.
        if (change == QLatin1String("title"))
            snapshot.title = QStringLiteral("Water the ferns #home ");
        else if (change == QLatin1String("list"))
            snapshot.calendarJVIdentifier = QStringLiteral("LIST-2");
        else if (change == QLatin1String("alert"))
            snapshot.alertInt = 796'000'600;
        else if (change == QLatin1String("notes"))
            snapshot.notes = QStringLiteral("Can #home \n\n[ ] Green");
        else if (change == QLatin1String("subtask"))
            snapshot.subtasks = QList<Subtask>{Subtask(QStringLiteral("Green"), true)};
        else if (change == QLatin1String("radius"))
            snapshot.locationRadius = 200.0;
        else if (change == QLatin1String("interval"))
            snapshot.recurrenceInterval = 2;

        snapshot.dropChangesSameAs(base);
        // bool() asks whether the optional is set, not what it holds: isExchange counts as set
        // although its value is false. The names stand in the same order as in the rows, since the
        // two lists are compared entry by entry.
        const QList<std::pair<QString, bool>> fields = {
            {"title", bool(snapshot.title)},
            {"calendarJVIdentifier", bool(snapshot.calendarJVIdentifier)},
            {"alertInt", bool(snapshot.alertInt)},
            {"isExchange", bool(snapshot.isExchange)},
            {"notes", bool(snapshot.notes)},
            {"realNotes", bool(snapshot.realNotes)},
            {"subtasks", bool(snapshot.subtasks)},
            {"hasLocation", bool(snapshot.hasLocation)},
            {"locationTitle", bool(snapshot.locationTitle)},
            {"locationRadius", bool(snapshot.locationRadius)},
            {"hasRecurrenceRules", bool(snapshot.hasRecurrenceRules)},
            {"recurrenceFrequency", bool(snapshot.recurrenceFrequency)},
            {"recurrenceInterval", bool(snapshot.recurrenceInterval)},
            {"recurrenceDaysOfTheWeek", bool(snapshot.recurrenceDaysOfTheWeek)}};
        QStringList set;
        for (const auto &[name, isSet] : fields) {
            if (isSet)
                set << name;
        }
        QCOMPARE(set, left);
        // The bookkeeping is not a change and stays.
        QVERIFY(snapshot.item);
        QCOMPARE(snapshot.isAdding, std::optional<bool>(true));
    }

    void mergingLetsTheNewerSnapshotsSetFieldsWin()
    {
        JVActionItem queued(QStringLiteral("A-6"));
        queued.title = QStringLiteral("Old title");
        queued.dueDateInt = 796'000'000;
        queued.readCount = 3;
        queued.previousItem = std::make_shared<JVItem>(task(QStringLiteral("Queued before")));

        // The newer snapshot has another identifier, task flag, read count and previous item, so
        // the checks can tell which of them the merge takes over.
        JVActionItem newer(QStringLiteral("OTHER"));
        newer.isTask = false;
        newer.title = QStringLiteral("New title");
        newer.priority = 0;
        newer.ignoreItem = true;
        newer.readCount = 9;
        newer.previousItem = std::make_shared<JVItem>(task(QStringLiteral("Newer before")));

        // The queued snapshot is changed in place and keeps its identity and bookkeeping; only the
        // changes come from the newer one.
        queued.mergeFrom(newer);
        QCOMPARE(queued.itemIdentifier, QStringLiteral("A-6"));
        QVERIFY(queued.isTask);
        QCOMPARE(queued.title, std::optional<QString>(QStringLiteral("New title")));
        // The newer snapshot has no due date, so the queued one survives.
        QCOMPARE(queued.dueDateInt, std::optional<qint64>(796'000'000));
        // Zero is a set value and wins like any other.
        QCOMPARE(queued.priority, std::optional<int>(0));
        // ignoreItem is not taken over, though the newer snapshot sets it.
        QVERIFY(!queued.ignoreItem);
        QCOMPARE(queued.readCount, 3);
        // The earlier previous item stays, so the merged snapshot still holds the state from
        // before the first of the two edits.
        QCOMPARE(queued.previousItem->title, QStringLiteral("Queued before"));
    }

    // The notes a merged snapshot is written against, and its notes: the later edit made on
    // the notes the earlier one left continues it from the first edit's base; one made on
    // other notes (read before the earlier edit) is made on the earlier one's notes, so both
    // edits stay; an edit without a base replaces the notes.
    void mergingKeepsTheBaseOfContinuedNotes_data()
    {
        QTest::addColumn<std::optional<QString>>("queuedNotes");
        QTest::addColumn<std::optional<QString>>("queuedBase");
        QTest::addColumn<std::optional<QString>>("newerNotes");
        QTest::addColumn<std::optional<QString>>("newerBase");
        QTest::addColumn<std::optional<QString>>("base");
        QTest::addColumn<std::optional<QString>>("notes");
        // The lambda always gives a set value, so text("") is an empty text while none is no value
        // at all.
        const auto text = [](const char *value) {
            return std::optional<QString>(QString::fromUtf8(value));
        };
        const std::optional<QString> none;
        // The newer base equals the queued notes, so the newer notes are taken whole. The base
        // stays "a", the text from before both edits.
        QTest::newRow("continued") << text("a\nb") << text("a") << text("a\nb\nc") << text("a\nb")
                                   << text("a") << text("a\nb\nc");
        // The newer base "y" is not the queued "x". Its edit, the added line "z", is applied to
        // "x", which gives "x\nz".
        QTest::newRow("made on other notes")
            << text("x") << text("a") << text("y\nz") << text("y") << text("a") << text("x\nz");
        // Both edits began from "a" and each added a line. Taking the newer notes whole would lose
        // [J1]; instead [J2] is placed after it.
        QTest::newRow("a line added to the notes before the queued line was added")
            << text("a\n[J1]") << text("a") << text("a\n[J2]") << text("a") << text("a")
            << text("a\n[J1]\n[J2]");
        // With no queued notes edit, both the notes and their base come from the newer snapshot,
        // here a base that is set but empty.
        QTest::newRow("the first notes edit")
            << none << none << text("n") << text("") << text("") << text("n");
        // A newer snapshot that doesn't touch the notes leaves both fields alone.
        QTest::newRow("no notes edit keeps the base")
            << text("a\nb") << text("a") << none << none << text("a") << text("a\nb");
        // Without a base there is nothing to merge against: "q" replaces the notes, and the old
        // base "a" is cleared with them.
        QTest::newRow("an edit without a base replaces")
            << text("a\nb") << text("a") << text("q") << none << none << text("q");
    }

    void mergingKeepsTheBaseOfContinuedNotes()
    {
        QFETCH(std::optional<QString>, queuedNotes);
        QFETCH(std::optional<QString>, queuedBase);
        QFETCH(std::optional<QString>, newerNotes);
        QFETCH(std::optional<QString>, newerBase);
        QFETCH(std::optional<QString>, base);
        QFETCH(std::optional<QString>, notes);
        // Only notes and notesBase are filled in, so any real notes or subtasks found after the
        // merge were made by it.
        JVActionItem queued(QStringLiteral("N-1"));
        queued.notes = queuedNotes;
        queued.notesBase = queuedBase;
        JVActionItem newer(QStringLiteral("N-1"));
        newer.notes = newerNotes;
        newer.notesBase = newerBase;
        queued.mergeFrom(newer);
        QCOMPARE(queued.notesBase, base);
        QCOMPARE(queued.notes, notes);
        // Merged notes bring their own real notes and subtasks.
        if (notes && notes != newerNotes && notes != queuedNotes) {
            // This runs only when the result matches neither side's notes, as in the two rows
            // where lines are combined. Real notes and subtasks then have to be derived from the
            // combined text, because neither snapshot had them.
            const ChecklistNotes::Parsed parsed = ChecklistNotes::parse(QStringView(*notes));
            QCOMPARE(queued.realNotes, std::optional<QString>(parsed.realNotes));
            QCOMPARE(queued.subtasks, std::optional<QList<Subtask>>(parsed.subtasks));
        }

        // Kept in the record of left edits.
        QCOMPARE(roundTrip(queued).notesBase, base);
    }

    void overlayTable_data()
    {
        QTest::addColumn<JVActionItem>("snapshot");
        QTest::addColumn<bool>("completed"); // the item before
        QTest::addColumn<bool>("differs");
        QTest::addColumn<QString>("shown"); // title|pending|allDay|notes|subtasks

        // Each snapshot starts with everything unset, so a row depends only on the fields it sets.
        // "Old|0|0|Memo|1" is the item as it was before.
        const auto make = [] { return JVActionItem(QStringLiteral("T-1")); };
        JVActionItem title = make();
        title.title = QStringLiteral("New");
        QTest::newRow("title") << title << false << true << "New|0|0|Memo|1";
        // Setting the value already shown is no difference.
        JVActionItem same = make();
        same.title = QStringLiteral("Old");
        QTest::newRow("title already shown") << same << false << false << "Old|0|0|Memo|1";
        JVActionItem pending = make();
        pending.pendingComplete = true;
        QTest::newRow("pending on an open task") << pending << false << true << "Old|1|0|Memo|1";
        // The same snapshot as in the row above, but the item is already completed: pending is
        // neither shown nor counted.
        QTest::newRow("pending not on a completed task")
            << pending << true << false << "Old|0|0|Memo|1";
        // All-day is applied, as the third part turns to 1, yet the answer is false. The return
        // value therefore doesn't mean that the item was left untouched.
        JVActionItem allDay = make();
        allDay.isAllDay = true;
        QTest::newRow("all-day counts as shown") << allDay << false << false << "Old|0|1|Memo|1";
        // The snapshot brings an empty subtask list, but its notes equal the item's, so the list
        // is ignored and the one subtask stays.
        JVActionItem sameNotes = make();
        sameNotes.notes = QStringLiteral("Memo");
        sameNotes.subtasks = QList<Subtask>();
        QTest::newRow("same notes leave the subtasks")
            << sameNotes << false << false << "Old|0|0|Memo|1";
        // Here the notes differ, so the subtasks are replaced with them, even by an empty list.
        JVActionItem notes = make();
        notes.notes = QStringLiteral("Other");
        notes.subtasks = QList<Subtask>();
        QTest::newRow("new notes bring the subtasks")
            << notes << false << true << "Old|0|0|Other|0";
        // Being set is enough: false counts as a difference although nothing shown changes.
        JVActionItem deletion = make();
        deletion.isDeleted = false;
        QTest::newRow("a deletion value always differs")
            << deletion << false << true << "Old|0|0|Memo|1";
        // Completion has to be applied before pending. By the time pending is looked at the item
        // is completed, so it stays 0; the other order would show 1. The difference comes from the
        // completion, which is not part of the shown text.
        JVActionItem completion = make();
        completion.isCompleted = true;
        completion.pendingComplete = true;
        QTest::newRow("completed first, then no pending")
            << completion << false << true << "Old|0|0|Memo|1";
    }

    void overlayTable()
    {
        QFETCH(JVActionItem, snapshot);
        QFETCH(bool, completed);
        QFETCH(bool, differs);
        QFETCH(QString, shown);

        // The item starts out with title "Old", notes "Memo" and one open subtask, the values the
        // rows are written against.
        JVItem item = task(QStringLiteral("Old"));
        item.isCompleted = completed;
        item.notes = QStringLiteral("Memo");
        item.subtasks = {Subtask(QStringLiteral("Milk"), false)};
        // The overlay changes the item in place, so it has to run before the shown text is put
        // together.
        QCOMPARE(overlayActionItem(item, snapshot), differs);
        const QString seen = QStringList{item.title, QString::number(item.pendingComplete),
                                         QString::number(item.isAllDay), item.notes,
                                         QString::number(item.subtasks.size())}
                                 .join(QLatin1Char('|'));
        QCOMPARE(seen, shown);
    }
};

JV_TEST_MAIN(TestJVActionItem)
#include "tst_jvactionitem.moc"
