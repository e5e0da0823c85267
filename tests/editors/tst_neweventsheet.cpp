// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "editors/NewEventSheet.h"
#include "itemstore/JVData.h"
#include "storewriter/tst_storewriter_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace jv;
using namespace jv::test;

namespace {

// Drives the new-event sheet with simulated keys and clicks, then judges it by the .ics files on
// disk as well as by its widgets. start() copies a fixture folder tree and opens a store session
// on the copy at a fixed time, and a sheet is built on JVData::shared() after that. Each writing
// test compares the folder's files with what was there before or with the single file each
// calendar begins with. The helpers here read a file, giving empty bytes if it cannot be opened,
// and pick out its event lines.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The unfolded content lines of the events of an .ics text that start with `name`.
QStringList linesStarting(const QByteArray &ics, const QString &name)
{
    QStringList result;
    // Long iCalendar lines are folded with a line break and one space; joining them first keeps a
    // long value from being cut off.
    const QString text = QString::fromUtf8(ics).replace(QStringLiteral("\r\n "), QString());
    bool inEvent = false;
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        if (line == QStringLiteral("BEGIN:VEVENT"))
            inEvent = true;
        // A time zone block has DTSTART lines of its own, so properties count only inside an
        // event. BEGIN lines are exempt and are found anywhere in the text.
        if ((inEvent || name.startsWith(QStringLiteral("BEGIN"))) && line.startsWith(name))
            result << line;
        if (line == QStringLiteral("END:VEVENT"))
            inEvent = false;
    }
    return result;
}

} // namespace

// The new-event sheet on a copied vdir: what Add writes, and what it refuses to lose.
class TestNewEventSheet : public QObject
{
    Q_OBJECT

private:
    // Being the first member, it is built before the folder copy and the session and destroyed
    // after them.
    ProcessStateGuard m_state{Wiring::ItemStore};
    std::unique_ptr<FixtureCopy> m_vdir;
    std::unique_ptr<StoreSession> m_session;

    QString folder(const QString &name) const
    {
        return m_vdir->path(QStringLiteral("home/") + name);
    }

    // The copy has to exist before the session, which is opened on its root. Both pointers are
    // empty on entry because cleanup() runs after each test and each data row.
    void start(const QDateTime &now)
    {
        m_vdir = std::make_unique<FixtureCopy>(QStringLiteral("editors/vdir"));
        m_session = std::make_unique<StoreSession>(m_vdir->root(), now);
        m_session->launch();
        m_session->refresh();
    }

    static int indexOfCalendar(const NewEventSheet &sheet, const QString &title)
    {
        // Looks for the displayed title, "Work", and not the folder name, "work". An unknown title
        // gives -1, which would clear the selection of the combo box.
        return sheet.calendarSelectionButton()->findText(title);
    }

private slots:
    void init() { clearStoredSettings(); }
    void cleanup()
    {
        // The session goes first, since it works on the folder that the second line removes.
        m_session.reset();
        m_vdir.reset();
    }

    void calendars()
    {
        start(localTime(2027, 1, 12, 7, 30));
        NewEventSheet sheet(JVData::shared());
        sheet.setup();
        QCOMPARE(sheet.calendarSelectionButton()->count(), 2);
        QCOMPARE(sheet.calendarSelectionButton()->currentText(), QStringLiteral("Calendar"));
        QVERIFY(sheet.addButton()->isEnabled());
        // The sheet has not been shown, so isVisible() would be false whatever the label's state.
        // isVisibleTo() tells whether the label would appear along with the sheet.
        QVERIFY(!sheet.noticeLabel()->isVisibleTo(&sheet));
        // 07:30 opens on 08:00 to 09:00 today.
        QCOMPARE(sheet.startDatePicker()->dateTime(), localTime(2027, 1, 12, 8, 0));
        QCOMPARE(sheet.endDatePicker()->dateTime(), localTime(2027, 1, 12, 9, 0));
    }

    // Add writes one event with the chosen times into the chosen calendar's folder, across
    // the night the clocks go forward.
    void addWritesOneEvent_data()
    {
        // In Berlin the clocks jump from 02:00 to 03:00 on 28 March 2027, so one hour after 01:30
        // is 03:30; adding to the clock reading would give 02:30, which does not exist that night.
        // An all-day DTEND is exclusive, so 3 February ends on the 4th.
        QTest::addColumn<QDateTime>("target");
        QTest::addColumn<bool>("allDay");
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("folderName");
        QTest::addColumn<QString>("dtstart");
        QTest::addColumn<QString>("dtend");
        QTest::newRow("an afternoon at work") << localTime(2027, 1, 14, 14, 0) << false << "Work"
                                              << "work"
                                              << "DTSTART;TZID=Europe/Berlin:20270114T140000"
                                              << "DTEND;TZID=Europe/Berlin:20270114T150000";
        QTest::newRow("an hour across the change of the clocks")
            << localTime(2027, 3, 28, 1, 30) << false << "Calendar"
            << "calendar"
            << "DTSTART;TZID=Europe/Berlin:20270328T013000"
            << "DTEND;TZID=Europe/Berlin:20270328T033000";
        QTest::newRow("a whole day") << localTime(2027, 2, 3) << true << "Calendar"
                                     << "calendar"
                                     << "DTSTART;VALUE=DATE:20270203"
                                     << "DTEND;VALUE=DATE:20270204";
    }
    void addWritesOneEvent()
    {
        QFETCH(QDateTime, target);
        QFETCH(bool, allDay);
        QFETCH(QString, calendar);
        QFETCH(QString, folderName);
        QFETCH(QString, dtstart);
        QFETCH(QString, dtend);
        start(localTime(2027, 1, 12, 7, 30));
        const QStringList before = icsFiles(folder(folderName)).keys();

        // Declared before the sheet, so the sheet is destroyed first. In the other order the
        // window would delete its child, which lives on the stack.
        QWidget window;
        window.show();
        NewEventSheet sheet(JVData::shared(), &window);
        // The targets are set before setup(), which fills the date fields. An exact time is asked
        // for so that 01:30 stays and is not moved to a full hour, as 07:30 is in calendars().
        sheet.targetDate = target;
        sheet.targetAllDay = allDay;
        sheet.targetExactTime = !allDay;
        sheet.setup();
        // Unlike exec(), open() returns at once, so the test can go on to operate the sheet.
        sheet.open();
        sheet.calendarSelectionButton()->setCurrentIndex(indexOfCalendar(sheet, calendar));
        QTest::keyClicks(sheet.titleField(), QStringLiteral("x"));
        QTest::mouseClick(sheet.addButton(), Qt::LeftButton);

        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QVERIFY(!sheet.isVisible());
        const QStringList after = icsFiles(folder(folderName)).keys();
        QCOMPARE(after.size(), before.size() + 1);
        QString added;
        // The file name is not known in advance, so the new file is found by comparing the two
        // listings.
        for (const QString &name : after)
            if (!before.contains(name))
                added = name;
        const QByteArray ics = readAll(folder(folderName) + QLatin1Char('/') + added);
        QCOMPARE(linesStarting(ics, QStringLiteral("BEGIN:VEVENT")).size(), 1);
        QCOMPARE(linesStarting(ics, QStringLiteral("SUMMARY")),
                 QStringList{QStringLiteral("SUMMARY:x")});
        QCOMPARE(linesStarting(ics, QStringLiteral("DTSTART")), QStringList{dtstart});
        QCOMPARE(linesStarting(ics, QStringLiteral("DTEND")), QStringList{dtend});
        QVERIFY(ics.contains(QByteArray("UID:" + sheet.addedIdentifier().toUtf8())));
        // Nothing else was written.
        const QString other = folderName == QStringLiteral("work") ? QStringLiteral("calendar")
                                                                   : QStringLiteral("work");
        // The other calendar still holds just its fixture file.
        QCOMPARE(icsFiles(folder(other)).size(), 1);
    }

    // Return in the title adds, as the Add button does; a title of one space is a title.
    void returnInTheTitleAdds()
    {
        start(localTime(2027, 1, 12, 7, 30));
        NewEventSheet sheet(JVData::shared());
        sheet.setup();
        sheet.open();
        QTest::keyClicks(sheet.titleField(), QStringLiteral(" "));
        QTest::keyClick(sheet.titleField(), Qt::Key_Return);
        QCOMPARE(sheet.result(), int(QDialog::Accepted));
        QCOMPARE(icsFiles(folder(QStringLiteral("calendar"))).size(), 2);
    }

    void emptyTitleWritesNothing()
    {
        // 10:15 opens on 11:00, the next full hour. The date fields are filled by then, yet they
        // do not count as input: without a title neither folder gains a file.
        start(localTime(2027, 1, 12, 10, 15));
        NewEventSheet sheet(JVData::shared());
        sheet.setup();
        sheet.open();
        QCOMPARE(sheet.startDatePicker()->dateTime(), localTime(2027, 1, 12, 11, 0));
        QTest::mouseClick(sheet.addButton(), Qt::LeftButton);
        QCOMPARE(sheet.result(), int(QDialog::Rejected));
        QCOMPARE(icsFiles(folder(QStringLiteral("calendar"))).size(), 1);
        QCOMPARE(icsFiles(folder(QStringLiteral("work"))).size(), 1);
    }

    // A folder that stopped accepting files keeps the sheet open with the user's input.
    void refusedWriteKeepsTheInput()
    {
        start(localTime(2027, 1, 12, 7, 30));
        NewEventSheet sheet(JVData::shared());
        sheet.setup();
        sheet.open();
        QTest::keyClicks(sheet.titleField(), QStringLiteral("Budget review"));
        sheet.startDatePicker()->setDateTime(localTime(2027, 1, 15, 16, 0));
        // The folder is locked only after the input is in place, so the refusal comes at the click
        // on Add. Where the lock has no effect the write would succeed, and the test is skipped
        // rather than failed.
        ReadOnlyFolder readOnly(folder(QStringLiteral("calendar")));
        if (!readOnly.isReadOnly())
            QSKIP("this file system cannot make a folder read-only");
        QTest::mouseClick(sheet.addButton(), Qt::LeftButton);
        QVERIFY(sheet.isVisible());
        QCOMPARE(sheet.titleField()->text(), QStringLiteral("Budget review"));
        QCOMPARE(sheet.startDatePicker()->dateTime(), localTime(2027, 1, 15, 16, 0));
        QCOMPARE(sheet.endDatePicker()->dateTime(), localTime(2027, 1, 15, 17, 0));
        QVERIFY(sheet.noticeLabel()->isVisible());
        QVERIFY(!sheet.noticeLabel()->text().isEmpty());
        QCOMPARE(icsFiles(folder(QStringLiteral("calendar"))).size(), 1);
    }

    // Start and end stay in order whichever way the fields change.
    void orderOfStartAndEnd()
    {
        start(localTime(2027, 1, 12, 7, 30));
        NewEventSheet sheet(JVData::shared());
        sheet.setup();
        // The sheet opens with one hour between the fields, and that hour is kept. Moving the
        // start to 15:00 takes the end to 16:00; an end of 13:00 would then precede the start,
        // which moves back to 12:00.
        sheet.startDatePicker()->setDateTime(localTime(2027, 1, 12, 15, 0));
        QCOMPARE(sheet.endDatePicker()->dateTime(), localTime(2027, 1, 12, 16, 0));
        sheet.endDatePicker()->setDateTime(localTime(2027, 1, 12, 13, 0));
        QCOMPARE(sheet.startDatePicker()->dateTime(), localTime(2027, 1, 12, 12, 0));
        // By default the click lands in the centre of the widget, which can be blank when the box
        // is wider than its text. Six pixels from the left edge it hits the check mark.
        QTest::mouseClick(sheet.allDayCheckButton(), Qt::LeftButton, {},
                          QPoint(6, sheet.allDayCheckButton()->height() / 2));
        QVERIFY(!sheet.startDatePicker()->displayFormat().contains(QLatin1Char('h')));
    }

    void noWritableCalendar()
    {
        // start() is not used, because the calendars must be removed after copying and before the
        // session reads the folder.
        m_vdir = std::make_unique<FixtureCopy>(QStringLiteral("editors/vdir"));
        QVERIFY(m_vdir->remove(QStringLiteral("home/calendar")));
        QVERIFY(m_vdir->remove(QStringLiteral("home/work")));
        m_session = std::make_unique<StoreSession>(m_vdir->root(), localTime(2027, 1, 12, 7, 30));
        m_session->launch();
        m_session->refresh();
        NewEventSheet sheet(JVData::shared());
        sheet.setup();
        sheet.show();
        QCOMPARE(sheet.calendarSelectionButton()->count(), 0);
        QVERIFY(!sheet.addButton()->isEnabled());
        QVERIFY(sheet.noticeLabel()->isVisible());
        // Return must not get round the disabled Add button: even with a title the sheet stays
        // open.
        QTest::keyClicks(sheet.titleField(), QStringLiteral("x"));
        QTest::keyClick(sheet.titleField(), Qt::Key_Return);
        QVERIFY(sheet.isVisible());
    }
};

JV_TEST_MAIN(TestNewEventSheet)
#include "tst_neweventsheet.moc"
