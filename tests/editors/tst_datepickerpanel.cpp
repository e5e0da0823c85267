// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/DatePickerPanel.h"
#include "editors/PanelPlacement.h"
#include "platform/Clock.h"
#include "testmain/TestMain.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using namespace jv;

namespace {

// Days are in January 2027, the month of the fixed clock.
QDateTime at(int day, int hour, int minute)
{
    return QDateTime(QDate(2027, 1, day), QTime(hour, minute));
}

// What the panel answered.
struct Answers
{
    // The lambdas hold this object's address, and the connections have no receiver that would end
    // them. An Answers must therefore not be copied or moved, and must not be gone while the panel
    // can still emit. The tests declare it after the panel.
    explicit Answers(DatePickerPanel &panel)
    {
        QObject::connect(&panel, &DatePickerPanel::dateSelected,
                         [this](const std::optional<QDateTime> &date, int kind) {
                             selected << date;
                             kinds << kind;
                         });
        QObject::connect(&panel, &DatePickerPanel::cancelled, [this] { ++cancelled; });
    }
    // An entry without a value is the answer "no date". An empty list means that the panel has
    // given no answer at all.
    QList<std::optional<QDateTime>> selected;
    QList<int> kinds;
    int cancelled = 0;
};

} // namespace

// The date-picker panel on screen: its kinds, "No Time", the check box and its answers.
class TestDatePickerPanel : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ScopedManualClock> m_clock;

private slots:
    // QTest calls init and cleanup around each data row, so each one starts at 10:20 on 12 January
    // whatever the real time is. The manual clock lives only as long as this pointer holds it.
    void init() { m_clock = std::make_unique<ScopedManualClock>(at(12, 10, 20)); }
    void cleanup() { m_clock.reset(); }

    void noTimeOnOpening_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("noTimeVisible");
        QTest::addColumn<bool>("noTimeOn");
        // For the due date (0) and the start date (1), 00:00 stands for a day without a time, so
        // "No Time" opens checked. One minute later it is an ordinary time.
        QTest::newRow("due date at 00:00") << 0 << at(14, 0, 0) << true << true;
        QTest::newRow("due date at 00:01") << 0 << at(14, 0, 1) << true << false;
        QTest::newRow("start date at 00:00") << 1 << at(14, 0, 0) << true << true;
        // Alerts and event starts do not offer the box. Midnight is a real time there and stays
        // visible in the picker.
        QTest::newRow("alert at 00:00") << 2 << at(14, 0, 0) << false << false;
        QTest::newRow("event start at 00:00") << 7 << at(14, 0, 0) << false << false;
    }
    void noTimeOnOpening()
    {
        QFETCH(int, kind);
        QFETCH(QDateTime, date);
        QFETCH(bool, noTimeVisible);
        QFETCH(bool, noTimeOn);
        DatePickerPanel panel;
        panel.setupPicker(kind, date);
        // The panel must be shown before the visibility checks, since isVisible is false for a
        // child of a hidden window.
        panel.show();
        QCOMPARE(panel.noTimeCheckBox()->isVisible(), noTimeVisible);
        QCOMPARE(panel.noTimeCheckBox()->isChecked(), noTimeOn);
        // An "h" in the display format is the sign that the picker shows a time. The date behind
        // it stays the one passed in.
        QCOMPARE(panel.textualPicker()->displayFormat().contains(QLatin1Char('h')), !noTimeOn);
        QCOMPARE(panel.date(), date);
        QCOMPARE(panel.graphicalPicker()->selectedDate(), date.date());
    }

    void noTimeToggledAndDone()
    {
        DatePickerPanel panel;
        Answers answers(panel);
        panel.setupPicker(0, at(14, 15, 30));
        panel.show();
        QVERIFY(!panel.noTimeCheckBox()->isChecked());
        // The click goes near the left edge, where the indicator is. The default position is the
        // centre of the widget, which can lie outside the part of a wide check box that reacts.
        QTest::mouseClick(panel.noTimeCheckBox(), Qt::LeftButton, {},
                          QPoint(6, panel.noTimeCheckBox()->height() / 2));
        // Checking the box moves the time from 15:30 to 00:00 and leaves the day alone.
        QCOMPARE(panel.date(), at(14, 0, 0));
        QVERIFY(!panel.textualPicker()->displayFormat().contains(QLatin1Char('h')));
        QTest::mouseClick(panel.doneButton(), Qt::LeftButton);
        QCOMPARE(answers.selected, (QList<std::optional<QDateTime>>{at(14, 0, 0)}));
        QCOMPARE(answers.kinds, QList<int>{0});
        QCOMPARE(panel.result(), int(QDialog::Accepted));
    }

    // A time set to 00:00 by hand turns "No Time" on where the kind offers it.
    void midnightByHand_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("noTimeOn");
        QTest::newRow("due date") << 0 << true;
        QTest::newRow("start date") << 1 << true;
        QTest::newRow("completed date") << 9 << false;
    }
    void midnightByHand()
    {
        QFETCH(int, kind);
        QFETCH(bool, noTimeOn);
        DatePickerPanel panel;
        panel.setupPicker(kind, at(20, 9, 45));
        panel.show();
        // Setting the time from code emits the same change signal as typing it, so the panel
        // reacts as it would to the user.
        panel.textualPicker()->setTime(QTime(0, 0));
        QCOMPARE(panel.noTimeCheckBox()->isChecked(), noTimeOn);
        // The calendar moves the textual picker along and keeps the time.
        panel.graphicalPicker()->setSelectedDate(QDate(2027, 1, 22));
        QCOMPARE(panel.date(), QDateTime(QDate(2027, 1, 22), QTime(0, 0)));
    }

    void switchedOff()
    {
        DatePickerPanel panel;
        Answers answers(panel);
        panel.setupPicker(2, at(14, 9, 0));
        panel.show();
        // The box is clicked three times in this test: off, on again, and off. The middle step
        // shows that the controls come back, and the last one that Done then answers without a
        // date.
        QTest::mouseClick(panel.checkBox(), Qt::LeftButton, {},
                          QPoint(6, panel.checkBox()->height() / 2));
        QCOMPARE(panel.checkBox()->text(), QStringLiteral(" None"));
        // The two pickers behave differently when there is no date: the textual one disappears,
        // the calendar stays in place but is disabled.
        QVERIFY(!panel.textualPicker()->isVisible());
        QVERIFY(!panel.graphicalPicker()->isEnabled());
        QTest::mouseClick(panel.checkBox(), Qt::LeftButton, {},
                          QPoint(6, panel.checkBox()->height() / 2));
        QVERIFY(panel.checkBox()->text().isEmpty());
        QVERIFY(!panel.noTimeCheckBox()->isVisible()); // an alert never offers it
        QTest::mouseClick(panel.checkBox(), Qt::LeftButton, {},
                          QPoint(6, panel.checkBox()->height() / 2));
        QTest::mouseClick(panel.doneButton(), Qt::LeftButton);
        QCOMPARE(answers.selected, (QList<std::optional<QDateTime>>{std::nullopt}));
        QCOMPARE(answers.kinds, QList<int>{2});
    }

    void eventDatesCannotBeSwitchedOff_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("dateOnly");
        // Kinds 5 to 8 are the ends and starts of events, and 6 and 8 are the all-day ones, whose
        // format has no hours.
        QTest::newRow("timed end") << 5 << false;
        QTest::newRow("all-day end") << 6 << true;
        QTest::newRow("timed start") << 7 << false;
        QTest::newRow("all-day start") << 8 << true;
    }
    void eventDatesCannotBeSwitchedOff()
    {
        QFETCH(int, kind);
        QFETCH(bool, dateOnly);
        DatePickerPanel panel;
        Answers answers(panel);
        panel.setupPicker(kind, at(16, 11, 0));
        panel.show();
        QVERIFY(!panel.checkBox()->isEnabled());
        QCOMPARE(!panel.textualPicker()->displayFormat().contains(QLatin1Char('h')), dateOnly);
        QTest::mouseClick(panel.doneButton(), Qt::LeftButton);
        // The all-day kinds answer with 11:00 as well: the time is hidden from the format but not
        // removed from the date.
        QCOMPARE(answers.selected, (QList<std::optional<QDateTime>>{at(16, 11, 0)}));
    }

    void cancelAppliesNothing()
    {
        DatePickerPanel panel;
        Answers answers(panel);
        panel.setupPicker(0, at(14, 9, 0));
        panel.show();
        // The date is changed first, so an answer sent in spite of Cancel would be seen.
        panel.textualPicker()->setDateTime(at(18, 17, 0));
        QTest::mouseClick(panel.cancelButton(), Qt::LeftButton);
        QVERIFY(answers.selected.isEmpty());
        QCOMPARE(answers.cancelled, 1);
        QCOMPARE(panel.result(), int(QDialog::Rejected));
    }

    // The modal run ends with Done and the panel opens where it was asked to.
    void runModal()
    {
        QWidget opener;
        opener.resize(400, 300);
        opener.show();
        DatePickerPanel panel;
        Answers answers(panel);
        // The timer is started before the modal call, which blocks until the panel closes. Its
        // lambda runs inside the panel's event loop, and the click on Done is what lets the call
        // return.
        QTimer::singleShot(0, &panel, [&panel] {
            const QRect available = panel.screen()->availableGeometry();
            // The requested point is a wish: the placement may move the panel to fit the screen,
            // so the expected position is computed with the same function and not taken as 40, 60.
            QCOMPARE(panel.pos(), PanelPlacement::topLeft(QPoint(40, 60), panel.size(), available));
            QVERIFY(available.contains(panel.geometry()));
            QTest::mouseClick(panel.doneButton(), Qt::LeftButton);
        });
        const int result = panel.runModalAsChildWindow(&opener, 1, at(14, 8, 0), QPoint(40, 60));
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(panel.parentWidget(), &opener);
        QCOMPARE(answers.kinds, QList<int>{1});
        // The title follows from kind 1 alone, as the caller passes no text.
        QCOMPARE(panel.titleLabel()->text(), QStringLiteral("Start Date"));
    }
};

JV_TEST_MAIN(TestDatePickerPanel)
#include "tst_datepickerpanel.moc"
