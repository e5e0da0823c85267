// SPDX-License-Identifier: GPL-3.0-or-later

#include "ActionTestSupport.h"

#include "actions/JVQuickAction.h"
#include "model/DefaultQuickActions.h"
#include "model/JVUser.h"

using namespace jv;
using namespace jv::test;

// Checks the texts that describe quick actions, from single steps up to whole actions. A step is a
// map whose type and detailType select the wording, and actionDescription turns it into a short, a
// detail and a full text, which may depend on the task it is given. Whole actions hold a list of
// such steps and go through title and titleForList, which use the action's own title or build one
// from the steps. The last test runs the built-in actions through the same path. Each test sets up
// a ProcessStateGuard before asking for a text.
Q_DECLARE_METATYPE(jv::ActionDescription)

namespace {

QVariantMap step(std::initializer_list<std::pair<QString, QVariant>> values)
{
    QVariantMap result;
    // A key given twice keeps its last value, since insert replaces the earlier one.
    for (const auto &[key, value] : values)
        result.insert(key, value);
    return result;
}

// These two keys occur in almost every row, so short names keep the step maps on one line.
const QString T = QStringLiteral("type");
const QString DT = QStringLiteral("detailType");

} // namespace

class TestQuickActionDescriptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // Columns: the step, the task's priority and title (none without a task), valueAsDetail,
    // and short, detail and full text.
    void describer_data()
    {
        QTest::addColumn<QVariantMap>("action");
        QTest::addColumn<bool>("withTask");
        QTest::addColumn<int>("priority");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("valueAsDetail");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("detailText");
        QTest::addColumn<QString>("fullText");
        // The type is handed back as it was read, also for types without a text. A step without a
        // type gives -1.
        QTest::addColumn<qint64>("rawType");

        const QVariantMap call = step({{T, 1}, {QStringLiteral("text"), QStringLiteral("Call")}});
        QTest::newRow("title") << call << false << 0 << QString() << false << "Call"
                               << "Title"
                               << "Title: Call" << qint64(1);
        // The flag changes the detail only: it shows the value "Call" instead of the field name
        // "Title", while the full text has both in either case.
        QTest::newRow("title, value as detail") << call << false << 0 << QString() << true << "Call"
                                                << "Call"
                                                << "Title: Call" << qint64(1);
        const QVariantMap up = step({{T, 4}, {DT, 0}});
        QTest::newRow("priority up without a task")
            << up << false << 0 << QString() << false << "Priority"
            << "" << QString::fromUtf8("Priority: • → ! → !! → !!!") << qint64(4);
        // With a task the short text is the level the step would lead to: priority 5 is shown as
        // !!, so the next one is !!!. Without a task there is no current level, and the row above
        // expects the plain word.
        QTest::newRow("priority up on medium")
            << up << true << 5 << QStringLiteral("x") << false << "!!!"
            << "" << QString::fromUtf8("Priority: • → ! → !! → !!!") << qint64(4);
        // The last entry is empty and stands for a stage without a tag. In the full text it
        // appears as the arrow at the end, with nothing behind it.
        const QVariantMap cycle =
            step({{T, 6},
                  {QStringLiteral("textArray"),
                   QStringList{QStringLiteral("#Home"), QStringLiteral("#Later"), QString()}}});
        QTest::newRow("tag cycle without a task")
            << cycle << false << 0 << QString() << false << "#Home"
            << "" << QString::fromUtf8("→#Home→#Later→") << qint64(6);
        // The title holds "#later" and the step "#Later", so the match ignores case. The current
        // tag becomes the detail, and the short text is a bare arrow because the next stage has no
        // tag.
        QTest::newRow("tag cycle on a task with the last tag")
            << cycle << true << 0 << QStringLiteral("Plan #later") << false
            << QString::fromUtf8("→") << "#Later" << QString::fromUtf8("→#Home→#Later→")
            << qint64(6);
        // A simple step ends in a full stop and has no field name in front. The number 1 also
        // selects the singular, "Minute" and not "Minutes".
        QTest::newRow("plus one minute, simple") << step({{T, 21},
                                                          {DT, 101},
                                                          {QStringLiteral("number"), 1},
                                                          {QStringLiteral("simple"), true}})
                                                 << false << 0 << QString() << false << "+1 Minute."
                                                 << ""
                                                 << "+1 Minute." << qint64(21);
        QTest::newRow("start plus one month")
            << step({{T, 22}, {DT, 109}, {QStringLiteral("number"), 1}}) << false << 0 << QString()
            << false << "Start Date: +1 Month"
            << ""
            << "Start Date: +1 Month" << qint64(22);
        // 25:99 is not a time of day. The text falls back to the field name alone and does not
        // show the unreadable value.
        QTest::newRow("alert at an unreadable time")
            << step({{T, 23}, {DT, 1}, {QStringLiteral("text"), QStringLiteral("25:99")}}) << false
            << 0 << QString() << false << "Alert"
            << ""
            << "Alert" << qint64(23);
        QTest::newRow("due none") << step({{T, 21}, {DT, -1}}) << false << 0 << QString() << false
                                  << "Due Date: None"
                                  << ""
                                  << "Due Date: None" << qint64(21);
        // A type without a description gives three empty texts, not an error, and the caller still
        // learns the type.
        QTest::newRow("type 25") << step({{T, 25}}) << false << 0 << QString() << false << ""
                                 << ""
                                 << "" << qint64(25);
        QTest::newRow("type 99") << step({{T, 99}}) << false << 0 << QString() << false << ""
                                 << ""
                                 << "" << qint64(99);
        QTest::newRow("no type") << step({{DT, 1}}) << false << 0 << QString() << false << ""
                                 << ""
                                 << "" << qint64(-1);
        // The digit at the end of "current1" selects leaving. With valueAsDetail set, that
        // condition becomes the detail and the place stays in the short text.
        QTest::newRow("current location on leaving")
            << step({{T, 10}, {QStringLiteral("text"), QStringLiteral("current1")}}) << false << 0
            << QString() << true << "Current Location"
            << "When I leave..."
            << "Current Location: When I leave..." << qint64(10);
        // The word "Prompt" appears in the full text only; the short text names just what is
        // chosen.
        QTest::newRow("choice prompt of lists")
            << step({{T, 27}, {DT, 10}}) << false << 0 << QString() << false << "Lists"
            << ""
            << "Prompt: Lists" << qint64(27);
    }
    void describer()
    {
        QFETCH(QVariantMap, action);
        QFETCH(bool, withTask);
        QFETCH(int, priority);
        QFETCH(QString, title);
        QFETCH(bool, valueAsDetail);
        QFETCH(QString, shortText);
        QFETCH(QString, detailText);
        QFETCH(QString, fullText);
        QFETCH(qint64, rawType);

        ProcessStateGuard state(Wiring::All);
        // The item is built for every row, but its address is passed only with withTask. For the
        // other rows the priority and title columns have no effect.
        JVItem task;
        task.isTask = true;
        task.priority = priority;
        task.title = title;
        const ActionDescription d =
            JVQuickAction::actionDescription(action, valueAsDetail, withTask ? &task : nullptr);
        QCOMPARE(d.shortText, shortText);
        QCOMPARE(d.detailText, detailText);
        QCOMPARE(d.fullText, fullText);
        QCOMPARE(d.rawType, rawType);
    }

    void titles()
    {
        ProcessStateGuard state(Wiring::All);
        const QVariantMap morning{
            {QStringLiteral("title"), QStringLiteral("Morning")},
            {QStringLiteral("actions"),
             QVariantList{step({{T, 21}, {DT, 0}}), step({{T, 24}, {DT, 5}})}}};
        // A title of its own wins, and the two steps of this action leave no trace in the text.
        QCOMPARE(JVQuickAction::title(morning).shortText, QStringLiteral("Morning"));
        QCOMPARE(JVQuickAction::titleForList(morning), QStringLiteral("Morning"));

        const QVariantMap twoSteps{
            {QStringLiteral("actions"), QVariantList{step({{T, 0}, {DT, 0}}), step({{T, 13}})}}};
        // Without a title the first step gives the name. The short text adds two dots and the full
        // text does not, and neither mentions the second step.
        QCOMPARE(JVQuickAction::title(twoSteps).shortText, QStringLiteral("Duplicate.."));
        QCOMPARE(JVQuickAction::title(twoSteps).fullText, QStringLiteral("Duplicate"));

        // The built-in list: its first quick action is an untitled clear date.
        const QVariantMap clearDate = defaultQuickActions().first().toMap();
        // This depends on the order of the built-in list: the untitled clear date action has to
        // stay first.
        QCOMPARE(JVQuickAction::titleForList(clearDate), QStringLiteral("Clear Date"));

        const QVariantMap todayThenTitle{
            {QStringLiteral("actions"),
             QVariantList{step({{T, 21}, {DT, 0}}),
                          step({{T, 1}, {QStringLiteral("text"), QStringLiteral("FU:")}})}}};
        // A date step followed by a title step is joined into one text, "Today" and "FU:" with a
        // space between. No dots are added, unlike for the two steps above.
        QCOMPARE(JVQuickAction::title(todayThenTitle).shortText, QStringLiteral("Today FU:"));
        QCOMPARE(JVQuickAction::title(todayThenTitle).fullText, QStringLiteral("Today FU:"));
    }

    // Every built-in quick action has a display title.
    void everyBuiltInHasATitle()
    {
        ProcessStateGuard state(Wiring::All);
        const QVariantList builtIns = defaultQuickActions();
        // The exact count guards against an entry getting lost. Adding or removing a built-in
        // action means changing this number too.
        QCOMPARE(builtIns.size(), 28);
        for (const QVariant &quickAction : builtIns) {
            const QString text = JVQuickAction::titleForList(quickAction.toMap());
            // The identifier is printed on failure, because the title that would name the entry is
            // the very thing that is empty.
            QVERIFY2(
                !text.isEmpty(),
                qPrintable(quickAction.toMap().value(QStringLiteral("identifier")).toString()));
        }
    }
};

JV_TEST_MAIN(TestQuickActionDescriptions)
#include "tst_quickactiondescriptions.moc"
