// SPDX-License-Identifier: GPL-3.0-or-later

// The New Task tab and its sheets offscreen: the start and due defaults as the relative-date
// sheet sets them, the sheet's day and relative-time answers, the Contextual and Add More
// sheets' writes, and the Text Snippets sheet and snippet editor.

#include "PreferencesTestSupport.h"
#include "itemstore/JVData.h"

#include "actions/SmartAddSnippets.h"
#include "editors/RelativeDateTimeSheet.h"
#include "lists/ListIconImages.h"
#include "lists/SegmentedControl.h"
#include "preferences/PrefForm.h"
#include "preferences/PrefNewTaskPane.h"
#include "preferences/PrefNewTaskRules.h"
#include "preferences/PrefNewTaskSheets.h"
#include "preferences/PrefSheet.h"
#include "preferences/PrefSnippetsDialog.h"
#include "preferences/PrefTabs.h"

#include "testmain/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimeEdit>

using namespace jv;
using namespace jv::test;

namespace {

// Reads the stored map afresh and returns it by value, so a test has to call this again after each
// sheet to see the new state. A key missing from the map reads as 0 through toInt(), which is also
// the offset of the base day.
QVariantMap storedDefaults()
{
    return PreferencesFixture::storedValue(SettingsKey::jvNewTaskDefault).toMap();
}

// Chooses a day offset and a time in an open sheet and presses Done.
void choose(RelativeDateTimeSheet *sheet, int offset, QTime time)
{
    // On a null sheet QVERIFY returns from this helper only; the calling test still runs on to its
    // next line.
    QVERIFY(sheet);
    // The list starts with the days before the base day, so an offset is shifted by their count:
    // with 100 of them, offset 1 is row 101 and offset 0 is row 100.
    const int index = offset + sheet->negativeCount;
    sheet->daysButton()->setCurrentIndex(index);
    // setCurrentIndex() does not emit activated(), which QComboBox keeps for a user's choice, so
    // the signal is sent by hand to make the sheet take the row.
    emit sheet->daysButton()->activated(index);
    sheet->timePicker()->setTime(time);
    sheet->doneButton()->click();
}

} // namespace

// Qt Test runs each private slot as a test and feeds a slot from its _data twin where there is
// one. Tests that build a pane or a settings dialog create the PreferencesFixture first, so it is
// destroyed last and outlives them.
class TestNewTaskPane : public QObject
{
    Q_OBJECT

private:
    // The dates and view state the panes are handed.
    JVData m_data;

private slots:
    void freshPaneShowsTheDefaults()
    {
        PreferencesFixture fixture;
        // The pane is reached through the tab window by its title here, while the later tests
        // build it directly. The cast gives null for a missing or different pane, hence the check
        // before use.
        PrefTabs window(m_data);
        auto *pane = qobject_cast<PrefNewTaskPane *>(window.pane(QStringLiteral("New Task")));
        QVERIFY(pane);
        QCOMPARE(pane->snippetsDescription()->text(), QStringLiteral("On"));
        QCOMPARE(pane->contextualDescription()->text(), QStringLiteral("List, Smart List"));
        QCOMPARE(pane->startDateDescription()->text(), QStringLiteral("-"));
        QCOMPARE(pane->dueDateDescription()->text(), QStringLiteral("-"));
        // The expected text comes from the rule that formats the label, so this pins the 09:00
        // default and not the wording of the time.
        QCOMPARE(pane->alertDateDescription()->text(),
                 PrefNewTaskRules::alertTimeLabel(QStringLiteral("09:00")));
        auto *dueTime =
            qobject_cast<QComboBox *>(pane->form()->control(QStringLiteral("dueTimeButton")));
        QCOMPARE(dueTime->currentIndex(), 0);
    }

    void dueThenStartKeepTheDatesInOrder()
    {
        PreferencesFixture fixture;
        PreferencesFixture::setAutoSync(true);
        PrefNewTaskPane pane;

        choose(pane.openRelativeDate(PrefNewTaskRules::DueDate), 1, QTime(18, 0));
        QVariantMap stored = storedDefaults();
        QCOMPARE(stored.value(QStringLiteral("dueDate")).toInt(), 1);
        QCOMPARE(stored.value(QStringLiteral("dueTime")).toString(), QStringLiteral("18:00"));
        // With no dates stored before, choosing a due date fills in the start with the same day
        // and time. The start description still reads "-" below, so the stored map and the shown
        // text have to be checked separately.
        QCOMPARE(stored.value(QStringLiteral("startDate")).toInt(), 1);
        QCOMPARE(stored.value(QStringLiteral("startTime")).toString(), QStringLiteral("18:00"));
        QCOMPARE(stored.value(QStringLiteral("alertDate")).toInt(), PrefNewTaskRules::kNoDate);
        QCOMPARE(pane.startDateDescription()->text(), QStringLiteral("-"));
        // Only the day part is compared; the time after the comma is left open.
        QVERIFY(pane.dueDateDescription()->text().startsWith(QStringLiteral("Next day, ")));
        // One Done gives one sync call, although it changed several values of the map.
        QCOMPARE(fixture.sync->calls, QStringList{QStringLiteral("others")});

        // A start two days after the base day pulls the due date along, and its later time.
        choose(pane.openRelativeDate(PrefNewTaskRules::StartDate), 2, QTime(19, 30));
        stored = storedDefaults();
        QCOMPARE(stored.value(QStringLiteral("startDate")).toInt(), 2);
        // The due date was day 1 at 18:00. Moving it to day 2 alone would leave 18:00 before the
        // 19:30 start, so the time has to follow as well.
        QCOMPARE(stored.value(QStringLiteral("dueDate")).toInt(), 2);
        QCOMPARE(stored.value(QStringLiteral("dueTime")).toString(), QStringLiteral("19:30"));

        // None in the due sheet takes both dates away.
        pane.openRelativeDate(PrefNewTaskRules::DueDate)->noneButton()->click();
        stored = storedDefaults();
        // None takes effect by its own click, with no Done after it. The dates go back to kNoDate
        // and the due time to an empty string, not to "00:00".
        QCOMPARE(stored.value(QStringLiteral("startDate")).toInt(), PrefNewTaskRules::kNoDate);
        QCOMPARE(stored.value(QStringLiteral("dueTime")).toString(), QString());
        QCOMPARE(pane.dueDateDescription()->text(), QStringLiteral("-"));
    }

    // Times compare as minutes of the day; "00:00" (no time) is the earliest.
    void datesFollowEachOther_data()
    {
        QTest::addColumn<QVariantMap>("before");
        QTest::addColumn<bool>("start");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QVariantMap>("after");
        // Builds a map with all four keys, because the test compares whole maps: a key added or
        // dropped by a rule fails the row just as a wrong value does.
        const auto record = [](int s, const char *st, int d, const char *dt) {
            return QVariantMap{{QStringLiteral("startDate"), s},
                               {QStringLiteral("startTime"), QLatin1String(st)},
                               {QStringLiteral("dueDate"), d},
                               {QStringLiteral("dueTime"), QLatin1String(dt)}};
        };
        // The start moves from day 1 to day 0, which is before the due day, so nothing else
        // changes.
        QTest::newRow("start the same base day leaves the due date")
            << record(1, "18:00", 1, "18:00") << true << 0 << "09:00"
            << record(0, "09:00", 1, "18:00");
        // On the shared day 1 the start is at minute 605 and the due time at minute 600, so the
        // due time is raised to 10:05.
        QTest::newRow("later start on the due day takes the due time along")
            << record(0, "09:00", 1, "10:00") << true << 1 << "10:05"
            << record(1, "10:05", 1, "10:05");
        // "00:00" counts as minute 0, which is before minute 480, so the due time becomes 08:00.
        QTest::newRow("due with no time on a timed start's day takes its time")
            << record(1, "08:00", 1, "00:00") << true << 1 << "08:00"
            << record(1, "08:00", 1, "08:00");
        // Start day 3 falls back to the new due day 2. Its time stays, since 09:00 is already
        // before 10:00.
        QTest::newRow("due before the start moves the start")
            << record(3, "09:00", 4, "10:00") << false << 2 << "10:00"
            << record(2, "09:00", 2, "10:00");
        // Both end on day 2, where the start at minute 1260 is later than the due time at minute
        // 435, so the start takes 07:15 too.
        QTest::newRow("a later start time on the due day is pulled back")
            << record(2, "21:00", 4, "22:00") << false << 2 << "07:15"
            << record(2, "07:15", 2, "07:15");
        // An empty start time is not treated as a time to compare: the day is pulled back to 2 and
        // the string stays empty.
        QTest::newRow("a start without a time string keeps it")
            << record(2, "", 4, "22:00") << false << 2 << "07:15" << record(2, "", 2, "07:15");
    }
    void datesFollowEachOther()
    {
        QFETCH(QVariantMap, before);
        QFETCH(bool, start);
        QFETCH(int, day);
        QFETCH(QString, time);
        QFETCH(QVariantMap, after);
        // The result is dereferenced without a check, so the time in each row must be one that
        // parses; "10:05" gives 605.
        const int minutes = *PrefNewTaskRules::minutesOfDay(time);
        if (start)
            PrefNewTaskRules::startSelected(before, day, minutes);
        else
            PrefNewTaskRules::dueSelected(before, day, minutes);
        // Both rules edit the map in place, so "before" holds the result by now.
        QCOMPARE(before, after);
    }

    void alertSheetStoresTheTimeOrNone()
    {
        PreferencesFixture fixture;
        PrefNewTaskPane pane;
        RelativeDateTimeSheet *sheet = pane.openRelativeDate(PrefNewTaskRules::Alert);
        // isHidden() tells whether the widget itself was hidden, whatever the state of its
        // parents. An alert has a time but no day, so the day list and None are both gone.
        QVERIFY(sheet->noneButton()->isHidden());
        QVERIFY(sheet->daysButton()->isHidden());
        // No Time only changes the choice in the sheet; Done is still needed to store it, unlike
        // None in the due sheet.
        sheet->noTimeButton()->click();
        sheet->doneButton()->click();
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::alertTimeString).toString(),
                 QString());
        QCOMPARE(pane.alertDateDescription()->text(), QStringLiteral("-"));
    }

    void dateTypeDecidesTheRowsAndOddDueTimeShowsNextHour()
    {
        PreferencesFixture fixture;
        JVUser &user = JVUser::shared();
        // Set before the pane is built, because the index is checked below without a refresh. The
        // stored value has no entry of its own in the list, and the pane falls back to the first
        // one.
        user.setValue(SettingsKey::dueTimeWhenAddingDueDate, 5);
        user.setValue(SettingsKey::v3UseStartDate, true);
        PrefNewTaskPane pane;
        QFormLayout *grid = pane.form()->formLayout();
        QWidget *addAlert = pane.form()->control(QStringLiteral("addAlertButton"));
        // The layout knows a row by the widget placed in it, which is the label's parent. If the
        // label were nested deeper, isRowVisible() would be asked about a widget the layout does
        // not hold.
        QWidget *startRow = pane.startDateDescription()->parentWidget();
        auto *dueTime =
            qobject_cast<QComboBox *>(pane.form()->control(QStringLiteral("dueTimeButton")));
        QCOMPARE(dueTime->currentIndex(), 0);
        QVERIFY(grid->isRowVisible(startRow));
        QVERIFY(grid->isRowVisible(addAlert));
        // The simple date type hides the start and alert rows even though start dates are still
        // switched on.
        user.setValue(SettingsKey::dateTypeSimple, true);
        // The settings were changed behind the pane's back, so it is told to read them again.
        pane.refreshForTab();
        QVERIFY(!grid->isRowVisible(startRow));
        QVERIFY(!grid->isRowVisible(addAlert));
        // With the simple type off, the start date setting decides the start row alone, and the
        // alert row comes back.
        user.setValue(SettingsKey::dateTypeSimple, false);
        user.setValue(SettingsKey::v3UseStartDate, false);
        pane.refreshForTab();
        QVERIFY(!grid->isRowVisible(startRow));
        QVERIFY(grid->isRowVisible(addAlert));
    }

    // The list dots: the opaque pixels take the colour, the transparent ones stay so, and the
    // image tinted is left as it was.
    void tintedDotKeepsItsShape()
    {
        QImage glyph(8, 8, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so it is cleared before anything is drawn.
        glyph.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image is converted to a pixmap.
            QPainter painter(&glyph);
            // The square covers pixels 2 to 5 both ways, so (3, 3) lies inside it and (0, 0)
            // outside.
            painter.fillRect(QRect(2, 2, 4, 4), Qt::black);
        }
        const QPixmap image = QPixmap::fromImage(glyph);
        const QImage red = ListIconImages::tinted(image, Qt::red).toImage();
        QCOMPARE(red.size(), glyph.size());
        QCOMPARE(red.pixelColor(3, 3), QColor(Qt::red));
        QCOMPARE(red.pixelColor(0, 0).alpha(), 0);
        QCOMPARE(image.toImage().pixelColor(3, 3), QColor(Qt::black));
        // A half-transparent colour is laid over the black pixel and does not replace it: alpha
        // stays 255 and red comes to about 128. The range leaves room for rounding.
        const QColor half =
            ListIconImages::tinted(image, QColor(255, 0, 0, 128)).toImage().pixelColor(3, 3);
        QCOMPARE(half.alpha(), 255);
        QVERIFY(half.red() > 100 && half.red() < 160);
    }

    void relativeDateSheetDays()
    {
        RelativeDateTimeSheet sheet;
        // The inputs are set before setup(), which builds the list and picks the row from them.
        sheet.relativeDateNumber = PrefNewTaskRules::kNoDate;
        sheet.date = QDateTime(QDate(2026, 3, 1), QTime(9, 0));
        sheet.setup();
        // Rows 0 to 200, with the base day in the middle at row 100. A sheet opened with no date
        // starts there, so Done straight away answers 0.
        QCOMPARE(sheet.daysButton()->count(), 201);
        QCOMPARE(sheet.daysButton()->itemText(0), QStringLiteral("-"));
        QCOMPARE(sheet.daysButton()->itemText(100), QStringLiteral("The day"));
        QCOMPARE(sheet.daysButton()->currentIndex(), 100);
        QList<qint64> answers;
        // The three sheets add to the same list, so the later checks see the earlier answers too.
        connect(&sheet, &RelativeDateTimeSheet::timeChosen, this,
                [&answers](RelativeDateTimeSheet *s) { answers << s->relativeDateNumber; });
        sheet.doneButton()->click();
        QCOMPARE(answers, QList<qint64>{0});

        RelativeDateTimeSheet second;
        second.relativeDateNumber = PrefNewTaskRules::kNoDate;
        second.setup();
        connect(&second, &RelativeDateTimeSheet::timeChosen, this,
                [&answers](RelativeDateTimeSheet *s) { answers << s->relativeDateNumber; });
        second.daysButton()->setCurrentIndex(0);
        emit second.daysButton()->activated(0);
        second.doneButton()->click();
        // Row 0 answers 0 - 100 = -100. The extra parentheses keep the macro from splitting its
        // arguments at the comma in the braces.
        QCOMPARE(answers, (QList<qint64>{0, -100}));
        // Cancel answers nothing.
        RelativeDateTimeSheet third;
        third.setup();
        connect(&third, &RelativeDateTimeSheet::timeChosen, this,
                [&answers](RelativeDateTimeSheet *s) { answers << s->relativeDateNumber; });
        third.cancelButton()->click();
        QCOMPARE(answers.size(), 2);
    }

    void relativeDateSheetRelativeTime()
    {
        RelativeDateTimeSheet sheet;
        // Has to be set before setup(), like the other inputs.
        sheet.showType = true;
        sheet.setup();
        QCOMPARE(sheet.relativeTimePopUpButton()->count(), 1440);
        QCOMPARE(sheet.relativeTimePopUpButton()->currentIndex(), 9);
        QVERIFY(sheet.relativeTimeView()->isHidden());
        sheet.typePopUpButton()->setCurrentIndex(1);
        emit sheet.typePopUpButton()->activated(1);
        QVERIFY(sheet.isRelativeTime);
        QVERIFY(sheet.defaultView()->isHidden());
        // Row n of the first list stands for n + 1, so the preselected row 9 gives 10 and row 89
        // gives 90 below. The second list uses its row number as it is.
        QCOMPARE(sheet.selectedNumber, 10);
        // The current index is not moved here, so the new number can only come from the row the
        // signal carries.
        emit sheet.relativeTimePopUpButton()->activated(89);
        emit sheet.relativeTimePopUpButton2()->activated(1);
        QCOMPARE(sheet.selectedNumber, 90);
        QCOMPARE(sheet.selectedNumber2, 1);
        sheet.noneButton()->click();
        // None leaves -1 as the number and clears the date, so a reader of the sheet must allow
        // for both.
        QCOMPARE(sheet.selectedNumber, -1);
        QVERIFY(!sheet.date);
    }

    void contextualWritesAllFourAfterAnyClick()
    {
        PreferencesFixture fixture;
        PreferencesFixture::setAutoSync(true);
        PrefNewTaskPane pane;
        const QList<SettingsKey> keys = {
            SettingsKey::v3NewTaskContextualList, SettingsKey::v3NewTaskContextualDate,
            SettingsKey::v3NewTaskContextualTime, SettingsKey::v3NewTaskContextualListSmart};
        {
            // Done without a click and Cancel after clicks write nothing.
            PrefContextualDialog untouched;
            untouched.doneButton()->click();
            PrefContextualDialog cancelled;
            cancelled.dateButton()->click();
            cancelled.cancelButton()->click();
            // isValid() tells a value that was never written from a stored false.
            for (SettingsKey key : keys)
                QVERIFY(!PreferencesFixture::storedValue(key).isValid());
            QVERIFY(fixture.sync->calls.isEmpty());
        }
        pane.openContextual();
        auto *sheet = qobject_cast<PrefContextualDialog *>(pane.openSheet());
        QVERIFY(sheet);
        // The two clicks cancel out, yet the sheet counts as changed and Done writes all four
        // keys. The Add More sheet differs: it compares the final state and writes nothing in that
        // case.
        sheet->timeButton()->click();
        sheet->timeButton()->click(); // back to where it was
        sheet->doneButton()->click();
        for (SettingsKey key : keys)
            QVERIFY(PreferencesFixture::storedValue(key).isValid());
        // The four writes are followed by a single sync call.
        QCOMPARE(fixture.sync->calls, QStringList{QStringLiteral("others")});
        QCOMPARE(pane.contextualDescription()->text(), QStringLiteral("List, Smart List"));
    }

    void contextualSummary_data()
    {
        QTest::addColumn<QList<bool>>("on");
        QTest::addColumn<QString>("summary");
        // The third flag stands for the time and the fourth for the smart list. Names are joined
        // with commas, except that four set flags give "All" and four clear ones "None".
        QTest::newRow("time and smart list")
            << QList<bool>{false, false, true, true} << "Time, Smart List";
        QTest::newRow("all") << QList<bool>{true, true, true, true} << "All";
        QTest::newRow("none") << QList<bool>{false, false, false, false} << "None";
    }
    void contextualSummary()
    {
        QFETCH(QList<bool>, on);
        QFETCH(QString, summary);
        QCOMPARE(PrefNewTaskRules::contextualSummary(on[0], on[1], on[2], on[3]), summary);
    }

    void addMoreWritesOnlyWhatChanged()
    {
        PreferencesFixture fixture;
        PreferencesFixture::setAutoSync(true);
        {
            PrefSheet sheet(PrefNewTaskSheets::addMore());
            auto *notes =
                qobject_cast<QCheckBox *>(sheet.form()->control(QStringLiteral("firstCheck")));
            QVERIFY(!notes->isChecked());
            // Two clicks bring the box back to unchecked, so there is nothing to store or sync.
            notes->click();
            notes->click();
            sheet.doneButtonAction();
            QVERIFY(!PreferencesFixture::storedValue(SettingsKey::addMoreClearNotes).isValid());
            QVERIFY(fixture.sync->calls.isEmpty());
        }
        PrefSheet sheet(PrefNewTaskSheets::addMore());
        qobject_cast<QCheckBox *>(sheet.form()->control(QStringLiteral("secondCheck")))->click();
        sheet.doneButtonAction();
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::addMoreClearSubtasks),
                 QVariant(true));
        QVERIFY(!PreferencesFixture::storedValue(SettingsKey::addMoreClearNotes).isValid());
        // The fixture gathers calls over the whole test, so the one entry belongs to the second
        // sheet.
        QCOMPARE(fixture.sync->calls, QStringList{QStringLiteral("others")});
    }

    void snippetsSheetOffAndOn()
    {
        PreferencesFixture fixture;
        PrefNewTaskPane pane;
        pane.openSnippets();
        auto *sheet = qobject_cast<PrefSnippetsDialog *>(pane.openSheet());
        QVERIFY(sheet);
        // Fixed rows fill the table up to kFirstCustomRow and the custom rules follow, one row
        // each.
        QCOMPARE(sheet->tableView()->count(),
                 PrefSnippetsDialog::kFirstCustomRow + sheet->snippets().customRules().size());
        sheet->checkButton()->click();
        QCOMPARE(sheet->tableView()->count(), 0);
        QVERIFY(!sheet->segmentedControl()->isEnabled());
        // The switch is stored as soon as it is clicked, before Done. The pane's text is looked at
        // only after Done.
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::v3SmartAdd), QVariant(false));
        sheet->doneButton()->click();
        QCOMPARE(pane.snippetsDescription()->text(), QStringLiteral("Off"));
    }

    void emptyWordRuleIsNotSaved()
    {
        PreferencesFixture fixture;
        PrefSnippetsDialog sheet;
        // Counted first, since the list need not start empty.
        const qsizetype before = sheet.snippets().customRules().size();
        PrefAddSnippetDialog *editor = sheet.openEditor();
        QVERIFY(editor);
        QVERIFY(!editor->doneButton()->isEnabled());
        editor->textField()->setText(QStringLiteral("   "));
        // Called directly, because clicking a disabled button does nothing. False means the input
        // was refused: blanks alone do not make a word, and the editor stays open.
        QVERIFY(!editor->doneButtonAction());
        QVERIFY(editor->isVisible());
        QCOMPARE(sheet.snippets().customRules().size(), before);
        // The sheet's own rules and a fresh load are both checked, so neither the memory nor the
        // store may have gained a rule.
        QCOMPARE(SmartAddSnippets::load().customRules().size(), before);

        editor->textField()->setText(QStringLiteral("asap"));
        QVERIFY(editor->doneButton()->isEnabled());
        QVERIFY(editor->doneButtonAction());
        const QList<QVariantMap> rules = SmartAddSnippets::load().customRules();
        QCOMPARE(rules.size(), before + 1);
        // A new rule goes to the end of the list.
        QCOMPARE(rules.last().value(QStringLiteral("word")).toString(), QStringLiteral("asap"));
        // No result type was chosen in the editor, so this is its preset one, and it is compared
        // as a string.
        QCOMPARE(rules.last().value(QStringLiteral("resultType")).toString(), QStringLiteral("2"));
        // The open sheet shows the new rule at once, without being reopened.
        QCOMPARE(sheet.tableView()->count(), PrefSnippetsDialog::kFirstCustomRow + before + 1);
    }
};

// Supplies the program's entry point for the class. The moc include after it is needed because a
// Q_OBJECT class is defined in a .cpp file.
JV_TEST_MAIN(TestNewTaskPane)
#include "tst_newtaskpane.moc"
