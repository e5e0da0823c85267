// SPDX-License-Identifier: GPL-3.0-or-later

#include "ActionTestSupport.h"

#include "actions/JVQuickAction.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"

using namespace jv;
using namespace jv::test;

namespace {

// The default -1000 means "no detail type" and leaves the key out, so s(13) is just {type: 13},
// while s(24, 0) does carry a detailType of 0. Zero is a real detail type, so it could not serve
// as the marker.
QVariantMap s(qint64 type, qint64 detailType = -1000)
{
    QVariantMap result{{QStringLiteral("type"), type}};
    if (detailType != -1000)
        result.insert(QStringLiteral("detailType"), detailType);
    return result;
}

// The title goes in unless it is null, so an empty but non-null string would still add the key.
QVariantMap quickAction(const QVariantList &steps, const QString &title = QString())
{
    QVariantMap result{{QStringLiteral("identifier"), QStringLiteral("Q")},
                       {QStringLiteral("actions"), steps}};
    if (!title.isNull())
        result.insert(QStringLiteral("title"), title);
    return result;
}

QVariantMap tagOption(const QString &tag)
{
    return {{QStringLiteral("type"), qlonglong(5)}, {QStringLiteral("text"), tag}};
}

} // namespace

// Feeds hand-built maps to the static steps a prompting quick action goes through. Expansion turns
// type 27 steps into type 24 choice steps, promptText tells what to ask, the completion functions
// turn the button pressed into an answer or a selection, and applyPromptSelection puts the chosen
// option into the action. None of these cases runs an action on a task.
class TestQuickActionPrompts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void expansionOfTagChoices()
    {
        ProcessStateGuard state(Wiring::All);
        List list;
        list.tags = QStringList{QStringLiteral("a"), QStringLiteral("b")};

        const QVariantMap adding =
            JVQuickAction::expandPromptActions(quickAction({s(27, 1)}), &list);
        // One type 24 step with detail 8 holds all the options, one type 5 step per tag, in the
        // order of the list's tags.
        const QVariantList expected{
            QVariantMap{{QStringLiteral("type"), qlonglong(24)},
                        {QStringLiteral("detailType"), qlonglong(8)},
                        {QStringLiteral("select"), QVariantList{tagOption(QStringLiteral("a")),
                                                                tagOption(QStringLiteral("b"))}}}};
        QCOMPARE(adding.value(QStringLiteral("actions")).toList(), expected);
        // Expansion touches the steps only; the other keys of the quick action must survive it.
        QCOMPARE(adding.value(QStringLiteral("identifier")), QVariant(QStringLiteral("Q")));

        const QVariantList switching =
            JVQuickAction::expandPromptActions(quickAction({s(27, 0)}), &list)
                .value(QStringLiteral("actions"))
                .toList();
        // Detail type 0 yields two steps from one: a type 7 step naming all the list's tags, then
        // the same choice step as for detail type 1. The order matters, since steps are walked
        // from first to last.
        QCOMPARE(switching.size(), 2);
        QCOMPARE(switching.first().toMap().value(QStringLiteral("type")).toLongLong(), 7);
        QCOMPARE(switching.first().toMap().value(QStringLiteral("textArray")).toStringList(),
                 (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(switching.at(1), expected.first());
    }

    // Choice prompts of an unknown kind and steps of no type are left out.
    void expansionDropsUnreadableSteps()
    {
        ProcessStateGuard state(Wiring::All);
        const QVariantMap expanded = JVQuickAction::expandPromptActions(
            quickAction({s(27, 2), s(27, 5), s(40), QVariantMap(), s(13)}), nullptr);
        // The type 40 step goes as well, although it has a type. Only the plain type 13 step is
        // kept, and it is kept unchanged.
        QCOMPARE(expanded.value(QStringLiteral("actions")).toList(), QVariantList{s(13)});
        // Without readable actions the quick action comes back as it was.
        const QVariantMap noSteps{{QStringLiteral("title"), QStringLiteral("x")}};
        // The whole map is compared, so no empty "actions" key may be added either.
        QCOMPARE(JVQuickAction::expandPromptActions(noSteps, nullptr), noSteps);
    }

    // In these rows kind 0 asks nothing, 1 goes with the hour questions, 2 with free text such as
    // notes, and 100 with a choice among options.
    void promptText_data()
    {
        QTest::addColumn<QVariantMap>("action");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");

        // The type 1 step is passed over, so a prompt need not be the first step.
        QTest::newRow("a number after another step")
            << quickAction({s(1), s(24, 4)}) << 1 << QStringLiteral("+Hours");
        // The search ends at the first type 24 step even when its detail type is unknown. The
        // readable prompt behind it is not reached, hence kind 0.
        QTest::newRow("the first prompt decides, an unknown one asks nothing")
            << quickAction({s(24, 9), s(24, 0)}) << 0 << QString();
        // The title replaces the prompt's own wording, but the kind still comes from the step.
        QTest::newRow("one titled prompt step shows the title")
            << quickAction({s(24, 0)}, QStringLiteral("Rename")) << 2 << QStringLiteral("Rename");
        // Text can be present with kind 0, so the text alone does not tell whether there is a
        // question.
        QTest::newRow("one titled step without a prompt")
            << quickAction({s(13)}, QStringLiteral("Done")) << 0 << QStringLiteral("Done");
        // The title counts only beside a step; with an empty step list it is ignored.
        QTest::newRow("no steps") << quickAction({}, QStringLiteral("Empty")) << 0 << QString();
        QTest::newRow("snooze in hours")
            << quickAction({s(24, 7), s(13)}) << 1 << QStringLiteral("Snooze (Hours)");
        QTest::newRow("a choice") << quickAction({s(24, 8)}) << 100 << QStringLiteral("Select");
        QTest::newRow("notes") << quickAction({s(24, 1), s(2)}) << 2 << QStringLiteral("Notes");
    }
    void promptText()
    {
        QFETCH(QVariantMap, action);
        QFETCH(int, kind);
        QFETCH(QString, text);
        const JVQuickAction::PromptQuestion question = JVQuickAction::promptText(action);
        QCOMPARE(question.kind, kind);
        QCOMPARE(question.text, text);
    }

    void selectionReplacesEveryChoiceStep()
    {
        const QVariantMap choice{
            {QStringLiteral("type"), qlonglong(24)},
            {QStringLiteral("detailType"), qlonglong(8)},
            {QStringLiteral("select"), QVariantList{tagOption(QStringLiteral("x"))}}};
        const QVariantMap action = quickAction({choice, s(24, 0), choice});
        // An empty selection must leave the choice steps in place instead of replacing them with
        // empty maps.
        QCOMPARE(JVQuickAction::applyPromptSelection(action, {}), action);
        const QVariantList steps =
            JVQuickAction::applyPromptSelection(action, tagOption(QStringLiteral("y")))
                .value(QStringLiteral("actions"))
                .toList();
        // Both choice steps become the chosen option, while the free-text prompt between them
        // stays where it was.
        QCOMPARE(steps, (QVariantList{tagOption(QStringLiteral("y")), s(24, 0),
                                      tagOption(QStringLiteral("y"))}));
        // The last choice step's options are the ones offered.
        const QVariantMap last{
            {QStringLiteral("type"), qlonglong(24)},
            {QStringLiteral("detailType"), qlonglong(8)},
            {QStringLiteral("select"), QVariantList{tagOption(QStringLiteral("z"))}}};
        // The options are not merged: "x" from the first choice step does not show up beside "z".
        QCOMPARE(JVQuickAction::promptChoices(quickAction({choice, last})),
                 QList<QVariantMap>{tagOption(QStringLiteral("z"))});
    }

    void textCompletion()
    {
        const auto run = JVQuickAction::promptAlertTextCompletion(1000, QStringLiteral(" 5 "));
        QVERIFY(run);
        // The answer is handed on untrimmed. Parsing is stricter: wholeNumber refuses a leading
        // space.
        QCOMPARE(run->answer, QStringLiteral(" 5 "));
        QVERIFY(run->confirmed);
        const auto cancel = JVQuickAction::promptAlertTextCompletion(1001, QStringLiteral("5"));
        QVERIFY(cancel);
        QVERIFY(!cancel->confirmed);
        QVERIFY(cancel->answer.isEmpty());
        // An unknown response gives an empty optional, whereas Cancel gives an outcome with
        // confirmed set to false.
        QVERIFY(!JVQuickAction::promptAlertTextCompletion(1002, QStringLiteral("5")));
    }

    // Twelve options: Cancel answers 1012; an answer past the options chooses nothing.
    void choiceCompletion_data()
    {
        QTest::addColumn<int>("response");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("first") << 1000 << true << QStringLiteral("#0");
        // The option's index is the response minus 1000, so 1011 picks index 11, the last of
        // twelve.
        QTest::newRow("twelfth") << 1011 << true << QStringLiteral("#11");
        QTest::newRow("cancel") << 1012 << false << QString();
        QTest::newRow("below the buttons") << 999 << false << QString();
        QTest::newRow("past the buttons") << 1013 << false << QString();
    }
    void choiceCompletion()
    {
        QFETCH(int, response);
        QFETCH(bool, confirmed);
        QFETCH(QString, chosen);
        QList<QVariantMap> options;
        for (int i = 0; i < 12; ++i)
            options.append(tagOption(QStringLiteral("#%1").arg(i)));
        // The second argument is the response that means Cancel. It follows the last option, 1000
        // + 12 = 1012, and so shifts with the number of options.
        const JVQuickAction::PromptOutcome outcome =
            JVQuickAction::promptAlertChoiceCompletion(response, 1000 + 12, options);
        QCOMPARE(outcome.confirmed, confirmed);
        // A selection without a "text" key reads as an empty string, which is what the unconfirmed
        // rows expect.
        QCOMPARE(outcome.selection.value(QStringLiteral("text")).toString(), chosen);
        QVERIFY(outcome.answer.isEmpty());
    }

    void wholeNumbers_data()
    {
        QTest::addColumn<QString>("answer");
        // The marker works through value_or, so no row may use -999999 as a real result.
        QTest::addColumn<qint64>("value"); // -999999 for none
        QTest::newRow("plain") << QStringLiteral("15") << qint64(15);
        QTest::newRow("minus") << QStringLiteral("-15") << qint64(-15);
        QTest::newRow("plus") << QStringLiteral("+3") << qint64(3);
        QTest::newRow("leading space") << QStringLiteral(" 15") << qint64(-999999);
        QTest::newRow("unit word") << QStringLiteral("15 min") << qint64(-999999);
        QTest::newRow("decimal") << QStringLiteral("1.5") << qint64(-999999);
        QTest::newRow("sign alone") << QStringLiteral("-") << qint64(-999999);
        // Twenty digits exceed the qint64 maximum of about 9.2e18. The result is no value, not a
        // clamped or wrapped one.
        QTest::newRow("too large") << QStringLiteral("99999999999999999999") << qint64(-999999);
    }
    void wholeNumbers()
    {
        QFETCH(QString, answer);
        QFETCH(qint64, value);
        QCOMPARE(JVQuickAction::wholeNumber(answer).value_or(-999999), value);
    }

    void targetsText()
    {
        JVItem one;
        one.title = QStringLiteral("Call Ann");
        QCOMPARE(JVQuickAction::targetsText({}), QString());
        QCOMPARE(JVQuickAction::targetsText({one}), QStringLiteral("Call Ann"));
        // From two tasks on the count would stand in for the titles; here three entries give "3
        // Selected" although they are copies of one item.
        QCOMPARE(JVQuickAction::targetsText({one, one, one}), QStringLiteral("3 Selected"));
    }
};

JV_TEST_MAIN(TestQuickActionPrompts)
#include "tst_quickactionprompts.moc"
