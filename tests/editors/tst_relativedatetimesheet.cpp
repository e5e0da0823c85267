// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/RelativeDateTimeSheet.h"
#include "platform/Clock.h"
#include "testmain/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

using namespace jv;

// The relative date and time sheet: its day pop-up, "No Time" and its three ways out.
class TestRelativeDateTimeSheet : public QObject
{
    Q_OBJECT

private:
    // Holds the fixed clock for the length of one test; init() makes it and cleanup() drops it.
    std::unique_ptr<ScopedManualClock> m_clock;

private slots:
    void init()
    {
        // 14:25 is not a full hour, so rounding up to 15:00 can be seen in dayPopUp().
        m_clock = std::make_unique<ScopedManualClock>(QDateTime(QDate(2027, 1, 12), QTime(14, 25)));
    }
    void cleanup() { m_clock.reset(); }

    void dayPopUp()
    {
        RelativeDateTimeSheet sheet;
        sheet.relativeDateNumber = RelativeDateTimeSheet().relativeDateNumber;
        // setup() fills the controls from the public fields, so those are set before it.
        sheet.setup();
        QCOMPARE(sheet.daysButton()->count(), 201);
        QCOMPARE(sheet.daysButton()->itemText(0), QStringLiteral("-"));
        QCOMPARE(sheet.daysButton()->currentText(), QStringLiteral("The day"));
        // setCurrentIndex() does not emit activated(), which Qt keeps for user choices, so the
        // test emits it to reach the sheet's handler. Index 103 is 103 - 100 = 3 days after.
        sheet.daysButton()->setCurrentIndex(103);
        emit sheet.daysButton()->activated(103);
        QCOMPARE(sheet.relativeDateNumber, 3);
        QCOMPARE(sheet.daysButton()->currentText(), QStringLiteral("3 Days After"));
        // Without a date the sheet starts on the next full hour.
        QCOMPARE(sheet.date, std::optional(QDateTime(QDate(2027, 1, 12), QTime(15, 0))));
    }

    void noDayOpensOnTheDay()
    {
        RelativeDateTimeSheet sheet;
        // -100 is the "-" entry, index 0. With the day pop-up hidden the user could not change it,
        // so setup() turns it into 0, "The day" at index 100.
        sheet.relativeDateNumber = -100;
        sheet.hideRelativeDate = true;
        sheet.setup();
        QCOMPARE(sheet.relativeDateNumber, 0);
        QCOMPARE(sheet.daysButton()->currentIndex(), 100);
        // The sheet must be shown first: a child of a hidden window is never visible, and the
        // check would pass for the wrong reason.
        sheet.show();
        QVERIFY(!sheet.daysButton()->isVisible());
    }

    void noTimeState_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("isNoTime");
        QTest::addColumn<bool>("hideNoTime");
        QTest::addColumn<bool>("checked");
        // Midnight alone checks "No Time", unless the option is hidden; then 00:00 is an ordinary
        // time.
        QTest::newRow("00:00") << QTime(0, 0) << false << false << true;
        QTest::newRow("00:00, hidden") << QTime(0, 0) << false << true << false;
        QTest::newRow("09:30") << QTime(9, 30) << false << false << false;
        // The flag wins over the time: 09:30 is still shown as no time.
        QTest::newRow("09:30, no time asked") << QTime(9, 30) << true << false << true;
    }
    void noTimeState()
    {
        QFETCH(QTime, time);
        QFETCH(bool, isNoTime);
        QFETCH(bool, hideNoTime);
        QFETCH(bool, checked);
        RelativeDateTimeSheet sheet;
        sheet.date = QDateTime(QDate(2027, 1, 20), time);
        sheet.isNoTime = isNoTime;
        sheet.hideNoTime = hideNoTime;
        sheet.setup();
        QCOMPARE(sheet.noTimeButton()->isChecked(), checked);
        // The time can be edited exactly when "No Time" is off.
        QCOMPARE(sheet.timePicker()->isEnabled(), !checked);
    }

    void answers()
    {
        RelativeDateTimeSheet sheet;
        QList<std::optional<QDateTime>> answered;
        // Stores the date at the moment of the signal; the list shows both how often an answer
        // came and what it was.
        connect(&sheet, &RelativeDateTimeSheet::timeChosen,
                [&](RelativeDateTimeSheet *s) { answered << s->date; });
        sheet.titleString = QStringLiteral("Start the day");
        sheet.date = QDateTime(QDate(2027, 1, 20), QTime(15, 0));
        sheet.setup();
        sheet.show();
        QCOMPARE(sheet.titleLabel()->text(), QStringLiteral("Start the day"));
        // Clicks near the left edge, on the box itself, because the middle of a wide check box can
        // lie outside its clickable part.
        QTest::mouseClick(sheet.noTimeButton(), Qt::LeftButton, {},
                          QPoint(6, sheet.noTimeButton()->height() / 2));
        QVERIFY(sheet.isNoTime);
        QTest::mouseClick(sheet.doneButton(), Qt::LeftButton);
        // "No Time" keeps the day and sets the time to midnight: 15:00 becomes 00:00 on 20
        // January.
        QCOMPARE(answered,
                 (QList<std::optional<QDateTime>>{QDateTime(QDate(2027, 1, 20), QTime(0, 0))}));

        RelativeDateTimeSheet other;
        connect(&other, &RelativeDateTimeSheet::timeChosen,
                [&](RelativeDateTimeSheet *s) { answered << s->date; });
        other.setup();
        other.show();
        QTest::mouseClick(other.cancelButton(), Qt::LeftButton);
        // Cancel sends no signal, so the one answer from the first sheet is still the only one.
        QCOMPARE(answered.size(), 1);
        RelativeDateTimeSheet none;
        connect(&none, &RelativeDateTimeSheet::timeChosen,
                [&](RelativeDateTimeSheet *s) { answered << s->date; });
        none.setup();
        none.show();
        QTest::mouseClick(none.noneButton(), Qt::LeftButton);
        QCOMPARE(answered.size(), 2);
        // The None button does answer, with an empty date; that differs from Cancel, which says
        // nothing.
        QCOMPARE(answered.last(), std::optional<QDateTime>());
    }
};

JV_TEST_MAIN(TestRelativeDateTimeSheet)
#include "tst_relativedatetimesheet.moc"
