// SPDX-License-Identifier: GPL-3.0-or-later

#include "ItemStoreTestSupport.h"

#include "itemstore/ItemStoreSyncServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/QuickActionMigration.h"
#include "itemstore/QuickActionTitles.h"
#include "model/DefaultQuickActions.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

using namespace jv;
using namespace jv::test;

namespace {

QVariantMap fixture()
{
    QFile file(dataPath(QStringLiteral("itemstore/olderforms/quickactions.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
}

QList<QVariantMap> maps(const QVariant &value)
{
    QList<QVariantMap> result;
    for (const QVariant &element : value.toList())
        result << element.toMap();
    return result;
}

// Identifiers "QA-0", "QA-1", ... in the order they are asked for.
std::function<QString()> counter()
{
    // std::function copies the lambda it holds. The copies share this number through the pointer,
    // so the count goes on whichever copy is called; a plain int captured by value would be
    // counted separately in each copy.
    auto next = std::make_shared<int>(0);
    return [next] { return QStringLiteral("QA-%1").arg((*next)++); };
}

// An earlier version's untouched built-in list: 27 of today's 28 built-in quick actions (the one
// at `missing` left out) ending in `lastIdentifier`; `change` alters the step list of the
// entry at that position.
QVariantList builtInShape(const QString &lastIdentifier, qsizetype missing = 5,
                          const std::function<void(QVariantList &)> &change = {})
{
    // The 28 built-in entries less one leave 27, and the last of these gets the given identifier
    // without changing the count.
    QVariantList builtIns = defaultQuickActions();
    builtIns.removeAt(missing);
    QVariantMap last = builtIns.takeLast().toMap();
    last.insert("identifier", lastIdentifier);
    builtIns.append(last);
    // Runs last, so its positions are those of the shortened list. With entry 5 left out, list[11]
    // is the built-in one at 12, while 0 to 4 are where they were.
    if (change)
        change(builtIns);
    return builtIns;
}

class RecordingSync : public DefaultItemStoreSyncServices
{
public:
    void uploadQuickActions() override { ++uploads; }
    int uploads = 0;
};

// Describes a quick action by the types of its steps.
class StepTypeTitles : public QuickActionTitles
{
public:
    // Types 21 and 8 give "step 21, step 8". No steps give an empty text, which matters for the
    // "nothing" entry in findingAQuickActionByItsTitle().
    QString stepDescriptions(const QVariantMap &quickAction) const override
    {
        QStringList types;
        for (const QVariant &step : quickAction.value("actions").toList())
            types << QStringLiteral("step %1").arg(step.toMap().value("type").toInt());
        return types.join(QStringLiteral(", "));
    }
};

// An invalid title leaves the key out altogether, while a null QString is still a valid variant
// and is stored as an empty title. The title search is tested with both.
QVariantMap action(const QString &identifier, const QVariant &title, const QVariantList &steps)
{
    QVariantMap map{{"identifier", identifier}, {"actions", steps}};
    if (title.isValid())
        map.insert("title", title);
    return map;
}

} // namespace

class TestQuickActionStore : public QObject
{
    Q_OBJECT

private slots:
    // The registered defaults include the 28 built-in quick actions, so reading jvQuickActions2
    // while it is unset gives that list and not nothing.
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void init()
    {
        ItemStoreInstances::reset();
        clearStoredSettings();
    }

    void cleanup()
    {
        ItemStoreSyncServices::install(nullptr);
        QuickActionTitles::install(nullptr);
    }

    // --- the older form

    void everyOlderKindIsConverted()
    {
        const QVariantMap older = fixture();
        QVERIFY(!older.isEmpty());
        // An invalid current value lets the conversion go ahead. counter() makes the new
        // identifiers repeatable, so that whole records can be compared with the fixture's
        // expected ones.
        const std::optional<QuickActionMigration> migrated = migrateQuickActionRecords(
            QVariant(), older.value("jvQuickActions"), older.value("favQuickActions"), counter());
        QVERIFY(migrated);
        const QList<QVariantMap> expected = maps(older.value("expected"));
        QCOMPARE(migrated->quickActions.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i)
            QCOMPARE(migrated->quickActions.at(i), expected.at(i));
        // Favourites follow the records' order; one whose record was dropped stays.
        QCOMPARE(migrated->favourites, older.value("expectedFavourites").toStringList());
    }

    void theGuardKeepsTheUsersOwnQuickActions_data()
    {
        // The conversion may replace the current list only if it holds nothing of the user's:
        // either no usable list at all, or 27 built-in entries, unchanged and in order, ending in
        // Default24. The rows after the first three each break this in a way of their own.
        QTest::addColumn<QVariant>("current");
        QTest::addColumn<bool>("converted");
        QTest::newRow("nothing usable stored") << QVariant(QStringLiteral("junk")) << true;
        QTest::newRow("the untouched list of an earlier version")
            << QVariant(builtInShape("Default24")) << true;
        QTest::newRow("another built-in one left out")
            << QVariant(builtInShape("Default24", 0)) << true;
        QTest::newRow("27 entries ending in another one")
            << QVariant(builtInShape("Mine")) << false;
        QTest::newRow("a built-in one with the user's own steps")
            << QVariant(builtInShape(
                   "Default24", 5,
                   [](QVariantList &list) {
                       // The entry keeps its identifier and gets other steps, so comparing
                       // identifiers alone would miss the change.
                       QVariantMap tag = list[11].toMap();
                       tag.insert("actions",
                                  QVariantList{QVariantMap{{"type", 5}, {"text", "#Work"}}});
                       list[11] = tag;
                   }))
            << false;
        QTest::newRow("a built-in one switched to deselect")
            << QVariant(builtInShape("Default24", 5,
                                     [](QVariantList &list) {
                                         // Here the steps stay the same as well and only a flag is
                                         // set, so comparing identifiers and steps would not be
                                         // enough.
                                         QVariantMap first = list[0].toMap();
                                         first.insert("deselect", true);
                                         list[0] = first;
                                     }))
            << false;
        QTest::newRow("the user's own in place of a built-in one")
            << QVariant(
                   builtInShape("Default24", 5,
                                [](QVariantList &list) { list[3] = action("Mine", "Mine", {}); }))
            << false;
        QTest::newRow("built-in ones in the user's order")
            << QVariant(
                   builtInShape("Default24", 5, [](QVariantList &list) { list.swapItemsAt(1, 2); }))
            << false;
        // The count stays at 27 and every entry is a built-in one, but the one at 1 appears twice
        // and the one at 2 is gone.
        QTest::newRow("one built-in twice")
            << QVariant(builtInShape("Default24", 5, [](QVariantList &list) { list[2] = list[1]; }))
            << false;
        QTest::newRow("a list of the user's own")
            << QVariant(QVariantList{action("Mine", "Mine", {})}) << false;
        // An empty list is a usable one, unlike the string in the first row, so it counts as the
        // user's own and stays.
        QTest::newRow("an empty list") << QVariant(QVariantList()) << false;
    }

    void theGuardKeepsTheUsersOwnQuickActions()
    {
        QFETCH(QVariant, current);
        QFETCH(bool, converted);
        const QVariantMap older = fixture();
        const auto migrated = migrateQuickActionRecords(current, older.value("jvQuickActions"),
                                                        older.value("favQuickActions"), counter());
        QCOMPARE(migrated.has_value(), converted);
    }

    void theMigrationWritesTheNewKeysAndKeepsTheOldOnes()
    {
        const QVariantMap older = fixture();
        Defaults &suite = JVUser::shared().defaults();
        suite.setValue("jvQuickActions", older.value("jvQuickActions"));
        suite.setValue("favQuickActions", older.value("favQuickActions"));

        // Nothing stored: the registered built-in list answers, and the step stops.
        const QVariant favouritesBefore = suite.objectForKey("favQuickActions2");
        JVDB store;
        store.migrateQuickActions();
        QCOMPARE(suite.objectForKey("favQuickActions2"), favouritesBefore);
        QVERIFY(store.quickActions().isEmpty());

        suite.setValue("jvQuickActions2", builtInShape("Default24"));
        store.migrateQuickActions();
        const QList<QVariantMap> expected = maps(older.value("expected"));
        QCOMPARE(store.quickActions().size(), expected.size());
        const QStringList favourites = suite.stringArrayForKey("favQuickActions2");
        QCOMPARE(favourites.size(), 3);
        // No counter() is passed in on this path. The identifiers differ from run to run, so only
        // their form, an upper-case UUID, can be checked.
        const QRegularExpression uuid(
            QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
        QVERIFY(uuid.match(favourites.first()).hasMatch());
        // A favourite refers to its record by identifier, so both must carry the same new one; an
        // identifier made separately for the favourite would match no record.
        QCOMPARE(JVDBTestAccess(store).quickActions().first().value("identifier").toString(),
                 favourites.first());
        QCOMPARE(maps(suite.objectForKey("jvQuickActions2")), store.quickActions());
        // The older records stay as they were, so their presence alone does not tell whether the
        // migration has already run.
        QCOMPARE(suite.objectForKey("jvQuickActions"), older.value("jvQuickActions"));
        QVERIFY(suite.objectForKey("favQuickActions").isValid());
    }

    void withoutOlderRecordsNothingChanges()
    {
        Defaults &suite = JVUser::shared().defaults();
        // The junk value would pass the guard, so only the missing older records can stop the
        // migration here.
        suite.setValue("jvQuickActions2", QStringLiteral("junk"));
        const QVariant favouritesBefore = suite.objectForKey("favQuickActions2");
        JVDB store;
        JVDBTestAccess(store).quickActions() = {action("Kept", "Kept", {})};
        store.migrateQuickActions();
        QCOMPARE(store.quickActions().size(), 1);
        QCOMPARE(suite.objectForKey("favQuickActions2"), favouritesBefore);

        // An empty array is not the same as no key: the migration runs, replaces the "Kept" entry
        // in memory and leaves two empty lists in the suite.
        suite.setValue("jvQuickActions", QVariantList());
        store.migrateQuickActions();
        QVERIFY(store.quickActions().isEmpty());
        QCOMPARE(suite.objectForKey("jvQuickActions2"), QVariant(QVariantList()));
        QCOMPARE(suite.objectForKey("favQuickActions2").toList(), QVariantList());
    }

    // --- the store

    void loadTakesOnlyAnArrayOfDictionaries()
    {
        JVDB store;
        store.loadQuickActions();
        QCOMPARE(store.quickActions().size(), 28); // the registered built-in ones
        // One element that is no dictionary rejects the whole array. Had the good one been taken,
        // the count would be 1 and not the 28 from before.
        JVUser::shared().setValue(SettingsKey::jvQuickActions2,
                                  QVariantList{action("A", "A", {}), QStringLiteral("not one")});
        store.loadQuickActions();
        QCOMPARE(store.quickActions().size(), 28);
        JVUser::shared().setValue(SettingsKey::jvQuickActions2, QVariantList{action("A", "A", {})});
        store.loadQuickActions();
        QCOMPARE(store.quickActions().size(), 1);
    }

    void saveUploadsOnlyWithTheSettingsSync()
    {
        auto sync = std::make_shared<RecordingSync>();
        ItemStoreSyncServices::install(sync);
        JVDB store;
        JVDBTestAccess(store).quickActions() = {action("A", "Alpha", {})};
        // The list is stored whatever this setting says; the setting decides only about the
        // upload.
        JVUser::shared().setValue(SettingsKey::v3AutoSync, false);
        store.saveQuickActions();
        QCOMPARE(maps(JVUser::shared().object(SettingsKey::jvQuickActions2)), store.quickActions());
        QCOMPARE(sync->uploads, 0);
        JVUser::shared().setValue(SettingsKey::v3AutoSync, true);
        store.saveQuickActions();
        QCOMPARE(sync->uploads, 1);
    }

    void findingAQuickActionByItsTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("found");
        QTest::newRow("the first of two with that title") << "Plan"
                                                          << "first";
        QTest::newRow("an untitled one by its steps") << "step 21, step 8"
                                                      << "untitled";
        QTest::newRow("an empty title counts as none") << "step 5"
                                                       << "emptyTitle";
        // Steps stand in for a title only where there is none. The entry "titled" has step 4 but
        // answers to "Titled" alone.
        QTest::newRow("a titled one never by its steps") << "step 4"
                                                         << "";
        QTest::newRow("letter case counts") << "plan"
                                            << "";
        QTest::newRow("spaces count") << " Plan"
                                      << "";
        QTest::newRow("an empty text") << ""
                                       << "";
        // The text is an e followed by the combining accent U+0301, five code units in all, while
        // the stored title has the single letter é and four. A plain == on QString would find them
        // different.
        QTest::newRow("canonically equivalent text")
            << QString::fromUtf8("Cafe\xcc\x81") << "composed";
    }

    void findingAQuickActionByItsTitle()
    {
        QFETCH(QString, text);
        QFETCH(QString, found);
        QuickActionTitles::install(std::make_shared<StepTypeTitles>());
        const QVariantMap step4{{"type", qlonglong(4)}};
        JVDB store;
        // The order matters. "nothing" comes first with neither title nor steps, so its
        // description is empty, and an empty text would find it unless empty texts are refused.
        // "first" stands before "second" under the same title.
        JVDBTestAccess(store).quickActions() = {
            action("nothing", QVariant(), {}),
            action("titled", "Titled", {step4}),
            action("first", "Plan", {}),
            action("second", "Plan", {}),
            action("untitled", QVariant(), {QVariantMap{{"type", 21}}, QVariantMap{{"type", 8}}}),
            action("emptyTitle", QString(), {QVariantMap{{"type", 5}}}),
            action("composed", QString::fromUtf8("Caf\xc3\xa9"), {}),
        };
        const std::optional<QVariantMap> result = store.quickActionWithTitle(text);
        QCOMPARE(result ? result->value("identifier").toString() : QString(), found);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included after it;
// otherwise the class's meta-object code would be missing at link time.
JV_TEST_MAIN(TestQuickActionStore)
#include "tst_quickactionstore.moc"
