// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "model/JVUser.h"
#include "window/QuickActionPrompt.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace jv;
using namespace jv::test;

namespace {

// Builds an action with two steps, the asking one first. In the cases below detail type 9 leads to
// no box, 0 and 3 to a text field, and 8 with options to one button per option.
QVariantMap asking(qint64 detailType, const QVariantList &options = {})
{
    QVariantMap step{{QStringLiteral("type"), qlonglong(24)},
                     {QStringLiteral("detailType"), detailType}};
    // Without options the key is left out altogether instead of holding an empty list.
    if (!options.isEmpty())
        step.insert(QStringLiteral("select"), options);
    return {{QStringLiteral("identifier"), QStringLiteral("Q")},
            {QStringLiteral("actions"),
             QVariantList{step, QVariantMap{{QStringLiteral("type"), qlonglong(13)}}}}};
}

// The number in each text equals the option's position, so a button can be matched to its option:
// a count of 3 gives "#t0", "#t1" and "#t2".
QVariantList tagOptions(int count)
{
    QVariantList options;
    for (int i = 0; i < count; ++i)
        options.append(QVariantMap{{QStringLiteral("type"), qlonglong(5)},
                                   {QStringLiteral("text"), QStringLiteral("#t%1").arg(i)}});
    return options;
}

} // namespace

// Each case calls QuickActionPrompt::ask() and looks at both of its results: the box it returns,
// or null if there is nothing to ask, and the outcome handed to the callback. Fields and buttons
// are found by object name, so renaming one in the prompt breaks these cases.
class TestQuickActionPrompt : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this once, ahead of all cases, so the defaults are registered before the first
    // prompt is built.
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void nothingToAskRunsAtOnce()
    {
        // Declared first and so destroyed last, after the window and the variables the callback
        // writes to.
        ProcessStateGuard state(Wiring::All);
        QWidget window;
        int calls = 0;
        bool confirmed = false;
        QMessageBox *box = QuickActionPrompt::ask(&window, asking(9), QString(), nullptr,
                                                  [&](const JVQuickAction::PromptOutcome &outcome) {
                                                      ++calls;
                                                      confirmed = outcome.confirmed;
                                                  });
        QVERIFY(!box);
        // No event loop has run since ask(), so the callback must have been called before it
        // returned, and exactly once.
        QCOMPARE(calls, 1);
        QVERIFY(confirmed);
    }

    void textAnswerRuns()
    {
        ProcessStateGuard state(Wiring::All);
        QWidget window;
        window.resize(500, 400);
        window.show();
        // Stays empty until the callback runs, which keeps "not answered yet" apart from "answered
        // with Cancel".
        std::optional<JVQuickAction::PromptOutcome> answered;
        QMessageBox *box = QuickActionPrompt::ask(
            &window, asking(0), QStringLiteral("Call Ann"), nullptr,
            [&](const JVQuickAction::PromptOutcome &outcome) { answered = outcome; });
        QVERIFY(box);
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        // The heading depends on the kind of question, "Title" here and "Select" for choices,
        // while the caller's text goes below it.
        QCOMPARE(box->text(), QStringLiteral("Title"));
        QCOMPARE(box->informativeText(), QStringLiteral("Call Ann"));
        auto *field = box->findChild<QLineEdit *>(QStringLiteral("quickActionAnswer"));
        QVERIFY(field);
        QCOMPARE(field->size(), QSize(290, 20));
        // Where the platform does not activate the window, no widget has the focus at all. That is
        // accepted; focus on some other widget is not.
        QTRY_VERIFY(field->hasFocus() || !QApplication::focusWidget());
        // The blanks are there on purpose: the answer must come back exactly as typed, untrimmed.
        field->setText(QStringLiteral(" 3 "));
        auto *run = box->findChild<QPushButton *>(QStringLiteral("quickActionRun"));
        // The field stands above the buttons, below the texts.
        QTRY_VERIFY(box->isVisible());
        QVERIFY(run);
        // Both rectangles are mapped into the box, since positions relative to different parents
        // could not be compared.
        const QRect fieldRect(field->mapTo(box, QPoint()), field->size());
        const QRect runRect(run->mapTo(box, QPoint()), run->size());
        // QRect::bottom() is the last row inside the rectangle, so touching is allowed: a field at
        // y 50 with height 20 ends at 69, and a button starting at 70 passes.
        QVERIFY2(
            fieldRect.bottom() < runRect.top(),
            qPrintable(
                QStringLiteral("field %1, Run %2").arg(fieldRect.bottom()).arg(runRect.top())));
        // Codes count up from 1000 with Cancel after the other buttons: here Run is 1000 and
        // Cancel 1001.
        QCOMPARE(QuickActionPrompt::responseCode(box, run), 1000);
        run->click();
        QTRY_VERIFY(answered.has_value());
        QVERIFY(answered->confirmed);
        QCOMPARE(answered->answer, QStringLiteral(" 3 "));
    }

    // Typed text must not leak out through Cancel: "5" is in the field, but the outcome is
    // unconfirmed and its answer empty.
    void textCancelRunsNothing()
    {
        ProcessStateGuard state(Wiring::All);
        QWidget window;
        window.show();
        std::optional<JVQuickAction::PromptOutcome> answered;
        QMessageBox *box = QuickActionPrompt::ask(
            &window, asking(3), QString(), nullptr,
            [&](const JVQuickAction::PromptOutcome &outcome) { answered = outcome; });
        QVERIFY(box);
        box->findChild<QLineEdit *>(QStringLiteral("quickActionAnswer"))
            ->setText(QStringLiteral("5"));
        auto *cancel = box->findChild<QPushButton *>(QStringLiteral("quickActionCancel"));
        QCOMPARE(QuickActionPrompt::responseCode(box, cancel), 1001);
        cancel->click();
        QTRY_VERIFY(answered.has_value());
        QVERIFY(!answered->confirmed);
        QVERIFY(answered->answer.isEmpty());
    }

    // Twelve options: keys "1".."9" and "0", none for the last two; Cancel answers 1012.
    void twelveChoices()
    {
        ProcessStateGuard state(Wiring::All);
        QWidget window;
        window.show();
        std::optional<JVQuickAction::PromptOutcome> answered;
        QMessageBox *box = QuickActionPrompt::ask(
            &window, asking(8, tagOptions(12)), QStringLiteral("2 Selected"), nullptr,
            [&](const JVQuickAction::PromptOutcome &outcome) { answered = outcome; });
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Select"));
        const QStringList keys{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                               QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                               QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),
                               QStringLiteral("0"), QString(),           QString()};
        // The position i ties together object name, text, key and code. The tenth button, i = 9,
        // has key "0" and code 1009; the last two have an empty shortcut, which compares equal to
        // the empty strings in the list.
        for (int i = 0; i < 12; ++i) {
            auto *button =
                box->findChild<QPushButton *>(QStringLiteral("quickActionChoice%1").arg(i));
            QVERIFY(button);
            QCOMPARE(button->text(), QStringLiteral("#t%1").arg(i));
            QCOMPARE(button->shortcut().toString(), keys.at(i));
            QCOMPARE(QuickActionPrompt::responseCode(box, button), 1000 + i);
        }
        auto *cancel = box->findChild<QPushButton *>(QStringLiteral("quickActionCancel"));
        QCOMPARE(QuickActionPrompt::responseCode(box, cancel), 1012);
        cancel->click();
        QTRY_VERIFY(answered.has_value());
        QVERIFY(!answered->confirmed);
        QVERIFY(answered->selection.isEmpty());
    }

    // Clicking an option confirms at once, with no separate Run. The outcome carries the option's
    // own data, so the third button, numbered 2, returns the text "#t2".
    void choosingAnOption()
    {
        ProcessStateGuard state(Wiring::All);
        QWidget window;
        window.show();
        std::optional<JVQuickAction::PromptOutcome> answered;
        QMessageBox *box = QuickActionPrompt::ask(
            &window, asking(8, tagOptions(3)), QString(), nullptr,
            [&](const JVQuickAction::PromptOutcome &outcome) { answered = outcome; });
        QVERIFY(box);
        box->findChild<QPushButton *>(QStringLiteral("quickActionChoice2"))->click();
        QTRY_VERIFY(answered.has_value());
        QVERIFY(answered->confirmed);
        QCOMPARE(answered->selection.value(QStringLiteral("text")).toString(),
                 QStringLiteral("#t2"));
    }
};

JV_TEST_MAIN(TestQuickActionPrompt)
#include "tst_quickactionprompt.moc"
