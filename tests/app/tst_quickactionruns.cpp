// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/ActionTestSupport.h"

#include "actions/JVQuickAction.h"
#include "actions/QuickActionServices.h"
#include "app/LinkOpener.h"
#include "app/QuickActionRuns.h"
#include "model/JVUser.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace jv;
using namespace jv::test;

namespace {

// Runs quick actions from two entry points, QuickActionRuns::runQuickAction with its prompt of
// options and JVQuickAction::runActions with an open-link step, then checks what reached the inbox
// files or the desktop. The desktop handler and the installed services belong to the whole
// process, so openLinkStep() sets them for each row and cleanup() replaces them afterwards.
// runActions() is given no way to report its question, so linkQuestion() searches the top-level
// widgets for it and returns null when none is showing.
QMessageBox *linkQuestion()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        // The list of top-level widgets also holds hidden ones, so a box that was answered but not
        // yet deleted must not count as a question.
        if (box && box->isVisible() && box->objectName() == QLatin1String("linkQuestion"))
            return box;
    }
    return nullptr;
}

// A quick action whose question offers twelve tags.
QVariantMap twelveTags()
{
    QVariantList options;
    // The options are numbered from 0, so the texts run from #t0 to #t11 and the twelfth is the
    // one behind quickActionChoice11.
    for (int i = 0; i < 12; ++i)
        options.append(QVariantMap{{QStringLiteral("type"), 5},
                                   {QStringLiteral("text"), QStringLiteral("#t%1").arg(i)}});
    return {{QStringLiteral("identifier"), QStringLiteral("Twelve")},
            {QStringLiteral("actions"),
             QVariantList{QVariantMap{{QStringLiteral("type"), 24},
                                      {QStringLiteral("detailType"), 8},
                                      {QStringLiteral("select"), options}}}}};
}

} // namespace

// Quick actions as the application runs them on a copy of a fixture store: the question asked
// before a run, and the open-link step, whose links other than the web or mail reach the
// desktop only after the user saw them and agreed (a file never itself).
class TestQuickActionRuns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void cleanup()
    {
        // A row that failed halfway can leave its question open, and the next row would take it
        // for its own. Deleting null does nothing, so rows without a question pass through here
        // too.
        delete linkQuestion();
        // The handler set by openLinkStep() refers to a list local to that call, so it must not
        // stay in place once the row has ended.
        LinkOpener::desktop() = [](const QUrl &) { return false; };
        QuickActionServices::install(nullptr);
    }

    // Cancel (1012 of twelve options) runs nothing on either task; the twelfth option tags both.
    void twelveOptions_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("ran");
        QTest::newRow("Cancel") << "quickActionCancel" << false;
        QTest::newRow("the twelfth option") << "quickActionChoice11" << true;
    }

    void twelveOptions()
    {
        QFETCH(QString, button);
        QFETCH(bool, ran);
        ActionSession s(sundayMorning());
        const QList<JVItem> targets{s.task(QStringLiteral("Bake bread")),
                                    s.task(QStringLiteral("Buy milk"))};
        const QByteArray bread = s.inboxFile("UID:task-bread");
        const QByteArray milk = s.inboxFile("UID:task-milk");
        QWidget window;
        window.show();
        // Empty means the callback has not come yet, which a plain bool could not tell from the
        // false that Cancel reports.
        std::optional<bool> finished;
        // The call returns while the prompt is still open. The last target is passed as a pointer
        // into the list, so the list has to outlive the run.
        QuickActionRuns::runQuickAction(twelveTags(), targets, &window, &targets.first(),
                                        [&finished](bool done) { finished = done; });
        auto *box = window.findChild<QMessageBox *>(QStringLiteral("quickActionPrompt"));
        QVERIFY(box);
        auto *pressed = box->findChild<QPushButton *>(button);
        QVERIFY(pressed);
        pressed->click();
        QTRY_VERIFY(finished.has_value());
        QCOMPARE(*finished, ran);
        // Moves past the pause before writing. Without it the Cancel row could pass merely because
        // a write was still waiting.
        s.advance(JVAction::kWritePause + 0.5);
        if (!ran) {
            QCOMPARE(s.store->commits, 0);
            QCOMPARE(s.inboxFile("UID:task-bread"), bread);
            QCOMPARE(s.inboxFile("UID:task-milk"), milk);
            return;
        }
        QVERIFY(s.inboxFile("UID:task-bread").contains("#t11"));
        QVERIFY(s.inboxFile("UID:task-milk").contains("#t11"));
    }

    void openLinkStep_data()
    {
        QTest::addColumn<QString>("link");
        // Each row fills either atOnce or afterOpen; an empty atOnce means that a question has to
        // come first.
        QTest::addColumn<QString>("atOnce");
        QTest::addColumn<QString>("afterOpen");
        QTest::newRow("https") << "https://example.org/a"
                               << "https://example.org/a"
                               << "";
        QTest::newRow("mailto") << "mailto:a@example.org"
                                << "mailto:a@example.org"
                                << "";
        QTest::newRow("a file: its folder, after asking") << "file:///tmp/reply/run.sh"
                                                          << ""
                                                          << "file:///tmp/reply";
        QTest::newRow("another scheme, after asking") << "foo:x"
                                                      << ""
                                                      << "foo:x";
    }

    void openLinkStep()
    {
        QFETCH(QString, link);
        QFETCH(QString, atOnce);
        QFETCH(QString, afterOpen);
        QList<QUrl> opened;
        LinkOpener::desktop() = [&opened](const QUrl &url) {
            opened.append(url);
            return true;
        };
        QuickActionServices::install(std::make_shared<AppQuickActionServices>());
        ActionSession s(sundayMorning());
        const ItemPtr task = s.sharedTask(QStringLiteral("Bake bread"));
        // The action below carries only its type, so the address to open comes from the task.
        task->urlString = link;
        const QVariantMap open{
            {QStringLiteral("identifier"), QStringLiteral("T")},
            {QStringLiteral("actions"), QVariantList{QVariantMap{{QStringLiteral("type"), 14}}}}};
        JVQuickAction::runActions(open, task, QString(), {});

        if (!atOnce.isEmpty()) {
            // Comparing the whole list also fails when the link is opened twice.
            QCOMPARE(opened, QList<QUrl>{QUrl(atOnce)});
            QVERIFY(!linkQuestion());
            return;
        }
        QVERIFY(opened.isEmpty());
        QMessageBox *asked = linkQuestion();
        QVERIFY(asked);
        // The whole address is shown.
        QCOMPARE(asked->informativeText(), QUrl(link).toDisplayString(QUrl::PreferLocalFile));
        // Cancel opens nothing; asked again, "Open" hands over the address (a file's folder).
        asked->button(QMessageBox::Cancel)->click();
        QVERIFY(opened.isEmpty());
        // The earlier Cancel is not remembered: the same link asks again.
        JVQuickAction::runActions(open, task, QString(), {});
        asked = linkQuestion();
        QVERIFY(asked);
        auto *openButton = asked->findChild<QPushButton *>(QStringLiteral("openButton"));
        QVERIFY(openButton);
        openButton->click();
        QCOMPARE(opened, QList<QUrl>{QUrl(afterOpen)});
    }
};

JV_TEST_MAIN(TestQuickActionRuns)
#include "tst_quickactionruns.moc"
