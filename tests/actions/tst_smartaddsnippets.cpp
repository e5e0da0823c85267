// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "actions/SmartAddRule.h"
#include "actions/SmartAddSnippets.h"
#include "model/DefaultSmartAddRules.h"
#include "model/JVUser.h"
#include "model/SyncServices.h"
#include "platform/Defaults.h"

#include <QSignalSpy>

using namespace jv;
using namespace jv::test;

namespace {

// Checks the round trip between the flat list of stored rules and what the settings pane works
// with: sixteen switches and a list of custom rules. Tests build a SmartAddSnippets from the
// settings with load() or from a given list with fromRules(), change it by toggle() or the custom
// rule calls, and then look at rules() or at what save() stored. SmartAddSnippetFields does the
// same for a single rule and the controls of its editor. The settings in JVUser are shared, so
// they are cleared before each test.
QList<int> switchesOn(const SmartAddSnippets &snippets)
{
    QList<int> on;
    for (int s = 0; s < SmartAddSnippets::kSwitchCount; ++s)
        if (snippets.switches()[size_t(s)])
            on.append(s);
    return on;
}

// Keeps the order and any duplicates, so comparing the result also checks the order in which the
// rules are written.
QStringList words(const QList<QVariantMap> &rules)
{
    QStringList result;
    for (const QVariantMap &rule : rules)
        result.append(SmartAddRule::word(rule));
    return result;
}

// Reads the raw setting and does not go through SmartAddSnippets::load(), so a test sees what
// save() wrote and not how it is read back.
QList<QVariantMap> stored()
{
    QList<QVariantMap> rules;
    for (const QVariant &rule : JVUser::shared().object(SettingsKey::v3SmartAddRules).toList())
        rules.append(rule.toMap());
    return rules;
}

// Empty texts leave their key out. The tests compare whole maps, and a missing "resultUnit" is not
// equal to an empty one.
QVariantMap custom(const char *resultType, const QString &word, const QString &result = {},
                   const QString &unit = {})
{
    QVariantMap rule =
        SmartAddRule::make(SmartAddRuleType::wordRule,
                           SmartAddResultType(QString::fromLatin1(resultType).toInt()), word);
    if (!result.isEmpty())
        rule.insert(QStringLiteral("result"), result);
    if (!unit.isEmpty())
        rule.insert(QStringLiteral("resultUnit"), unit);
    return rule;
}

QVariantMap with(QVariantMap map, const char *key, const char *value)
{
    map.insert(QString::fromLatin1(key), QString::fromLatin1(value));
    return map;
}

// Counts the uploads asked for and leaves the rest to the default services.
class CountingSync : public DefaultSyncServices
{
public:
    void uploadOthers() override { ++uploads; }
    int uploads = 0;
};

} // namespace

// The Text Snippets switches and custom rules as the pane reads and writes them.
class TestSmartAddSnippets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }
    void init() { clearStoredSettings(); }
    // Also runs after a failed test, so the counting service of switchingOnDayMonth does not stay
    // installed for the tests that follow.
    void cleanup() { SyncServices::install(nullptr); }

    void aFreshInstall()
    {
        // Set up before load(), so a write made while reading would be counted as well.
        QSignalSpy written(&JVUser::shared().defaults(), &Defaults::valueChanged);
        const SmartAddSnippets snippets = SmartAddSnippets::load();
        // These nine switches stand for eleven rules, because switch 7 covers "!!!", "!!" and "!"
        // together. With eleven custom rules and three notations without a switch that makes the
        // 25 of the default list.
        QCOMPARE(switchesOn(snippets), (QList<int>{0, 6, 7, 8, 9, 10, 11, 14, 15}));
        QCOMPARE(words(snippets.customRules()),
                 (QStringList{"Today", "Tomorrow", "Next Week", "noon", "Sunday", "Monday",
                              "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}));
        // Nothing is written until something changes.
        QCOMPARE(written.count(), 0);
    }

    void switchingOnDayMonth()
    {
        auto sync = std::make_shared<CountingSync>();
        SyncServices::install(sync);
        JVUser::shared().setValue(SettingsKey::v3AutoSync, true);
        SmartAddSnippets snippets = SmartAddSnippets::load();
        // Turning on "dd/M" also turns off "M/dd", which was on. One rule replaces the other, so
        // the stored list still has 25 entries.
        QVERIFY(snippets.toggle(1));
        snippets.save();
        // One upload for the whole sequence since the service was installed; more would mean that
        // a step besides the save passes changes on.
        QCOMPARE(sync->uploads, 1);
        const QList<QVariantMap> rules = stored();
        QCOMPARE(rules.size(), 25);
        // The written order is fixed: rules of the switches first, then the notations with words,
        // then the custom rules. That gives the positions used here, 11 for the notations and 11 +
        // 3 = 14 for "Today".
        QCOMPARE(words(rules.mid(0, 11)), (QStringList{"dd/M", "/", "!!!", "!!", "!", "h:mampm",
                                                       "hampm", "h:msampm", "hsampm", "#", "@"}));
        QVERIFY(!words(rules).contains(QStringLiteral("M/dd")));
        // The notations with words have no switch and are written back as they were.
        QCOMPARE(words(rules.mid(11, 3)), (QStringList{"d MMMM", "d. MMMM", "MMMM d"}));
        QCOMPARE(words(rules.mid(14)).first(), QStringLiteral("Today"));
        // Read back, only "dd/M" of the date orders is on.
        QCOMPARE(switchesOn(SmartAddSnippets::load()), (QList<int>{1, 6, 7, 8, 9, 10, 11, 14, 15}));
    }

    // Only turning a switch on affects others, and only those it conflicts with. "h:msampm" clears
    // "h:m" (2) but leaves the four date orders alone, even though they exclude one another.
    void exclusions_data()
    {
        QTest::addColumn<int>("toggled");
        QTest::addColumn<QList<int>>("on");
        // From the switches 0, 1, 2, 12, 13 all on (as another writer may leave them).
        QTest::newRow("M/dd off touches nothing") << 0 << QList<int>{1, 2, 12, 13};
        QTest::newRow("h:msampm on") << 10 << QList<int>{0, 1, 10, 12, 13};
        QTest::newRow("h:m off") << 2 << QList<int>{0, 1, 12, 13};
    }
    void exclusions()
    {
        QFETCH(int, toggled);
        QFETCH(QList<int>, on);
        // Presets and switches are numbered differently. Presets 7 to 9 share switch 7, so from
        // there on a switch is two lower than its preset: 14 and 15 become 12 and 13.
        SmartAddSnippets snippets = SmartAddSnippets::fromRules(
            {SmartAddRule::preset(0), SmartAddRule::preset(1), SmartAddRule::preset(2),
             SmartAddRule::preset(14), SmartAddRule::preset(15)});
        QCOMPARE(switchesOn(snippets), (QList<int>{0, 1, 2, 12, 13}));
        snippets.toggle(toggled);
        QCOMPARE(switchesOn(snippets), on);
    }

    // Starts with nothing on and turns on the four date orders in turn. After each step the
    // previous one must be off, whichever of the four it was.
    void dateOrdersExcludeOneAnother()
    {
        SmartAddSnippets snippets = SmartAddSnippets::fromRules({});
        for (int s : {0, 12, 13, 1}) {
            snippets.toggle(s);
            QCOMPARE(switchesOn(snippets), QList<int>{s});
        }
        // The valid switches run from 0 to 15. An index on either side is refused by the return
        // value and does not reach the array.
        QVERIFY(!snippets.toggle(16));
        QVERIFY(!snippets.toggle(-1));
    }

    void readingBack()
    {
        // A priority rule is known by its result and not by its word. "urgent" turns on switch 7,
        // and writing back gives the three standard marks in its place.
        const QVariantMap ownPriority = SmartAddRule::make(
            SmartAddRuleType::wordRule, SmartAddResultType::highPriority, QStringLiteral("urgent"));
        // Type 4 is outside the known types, so the rule is dropped: it appears neither as a
        // switch nor among the custom rules.
        const QVariantMap typeFour{{"type", "4"}, {"resultType", "1"}, {"word", "x"}};
        // As with the priority, the prefix "+" only turns on the list switch and comes back as
        // "/".
        const QVariantMap anyList = SmartAddRule::make(
            SmartAddRuleType::prefixRule, SmartAddResultType::toList, QStringLiteral("+"));
        // A custom rule is kept as a whole map, so a key the pane knows nothing about survives
        // reading and writing.
        QVariantMap withExtra = custom("8", QStringLiteral("quiet"));
        withExtra.insert(QStringLiteral("note"), QStringLiteral("mine"));
        const SmartAddSnippets snippets =
            SmartAddSnippets::fromRules({ownPriority, typeFour, anyList, withExtra});
        QCOMPARE(switchesOn(snippets), (QList<int>{6, 7}));
        QCOMPARE(snippets.customRules(), QList<QVariantMap>{withExtra});
        QCOMPARE(words(snippets.rules()), (QStringList{"/", "!!!", "!!", "!", "quiet"}));
        // All sixteen on and no custom rules: the eighteen presets in order.
        QList<QVariantMap> presets;
        for (int index = 0; index < SmartAddRule::kPresetCount; ++index)
            presets.append(SmartAddRule::preset(index));
        const SmartAddSnippets all = SmartAddSnippets::fromRules(presets);
        QCOMPARE(switchesOn(all).size(), SmartAddSnippets::kSwitchCount);
        QCOMPARE(all.rules(), presets);
    }

    void customRules()
    {
        SmartAddSnippets snippets = SmartAddSnippets::fromRules({});
        // A custom rule needs a word that is more than spaces. The third refusal has another
        // reason: result "5" is a priority, which belongs to a switch and would be read back as
        // one.
        QVERIFY(!snippets.addCustomRule(
            custom("2", QString(), QStringLiteral("+1"), QStringLiteral("Day"))));
        QVERIFY(!snippets.addCustomRule(custom("7", QStringLiteral("  "))));
        QVERIFY(!snippets.addCustomRule(custom("5", QStringLiteral("urgent"))));
        QVERIFY(snippets.customRules().isEmpty());
        QVERIFY(snippets.addCustomRule(
            custom("2", QStringLiteral("later"), QStringLiteral("+3"), QStringLiteral("Week"))));
        QVERIFY(snippets.addCustomRule(custom("9", QStringLiteral("sat"), QStringLiteral("sat"))));
        // A replacement has to pass the same test as a new rule. A refused one, for its empty word
        // or for its index, leaves the list unchanged.
        QVERIFY(!snippets.replaceCustomRule(0, custom("1", QString(), QStringLiteral("18:00"))));
        QVERIFY(!snippets.replaceCustomRule(5, custom("7", QStringLiteral("remind"))));
        QVERIFY(snippets.replaceCustomRule(0, custom("7", QStringLiteral("remind"))));
        QCOMPARE(words(snippets.customRules()), (QStringList{"remind", "sat"}));
        QVERIFY(snippets.removeCustomRule(1));
        // The first removal left one rule, so index 1 no longer exists.
        QVERIFY(!snippets.removeCustomRule(1));
        QCOMPARE(words(snippets.rules()), QStringList{"remind"});
    }

    // The snippet editor's fields: what an edited rule shows, and the rule Done makes of them.
    void editorFields_data()
    {
        QTest::addColumn<QVariantMap>("rule");
        QTest::addColumn<int>("menu");
        QTest::addColumn<bool>("plus");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QVariantMap>("saved");
        const QVariantMap later =
            custom("2", QStringLiteral("later"), QStringLiteral("-3"), QStringLiteral("Week"));
        // The sign and the amount are separate controls: "-3" becomes plus off and the number 3.
        // The unit index counts Day, Week, Month, Year from 0.
        QTest::newRow("days back") << later << 0 << false << 3 << 1 << "" << later;
        const QVariantMap noon = custom("1", QStringLiteral("lunch"), QStringLiteral("12:30"));
        QTest::newRow("a time") << noon << 1 << true << 0 << 0 << "12:30" << noon;
        const QVariantMap saturday = custom("9", QStringLiteral("weekend"), QStringLiteral("sat"));
        QTest::newRow("a weekday") << saturday << 10 << true << 0 << 0 << "" << saturday;
        const QVariantMap odd = custom("9", QStringLiteral("odd"), QStringLiteral("friday"));
        // Saving writes what the editor shows, so the unknown weekday is not kept: the rule turns
        // into a due date of 0 days.
        QTest::newRow("an unknown weekday shows the first item")
            << odd << 0 << true << 0 << 0 << ""
            << with(with(with(odd, "resultType", "2"), "result", "0"), "resultUnit", "Day");
        const QVariantMap today =
            custom("2", QStringLiteral("now"), QStringLiteral("0"), QStringLiteral("Day"));
        // The plus control is on, yet the result is written as "0" and not "+0". Otherwise opening
        // the editor and pressing Done would change the rule.
        QTest::newRow("zero has no sign") << today << 0 << true << 0 << 0 << "" << today;
        QVariantMap alert = custom("7", QStringLiteral("remind"));
        alert.insert(QStringLiteral("resultUnit"), QStringLiteral("Month"));
        // An alert has no use for a unit, but the one it carries is still read into the fields and
        // left in the saved rule.
        QTest::newRow("alert keeps the keys it does not write")
            << alert << 2 << true << 0 << 2 << "" << alert;
    }
    void editorFields()
    {
        QFETCH(QVariantMap, rule);
        QFETCH(int, menu);
        QFETCH(bool, plus);
        QFETCH(int, number);
        QFETCH(int, unit);
        QFETCH(QString, time);
        QFETCH(QVariantMap, saved);
        const SmartAddSnippetFields fields = SmartAddSnippetFields::fromRule(rule);
        QCOMPARE(fields.menuIndex, menu);
        QCOMPARE(fields.plus, plus);
        QCOMPARE(fields.number, number);
        QCOMPARE(fields.unitIndex, unit);
        QCOMPARE(fields.time.isValid() ? fields.time.toString(QStringLiteral("HH:mm")) : QString(),
                 time);
        // The rule being edited is passed in again as the base, which is how keys the editor does
        // not write are carried over. An empty optional would mean that Done was refused.
        QCOMPARE(fields.rule(rule), std::optional<QVariantMap>(saved));
    }

    void anEmptyWordIsRefused()
    {
        // A new rule starts without a word, so it cannot be saved as it is. Neither can one whose
        // word is only spaces.
        SmartAddSnippetFields fields =
            SmartAddSnippetFields::fromRule(SmartAddSnippetFields::newRule());
        QCOMPARE(fields.menuIndex, 0);
        QVERIFY(!fields.rule(SmartAddSnippetFields::newRule()));
        fields.word = QStringLiteral("   ");
        QVERIFY(!fields.rule(SmartAddSnippetFields::newRule()));
        fields.word = QStringLiteral("Soon");
        fields.number = 2;
        fields.unitIndex = 3;
        // The plus control was not touched, and the result is "+2": a new rule counts forward
        // unless told otherwise.
        const std::optional<QVariantMap> rule = fields.rule(SmartAddSnippetFields::newRule());
        QVERIFY(rule);
        QCOMPARE(*rule,
                 custom("2", QStringLiteral("Soon"), QStringLiteral("+2"), QStringLiteral("Year")));
        SmartAddSnippets snippets = SmartAddSnippets::fromRules({});
        QVERIFY(snippets.addCustomRule(*rule));
    }

    void rowTexts()
    {
        // The spaces at the end belong to the label, and the comparison includes them.
        QCOMPARE(SmartAddSnippets::switchLabel(0), QStringLiteral("Due Date - Month/Day     "));
        QCOMPARE(SmartAddSnippets::switchLabel(12), QStringLiteral("Due Date - Day.Month     "));
        // Rows 8 and 10 share their label; the examples tell them apart.
        QCOMPARE(SmartAddSnippets::switchLabel(8), SmartAddSnippets::switchLabel(10));
        QCOMPARE(SmartAddSnippets::switchLabel(8),
                 QStringLiteral("Due Time - Hour:Minute (am/pm)     "));
        QCOMPARE(SmartAddSnippets::switchExample(10),
                 QStringLiteral("8:00 am, 2:20 pm, 7:30 pm, .."));
        QCOMPARE(SmartAddSnippets::switchExample(7), QStringLiteral("!, !!, !!!. At Start"));
        QCOMPARE(SmartAddSnippets::switchLabel(14), QStringLiteral("#Tag  "));
        QCOMPARE(SmartAddSnippets::switchExample(15), QStringLiteral("\u2192 Notes"));
        QVERIFY(SmartAddSnippets::switchLabel(16).isEmpty());

        QCOMPARE(SmartAddSnippets::customDescription(custom(
                     "2", QStringLiteral("Tomorrow"), QStringLiteral("+1"), QStringLiteral("Day"))),
                 QStringLiteral("Due Date. +1 Day"));
        QCOMPARE(SmartAddSnippets::customDescription(
                     custom("9", QStringLiteral("weekend"), QStringLiteral("sat"))),
                 QStringLiteral("Due Date - Saturday"));
        QCOMPARE(SmartAddSnippets::customDescription(custom("7", QStringLiteral("remind"))),
                 QStringLiteral("Alert On"));
        QCOMPARE(SmartAddSnippets::customDescription(
                     custom("1", QStringLiteral("lunch"), QStringLiteral("12:30"))),
                 QStringLiteral("Due Time. 12:30"));
        // A result that cannot be described gives an empty text, not a guess: here an unknown
        // weekday, below a time rule without a time.
        QVERIFY(SmartAddSnippets::customDescription(
                    custom("9", QStringLiteral("odd"), QStringLiteral("friday")))
                    .isEmpty());
        QVERIFY(
            SmartAddSnippets::customDescription(custom("1", QStringLiteral("lunch"))).isEmpty());
    }

    void nothingIsWrittenWhileOff()
    {
        JVUser::shared().setValue(SettingsKey::v3SmartAdd, false);
        // While Smart Add is off, load() returns nothing at all, not even the default rules. If
        // save() wrote in that state, this empty set would replace the stored list.
        const SmartAddSnippets off = SmartAddSnippets::load();
        QVERIFY(switchesOn(off).isEmpty());
        QVERIFY(off.customRules().isEmpty());
        // fromRules() does not look at the setting, so there is a real change to save while Smart
        // Add is off.
        SmartAddSnippets snippets = SmartAddSnippets::fromRules({});
        snippets.toggle(3);
        QSignalSpy written(&JVUser::shared().defaults(), &Defaults::valueChanged);
        snippets.save();
        QCOMPARE(written.count(), 0);
        JVUser::shared().setValue(SettingsKey::v3SmartAdd, true);
        // Turning the setting on is itself a change the spy records. It has to be cleared so that
        // the count below is the save alone.
        written.clear();
        // The same object is saved again. The refused save has not lost the toggle, so "h:map" is
        // written now.
        snippets.save();
        QCOMPARE(written.count(), 1);
        QCOMPARE(words(stored()), QStringList{"h:map"});
    }
};

JV_TEST_MAIN(TestSmartAddSnippets)
#include "tst_smartaddsnippets.moc"
