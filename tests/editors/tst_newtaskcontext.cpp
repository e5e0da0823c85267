// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "editors/NewTaskContextualRules.h"

#include <QTest>

using namespace jv;

// Checks what a new task takes over from the list on show: a day, tags and a priority from the
// filter rules of a smart list, and the list it is stored in. The rules are plain variant maps
// told apart by their "type" number, and each test passes its row straight to one function of
// NewTaskContextualRules, so no store or window is needed. The metatype declarations let test
// columns carry the enum and the optionals.
Q_DECLARE_METATYPE(NewTaskContextualRules::Day)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The type is inserted last, so it replaces a "type" among the given keys. One rule may hold
// several date keys.
QVariantMap dateRule(const QVariantMap &keys)
{
    QVariantMap rule = keys;
    rule.insert(QStringLiteral("type"), 1);
    return rule;
}

// The "not" key is present in plain rules too, with the value false.
QVariantMap textRule(const QString &text, bool negated = false)
{
    return {{QStringLiteral("type"), 6},
            {QStringLiteral("text"), text},
            {QStringLiteral("not"), negated}};
}

} // namespace

// What the list or smart list shown in the main window gives a new task.
class TestNewTaskContext : public QObject
{
    Q_OBJECT

private slots:
    void smartListDay_data()
    {
        using D = NewTaskContextualRules::Day;
        QTest::addColumn<QList<QVariantMap>>("filters");
        QTest::addColumn<D>("day");
        const auto key = [](const char *name, const QVariant &value) {
            return QVariantMap{{QString::fromLatin1(name), value}};
        };
        // Today wins although the rule for tomorrow comes first, so the rules cannot be settled by
        // taking the first match.
        QTest::newRow("tomorrow, then ndays 3: today")
            << QList<QVariantMap>{dateRule(key("tomorrow", true)), dateRule(key("ndays", 3))}
            << D::Today;
        QTest::newRow("tomorrow only")
            << QList<QVariantMap>{dateRule(key("tomorrow", true))} << D::Tomorrow;
        // -1 stands for a key that is not set, so even two such keys name no day.
        QTest::newRow("ndays -1 and nweeks -1: none")
            << QList<QVariantMap>{dateRule(
                   {{QStringLiteral("ndays"), -1}, {QStringLiteral("nweeks"), -1}})}
            << D::None;
        // Zero is a set value, unlike -1, and must not be treated as missing.
        QTest::newRow("nweeks 0: today")
            << QList<QVariantMap>{dateRule(key("nweeks", 0))} << D::Today;
        // The rule's type decides, not its text: "today" as a search text gives no day.
        QTest::newRow("a text rule is no date rule")
            << QList<QVariantMap>{textRule(QStringLiteral("today"))} << D::None;
    }
    void smartListDay()
    {
        QFETCH(QList<QVariantMap>, filters);
        QFETCH(NewTaskContextualRules::Day, day);
        QCOMPARE(NewTaskContextualRules::smartListDay(filters), day);
    }

    void tagsAndPriority_data()
    {
        QTest::addColumn<QList<QVariantMap>>("filters");
        QTest::addColumn<QString>("tags");
        QTest::addColumn<std::optional<int>>("priority");
        const QVariantMap midAndLow{{QStringLiteral("type"), 7},
                                    {QStringLiteral("mid"), true},
                                    {QStringLiteral("low"), true}};
        // Each tag is followed by a space, the last one included, hence "#home " with a single
        // tag.
        QTest::newRow("a text once, a negated one never")
            << QList<QVariantMap>{textRule(QStringLiteral("#home")),
                                  textRule(QStringLiteral("#home")),
                                  textRule(QStringLiteral("#work"), true)}
            << "#home " << std::optional<int>();
        // With two levels allowed the higher one is taken, here 5 for medium.
        QTest::newRow("mid and low: medium")
            << QList<QVariantMap>{midAndLow} << "" << std::optional(5);
        QTest::newRow("two texts in order") << QList<QVariantMap>{textRule(QStringLiteral("@anna")),
                                                                  textRule(QStringLiteral("#call"))}
                                            << "@anna #call " << std::optional<int>();
    }
    void tagsAndPriority()
    {
        QFETCH(QList<QVariantMap>, filters);
        QFETCH(QString, tags);
        // An empty optional means that the rules name no priority, which differs from a priority
        // of 0.
        QFETCH(std::optional<int>, priority);
        const NewTaskContextualRules::TagsAndPriority result =
            NewTaskContextualRules::tagsAndPriority(filters);
        QCOMPARE(result.tags, tags);
        QCOMPARE(result.priority, priority);
    }

    void listIdentifier_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<bool>("exclude");
        QTest::addColumn<std::optional<QString>>("list");
        // "L-single" is in neither the calendar map nor the order, so the result can come only
        // from the identifier of the list shown.
        QTest::newRow("a single list")
            << 1 << QStringList() << false << std::optional(QStringLiteral("L-single"));
        // The order of the names in the smart list counts here: L2 is taken although L3 stands
        // first in the user's order.
        QTest::newRow("a smart list of named lists: the first")
            << 0 << QStringList{QStringLiteral("L2"), QStringLiteral("L3")} << false
            << std::optional(QStringLiteral("L2"));
        // The default calendar cal-1 belongs to L1, which is excluded. Going through L3, L1, L2
        // and dropping L3 and L1 leaves L2.
        QTest::newRow("excluding the default list: the first one left in the user's order")
            << 0 << QStringList{QStringLiteral("L3"), QStringLiteral("L1")} << true
            << std::optional(QStringLiteral("L2"));
        // L1, the default list, is not excluded, so there is no reason to move the task and the
        // result is empty.
        QTest::newRow("excluding others: the task keeps its list")
            << 0 << QStringList{QStringLiteral("L3")} << true << std::optional<QString>();
        QTest::newRow("no named lists") << 0 << QStringList() << false << std::optional<QString>();
    }
    void listIdentifier()
    {
        QFETCH(int, type);
        QFETCH(QStringList, named);
        QFETCH(bool, exclude);
        QFETCH(std::optional<QString>, list);
        List shown;
        shown.type = static_cast<ListType>(type);
        shown.identifier = QStringLiteral("L-single");
        shown.reminderCalendars = named;
        shown.excludeLists = exclude;
        // The default is passed as a calendar, while the smart list names lists, so this map is
        // needed to see that cal-1 is L1.
        const QMap<QString, QString> calendars{{QStringLiteral("L1"), QStringLiteral("cal-1")},
                                               {QStringLiteral("L2"), QStringLiteral("cal-2")},
                                               {QStringLiteral("L3"), QStringLiteral("cal-3")}};
        QCOMPARE(NewTaskContextualRules::listIdentifier(
                     shown, QStringLiteral("cal-1"), calendars,
                     {QStringLiteral("L3"), QStringLiteral("L1"), QStringLiteral("L2")}),
                 list);
    }
};

JV_TEST_MAIN(TestNewTaskContext)
#include "tst_newtaskcontext.moc"
