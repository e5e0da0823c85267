// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "NoticeFixture.h"
#include "notifications/StaleNotices.h"

using namespace jv;
using namespace jv::test;

namespace {

// Checks which delivered notices staleDeliveredNotices names as stale, given the tasks and a
// moment. One test sends a mixed list through a single call and compares the whole result, so the
// order of the identifiers counts as well as the choice; the other gives it no notices. The moment
// is passed in and the times are offsets from it, so the real clock plays no part.
const QDateTime kNow = at(2026, 12, 15, 10);

DeliveredNotice shown(const QString &identifier, const QVariant &uuid, const QDateTime &fires)
{
    DeliveredNotice notice;
    notice.identifier = identifier;
    // An invalid uuid leaves the key out altogether, so the notice names no task. The day notice
    // is built this way.
    if (uuid.isValid())
        notice.userInfo.insert(QStringLiteral("uuid"), uuid);
    notice.trigger = NoticeTrigger::once(fires);
    return notice;
}

} // namespace

class TestStaleNotices : public QObject
{
    Q_OBJECT

private slots:
    void sifting()
    {
        JVItem open = alertTask(QStringLiteral("open"), kNow.addSecs(-600));
        JVItem moved = alertTask(QStringLiteral("moved"), kNow.addSecs(1800));
        JVItem done = alertTask(QStringLiteral("done"), kNow.addSecs(-600));
        done.isCompleted = true;
        JVItem place = locationTask(QStringLiteral("place"));
        JVItem placeShown = locationTask(QStringLiteral("placeShown"));

        DeliveredNotice day =
            shown(QStringLiteral("jorvane.today.start"), QVariant(), kNow.addSecs(-60));
        day.userInfo.insert(QStringLiteral("today"), QStringLiteral("start"));
        // The alert of "open" and its notice both stand at 09:50, so that notice stays, while
        // "moved" now alerts at 10:30 and its 09:50 notice goes.
        const QList<DeliveredNotice> delivered = {
            day,
            shown(QStringLiteral("ext-gone"), QStringLiteral("gone"), kNow.addSecs(-60)),
            shown(QStringLiteral("ext-moved"), QStringLiteral("moved"), kNow.addSecs(-600)),
            // Notices after a removal for a moved alert are sifted too.
            shown(QStringLiteral("ext-done"), QStringLiteral("done"), kNow.addSecs(-600)),
            shown(QStringLiteral("ext-open"), QStringLiteral("open"), kNow.addSecs(-600)),
            shown(QStringLiteral("ext-number"), 42, kNow.addSecs(-60)),
            shown(QStringLiteral("ext-place"), QStringLiteral("place"), kNow.addSecs(300)),
            shown(QStringLiteral("ext-placeShown"), QStringLiteral("placeShown"), kNow.addSecs(-5)),
        };
        // Four identifiers stay out: the day notice, the one with a number as uuid, "open" and
        // "placeShown". Of the two places, the one firing at 10:05, after kNow, is listed and the
        // one from 09:59:55 is not.
        QCOMPARE(staleDeliveredNotices(delivered, {open, moved, done, place, placeShown}, kNow),
                 (QStringList{"ext-gone", "ext-moved", "ext-done", "ext-place"}));
    }

    void nothingDelivered()
    {
        QVERIFY(staleDeliveredNotices({}, {alertTask(QStringLiteral("a"), kNow)}, kNow).isEmpty());
    }
};

JV_TEST_MAIN(TestStaleNotices)
#include "tst_stalenotices.moc"
