// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "editors/PopoverDateField.h"
#include "editors/PopoverDateRules.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace jv;

// Checks the popover date field from its rules up to its popup. The rules are called directly for
// the time format, the choice between date and date with time, the start of a day and the popup's
// place on the screen. The widget tests then set a value, call refreshDatePickerElements() to
// bring the display in line with it, and look at the text, the width and the popup. A recording
// delegate plays the field's owner, so that a test can tell a change made in the popup from one
// made in the field.
Q_DECLARE_METATYPE(PopoverDateRules::Elements)

namespace {

// Records what the field tells its owner.
class RecordingDelegate : public PopoverDateFieldDelegate
{
public:
    // The answer to the field's question whether it may open; false keeps the popup closed. The
    // question is recorded either way.
    bool allowShow = true;
    // The calls in the order they came. Tests clear the list before the step they check, as
    // earlier focus changes leave entries too.
    QStringList calls;
    bool datePickerShouldShowPopover(PopoverDateField *) override
    {
        calls << QStringLiteral("shouldShow");
        return allowShow;
    }
    void datePickerDidDismissPopover(PopoverDateField *) override
    {
        calls << QStringLiteral("didDismiss");
    }
    void datePickerChanged(PopoverDateField *) override { calls << QStringLiteral("changed"); }
    void datePickerPopUpChanged(PopoverDateField *) override
    {
        calls << QStringLiteral("popUpChanged");
    }
};

} // namespace

// The popover date field: its time-less values and its popup.
class TestNewTaskDateField : public QObject
{
    Q_OBJECT

private slots:
    // The time of the date editors has hours and minutes only, whatever the locale's format.
    void timeFormatWithoutSeconds_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("24 hours with seconds") << "HH:mm:ss"
                                               << "HH:mm";
        // Only the seconds and the separator before them go; the AM/PM marker behind them stays.
        QTest::newRow("12 hours with seconds") << "h:mm:ss AP"
                                               << "h:mm AP";
        QTest::newRow("dots") << "HH.mm.ss"
                              << "HH.mm";
        // The milliseconds go together with the seconds, with no separator left at the end.
        QTest::newRow("milliseconds") << "HH:mm:ss.zzz"
                                      << "HH:mm";
        QTest::newRow("no seconds") << "h:mm AP"
                                    << "h:mm AP";
    }
    void timeFormatWithoutSeconds()
    {
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QCOMPARE(PopoverDateRules::withoutSeconds(format), shown);
        // A default-constructed QLocale is a copy of the current default, kept here to put it
        // back.
        const QLocale saved;
        QLocale::setDefault(QLocale::c()); // its short time is "HH:mm:ss"
        const QString time = PopoverDateRules::timeFormat();
        const QString full =
            PopoverDateRules::displayFormat(PopoverDateRules::Elements::DateAndTime);
        // Restored before the checks below: a failing QVERIFY returns at once and would leave the
        // C locale set for the tests that follow.
        QLocale::setDefault(saved);
        QVERIFY(!time.contains(QLatin1Char('s')) && time.contains(QStringLiteral("mm")));
        QVERIFY(!full.contains(QLatin1Char('s')));
    }

    void elements_data()
    {
        using E = PopoverDateRules::Elements;
        QTest::addColumn<bool>("dateOnly");
        QTest::addColumn<bool>("noTimeFeature");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<E>("elements");
        QTest::addColumn<bool>("checked");
        QTest::newRow("midnight: date only, checked")
            << false << true << QTime(0, 0) << E::Date << true;
        // Seconds are ignored, so any time within the first minute of the day means "no time";
        // 00:01 is the first that counts.
        QTest::newRow("00:00:30 counts as no time")
            << false << true << QTime(0, 0, 30) << E::Date << true;
        QTest::newRow("00:01 has a time")
            << false << true << QTime(0, 1) << E::DateAndTime << false;
        // Midnight has its special meaning only with the feature on; without it 00:00 is an
        // ordinary time.
        QTest::newRow("without the feature the time always shows")
            << false << false << QTime(0, 0) << E::DateAndTime << false;
        // The mode hides the time 09:30 but does not turn it into "no time", so the box stays
        // unchecked.
        QTest::newRow("date-only mode") << true << true << QTime(9, 30) << E::Date << false;
    }
    void elements()
    {
        QFETCH(bool, dateOnly);
        QFETCH(bool, noTimeFeature);
        QFETCH(QTime, time);
        QFETCH(PopoverDateRules::Elements, elements);
        QFETCH(bool, checked);
        bool noTime = false;
        QCOMPARE(PopoverDateRules::elements(dateOnly, noTimeFeature,
                                            QDateTime(QDate(2027, 3, 28), time), &noTime),
                 elements);
        QCOMPARE(noTime, checked);
    }

    // Beside other controls in a row, the field shows its whole date and time: a day without
    // a time that gets one widens the field instead of cutting the time ("1/1/27 1").
    void fieldShowsItsWholeDateAndTime_data()
    {
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<QDateTime>("then");
        QTest::newRow("a day, then its evening") << QDateTime(QDate(2027, 1, 1), QTime(0, 0))
                                                 << QDateTime(QDate(2027, 1, 1), QTime(17, 0));
        QTest::newRow("a short day, then a long one with a time")
            << QDateTime(QDate(2027, 1, 1), QTime(0, 0))
            << QDateTime(QDate(2027, 12, 28), QTime(23, 58));
        // Both values show a time here, so the width has to follow the longer text and not just
        // the switch from date to date with time.
        QTest::newRow("a time, then a longer day and time")
            << QDateTime(QDate(2027, 1, 1), QTime(1, 0))
            << QDateTime(QDate(2027, 11, 30), QTime(22, 50));
    }
    void fieldShowsItsWholeDateAndTime()
    {
        QFETCH(QDateTime, first);
        QFETCH(QDateTime, then);
        QWidget row;
        auto *layout = new QHBoxLayout(&row);
        auto *field = new PopoverDateField(&row);
        field->hasNoTimeFeature = true;
        layout->addWidget(field);
        // The stretch takes the spare room, so that the field gets the width it asks for and does
        // not simply fill the row.
        layout->addStretch(1);
        field->setDateValue(first);
        field->refreshDatePickerElements();
        row.show();
        // The first value must be laid out and on screen before the second is set, as the test is
        // about a visible field that grows.
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        field->setDateValue(then);
        field->refreshDatePickerElements();
        auto *edit = field->findChild<QLineEdit *>();
        QVERIFY(edit);
        const QString text = edit->text();
        // The colon shows that the time is part of the text; the date alone could pass the width
        // check.
        QVERIFY2(text.contains(QLatin1Char(':')), qPrintable(text));
        // The line edit's margins of 2 px each side.
        QTRY_VERIFY2(edit->fontMetrics().horizontalAdvance(text) + 4 <= edit->width(),
                     qPrintable(QStringLiteral("\"%1\" needs %2 px in %3")
                                    .arg(text)
                                    .arg(edit->fontMetrics().horizontalAdvance(text) + 4)
                                    .arg(edit->width())));
    }

    void startOfDayAndPlacement()
    {
        QCOMPARE(PopoverDateRules::startOfDay(QDateTime(QDate(2027, 3, 28), QTime(23, 59, 59))),
                 QDateTime(QDate(2027, 3, 28), QTime(0, 0)));
        const QRect screen(0, 0, 1000, 800);
        // Below the field, or above it when the screen ends, and inside on the right.
        QCOMPARE(
            PopoverDateRules::popoverTopLeft(QRect(100, 100, 120, 24), QSize(324, 210), screen),
            QPoint(100, 124));
        // Below the field the popup would end at 724 + 210 = 934, past 800, so it goes above: 700
        // - 210 = 490. Its right edge would be at 900 + 324 = 1224, past 1000, so it moves left to
        // 1000 - 324 = 676.
        QCOMPARE(
            PopoverDateRules::popoverTopLeft(QRect(900, 700, 120, 24), QSize(324, 210), screen),
            QPoint(676, 490));
    }

    void popupOnFocus()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // A second widget that can take the focus, so that the field can lose it and get it again.
        auto *other = new QLineEdit(&window);
        auto *field = new PopoverDateField(&window);
        layout->addWidget(other);
        layout->addWidget(field);
        RecordingDelegate delegate;
        field->tmbDelegate = &delegate;
        field->hasNoTimeFeature = true;
        field->setDateValue(QDateTime(QDate(2027, 3, 28), QTime(9, 30)));
        field->refreshDatePickerElements();
        window.show();
        // Widgets receive focus events only in an active window, and the popup opens on focus.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // A disabled field neither takes the focus nor opens.
        field->setEnabled(false);
        field->setFocus();
        QVERIFY(!field->isPopoverShown());
        field->setEnabled(true);

        delegate.allowShow = false;
        field->setFocus();
        QVERIFY(!field->isPopoverShown());
        // The field already has the focus after the refused attempt, and setFocus() on a focused
        // widget sends no new focus event. The focus has to leave first.
        other->setFocus();
        delegate.allowShow = true;
        field->setFocus();
        QTRY_VERIFY(field->isPopoverShown());
        QVERIFY(!field->noTimeCheck()->isChecked());

        // "No Time" moves the value to midnight at once and says so as a popup change.
        delegate.calls.clear();
        field->noTimeCheck()->setChecked(true);
        QCOMPARE(field->dateValue(), QDateTime(QDate(2027, 3, 28), QTime(0, 0)));
        // The whole list is compared, so a "changed" call beside the popup change would fail the
        // test.
        QCOMPARE(delegate.calls, QStringList{QStringLiteral("popUpChanged")});

        // Return closes the popup; the field then shows the date alone.
        QTest::keyClick(field->popover(), Qt::Key_Return);
        QVERIFY(!field->isPopoverShown());
        QVERIFY(delegate.calls.contains(QStringLiteral("didDismiss")));
        // In Qt formats a small m stands for minutes and a capital M for months. The search is
        // case-sensitive, so the month does not match.
        QVERIFY(!field->displayFormat().contains(QLatin1Char('m')));

        // A value typed into the field itself is a field change, not a popup change.
        delegate.calls.clear();
        // A day later than the 28 March midnight set by the box, so there is a real change to
        // report.
        field->setDateTime(QDateTime(QDate(2027, 3, 29), QTime(0, 0)));
        QCOMPARE(delegate.calls, QStringList{QStringLiteral("changed")});
        // The delegate is declared after the window and so destroyed before it. Closing the popup
        // here lets its last call reach a living delegate.
        field->closePopover();
    }
};

JV_TEST_MAIN(TestNewTaskDateField)
#include "tst_newtaskdatefield.moc"
