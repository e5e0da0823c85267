// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"

#include "NewTaskFiles.h"
#include "SmartAddSentences.h"
#include "support/EngineEdits.h"
#include "support/RecordingTaskEdits.h"

#include "actions/JVAction.h"
#include "editors/NewTaskListBar.h"
#include "editors/NewTaskSheet.h"
#include "editors/NewTaskSubtasks.h"
#include "editors/NewTaskWindow.h"
#include "itemstore/JVData.h"
#include "model/DefaultSmartAddRules.h"
#include "model/JVFormatter.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "window/WindowBarPopover.h"

#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

using namespace jv;
using namespace jv::test;

// The new-task window on a copied vdir, worked as a user would.
class TestNewTaskSheet : public QObject
{
    Q_OBJECT

private:
    // The order of these members matters, as they are destroyed from the last to the first: the
    // window goes before the edits it refers to, the session before the directory it works on, and
    // the process state is put back at the very end.
    ProcessStateGuard m_state{Wiring::All};
    std::unique_ptr<FixtureCopy> m_vdir;
    std::unique_ptr<StoreSession> m_session;
    // Notes each operation asked of it and hands it on to the engine's edits, so a test can check
    // both the request and the file that comes of it.
    RecordingTaskEdits m_edits{&engineEdits()};
    std::unique_ptr<NewTaskWindow> m_window;

    // Valid after open() has made the window; before that, and after cleanup(), there is no window
    // to ask.
    NewTaskSheet *sheet() const { return m_window->sheet(); }

    // Settings and a stored "URLOpenAddDict" have to be in place before this call, because the
    // sheet takes them up while it is being set up. A test that writes them later would work on a
    // sheet filled without them.
    void open()
    {
        m_window = std::make_unique<NewTaskWindow>(JVData::shared(), m_edits);
        sheet()->setup();
        m_window->show();
        m_window->activateWindow();
        // Focus and key handling depend on an active window: without the wait, hasFocus() and
        // QApplication::focusWidget() could still answer for the moment before activation.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        sheet()->titleTextField()->setFocus();
    }

    // Lets pending events run, moves the session's clock on by 20 and lets what that set off run
    // too. Tests call it before they compare files, so that a late write would be noticed.
    void runEdits()
    {
        settle();
        m_session->advance(20);
        settle();
    }

    // The store on the copied vdir with the clock at `now`, started as the program starts it.
    void startSessionAt(const QDateTime &now)
    {
        // The old window and session are taken down first, since this also runs in the middle of a
        // test: enterSentence() calls it after init() already did. The result of
        // JVAction::shared() is dropped; the call is there so that the shared object exists when
        // launch() runs.
        m_window.reset();
        m_session.reset();
        JVAction::reset();
        m_session = std::make_unique<StoreSession>(m_vdir->root(), now, Wiring::All);
        JVAction::shared();
        m_session->launch();
        m_session->refresh();
    }

    // Types `text` into `field` key by key. Letters beyond ASCII come as the text of a key
    // without a key code, as a keyboard layout with them sends them.
    static void typeKeys(QWidget *field, const QString &text)
    {
        // One key event for each UTF-16 unit, hence one change of the field for each: "9h" is
        // looked at after "9" and again after "9h". "é" (0xE9) lies above the limit and takes the
        // second branch, as the `char` form of keyClick() is meant for ASCII.
        for (const QChar c : text) {
            if (c.unicode() < 0x80)
                QTest::keyClick(field, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(c),
                                    Qt::NoModifier);
        }
    }

    // The two ways differ in the number of changes the title sees: one for each character, or a
    // single one for the whole sentence. The file written has to be the same.
    enum class Entry { Typed, Pasted };

    // A sentence of SmartAddSentences.h entered into the title of the window on the store at
    // that table's hour, then Return: the file holds the title left, the due day and time and
    // the repeat that the row expects.
    void enterSentence(Entry entry)
    {
        // QFETCH looks up the current row by variable name, so these names must match the columns
        // that addSmartAddSentenceRows() declares. It works in this helper because a test function
        // with such rows is running.
        QFETCH(QString, locale);
        QFETCH(QString, sentence);
        QFETCH(QString, title);
        QFETCH(QString, date);
        QFETCH(QString, time);
        QFETCH(QString, repeat);
        // init() started the store at another hour. Words such as a weekday are resolved against
        // the clock, so the store is started again at the table's hour before the settings are
        // written and the window opens.
        startSessionAt(sentenceNow());
        // A default-constructed QLocale is the current default, so this keeps the value to go back
        // to. The guard restores it on every way out, also when a failed check returns early;
        // otherwise later tests would run in the row's language.
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([&previous] { QLocale::setDefault(previous); });
        JVUser::shared().setValue(SettingsKey::v3SmartAdd, true);
        JVUser::shared().setValue(SettingsKey::v3SmartAddRules,
                                  defaultSmartAddRules(QLocale(locale)));
        // Keeps default dates out of the result: with -100 for both days, a sentence without a
        // date must yield a file without DUE, and whatever is found in the file comes from the
        // sentence.
        JVUser::shared().setValue(SettingsKey::jvNewTaskDefault,
                                  QVariantMap{{QStringLiteral("list"), QString()},
                                              {QStringLiteral("dueDate"), -100},
                                              {QStringLiteral("dueTime"), QStringLiteral("09:00")},
                                              {QStringLiteral("startDate"), -100},
                                              {QStringLiteral("startTime"), QString()}});
        open();
        // Taken before the first key, so that the difference after Return is the work of this
        // sentence alone.
        const QMap<QString, QByteArray> before = files();
        QLineEdit *field = sheet()->titleTextField();
        if (entry == Entry::Typed) {
            typeKeys(field, sentence);
        } else {
            // Goes through the clipboard and the shortcut rather than setText(), so the field
            // handles it as a user's paste.
            QGuiApplication::clipboard()->setText(sentence);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            // The paste is one change: at most one word of it is cut at once.
            QVERIFY(!field->text().isEmpty());
        }
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(!m_window->isVisible());
        settle();
        const QMap<QString, QByteArray> created = added(before);
        // Exactly one file: none would mean that Return added nothing, two that the task was added
        // twice.
        QCOMPARE(created.size(), 1);
        const QStringList lines = todoLines(created.first());
        const QStringList summary = starting(lines, QStringLiteral("SUMMARY:"));
        QCOMPARE(summary.size(), 1);
        const QStringList due = starting(lines, QStringLiteral("DUE"));
        // "-" stands for a value the file does not have and must be written the same way in the
        // table, as both sides are compared as text.
        QString gotDate = QStringLiteral("-");
        QString gotTime = QStringLiteral("-");
        if (!due.isEmpty()) {
            QCOMPARE(due.size(), 1);
            // Everything after the first colon: "DUE;VALUE=DATE:20270116" leaves "20270116", which
            // the branch below turns into "2027-01-16".
            const QString value = due.first().section(u':', 1);
            if (due.first().startsWith(QStringLiteral("DUE;VALUE=DATE:"))) {
                gotDate = QDate::fromString(value, QStringLiteral("yyyyMMdd"))
                              .toString(QStringLiteral("yyyy-MM-dd"));
            } else {
                QVERIFY2(due.first().startsWith(QStringLiteral("DUE;TZID=Europe/Berlin:")),
                         qPrintable(due.first()));
                const QDateTime at =
                    QDateTime::fromString(value, QStringLiteral("yyyyMMddTHHmmss"));
                gotDate = at.toString(QStringLiteral("yyyy-MM-dd"));
                // A due time of midnight is reported as "-", the same as a date without a time, so
                // a row cannot tell the two apart.
                if (at.time() != QTime(0, 0))
                    gotTime = at.toString(QStringLiteral("HH:mm"));
            }
        }
        const QStringList rrule = starting(lines, QStringLiteral("RRULE"));
        // "weekly" needs the plain weekly rule and nothing beside it. Any other rule is passed on
        // as it stands in the file, so the failure message shows what was written.
        const QString gotRepeat = rrule == QStringList{QStringLiteral("RRULE:FREQ=WEEKLY")}
                                      ? QStringLiteral("weekly")
                                  : rrule.isEmpty() ? QStringLiteral("-")
                                                    : rrule.join(u' ');
        // mid(8) drops the eight characters of "SUMMARY:". The four values are joined into one
        // text so that a failing row shows all of them at once, not just the first that differs.
        const QString got = QStringList{summary.first().mid(8), gotDate, gotTime, gotRepeat}.join(
            QStringLiteral(" | "));
        const QString expected = QStringList{title, date, time, repeat}.join(QStringLiteral(" | "));
        QCOMPARE(got, expected);
    }

    // The contents of the calendar files by path. Two such maps taken at different times tell what
    // was written between them.
    QMap<QString, QByteArray> files() const { return allIcs(m_vdir->root()); }

    // The files added since `before`.
    QMap<QString, QByteArray> added(const QMap<QString, QByteArray> &before) const
    {
        QMap<QString, QByteArray> result;
        const QMap<QString, QByteArray> now = files();
        // Goes by path alone: a file that was there before and has changed is not in the result.
        // Tests that expect nothing to be written compare the whole of files() instead.
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (!before.contains(it.key()))
                result.insert(it.key(), it.value());
        return result;
    }

private slots:
    void init()
    {
        // The stored settings are cleared before the session starts, so nothing a former test
        // wrote is picked up. Each test also gets its own copy of the fixture and may write to it
        // freely.
        clearStoredSettings();
        JVAction::reset();
        m_vdir = std::make_unique<FixtureCopy>(QStringLiteral("app/vdir"));
        // A Tuesday; the days the tests expect count from here. "Tomorrow" is the 13th, and the
        // next Saturday the 16th.
        startSessionAt(QDateTime(QDate(2027, 1, 12), QTime(14, 20)));
        JVUser::shared().setValue(SettingsKey::v3NewTaskContextualList, false);
        JVUser::shared().setValue(SettingsKey::v3NewTaskContextualListSmart, false);
    }
    void cleanup()
    {
        // From the user of things to the things used: the window first, then the session, and the
        // directory after the session that works on it. `m_edits` lives as long as the test class,
        // so its record is emptied by hand.
        m_window.reset();
        m_edits.calls.clear();
        JVAction::reset();
        m_session.reset();
        m_vdir.reset();
    }

    void opensEmptyWithTheTitleFocused()
    {
        open();
        QTRY_VERIFY(sheet()->titleTextField()->hasFocus());
        QVERIFY(sheet()->noDueDateButton()->isVisible());
        QCOMPARE(test::plainText(sheet()->noDueDateButton()->text()),
                 QStringLiteral("No Due Date"));
        // Controls without a value are hidden, not shown empty. The date field and the alert
        // button come with a due date, the table with the first subtask.
        QVERIFY(!sheet()->dueDatePicker()->isVisible());
        QVERIFY(!sheet()->alarmButton()->isVisible());
        QVERIFY(!sheet()->urlTextField()->isVisible());
        QVERIFY(!sheet()->tableView()->isVisible());
        // Two reminder lists; "Family" holds events.
        QCOMPARE(sheet()->listSelectionButton()->count(), 2);
        const std::shared_ptr<JVItem> item = sheet()->currentItem();
        QVERIFY(item);
        // 0 in these fields means that no date is set; it does not stand for a moment in time.
        QCOMPARE(item->dueDateInt, 0);
        QCOMPARE(item->startDateInt, 0);
        QVERIFY(!item->hasTimeAlarm);
        // A new task belongs to a list from the start, even when nothing asked for one, and the
        // combo box must name that same list.
        QVERIFY(!item->calendarJVIdentifier.isEmpty());
        QCOMPARE(sheet()->listSelectionButton()->currentText(), item->calendarTitle);
    }

    // The sheet's parts, each found by its name, hold the controls the sheet answers.
    void sectionsHoldTheirControls_data()
    {
        // The rows hold object names, which findChild() matches exactly. Renaming a control in the
        // sheet without changing its row makes the row fail.
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("title") << "titleSection"
                               << QStringList{QStringLiteral("titleTextField"),
                                              QStringLiteral("urlTextField")};
        QTest::newRow("notes") << "notesSection" << QStringList{QStringLiteral("notesTextField")};
        QTest::newRow("subtasks") << "subtasksSection"
                                  << QStringList{QStringLiteral("subtasksTextField"),
                                                 QStringLiteral("subtasksTable")};
        QTest::newRow("dates") << "datesSection"
                               << QStringList{QStringLiteral("listSelectionButton"),
                                              QStringLiteral("dueDatePicker"),
                                              QStringLiteral("noDueDateButton"),
                                              QStringLiteral("alarmButton"),
                                              QStringLiteral("priorityButton"),
                                              QStringLiteral("quickActionButton")};
        QTest::newRow("buttons") << "bottomBackgroundView"
                                 << QStringList{QStringLiteral("notiTextField")};
    }
    void sectionsHoldTheirControls()
    {
        QFETCH(QString, section);
        QFETCH(QStringList, controls);
        open();
        auto *part = sheet()->findChild<QWidget *>(section);
        QVERIFY(part);
        for (const QString &name : std::as_const(controls))
            QVERIFY2(part->findChild<QWidget *>(name), qPrintable(name));
        // Compares two answers, so it works both ways: the button must be inside the bottom
        // section and outside each of the others.
        QVERIFY(part->isAncestorOf(sheet()->doneButton()) == (section == "bottomBackgroundView"));
    }

    void priorityButtonCycles()
    {
        open();
        QToolButton *button = sheet()->priorityButton();
        // Five entries for four states: the last repeats the first and shows that a click on
        // "High" leads back to "None".
        const QStringList titles{QStringLiteral("\u2022"), QStringLiteral("!"),
                                 QStringLiteral("!!"), QStringLiteral("!!!"),
                                 QStringLiteral("\u2022")};
        // The stored numbers run against the number of marks: one mark is 9, two are 5 and three
        // are 1, while 0 means no priority.
        const QList<int> priorities{0, 9, 5, 1, 0};
        // What the marks mean, for a screen reader and the tooltip.
        const QStringList said{QStringLiteral("Priority: None"), QStringLiteral("Priority: Low"),
                               QStringLiteral("Priority: Medium"), QStringLiteral("Priority: High"),
                               QStringLiteral("Priority: None")};
        // Each state is checked before the click that leaves it, so entry 0 covers the sheet as it
        // opens.
        for (int i = 0; i < titles.size(); ++i) {
            QCOMPARE(button->text(), titles.at(i));
            QCOMPARE(button->accessibleName(), said.at(i));
            QCOMPARE(button->toolTip(), said.at(i));
            QCOMPARE(sheet()->currentItem()->priority, priorities.at(i));
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    // Tab from the title reaches every control of the sheet, "No Due Date" and the priority
    // among them, before it comes back.
    void tabReachesEveryControl()
    {
        open();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        sheet()->titleTextField()->setFocus();
        QTRY_VERIFY(sheet()->titleTextField()->hasFocus());
        QSet<QWidget *> reached;
        // 40 steps are a limit, not a count of the controls. They have to suffice for one full
        // round; further rounds do no harm, since `reached` is a set.
        for (int step = 0; step < 40; ++step) {
            QWidget *focused = QApplication::focusWidget();
            // Each key goes to the widget that has the focus at that moment, so a chain that ends
            // with no focus at all is caught here and not by a crash.
            QVERIFY(focused);
            reached.insert(focused);
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        QVERIFY(reached.contains(sheet()->noDueDateButton()));
        QVERIFY(reached.contains(sheet()->priorityButton()));
        QVERIFY(reached.contains(sheet()->doneButton()));
    }

    // "No Due Date", reached by Tab, is drawn otherwise than without the focus: a user sees
    // where the keyboard is.
    void noDueDateDrawsTheFocus()
    {
        open();
        QPushButton *button = sheet()->noDueDateButton();
        QTRY_VERIFY(sheet()->titleTextField()->hasFocus());
        // Taken while the title has the focus; the picture after the Tabs must differ from it. The
        // wait above makes sure the button is not already the focused one.
        const QImage unfocused = button->grab().toImage();
        // Stops at the button or after 40 keys; in the second case the check below fails instead
        // of the loop running on.
        for (int step = 0; step < 40 && QApplication::focusWidget() != button; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(button->hasFocus());
        QVERIFY(button->grab().toImage() != unfocused);
    }

    // A day and a time typed into the title (Smart Add) give the task its due date alone: no
    // start the user never set.
    void smartAddDueGivesNoStart()
    {
        JVUser::shared().setValue(SettingsKey::v3SmartAdd, true);
        JVUser::shared().setValue(SettingsKey::v3SmartAddRules, defaultSmartAddRules());
        open();
        const QMap<QString, QByteArray> before = files();
        QTest::keyClicks(sheet()->titleTextField(), QStringLiteral("Call Bob Monday 3pm"));
        // No space follows "3pm", so the time is still the word being typed when Return comes; it
        // must be cut all the same.
        QTest::keyClick(sheet()->titleTextField(), Qt::Key_Return);
        QTRY_VERIFY(!m_window->isVisible());
        settle();
        const QMap<QString, QByteArray> created = added(before);
        QCOMPARE(created.size(), 1);
        const QStringList lines = todoLines(created.first());
        QCOMPARE(starting(lines, QStringLiteral("SUMMARY")),
                 QStringList{QStringLiteral("SUMMARY:Call Bob")});
        QCOMPARE(starting(lines, QStringLiteral("DUE")).size(), 1);
        // The list must be empty, as any DTSTART would be a start taken over from the due date.
        // The message prints the whole task for the case that it is not.
        QVERIFY2(starting(lines, QStringLiteral("DTSTART")).isEmpty(),
                 qPrintable(lines.join(u'\n')));
    }

    // A sentence typed key by key with the default rules of its language, then Return: the
    // words of its day and time are cut with the words that go with them, also where those
    // come after the day ("samedi prochain") and are typed after it was recognised, and the
    // file holds what the "smartadd" link would make of the sentence. Tuesday 12 January 2027.
    void smartAddSentenceTyped_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QStringList>("rrule");
        // "prochain" arrives when "samedi" has been recognised already. It must vanish from the
        // title and must not push the day on: the result is the 16th, four days after the Tuesday,
        // not the 23rd.
        QTest::newRow("samedi prochain") << "fr_FR"
                                         << "Courses samedi prochain"
                                         << "SUMMARY:Courses"
                                         << "DUE;VALUE=DATE:20270116" << QStringList();
        // The apostrophe inside the day word and the "à" before the time belong to what is cut,
        // while the "é" of the title has to survive.
        QTest::newRow("aujourd'hui à 9h")
            << "fr_FR"
            << "Réunion aujourd'hui à 9h"
            << "SUMMARY:Réunion"
            << "DUE;TZID=Europe/Berlin:20270112T090000" << QStringList();
        QTest::newRow("am Freitag um 9 Uhr")
            << "de_DE"
            << "Meeting am Freitag um 9 Uhr"
            << "SUMMARY:Meeting"
            << "DUE;TZID=Europe/Berlin:20270115T090000" << QStringList();
        // The words to be cut stand at the beginning, and no space may be left in front of
        // "water". The first due day is the coming Monday, the 18th.
        QTest::newRow("every monday")
            << "en_GB"
            << "every monday water plants"
            << "SUMMARY:water plants"
            << "DUE;VALUE=DATE:20270118" << QStringList{QStringLiteral("RRULE:FREQ=WEEKLY")};
    }
    void smartAddSentenceTyped()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(QString, summary);
        QFETCH(QString, due);
        QFETCH(QStringList, rrule);
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([&previous] { QLocale::setDefault(previous); });
        JVUser::shared().setValue(SettingsKey::v3SmartAdd, true);
        JVUser::shared().setValue(SettingsKey::v3SmartAddRules,
                                  defaultSmartAddRules(QLocale(locale)));
        // Although a default time of 09:00 is set, the missing default day keeps it out: "samedi
        // prochain" becomes a DUE with VALUE=DATE and no hour.
        JVUser::shared().setValue(SettingsKey::jvNewTaskDefault,
                                  QVariantMap{{QStringLiteral("list"), QString()},
                                              {QStringLiteral("dueDate"), -100},
                                              {QStringLiteral("dueTime"), QStringLiteral("09:00")},
                                              {QStringLiteral("startDate"), -100},
                                              {QStringLiteral("startTime"), QString()}});
        open();
        const QMap<QString, QByteArray> before = files();
        typeKeys(sheet()->titleTextField(), typed);
        QTest::keyClick(sheet()->titleTextField(), Qt::Key_Return);
        QTRY_VERIFY(!m_window->isVisible());
        settle();
        const QMap<QString, QByteArray> created = added(before);
        QCOMPARE(created.size(), 1);
        const QStringList lines = todoLines(created.first());
        // Whole lists are compared, so a second line of the same property fails as well, and an
        // empty `rrule` demands that the task does not repeat.
        QCOMPARE(starting(lines, QStringLiteral("SUMMARY")), QStringList{summary});
        QCOMPARE(starting(lines, QStringLiteral("DUE")), QStringList{due});
        QCOMPARE(starting(lines, QStringLiteral("RRULE")), rrule);
    }

    // The sentences typed key by key: while typing, each change cuts at most one word; Return
    // cuts every word that is left.
    void sentencesTyped_data() { addSmartAddSentenceRows(); }
    // Runs once for each row of the function with the same name and "_data". Both ways of entry
    // use the same rows and the same checks.
    void sentencesTyped() { enterSentence(Entry::Typed); }

    // The sentences pasted whole: the one change cuts one word, Return every word that is left.
    void sentencesPasted_data() { addSmartAddSentenceRows(); }
    void sentencesPasted() { enterSentence(Entry::Pasted); }

    // The due-date field writes the day as the program writes it everywhere else.
    void theDueDateFieldWritesTheProgramsDate()
    {
        // A locale whose own short date differs from the program's ("14 Jan 2027").
        const QLocale previous;
        QLocale::setDefault(QLocale::c());
        const auto restore = qScopeGuard([&previous] { QLocale::setDefault(previous); });
        open();
        const QDateTime day(QDate(2027, 1, 14), QTime(0, 0));
        sheet()->applyContextDate(day, true);
        QVERIFY(sheet()->dueDatePicker()->isVisible());
        // The expected text is asked of the formatter and not written out here, so the test holds
        // the field to the program's format whatever that is.
        QCOMPARE(sheet()->dueDatePicker()->text(),
                 JVFormatter::shared().dateOnlyFormatter().string(day));
    }

    // Return in the title adds one task with the chosen dates and alert and selects it.
    void returnAddsTheTask()
    {
        // With this setting a due date brings its own alert: the button below is opaque without a
        // click, and the file holds one VALARM.
        JVUser::shared().setValue(SettingsKey::alertMatchDueDate, true);
        open();
        const QMap<QString, QByteArray> before = files();
        // The second argument says whether the time of day counts. With true, 16:30 ends up in DUE
        // as T163000; with false, as in allDayAlertOnTheDueDay(), the task is an all-day one.
        sheet()->applyContextDate(QDateTime(QDate(2027, 1, 14), QTime(16, 30)), true);
        QVERIFY(sheet()->dueDatePicker()->isVisible());
        QVERIFY(sheet()->alarmButton()->isVisible());
        QVERIFY(sheet()->alarmButtonOpaque());
        QTest::keyClicks(sheet()->titleTextField(), QStringLiteral("Buy oat milk"));
        QTest::keyClick(sheet()->titleTextField(), Qt::Key_Return);
        QTRY_VERIFY(!m_window->isVisible());
        settle();

        const QMap<QString, QByteArray> created = added(before);
        QCOMPARE(created.size(), 1);
        const QStringList lines = todoLines(created.first());
        QCOMPARE(starting(lines, QStringLiteral("SUMMARY")),
                 QStringList{QStringLiteral("SUMMARY:Buy oat milk")});
        QCOMPARE(starting(lines, QStringLiteral("DUE")),
                 QStringList{QStringLiteral("DUE;TZID=Europe/Berlin:20270114T163000")});
        QCOMPARE(starting(lines, QStringLiteral("BEGIN:VALARM")).size(), 1);
        const QList<JVItem> selected = JVData::shared().viewState().currentSelectedItems();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().title, QStringLiteral("Buy oat milk"));
        // Lets anything still waiting run and counts again: a task added by Return must not be
        // added a second time later on.
        runEdits();
        QCOMPARE(added(before).size(), 1);
    }

    // With the window bar on, the sheet's list button opens a strip of its lists; a pick moves
    // the task there a moment later and closes the strip, and the task is added to that list.
    // Picking the list the task is in changes nothing.
    void listButtonOfTheWindowBar()
    {
        // Has to be set before open(), as the bar is expected to be visible as soon as the sheet
        // is.
        JVUser::shared().setValue(SettingsKey::showWindowBar, true);
        open();
        NewTaskListBar *bar = sheet()->listBar();
        QVERIFY(bar->isVisible());
        const std::shared_ptr<JVItem> item = sheet()->currentItem();
        QVERIFY(item);
        QCOMPARE(bar->listButton()->text(), item->calendarTitle);
        const QString firstList = item->calendarJVIdentifier;

        // Index of the list the task is in. Handing it straight to the sheet stands for a pick
        // that changes nothing, and the identifier must stay as it is.
        const int current = sheet()->listSelectionButton()->currentIndex();
        sheet()->listSelectedFromTouchBar(current);
        QCOMPARE(item->calendarJVIdentifier, firstList);

        // popover() is null while no strip is open, so it is tested before use here and serves
        // further down as the sign that the strip has closed.
        QTest::mouseClick(bar->listButton(), Qt::LeftButton);
        QTRY_VERIFY(bar->popover() && bar->popover()->isVisible());
        WindowBarStrip *strip = bar->popover()->strip();
        QCOMPARE(strip->count(), 2);
        // With two lists the other one is 1 or 0. The number comes from the combo box and is used
        // on the strip, so both must keep the same order; the title check after it would fail if
        // they did not.
        const int other = current == 0 ? 1 : 0;
        const QString otherTitle = strip->title(other);
        QVERIFY(otherTitle != item->calendarTitle);
        // visualRect() answers in coordinates of the viewport, and an item view receives its mouse
        // events there; hence the click goes to the viewport and not to the strip.
        const QRect cell = strip->visualRect(strip->model()->index(other, 0));
        QTest::mouseClick(strip->viewport(), Qt::LeftButton, {}, cell.center());
        // The move happens a moment after the click. Once the strip is gone, the task, the combo
        // box and the bar's button must all have changed.
        QTRY_VERIFY(!bar->popover());
        QVERIFY(item->calendarJVIdentifier != firstList);
        QCOMPARE(sheet()->listSelectionButton()->currentText(), otherTitle);
        QCOMPARE(bar->listButton()->text(), otherTitle);

        const QMap<QString, QByteArray> before = files();
        QTest::keyClicks(sheet()->titleTextField(), QStringLiteral("Return the library books"));
        QTest::keyClick(sheet()->titleTextField(), Qt::Key_Return);
        QTRY_VERIFY(!m_window->isVisible());
        settle();
        const QMap<QString, QByteArray> created = added(before);
        QCOMPARE(created.size(), 1);
        // A list is a folder here and its title stands in the file "displayname" beside the tasks.
        // Reading it proves where the task was written, independently of what the sheet shows.
        const QString folder = QFileInfo(created.firstKey()).absolutePath();
        QFile name(folder + QStringLiteral("/displayname"));
        QVERIFY(name.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(name.readAll()).trimmed(), otherTitle);
    }

    // An all-day date from an opener's day gets its alert on that day, not today.
    void allDayAlertOnTheDueDay()
    {
        // The clock stands at the 12th and the due day is the 20th. The alert takes its day from
        // the due date and its hour from the setting: the 20th at 08:15.
        JVUser::shared().setValue(SettingsKey::alertMatchDueDate, true);
        JVUser::shared().setValue(SettingsKey::alertTimeString, QStringLiteral("08:15"));
        open();
        sheet()->applyContextDate(QDateTime(QDate(2027, 1, 20), QTime(0, 0)), false);
        const std::shared_ptr<JVItem> item = sheet()->currentItem();
        QVERIFY(item->isAllDay);
        QCOMPARE(fromReferenceSeconds(item->alertInt), QDateTime(QDate(2027, 1, 20), QTime(8, 15)));
        QVERIFY(sheet()->alarmButtonOpaque());
        // This picture marks an alert at another moment than the due date, here 08:15 against
        // midnight. When both are equal the button shows "IconAlarm".
        QCOMPARE(sheet()->alarmButton()->property("imageName").toString(),
                 QStringLiteral("IconAlarmDiff"));
        // A click removes the alert, a second puts it at the due date.
        QTest::mouseClick(sheet()->alarmButton(), Qt::LeftButton);
        // Without an alert the button stays, so that it can be set again; it disappears with the
        // due date, as the end of the test shows.
        QVERIFY(!item->hasTimeAlarm);
        QVERIFY(sheet()->alarmButton()->isVisible());
        QTest::mouseClick(sheet()->alarmButton(), Qt::LeftButton);
        // The alert set by hand is the due date itself, midnight for this all-day task, and not
        // the 08:15 of the setting.
        QCOMPARE(item->alertInt, item->dueDateInt);
        QCOMPARE(sheet()->alarmButton()->property("imageName").toString(),
                 QStringLiteral("IconAlarm"));
        QTest::mouseClick(sheet()->clearDueDateButton(), Qt::LeftButton);
        QCOMPARE(item->dueDateInt, 0);
        QVERIFY(!sheet()->alarmButton()->isVisible());
    }

    // What the sheet does to the task being entered goes through the edits it was handed:
    // the operation is asked of them, and the file added (or none) shows it.
    void changesGoThroughTheHandedEdits_data()
    {
        // `operation` must be among those asked for; `written` lists the lines expected in the new
        // file, and an empty list means that no file may appear.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("title typed, Return")
            << "addNewTask" << QStringList{QStringLiteral("SUMMARY:Pick up the parcel")};
        QTest::newRow("priority clicked, Return")
            << "changePriority" << QStringList{QStringLiteral("PRIORITY:9")};
        // "addNewTask" is expected even for a task that is given up, so the operation alone does
        // not prove that anything was stored. The files decide.
        QTest::newRow("title typed, Escape") << "addNewTask" << QStringList{};
    }
    void changesGoThroughTheHandedEdits()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, written);
        open();
        const QMap<QString, QByteArray> before = files();
        // Drops what opening the sheet asked for; the operation found later must come from the
        // keys and the click.
        m_edits.calls.clear();
        // The row's name steers the test: "priority" at the front adds the click, "Escape" at the
        // end picks the key. Renaming a row can change what it does.
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        QTest::keyClicks(sheet()->titleTextField(), QStringLiteral("Pick up the parcel"));
        if (row.startsWith(QStringLiteral("priority")))
            QTest::mouseClick(sheet()->priorityButton(), Qt::LeftButton);
        QTest::keyClick(sheet()->titleTextField(),
                        row.endsWith(QStringLiteral("Escape")) ? Qt::Key_Escape : Qt::Key_Return);
        QTRY_VERIFY(!m_window->isVisible());
        QVERIFY2(m_edits.operations().contains(operation),
                 qPrintable(m_edits.operations().join(u' ')));
        runEdits();
        const QMap<QString, QByteArray> created = added(before);
        if (written.isEmpty()) {
            // Compares paths and contents, so a change to an existing file would fail here too,
            // which added() would miss.
            QCOMPARE(files(), before);
            return;
        }
        QCOMPARE(created.size(), 1);
        const QStringList lines = todoLines(created.first());
        for (const QString &line : std::as_const(written)) {
            // The part before the colon, "PRIORITY" for "PRIORITY:9", selects the lines of that
            // property; exactly one must be there, with the expected value.
            const QString property = line.section(u':', 0, 0);
            QCOMPARE(starting(lines, property), QStringList{line});
        }
    }

    void escapeDiscardsAndWritesNothing()
    {
        open();
        const QMap<QString, QByteArray> before = files();
        QTest::keyClicks(sheet()->titleTextField(), QStringLiteral("Never mind"));
        sheet()->applyContextDate(QDateTime(QDate(2027, 1, 15), QTime(9, 0)), true);
        // Kept now because the sheet has no current item after Escape, and the snapshots are
        // searched for it below.
        const QString temporary = sheet()->currentItem()->identifier;
        QTest::keyClick(sheet()->titleTextField(), Qt::Key_Escape);
        QVERIFY(!m_window->isVisible());
        QVERIFY(!sheet()->currentItem());
        runEdits();
        // First the files, then the traces in memory: no snapshot may be left for the discarded
        // task, and there must be nothing to undo, or Undo could bring back a task that was given
        // up.
        QCOMPARE(files(), before);
        for (const ActionItemPtr &snapshot : JVAction::shared().actionItems())
            QVERIFY(snapshot->itemIdentifier != temporary);
        QVERIFY(!JVAction::shared().undoManager().canUndo());
    }

    // Add More adds the task and starts the next one with the link, the dates and the
    // per-item data of the one just added.
    void addMoreKeepsTheLinkAndThePerItemData()
    {
        open();
        const QMap<QString, QByteArray> before = files();
        sheet()->urlTextField()->setText(QStringLiteral("https://example.org/recipe"));
        sheet()->applyContextDate(QDateTime(QDate(2027, 1, 16), QTime(0, 0)), false);
        // The per-item data is filed under this identifier. It is needed again below to show that
        // the next task has one of its own.
        const QString first = sheet()->currentItem()->externalIdentifier;
        // The dictionary is read, extended and stored as a whole, so that entries of other tasks
        // are kept.
        QVariantMap data = JVUser::shared().dictionary(SettingsKey::jorvaneData);
        data.insert(first, QVariantMap{{QStringLiteral("ClearNotes"), 2}});
        JVUser::shared().setValue(SettingsKey::jorvaneData, data);
        QTest::keyClicks(sheet()->titleTextField(), QStringLiteral("Bake the bread"));
        // "flour" is left in the line without Return. Add More must take it along as a subtask all
        // the same, and the file shows that it does.
        QTest::keyClicks(sheet()->subtasksTextField(), QStringLiteral("flour"));
        sheet()->subtasksTextField()->setFocus();
        QTest::mouseClick(sheet()->addMoreButton(), Qt::LeftButton);
        settle();

        QVERIFY(m_window->isVisible());
        QCOMPARE(sheet()->titleTextField()->text(), QString());
        QCOMPARE(sheet()->urlTextField()->text(), QStringLiteral("https://example.org/recipe"));
        const QMap<QString, QByteArray> created = added(before);
        QCOMPARE(created.size(), 1);
        QVERIFY(created.first().contains("SUMMARY:Bake the bread"));
        QVERIFY(created.first().contains("flour"));
        const std::shared_ptr<JVItem> next = sheet()->currentItem();
        QVERIFY(next);
        // A new identifier means a new task and not the old one reused. The value 2 is therefore
        // found below because it was copied to the new key.
        QVERIFY(next->externalIdentifier != first);
        QCOMPARE(fromReferenceSeconds(next->dueDateInt),
                 QDateTime(QDate(2027, 1, 16), QTime(0, 0)));
        QCOMPARE(JVUser::shared()
                     .dictionary(SettingsKey::jorvaneData)
                     .value(next->externalIdentifier)
                     .toMap()
                     .value(QStringLiteral("ClearNotes"))
                     .toInt(),
                 2);
        // The subtask is carried over as well, although the title starts empty.
        QCOMPARE(sheet()->subtasks().size(), 1);

        // Cancel now discards only the fresh task.
        QTest::mouseClick(sheet()->cancelButton(), Qt::LeftButton);
        // The count stays at one: Cancel drops the fresh task and leaves the one already added.
        runEdits();
        QCOMPARE(added(before).size(), 1);
    }

    void prefillFromTheRequest()
    {
        // The request waits in the defaults before the window opens. The values are chosen to need
        // treatment: "12" is clamped to 9, the empty identifier outweighs "Work Projects", and the
        // subtasks hold a blank line and stray spaces.
        Defaults::standard().setValue(
            QStringLiteral("URLOpenAddDict"),
            QVariantMap{{QStringLiteral("taskTitle"), QStringLiteral("Buy milk")},
                        {QStringLiteral("priority"), QStringLiteral("12")},
                        {QStringLiteral("listJVIdentifier"), QString()},
                        {QStringLiteral("list"), QStringLiteral("Work Projects")},
                        {QStringLiteral("subtasks"), QStringLiteral("a\n\n  b \n")}});
        open();
        // The request is removed once it has been used, so the next window does not start with the
        // same task.
        QVERIFY(!Defaults::standard().objectForKey(QStringLiteral("URLOpenAddDict")).isValid());
        // The field gets a space after the title, ready for typing on; the task's own title is
        // without it.
        QCOMPARE(sheet()->titleTextField()->text(), QStringLiteral("Buy milk "));
        const std::shared_ptr<JVItem> item = sheet()->currentItem();
        QCOMPARE(item->title, QStringLiteral("Buy milk"));
        QCOMPARE(item->priority, 9);
        QCOMPARE(sheet()->priorityButton()->text(), QStringLiteral("!"));
        // "Work Projects" was asked for by title but not used, because "listJVIdentifier" was
        // given, if empty. The task stays in the list it would have had anyway.
        QCOMPARE(item->calendarTitle, QStringLiteral("Groceries"));
        QCOMPARE(sheet()->subtasks().size(), 2);
        QVERIFY(sheet()->tableView()->isVisible());
    }

    void aStringRequestIsLeftAlone()
    {
        Defaults::standard().setValue(QStringLiteral("URLOpenAddDict"), QStringLiteral("x"));
        open();
        // A value that is not a dictionary is neither applied nor removed, in contrast to a
        // request that was used.
        QCOMPARE(Defaults::standard().objectForKey(QStringLiteral("URLOpenAddDict")).toString(),
                 QStringLiteral("x"));
        QCOMPARE(sheet()->titleTextField()->text(), QString());
    }

    // Smart Add words typed into the title: cut, and applied to the task.
    void smartAddWhileTyping()
    {
        JVUser::shared().setValue(SettingsKey::v3SmartAdd, true);
        // Two rules of the test's own instead of the default ones: "!!" sets the priority, and "/"
        // takes the rest of its word as the beginning of a list title.
        JVUser::shared().setValue(
            SettingsKey::v3SmartAddRules,
            QVariantList{QVariantMap{{QStringLiteral("type"), QStringLiteral("0")},
                                     {QStringLiteral("resultType"), QStringLiteral("4")},
                                     {QStringLiteral("word"), QStringLiteral("!!")}},
                         QVariantMap{{QStringLiteral("type"), QStringLiteral("2")},
                                     {QStringLiteral("resultType"), QStringLiteral("6")},
                                     {QStringLiteral("word"), QStringLiteral("/")}}});
        open();
        QCOMPARE(sheet()->currentItem()->calendarTitle, QStringLiteral("Groceries"));
        // The space after each word completes it, so both are cut without Return. One space is
        // left where "!!" stood, and the last one stays behind "milk".
        QTest::keyClicks(sheet()->titleTextField(), QStringLiteral("buy !! milk /WORK "));
        QCOMPARE(sheet()->titleTextField()->text(), QStringLiteral("buy milk "));
        QCOMPARE(sheet()->currentItem()->priority, 5);
        QCOMPARE(sheet()->priorityButton()->text(), QStringLiteral("!!"));
        // A list word finds the first list whose title starts with it, in any letter case.
        QCOMPARE(sheet()->currentItem()->calendarTitle, QStringLiteral("Work Projects"));
        QCOMPARE(sheet()->listSelectionButton()->currentText(), QStringLiteral("Work Projects"));
    }

    // A day word and then a time typed into the title: the day takes the default time, the
    // time keeps the day.
    void smartAddDayAndTimeWhileTyping()
    {
        JVUser::shared().setValue(SettingsKey::v3SmartAdd, true);
        JVUser::shared().setValue(SettingsKey::jvNewTaskDefault,
                                  QVariantMap{{QStringLiteral("list"), QString()},
                                              {QStringLiteral("dueDate"), -100},
                                              {QStringLiteral("dueTime"), QStringLiteral("09:00")},
                                              {QStringLiteral("startDate"), -100},
                                              {QStringLiteral("startTime"), QString()}});
        // With these two rules no others can cut a word. The rule is written "Tomorrow" and the
        // title has "tomorrow": letter case does not count.
        JVUser::shared().setValue(
            SettingsKey::v3SmartAddRules,
            QVariantList{QVariantMap{{QStringLiteral("type"), QStringLiteral("0")},
                                     {QStringLiteral("resultType"), QStringLiteral("2")},
                                     {QStringLiteral("word"), QStringLiteral("Tomorrow")},
                                     {QStringLiteral("result"), QStringLiteral("+1")},
                                     {QStringLiteral("resultUnit"), QStringLiteral("Day")}},
                         QVariantMap{{QStringLiteral("type"), QStringLiteral("1")},
                                     {QStringLiteral("resultType"), QStringLiteral("1")},
                                     {QStringLiteral("word"), QStringLiteral("hampm")}}});
        open();
        QTest::keyClicks(sheet()->titleTextField(), QStringLiteral("call Anna tomorrow "));
        QCOMPARE(sheet()->titleTextField()->text(), QStringLiteral("call Anna "));
        // No default due date: the day alone.
        QCOMPARE(fromReferenceSeconds(sheet()->currentItem()->dueDateInt),
                 QDateTime(QDate(2027, 1, 13), QTime(0, 0)));
        // The time comes when the day is already gone from the title. It must join the day held by
        // the task, the 13th, and not fall on today, the 12th.
        QTest::keyClicks(sheet()->titleTextField(), QStringLiteral("5pm "));
        QCOMPARE(sheet()->titleTextField()->text(), QStringLiteral("call Anna "));
        QCOMPARE(fromReferenceSeconds(sheet()->currentItem()->dueDateInt),
                 QDateTime(QDate(2027, 1, 13), QTime(17, 0)));
    }

    void subtaskKeys()
    {
        open();
        QLineEdit *line = sheet()->subtasksTextField();
        line->setFocus();
        // "eggs" comes twice on purpose: equal titles are kept as separate subtasks. Return ends
        // each line and leaves it empty for the next.
        for (const char *title : {"eggs", "milk", "eggs"}) {
            QTest::keyClicks(line, QString::fromLatin1(title));
            QTest::keyClick(line, Qt::Key_Return);
        }
        QCOMPARE(sheet()->subtasks().size(), 3);
        QVERIFY(sheet()->tableView()->isVisible());
        // Deleting the second "eggs" removes the first of that title.
        QTest::keyClick(line, Qt::Key_Down);
        // Down leads from the line into the table, where Delete and the selection work.
        QVERIFY(sheet()->tableView()->hasFocus());
        sheet()->tableView()->selectionModel()->select(sheet()->tableView()->model()->index(2, 0),
                                                       QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(sheet()->tableView(), Qt::Key_Delete);
        QCOMPARE(sheet()->subtasks().size(), 2);
        QCOMPARE(sheet()->subtasks().first().title, QStringLiteral("milk"));
        // In the table Escape goes back to the line; it does not discard the task as it does in
        // the title.
        QTest::keyClick(sheet()->tableView(), Qt::Key_Escape);
        QVERIFY(line->hasFocus());
    }

    void subtaskRowsMove_data()
    {
        QTest::addColumn<QList<int>>("rows");
        // The row the moved ones are put in front of, counted before anything is taken out; 4 is
        // therefore the end of a list of four.
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("order");
        QTest::newRow("row 0 between rows 2 and 3") << QList<int>{0} << 3 << "bcad";
        QTest::newRow("row 3 above row 1") << QList<int>{3} << 1 << "adbc";
        // Taking out two rows above the target shifts it: "cd" remains, 3 becomes 1, and "ab" goes
        // in after "c", which gives "cabd".
        QTest::newRow("rows 0 and 1 above row 3") << QList<int>{0, 1} << 3 << "cabd";
        QTest::newRow("to the end") << QList<int>{1} << 4 << "acdb";
    }
    void subtaskRowsMove()
    {
        QFETCH(QList<int>, rows);
        QFETCH(int, target);
        QFETCH(QString, order);
        QList<Subtask> subtasks;
        for (const char *title : {"a", "b", "c", "d"})
            subtasks << Subtask(QString::fromLatin1(title), false);
        QString result;
        // movedRows() works on a plain list, so no window is opened. The titles are strung
        // together to compare the order in one go.
        for (const Subtask &subtask : NewTaskSubtasksModel::movedRows(subtasks, rows, target))
            result += subtask.title;
        QCOMPARE(result, order);
    }
};

// As the class is declared in this .cpp file, the moc output has to be included below, after the
// full declaration.
JV_TEST_MAIN(TestNewTaskSheet)
#include "tst_newtasksheet.moc"
