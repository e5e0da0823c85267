// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/SettingsKeys.h"

#include "model/AppConstants.h"
#include "model/DeviceDefaults.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "platform/Defaults.h"

#include <QCborValue>
#include <QProcess>
#include <QTranslator>

using namespace jv;

namespace {

// Environment variables are the channel from valuesInFreshProcess() to the child process. A set
// mode also switches init() off, so it must stay unset in an ordinary run.
const char *const kChildMode = "JV_SETTINGS_CHILD";
const char *const kChildOut = "JV_SETTINGS_CHILD_OUT";
// Optional. When set, childDump() copies it into JORVANE_GROUP_DIR, so that the child opens its
// suite in a folder the parent has prepared.
const char *const kChildGroup = "JV_SETTINGS_CHILD_GROUP";

// Returns the first action with this identifier, or an empty map if there is none. Looking up a
// field in that empty map gives an invalid value, so a comparison with an expected value fails in
// the normal way instead of stopping the run.
QVariantMap findById(const QVariantList &actions, const QString &identifier)
{
    for (const QVariant &action : actions) {
        if (action.toMap().value(QStringLiteral("identifier")).toString() == identifier)
            return action.toMap();
    }
    return {};
}

// A missing or differently typed "actions" field gives an empty list. Callers read entries with
// value(i), which returns an invalid QVariant past the end where operator[] would assert.
QVariantList steps(const QVariantMap &action)
{
    return action.value(QStringLiteral("actions")).toList();
}

// Builds an expected map from Latin-1 keys. Tests compare it with a whole step or rule, so a field
// too many fails just as a missing one does. Numbers are passed as qlonglong, and a repeated key
// would keep its last value.
QVariantMap stepMap(std::initializer_list<std::pair<const char *, QVariant>> fields)
{
    QVariantMap map;
    for (const auto &[key, value] : fields)
        map.insert(QString::fromLatin1(key), value);
    return map;
}

// Translates a few model texts into German, as an installed translation would.
class GermanTexts : public QTranslator
{
public:
    // QTranslator reports itself empty while no translation file is loaded. The texts here live in
    // code, so this override is what makes installTranslator() accept the object as a working
    // translator.
    bool isEmpty() const override { return false; }
    // The context, disambiguation and plural number are ignored, so a text matches wherever it is
    // used.
    QString translate(const char *, const char *source, const char *, int) const override
    {
        static const QHash<QString, QString> texts = {
            {QStringLiteral("Follow up"), QStringLiteral("Nachfassen")},
            {QStringLiteral("Today"), QStringLiteral("Heute")},
            {QStringLiteral("Monday"), QStringLiteral("Montag")},
            {QStringLiteral("Next Week"), QStringLiteral("Nächste Woche")},
        };
        // An unknown source gives a null QString. Qt takes that as no translation and falls back
        // to the source text, which is why "Proceed" stays English in
        // textsFollowTheLanguageAtRegistration().
        return texts.value(QString::fromUtf8(source));
    }
};

} // namespace

// The slots share one JVUser and one Defaults::standard() within a process, and Qt Test runs them
// in the order of declaration. init() clears what is stored in the shared suite, but registered
// values and Defaults::standard() carry over from slot to slot. A slot that changes either must
// restore whatever a later slot could notice.
class TestJVUser : public QObject
{
    Q_OBJECT

private:
    // Runs this binary again as a fresh process that registers the shared defaults or not, and
    // returns every value its shared suite holds.
    QVariantMap valuesInFreshProcess(const QString &mode, const QString &groupFolder = {})
    {
        // The folder is deleted when this function returns, so the values have to be read out of
        // the file before then.
        QTemporaryDir out;
        const QString outFile = out.filePath(QStringLiteral("values.cbor"));
        QProcess child;
        // setProcessEnvironment() replaces the child's whole environment instead of adding to it,
        // so the parent's variables are copied first and the child's own are added to the copy.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildMode), mode);
        env.insert(QString::fromLatin1(kChildOut), outFile);
        if (!groupFolder.isEmpty())
            env.insert(QString::fromLatin1(kChildGroup), groupFolder);
        child.setProcessEnvironment(env);
        // Naming the slot on the command line makes Qt Test run just childDump() in the child.
        // init() still runs before it there.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("childDump")});
        // The wait lasts at most two minutes and also fails if the child could not start. A
        // non-zero exit code means that a check inside childDump() failed. The child's output is
        // printed because it would otherwise be lost with the process.
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            qWarning().noquote() << child.readAllStandardOutput() << child.readAllStandardError();
            // The failure is reported as a map with one marker key. It can't be mistaken for a
            // valid answer: it is not empty, as the "none" mode expects, and it does not have the
            // 103 entries of "register".
            return {{QStringLiteral("child failed"), true}};
        }
        QFile file(outFile);
        if (!file.open(QIODevice::ReadOnly))
            return {{QStringLiteral("no output"), true}};
        return QCborValue::fromCbor(file.readAll()).toVariant().toMap();
    }

    // Sends an expected value through the same encoding the child's values went through, so that
    // type changes caused by CBOR happen on both sides. For example, a QStringList comes back as a
    // QVariantList of strings.
    static QVariant viaCbor(const QVariant &value)
    {
        return QCborValue::fromCbor(QCborValue::fromVariant(value).toCbor()).toVariant();
    }

private slots:
    // The body of the fresh process started above; skipped in a normal run.
    void childDump()
    {
        // The variable is unset in an ordinary run, which reads as an empty mode and skips the
        // slot. Any text other than "register" dumps the suite without registering anything.
        const QString mode = qEnvironmentVariable(kChildMode);
        if (mode.isEmpty())
            QSKIP("runs only as the child process");
        // This has to come before the first use of JVUser::shared() in this process, so that the
        // suite is opened in the chosen folder.
        if (qEnvironmentVariableIsSet(kChildGroup))
            qputenv("JORVANE_GROUP_DIR", qgetenv(kChildGroup));
        if (mode == QLatin1String("register"))
            JVUser::shared().registerDefaults();
        // The result joins stored values with registered ones, a stored value winning for the same
        // key. With nothing registered it holds just what is stored.
        const QVariantMap values = JVUser::shared().defaults().dictionaryRepresentation();
        QFile file(qEnvironmentVariable(kChildOut));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QCborValue::fromVariant(values).toCbor());
    }

    // Qt Test calls this before each slot and before each data row, so every row starts without
    // values left by the previous one.
    void init()
    {
        // The child reads its suite in childDump() only, after choosing the group folder.
        if (qEnvironmentVariableIsSet(kChildMode))
            return;
        // keys() returns a separate list, so removing entries during the loop does not disturb it.
        // The list includes keys that are merely registered; removing those changes nothing, since
        // removal takes away a stored value and leaves the registered one readable.
        for (const QString &key : JVUser::shared().defaults().dictionaryRepresentation().keys())
            JVUser::shared().defaults().removeObjectForKey(key);
    }

    // Two of the excluded keys, themeMac and automations, get their defaults from
    // DeviceDefaults::localDefaults() instead, and boardPriorityType is used by
    // copyBoardSettings() as a key without a registered default.
    void registersExactlyTheSharedKeys()
    {
        const QVariantMap defaults = JVUser::registeredDefaults();
        // Adding or removing a shared default means changing this count and the one in
        // freshProcessThatRegistersReadsEveryDefault().
        QCOMPARE(defaults.size(), 103);
        // Keys that belong to other domains or have no default stay unregistered.
        for (const char *key : {"jvFavs", "jorvaneData", "themeMac", "syncLists", "automations",
                                "hiddenCalendarEventIdentifiers", "boardPriorityType"})
            QVERIFY2(!defaults.contains(QString::fromLatin1(key)), key);
    }

    // Each row is named after its key, so a failure report shows directly which default differs.
    // Maps and lists are checked in structuredDefaults() and the slots after it.
    void scalarDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        auto row = [](const char *key, const QVariant &value) {
            QTest::newRow(key) << QString::fromLatin1(key) << value;
        };
        // Integers are expected as qlonglong. A plain int in a row would fail the type check in
        // scalarDefaults() even with an equal number.
        auto integer = [](qint64 value) { return QVariant(qlonglong(value)); };
        row("v3TagOnNotes", true);
        row("v3NewTaskContextualDate", false);
        row("v3StartWeek", integer(1));
        row("v3TitleFontSize", integer(14));
        row("v3DetailFontSize", integer(10));
        row("v3DelayTimeAfterCompletion", integer(1));
        row("v3AutoSync", true);
        row("v3TitleFontSizeMac", integer(15));
        row("v3DetailFontSizeMac", integer(11));
        row("v3TaskSwipeLeft1", integer(4));
        row("v3TaskSwipeRight1", integer(20));
        row("v3EventSwipeLeft1", integer(0));
        row("v3EventSwipeRight1", integer(10));
        row("v3SortOrder", integer(10));
        row("urlOpen", integer(1));
        row("haptic3", true);
        row("pullTo", integer(0));
        row("alertTimeString", QStringLiteral("09:00"));
        row("quickActionRows", integer(3));
        row("taskIcon", integer(1));
        row("tagType", integer(3));
        row("boardDateDays", integer(2));
        row("boardTapCurrentViewFirst", true);
        row("listViewAddButton", integer(2));
        row("notificationsSnooze", integer(10));
        row("notificationsSnooze2", integer(30));
        row("notificationsSnooze3", integer(60));
        row("autoSnoozeTimes", integer(0));
        row("autoSnoozeListsExclude", false);
        row("notificationsLocation", false);
        row("todayNotificationsStart", QString());
        row("todayNotificationsEnd", QString());
    }

    void scalarDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        const QVariant registered = JVUser::registeredDefaults().value(key);
        // The type is compared on its own because QVariant equality compares numbers across types:
        // true equals 1, and 1.0 equals 1. Without this check v3StartWeek could be registered as
        // true and still match. A key that is not registered fails here too, since its value has
        // no type.
        QCOMPARE(registered.typeId(), value.typeId());
        QCOMPARE(registered, value);
    }

    void structuredDefaults()
    {
        const QVariantMap defaults = JVUser::registeredDefaults();
        QCOMPARE(defaults.value(QStringLiteral("v3Sorts")).toStringList(),
                 QStringList({"dateA", "priority", "listOrder", "sort", "createdTimeA"}));
        QCOMPARE(defaults.value(QStringLiteral("goalCategories")).toStringList(),
                 QStringList({"Health", "Career", "Wealth", "Relationship", "Growth"}));
        QCOMPARE(defaults.value(QStringLiteral("favQuickActions2")).toStringList(),
                 QStringList({"Default1", "Default2", "Default4", "Default5"}));
        QCOMPARE(defaults.value(QStringLiteral("v3Locations")), QVariant(QVariantList()));
        QCOMPARE(defaults.value(QStringLiteral("v3Watch")), QVariant(QVariantMap()));

        const QVariantMap newTask = defaults.value(QStringLiteral("jvNewTaskDefault")).toMap();
        // The size checks stand in for comparing whole maps: a field added to or dropped from a
        // default changes the count, even if the fields read below stay the same.
        QCOMPARE(newTask.size(), 7);
        QCOMPARE(newTask.value(QStringLiteral("dueDate")), QVariant(qlonglong(-100)));
        QCOMPARE(newTask.value(QStringLiteral("alertTime")), QVariant(QString()));

        const QVariantMap appearance = defaults.value(QStringLiteral("v3Appearance")).toMap();
        const QVariantMap board = defaults.value(QStringLiteral("v3AppearanceBoard")).toMap();
        QCOMPARE(appearance.size(), 9);
        // The two appearance maps are not interchangeable: tagsType belongs to the board's map and
        // is absent from the other one, which is not the same as being there with the value 0.
        QVERIFY(!appearance.contains(QStringLiteral("tagsType")));
        QCOMPARE(appearance.value(QStringLiteral("title")), QVariant(qlonglong(2)));
        QCOMPARE(board.size(), 10);
        QCOMPARE(board.value(QStringLiteral("tagsType")), QVariant(qlonglong(1)));
        QCOMPARE(board.value(QStringLiteral("listNameHidden")), QVariant(qlonglong(1)));

        const QVariantList presets =
            defaults.value(QStringLiteral("userTaskDisplayOptions")).toList();
        // QCOMPARE leaves the slot when it fails, so this check also guards the operator[]
        // accesses below against reading past the end of the list.
        QCOMPARE(presets.size(), 2);
        QCOMPARE(presets[0].toMap().value(QStringLiteral("uuid")),
                 QVariant(QStringLiteral("SimpleUUIDExample")));
        // The first preset leaves dateFormat out while the second sets it to 1, so code reading
        // these presets has to cope with the missing key.
        QVERIFY(!presets[0].toMap().contains(QStringLiteral("dateFormat")));
        QCOMPARE(presets[1].toMap().value(QStringLiteral("name")),
                 QVariant(QStringLiteral("Relative")));
        QCOMPARE(presets[1].toMap().value(QStringLiteral("duration")), QVariant(qlonglong(2)));
        QCOMPARE(presets[1].toMap().value(QStringLiteral("dateFormat")), QVariant(qlonglong(1)));

        const QVariantMap badge = defaults.value(QStringLiteral("v3AppIconBadge")).toMap();
        QCOMPARE(badge.size(), 7);
        QCOMPARE(badge.value(QStringLiteral("includeTodayNoTime")), QVariant(true));
        const QVariantMap widget = defaults.value(QStringLiteral("v3Widget")).toMap();
        QCOMPARE(widget.value(QStringLiteral("listColorDarkness")), QVariant(qlonglong(2)));

        const QVariantList templates = defaults.value(QStringLiteral("templates")).toList();
        QCOMPARE(templates.size(), 2);
        const QVariantList routine = templates[0].toMap().value(QStringLiteral("tasks")).toList();
        QCOMPARE(routine.size(), 3);
        QCOMPARE(routine[2].toMap().value(QStringLiteral("taskTitle")),
                 QVariant(QStringLiteral("Journaling")));
        QCOMPARE(routine[2].toMap().value(QStringLiteral("alertTime")),
                 QVariant(QStringLiteral("20:00")));
        QCOMPARE(routine[0].toMap().value(QStringLiteral("startDate")), QVariant(qlonglong(-100)));
        // Tasks inside a template vary in shape: this one has nine fields, while the last task of
        // the second template has nothing but a title. Comparing that one as a whole map proves
        // that no other field was filled in.
        QCOMPARE(routine[0].toMap().size(), 9);
        const QVariantList weekdays = templates[1].toMap().value(QStringLiteral("tasks")).toList();
        QCOMPARE(weekdays.last().toMap(),
                 QVariantMap({{QStringLiteral("taskTitle"), QStringLiteral("Exercise")}}));
    }

    void defaultQuickActions()
    {
        const QVariantList actions =
            JVUser::registeredDefaults().value(QStringLiteral("jvQuickActions2")).toList();
        // The number of actions and the order of identifiers are both part of the default.
        // Checking the first eight and the last one reveals an action inserted or moved at either
        // end.
        QCOMPARE(actions.size(), 28);
        QStringList identifiers;
        for (const QVariant &action : actions)
            identifiers.append(action.toMap().value(QStringLiteral("identifier")).toString());
        QCOMPARE(identifiers.mid(0, 8),
                 QStringList({"Default1", "Default2", "Default3", "Default3a", "Default3ba",
                              "Default3bc", "Default4", "Default5"}));
        QCOMPARE(identifiers.last(), QStringLiteral("Default24"));

        const QVariantMap followUp = findById(actions, QStringLiteral("Default2"));
        QCOMPARE(followUp.value(QStringLiteral("title")), QVariant(QStringLiteral("Follow up+")));
        // The flag is present as true on this action and missing altogether on Default5, where it
        // is not written as false. Default1 likewise has no title field at all.
        QCOMPARE(followUp.value(QStringLiteral("deselect")), QVariant(true));
        // The second step carries the text to add and marks it as going at the start. The whole
        // step is compared, so isStart must be stored as a field of its own.
        QCOMPARE(
            steps(followUp).value(1).toMap(),
            stepMap({{"type", qlonglong(1)}, {"text", QStringLiteral("FU:")}, {"isStart", true}}));
        QVERIFY(!findById(actions, QStringLiteral("Default1")).contains(QStringLiteral("title")));
        QVERIFY(
            !findById(actions, QStringLiteral("Default5")).contains(QStringLiteral("deselect")));

        // The choice of times is written without a leading zero, unlike every other time.
        const QVariantList choice = steps(findById(actions, QStringLiteral("Default3a")))
                                        .value(0)
                                        .toMap()
                                        .value(QStringLiteral("select"))
                                        .toList();
        // The times sit one level deeper than ordinary steps: the action's first step holds a
        // "select" list, and each choice in it is a step map itself.
        QCOMPARE(choice.size(), 3);
        QCOMPARE(choice[0].toMap(), stepMap({{"type", qlonglong(21)},
                                             {"detailType", qlonglong(1)},
                                             {"text", QStringLiteral("9:00")},
                                             {"simple", true}}));
        QCOMPARE(choice[2].toMap().value(QStringLiteral("text")),
                 QVariant(QStringLiteral("19:00")));

        const QVariantList today = steps(findById(actions, QStringLiteral("Default22")));
        QCOMPARE(today.value(1).toMap().value(QStringLiteral("simple")), QVariant(true));
        const QVariantList tomorrow = steps(findById(actions, QStringLiteral("Default23")));
        QCOMPARE(tomorrow.size(), 3);
        // The second step uses detailType 105 together with a number, here 1. The third step has
        // no "simple" field, unlike the second step of Default22, where it is true.
        QCOMPARE(tomorrow[1].toMap(), stepMap({{"type", qlonglong(21)},
                                               {"detailType", qlonglong(105)},
                                               {"number", qlonglong(1)}}));
        QVERIFY(!tomorrow[2].toMap().contains(QStringLiteral("simple")));
        QCOMPARE(findById(actions, QStringLiteral("Default24")).value(QStringLiteral("title")),
                 QVariant(QStringLiteral("Monday 9am")));

        const QVariantList tags = steps(findById(actions, QStringLiteral("Default20")))
                                      .value(0)
                                      .toMap()
                                      .value(QStringLiteral("textArray"))
                                      .toList();
        QCOMPARE(tags.size(), 6);
        QCOMPARE(tags.last(), QVariant(QString()));
        QCOMPARE(steps(findById(actions, QStringLiteral("Default8a"))).value(1).toMap(),
                 stepMap({{"type", qlonglong(2)}, {"text", QStringLiteral("-")}}));
    }

    void defaultSmartAddRules()
    {
        const QVariantList rules =
            JVUser::registeredDefaults().value(QStringLiteral("v3SmartAddRules")).toList();
        // The 22 rules, then the days with a month's name ("12 march", "3. März", "March 12").
        QCOMPARE(rules.size(), 25);
        QStringList notations;
        // mid(22) skips the first 22 rules and leaves indexes 22, 23 and 24, since there are 25 in
        // all. Their order is checked as well as their content.
        for (const QVariant &rule : rules.mid(22)) {
            QCOMPARE(rule.toMap().value(QStringLiteral("type")), QVariant(QStringLiteral("1")));
            notations << rule.toMap().value(QStringLiteral("word")).toString();
        }
        // The extra parentheses are needed because the preprocessor does not treat braces as
        // grouping. Without them the commas in the list would split it into several macro
        // arguments.
        QCOMPARE(notations, (QStringList{"d MMMM", "d. MMMM", "MMMM d"}));
        // Every field of a rule is a string, also those that look like numbers, so the type is "0"
        // and not 0. A stored rule with a real number in it counts as malformed in
        // ensureTagSmartAddRules(). Iterating a QVariantMap this way yields its values, not its
        // keys.
        for (const QVariant &rule : rules) {
            const QVariantMap map = rule.toMap();
            for (const QVariant &value : map)
                QCOMPARE(value.typeId(), QMetaType::QString);
        }
        QCOMPARE(rules[0].toMap(), stepMap({{"type", QStringLiteral("0")},
                                            {"resultType", QStringLiteral("3")},
                                            {"placeType", QStringLiteral("1")},
                                            {"word", QStringLiteral("!")}}));
        // This is field for field the "@" rule that ensureTagSmartAddRules_data() expects. The
        // match there is on the whole map, so an additional field here would make the two differ.
        QCOMPARE(rules[10].toMap(), stepMap({{"type", QStringLiteral("2")},
                                             {"resultType", QStringLiteral("10")},
                                             {"word", QStringLiteral("@")}}));
        // Positions matter as well as content: the translation test below reads this rule by its
        // index 13, and the Monday rule by index 16.
        QCOMPARE(rules[13].toMap(), stepMap({{"type", QStringLiteral("0")},
                                             {"resultType", QStringLiteral("2")},
                                             {"result", QStringLiteral("+1")},
                                             {"resultUnit", QStringLiteral("Week")},
                                             {"word", QStringLiteral("Next Week")}}));
        QCOMPARE(rules[14].toMap().value(QStringLiteral("result")),
                 QVariant(QStringLiteral("12:00")));
        // The word is the text to be recognised, while the result is the short form "sat". The two
        // are separate fields, so translating the word does not require a change to the result.
        QCOMPARE(rules[21].toMap(), stepMap({{"type", QStringLiteral("0")},
                                             {"resultType", QStringLiteral("9")},
                                             {"result", QStringLiteral("sat")},
                                             {"word", QStringLiteral("Saturday")}}));
    }

    // Texts are looked up when the defaults are registered, not when they are read. The first half
    // checks this with a German translator installed; the second half checks that a stored copy is
    // unaffected by a later registration in another language.
    void textsFollowTheLanguageAtRegistration()
    {
        GermanTexts german;
        QCoreApplication::installTranslator(&german);
        JVUser::shared().registerDefaults();
        // This copy has to be taken while the translator is installed. The checks below work on
        // the copy, so the translator can be removed before any of them can fail and leave the
        // slot early.
        const QVariantMap translated = JVUser::registeredDefaults();
        QCoreApplication::removeTranslator(&german);

        const QVariantList actions = translated.value(QStringLiteral("jvQuickActions2")).toList();
        // The plus sign is not part of the translated text: "Follow up" becomes "Nachfassen" and
        // the sign is appended afterwards. In the same way "Today" becomes "Heute" and keeps its "
        // 9am".
        QCOMPARE(findById(actions, QStringLiteral("Default2")).value(QStringLiteral("title")),
                 QVariant(QStringLiteral("Nachfassen+")));
        QCOMPARE(findById(actions, QStringLiteral("Default22")).value(QStringLiteral("title")),
                 QVariant(QStringLiteral("Heute 9am")));
        // A text without a translation stays as its English key.
        QCOMPARE(findById(actions, QStringLiteral("Default3")).value(QStringLiteral("title")),
                 QVariant(QStringLiteral("Proceed+")));
        const QVariantList rules = translated.value(QStringLiteral("v3SmartAddRules")).toList();
        QCOMPARE(rules[13].toMap().value(QStringLiteral("word")),
                 QVariant(QStringLiteral("Nächste Woche")));
        QCOMPARE(rules[16].toMap().value(QStringLiteral("word")),
                 QVariant(QStringLiteral("Montag")));

        // Once stored, the rules keep the language they were stored in.
        JVUser &user = JVUser::shared();
        // Nothing is stored yet, so object() returns the registered German rules and setValue()
        // turns them into stored ones. That they are still German shows that removing the
        // translator did not touch what was registered.
        user.setValue(SettingsKey::v3SmartAddRules, user.object(SettingsKey::v3SmartAddRules));
        // With the translator gone this registers the English texts. Rule 16 still reads "Montag",
        // because the stored list hides the registered one; after the removal below it reads
        // "Monday". The call also leaves English defaults in place for later slots.
        JVUser::shared().registerDefaults();
        QCOMPARE(user.array(SettingsKey::v3SmartAddRules)
                     .value(16)
                     .toMap()
                     .value(QStringLiteral("word")),
                 QVariant(QStringLiteral("Montag")));
        user.remove(SettingsKey::v3SmartAddRules);
        QCOMPARE(user.array(SettingsKey::v3SmartAddRules)
                     .value(16)
                     .toMap()
                     .value(QStringLiteral("word")),
                 QVariant(QStringLiteral("Monday")));
    }

    void storedValueShadowsTheDefault()
    {
        JVUser &user = JVUser::shared();
        user.registerDefaults();
        QCOMPARE(user.integer(SettingsKey::v3StartWeek), 1);
        // Storing does not check the type that belongs to a key: a text is accepted for an integer
        // setting, and object() returns it unchanged. Removing it brings back the registered 1.
        user.setValue(SettingsKey::v3StartWeek, QStringLiteral("two"));
        QCOMPARE(user.object(SettingsKey::v3StartWeek), QVariant(QStringLiteral("two")));
        user.remove(SettingsKey::v3StartWeek);
        QCOMPARE(user.object(SettingsKey::v3StartWeek), QVariant(qlonglong(1)));
    }

    void freshProcessThatRegistersReadsEveryDefault()
    {
        const QVariantMap values = valuesInFreshProcess(QStringLiteral("register"));
        // Checking the count first gives a clear failure if the child did not run, since the
        // marker map has a single entry. The next line then compares all keys and values.
        QCOMPARE(values.size(), 103);
        QCOMPARE(values, viaCbor(JVUser::registeredDefaults()).toMap());
    }

    void processThatRegistersNothingReadsOnlyStoredValues()
    {
        // The failure markers are not empty, so a child that crashed or wrote no file can't pass
        // this check.
        QCOMPARE(valuesInFreshProcess(QStringLiteral("none")), QVariantMap());

        // A process of the same group sees what another stored, and nothing registered.
        QTemporaryDir group;
        qputenv("JORVANE_GROUP_DIR", group.path().toUtf8());
        {
            // The file gets the same name as the shared suite but lies in the temporary group
            // folder, so a child pointed at that folder opens this very file. The inner block ends
            // the writer's life before any child starts.
            Defaults suite(
                group.filePath(QFileInfo(JVUser::shared().defaults().filePath()).fileName()));
            suite.setValue(QStringLiteral("v3StartWeek"), qlonglong(2));
        }
        // A child inherits the parent's environment, so the variable is cleared again here. The
        // folder reaches the child through the groupFolder argument instead.
        qunsetenv("JORVANE_GROUP_DIR");
        QCOMPARE(valuesInFreshProcess(QStringLiteral("none"), group.path()),
                 QVariantMap({{QStringLiteral("v3StartWeek"), qlonglong(2)}}));
        // The same store read by a process that does register: v3StartWeek stays at the stored 2
        // instead of the registered 1, while v3AutoSync, which is not stored, comes from the
        // registered defaults.
        const QVariantMap registering =
            valuesInFreshProcess(QStringLiteral("register"), group.path());
        QCOMPARE(registering.value(QStringLiteral("v3StartWeek")), QVariant(qlonglong(2)));
        QCOMPARE(registering.value(QStringLiteral("v3AutoSync")), QVariant(true));
    }

    void deviceLocalDefaults()
    {
        const QVariantMap local = DeviceDefaults::localDefaults();
        QCOMPARE(local.size(), 17);
        // Similar keys hold different types: theme is the text "0", whereas themeMac is the
        // integer 3.
        QCOMPARE(local.value(QStringLiteral("theme")), QVariant(QStringLiteral("0")));
        QCOMPARE(local.value(QStringLiteral("themeMac")), QVariant(qlonglong(3)));
        QCOMPARE(local.value(QStringLiteral("themeAutoSwitchDark")),
                 QVariant(QVariantMap({{QStringLiteral("uuid"), QStringLiteral("1")}})));
        QCOMPARE(local.value(QStringLiteral("analyticsOptOutD")), QVariant(true));
        QCOMPARE(local.value(QStringLiteral("RecentlySearchedM")), QVariant(false));

        QCOMPARE(local.value(QStringLiteral("automations")).toList().size(), 4);

        DeviceDefaults::registerLocalDefaults();
        // Local and shared defaults are separate stores. After registration the value can be read
        // through Defaults::standard(), while the shared suite still has nothing for the same key,
        // as the next line checks.
        QCOMPARE(Defaults::standard().integerForKey(QStringLiteral("themeAutoSwitch")), 3);
        QVERIFY(!JVUser::shared().object(SettingsKey::themeAutoSwitch).isValid());
    }

    // The four default automations, each whole: every one carries its own quick action, whose
    // identifier and steps differ from the shared quick action of the same name.
    void defaultAutomations_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QVariantMap>("expected");
        const QVariantMap today = stepMap({{"type", qlonglong(21)}, {"detailType", qlonglong(0)}});
        const auto tag = [](const char *text) {
            return stepMap({{"type", qlonglong(5)}, {"text", QString::fromLatin1(text)}});
        };
        // Builds the whole expected map. The type 0 and the switched-off state are the same in
        // each row; the range, the count, the identifier and the one step vary. For example,
        // row(1, 2, 1, "Default9", today) expects range 2 and rangeCount 1.
        const auto row = [](int index, qlonglong range, qlonglong count, const char *identifier,
                            const QVariantMap &step) {
            const QVariantMap quickAction{
                {QStringLiteral("identifier"), QString::fromLatin1(identifier)},
                {QStringLiteral("actions"), QVariantList{step}}};
            // Row names count from 1 while the index counts from 0, so the first row is reported
            // as "1 Default7".
            QTest::addRow("%d %s", index + 1, identifier)
                << index
                << QVariantMap{{QStringLiteral("type"), qlonglong(0)},
                               {QStringLiteral("range"), range},
                               {QStringLiteral("rangeCount"), count},
                               {QStringLiteral("qa"), quickAction},
                               {QStringLiteral("isOn"), false}};
        };
        row(0, 1, 0, "Default7", today);
        row(1, 2, 1, "Default9", today);
        row(2, 0, 3, "Default10", tag("#Later"));
        row(3, 0, 1, "Default11", tag("#Home"));
    }

    void defaultAutomations()
    {
        QFETCH(int, index);
        QFETCH(QVariantMap, expected);
        const QVariantList automations =
            DeviceDefaults::localDefaults().value(QStringLiteral("automations")).toList();
        // An index past the end gives an empty map, which fails the comparison without an
        // out-of-range access.
        QCOMPARE(automations.value(index).toMap(), expected);
    }

    void copyBoardSettings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("local");
        QTest::addColumn<QVariant>("copied"); // invalid: not copied

        QTest::newRow("integer") << "boardPriorityType" << QVariant(qlonglong(3))
                                 << QVariant(qlonglong(3));
        // A double is accepted if it has no fractional part, so 4.0 arrives as 4, while 4.5 is
        // neither rounded nor cut off but left uncopied. The registered default of this key is 2,
        // so a copied value can be told apart from the fallback.
        QTest::newRow("whole double as integer")
            << "boardDateDays" << QVariant(4.0) << QVariant(qlonglong(4));
        QTest::newRow("fraction is no integer") << "boardDateDays" << QVariant(4.5) << QVariant();
        QTest::newRow("text is no integer")
            << "boardDateDays" << QVariant(QStringLiteral("4")) << QVariant();
        QTest::newRow("Boolean") << "boardHideAdd" << QVariant(true) << QVariant(true);
        QTest::newRow("number 1 as Boolean")
            << "boardNoTagsFirst" << QVariant(qlonglong(1)) << QVariant(true);
        // The registered default of this key is true, so reading false proves that the 0 was
        // copied and converted.
        QTest::newRow("number 0 as Boolean")
            << "boardTapCurrentViewFirst" << QVariant(qlonglong(0)) << QVariant(false);
        // Of the numbers, 0 and 1 are shown to convert to a truth value; 2 is refused instead of
        // counting as true. Texts such as "YES" are refused as well.
        QTest::newRow("number 2 is no Boolean")
            << "boardTagHideEmpty" << QVariant(qlonglong(2)) << QVariant();
        QTest::newRow("text is no Boolean")
            << "boardListHideEmpty" << QVariant(QStringLiteral("YES")) << QVariant();
        QTest::newRow("missing") << "boardHideListMemo" << QVariant() << QVariant();
    }

    void copyBoardSettings()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, local);
        QFETCH(QVariant, copied);
        Defaults &standard = Defaults::standard();
        standard.setValue(key, local);
        // The shared side must start without a stored value, or an earlier one could pass for a
        // copied one.
        JVUser::shared().defaults().removeObjectForKey(key);
        DeviceDefaults::copyBoardSettingsToSharedDefaults();
        // Not copied: the key reads as its registered default, if it has one.
        const QVariant shared = JVUser::shared().defaults().objectForKey(key);
        // For the row with 4.5 this expects the registered 2. For a key without a registered
        // default, both sides are invalid and compare equal.
        QCOMPARE(shared, copied.isValid() ? copied : JVUser::registeredDefaults().value(key));
        QCOMPARE(standard.objectForKey(key), local); // the old value stays where it was
        // init() clears just the shared suite, so the local value has to be removed by hand.
        // Otherwise the next row's call would copy this key again along with its own.
        standard.removeObjectForKey(key);
    }

    void ensureTagSmartAddRules_data()
    {
        const QVariantMap hash = stepMap({{"type", QStringLiteral("2")},
                                          {"resultType", QStringLiteral("10")},
                                          {"word", QStringLiteral("#")}});
        const QVariantMap at = stepMap({{"type", QStringLiteral("2")},
                                        {"resultType", QStringLiteral("10")},
                                        {"word", QStringLiteral("@")}});
        // Has all the fields of the "#" rule plus one more. Because a rule must match as a whole,
        // this one does not count as present and a plain "#" rule is still appended, giving three
        // entries.
        QVariantMap hashPlus = hash;
        hashPlus.insert(QStringLiteral("result"), QStringLiteral("x"));
        const QVariantMap bang =
            stepMap({{"type", QStringLiteral("0")}, {"word", QStringLiteral("!")}});

        QTest::addColumn<QVariant>("stored");   // invalid: nothing stored
        QTest::addColumn<QVariant>("expected"); // invalid: nothing written

        QTest::newRow("empty gets both, # first")
            << QVariant(QVariantList()) << QVariant(QVariantList{hash, at});
        // Existing rules keep their order and nothing is added twice, wherever in the list the two
        // tag rules stand.
        QTest::newRow("both present anywhere")
            << QVariant(QVariantList{at, bang, hash}) << QVariant(QVariantList{at, bang, hash});
        QTest::newRow("extra field is no match")
            << QVariant(QVariantList{hashPlus, at}) << QVariant(QVariantList{hashPlus, at, hash});
        // A missing rule goes to the end of the list. The "#" rule therefore comes before "@" when
        // both are missing, but after it when "@" was already there.
        QTest::newRow("only @ present")
            << QVariant(QVariantList{at}) << QVariant(QVariantList{at, hash});
        // The field holds the number 2 and not the text "2", so the list is not a list of string
        // rules and is left as it is instead of being extended or replaced.
        QTest::newRow("not string rules")
            << QVariant(QVariantList{QVariantMap{{QStringLiteral("type"), qlonglong(2)}}})
            << QVariant();
        QTest::newRow("not an array") << QVariant(QStringLiteral("rules")) << QVariant();
    }

    void ensureTagSmartAddRules()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariant, expected);
        JVUser &user = JVUser::shared();
        const SettingsKey key = SettingsKey::v3SmartAddRules;
        user.setValue(key, stored);
        DeviceDefaults::ensureTagSmartAddRules();
        // Where no change is expected, the value must read back exactly as it was stored.
        QCOMPARE(user.object(key), expected.isValid() ? expected : stored);
    }

    void registeredRulesAreWrittenAsStored()
    {
        JVUser &user = JVUser::shared();
        user.registerDefaults();
        const SettingsKey key = SettingsKey::v3SmartAddRules;
        // Nothing is stored at this point, so the call works on the registered rules. They already
        // contain both tag rules, so the list stays at 25, yet it is written to the suite all the
        // same.
        DeviceDefaults::ensureTagSmartAddRules();
        QCOMPARE(user.array(key).size(), 25);
        // Replaces the registered list with an empty one to reveal where the rules come from. Had
        // they been merely registered, the size would now be 0; 25 means that they are stored.
        user.defaults().registerDefaults({{settingsKeyName(key), QVariantList()}});
        QCOMPARE(user.array(key).size(), 25); // now stored, no longer the registered value
        // Registered values outlive the slot, so the real defaults are put back for the slots that
        // follow.
        user.registerDefaults();
    }

    // The one strict integer read every reader of stored values uses: any integer kind counts,
    // as does an integer written to the settings suite and read back; a number of another kind,
    // a truth value or a text of digits does not.
    void strictIntegerKinds_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("integer");

        QTest::newRow("int") << QVariant(int(-7)) << true;
        QTest::newRow("unsigned int") << QVariant(uint(7)) << true;
        // The value 1099511627776 does not fit into 32 bits, so reading it through a plain int
        // would lose it.
        QTest::newRow("long long") << QVariant(qint64(1) << 40) << true;
        QTest::newRow("unsigned long long") << QVariant(quint64(1) << 41) << true;
        // fromValue() keeps the exact C++ type. QVariant has no constructors of its own for long
        // and short, so passing such a value directly would be ambiguous or would turn it into an
        // int.
        QTest::newRow("long") << QVariant::fromValue(long(-3)) << true;
        QTest::newRow("unsigned long") << QVariant::fromValue(ulong(3)) << true;
        QTest::newRow("short") << QVariant::fromValue(short(-2)) << true;
        QTest::newRow("unsigned short") << QVariant::fromValue(ushort(2)) << true;
        // Even a whole double is refused here, unlike in copyBoardSettings(), where 4.0 is
        // accepted as 4.
        QTest::newRow("double") << QVariant(2.0) << false;
        QTest::newRow("float") << QVariant(2.0F) << false;
        // Must be refused explicitly, because QVariant would readily convert true to the integer
        // 1.
        QTest::newRow("bool") << QVariant(true) << false;
        QTest::newRow("text of digits") << QVariant(QStringLiteral("12")) << false;
        QTest::newRow("bytes") << QVariant(QByteArray("12")) << false;
        QTest::newRow("none") << QVariant() << false;
    }

    void strictIntegerKinds()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, integer);
        QCOMPARE(SettingsValue::isInteger(value), integer);
        // Both functions have to give the same verdict, since callers may ask isInteger() or test
        // the optional returned by integer().
        QCOMPARE(SettingsValue::integer(value).has_value(), integer);
        if (!value.isValid())
            return;
        // Stored and read back from the settings suite (where it is a property list), the kind
        // may change but not the verdict.
        Defaults &defaults = JVUser::shared().defaults();
        const QString key = QStringLiteral("strictIntegerProbe");
        // A value the suite does not accept can't be read back, so such a row ends after the two
        // direct checks.
        if (!defaults.setValue(key, value))
            return;
        QCOMPARE(SettingsValue::isInteger(defaults.objectForKey(key)), integer);
        QVERIFY(defaults.removeObjectForKey(key));
    }

    void fixedIdentifiers()
    {
        // The expected names are written out as literals so that an edit in AppConstants shows up
        // here. The group name is part of the path of the shared suite, as checked below, so
        // changing it would make the program look for its stored settings elsewhere.
        QCOMPARE(AppConstants::appGroup(), QStringLiteral("K7R2M9Q4XT.group.lumbrook.jorvane3"));
        QCOMPARE(AppConstants::containerIdentifier(),
                 QStringLiteral("iCloud.com.lumbrook.Jorvane3"));
        QCOMPARE(AppConstants::subsystemName(), QStringLiteral("com.lumbrook.Jorvane3"));
        QCOMPARE(AppConstants::customZoneID().zoneName, QStringLiteral("Jorvane3Zone"));
        // Compares addresses, not contents: each call must return a reference to the same object.
        QCOMPARE(&AppConstants::customZoneID(), &AppConstants::customZoneID());
        QVERIFY(JVUser::shared().defaults().filePath().contains(AppConstants::appGroup()));
    }
};

// The moc include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
// Without it the meta-object, through which Qt Test finds the slots, would be undefined when
// linking.
JV_TEST_MAIN(TestJVUser)
#include "tst_jvuser.moc"
