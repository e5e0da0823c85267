// SPDX-License-Identifier: GPL-3.0-or-later

#include "actions/ActionTestSupport.h"

#include "actions/AutomationRunner.h"
#include "app/AutomationBannerView.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"

#include <QWidget>

using namespace jv;
using namespace jv::test;

// The banner over the middle pane while a pass runs: shown with the pass, finished with the
// count and titles after the last report, then gone.
class TestAutomationBanner : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    // Apart from the final hiding, time moves only through s.advance(). The stops are 0.2 s, with
    // both reports in and the banner still running, 1.5 s, with it finished, and 3.6 s, with it
    // gone.
    void bannerFollowsThePass()
    {
        ActionSession s(sundayMorning());
        const QVariantMap quickAction{
            {"identifier", "QA"},
            {"actions", QVariantList{QVariantMap{{"type", 5}, {"text", "#Later"}}}}};
        Defaults::standard().setValue(
            settingsKeyName(SettingsKey::automations),
            QVariantList{QVariantMap{{"isOn", true},
                                     {"type", 0},
                                     {"range", 2},
                                     {"rangeCount", 2},
                                     {"listIdentifier", s.listIdentifier(kInbox)},
                                     {"qa", quickAction},
                                     {"date", seconds(sundayMorning().addDays(-1))}}});
        QWidget pane;
        pane.resize(600, 400);
        pane.show();
        auto banner = std::make_shared<AppAutomationBanner>();
        banner->setTarget(&pane);
        AutomationRunner &runner = AutomationRunner::shared();
        // The runner is shared and outlives this test, so the banner given here has to be taken
        // back at the end.
        runner.setBanner(banner);
        runner.checkAutomation();
        QCOMPARE(runner.targetTasksCount(), 2);
        QVERIFY(runner.isBannerShown());
        AutomationBannerView *view = banner->view();
        QVERIFY(view);
        QCOMPARE(view->parentWidget(), &pane);
        QVERIFY(view->isVisible());
        QCOMPARE(view->bannerState(), 0);
        QCOMPARE(view->y(), 50 - 12);
        // Halving whole pixels can put the centre off by one: a 301 pixel view at x 149 has its
        // middle at 299, against 300 for the pane.
        QVERIFY(qAbs(view->x() + view->width() / 2 - pane.width() / 2) <= 1);

        // The reports come 0.1 s after the runs; the end 1.3 s after the last one.
        s.advance(0.2);
        QCOMPARE(runner.finishBannerCount(), 2);
        QCOMPARE(view->bannerState(), 0);
        s.advance(1.3);
        QCOMPARE(view->bannerState(), 1);
        QCOMPARE(view->bannerTitle(), QStringLiteral("2 Tasks"));
        // One separator means two titles in the text, matching the count in the banner's title.
        QCOMPARE(view->bannerString().count(QStringLiteral(", ")), 1);
        s.advance(2.1);
        QVERIFY(!runner.isBannerShown());
        // The runner's flag drops at once in the advanced time, but the view may need the real
        // event loop to hide, so that is waited for.
        QTRY_VERIFY(!view->isVisible());
        // The banner is detached before the reset, while the pane it was aimed at still exists.
        runner.setBanner(nullptr);
        runner.reset();
    }
};

JV_TEST_MAIN(TestAutomationBanner)
#include "tst_automationbanner.moc"
