// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "itemstore/JVData.h"
#include "platform/CurrentPosition.h"

#include "NewTaskFiles.h"
#include "support/EngineEdits.h"
#include "support/RecordingTaskEdits.h"

#include "actions/JVAction.h"
#include "editors/AttachmentEditServices.h"
#include "editors/CustomRepeatEditor.h"
#include "editors/LocationEditor.h"
#include "editors/LocationPanel.h"
#include "editors/MapTileSource.h"
#include "editors/NewTaskSheet.h"
#include "editors/NewTaskWindow.h"
#include "editors/RepeatPanel.h"
#include "editors/SavedLocations.h"
#include "model/SettingsKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace jv;
using namespace jv::test;

namespace {

// Drives the new-task window on a copied vdir and checks what its repeat, location and attachment
// panels leave in the files, the per-item settings and the attachment folders. init() builds a
// fresh store session for each test; a test then calls open(), answers panels through the helpers
// and lets addWithTitle() write the task and return the lines of its file. The UID in those lines
// is the key under which per-item values and attachments are looked up afterwards. The window's
// edits go through m_edits, which records them by name.
QString uidOf(const QStringList &lines)
{
    const QStringList uid = starting(lines, QStringLiteral("UID:"));
    return uid.isEmpty() ? QString() : uid.first().mid(4);
}

// The favourites popup counts these from 1: favPopUpChosen(1) is Home and favPopUpChosen(2) is
// Garden Centre. The title and coordinates of the second are searched for in the written file.
void storeLocations()
{
    JVUser::shared().setValue(
        SettingsKey::v3Locations,
        QVariantList{
            SavedLocation{QStringLiteral("Home"), 52.52, 13.405, 0, 1}.toMap(),
            SavedLocation{QStringLiteral("Garden Centre"), 48.137, 11.575, 50, 2}.toMap()});
}

// An identifier without an entry gives an empty map, so isEmpty() serves as the test for "nothing
// stored".
QVariantMap perItemEntry(const QString &identifier)
{
    return JVUser::shared().dictionary(SettingsKey::jorvaneData).value(identifier).toMap();
}

// setCurrentIndex() does not emit activated(), which Qt sends only for a choice by the user. It is
// emitted by hand so that handlers of that signal run as well.
void choose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

// The repeat, location and attachment entries of the new-task window's quick-action menu, on
// a copied vdir: each panel opens beside the window without blocking it, its answer goes with
// the task that Add writes, a cancel changes nothing, and nothing outlives the task it was
// opened for.
class TestNewTaskPanels : public QObject
{
    Q_OBJECT

private:
    // Declared first and therefore destroyed last, after the window, the session and the copied
    // files.
    ProcessStateGuard m_state{Wiring::All};
    std::unique_ptr<FixtureCopy> m_vdir;
    std::unique_ptr<StoreSession> m_session;
    // Lives as long as the test object, not just for one test, so cleanup() has to empty its
    // calls.
    RecordingTaskEdits m_edits{&engineEdits()};
    std::unique_ptr<NewTaskWindow> m_window;
    // Holds the user's own files, outside the vdir, so that a test can check that they are left
    // alone.
    QTemporaryDir m_files;

    // Valid only between open() and cleanup(), as there is no window at other times.
    NewTaskSheet *sheet() const { return m_window->sheet(); }

    // Must come first in a test, since the other helpers reach the sheet through the window made
    // here. The window has to be active before the title field can hold the keyboard focus.
    void open()
    {
        m_window = std::make_unique<NewTaskWindow>(JVData::shared(), m_edits);
        sheet()->setup();
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        sheet()->titleTextField()->setFocus();
    }

    // The menu as it opens, by the texts of its entries ("-" for a separator).
    QStringList menuEntries() const
    {
        // The menu is never popped up here, so its update is called by hand. Without it the
        // entries would show the state of the task at the last update.
        sheet()->menuNeedsUpdate();
        QStringList texts;
        for (const QAction *action : sheet()->quickActionMenu()->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    }

    void choosePanel(const char *name)
    {
        sheet()->menuNeedsUpdate();
        // Entries are found by object name, not by their text, so "openRepeatPanel" is the name of
        // the action. The result is null if the menu has no such entry.
        auto *entry = sheet()->quickActionMenu()->findChild<QAction *>(QString::fromLatin1(name));
        // A failing check returns from this helper only and the calling test goes on, which is why
        // callers check the panel again.
        QVERIFY2(entry, name);
        entry->trigger();
    }

    // Opens the repeat panel and answers it with a preset and "Repeat after completion".
    void answerRepeat(int preset, bool after, bool done)
    {
        choosePanel("openRepeatPanel");
        // The pointer turns null when the panel is deleted. Waiting for that below shows that the
        // panel is gone and not merely hidden.
        QPointer<RepeatPanel> panel = sheet()->repeatPanel();
        QVERIFY(panel && panel->isVisible());
        choose(panel->presetButton(), preset);
        panel->afterCheckBox()->setChecked(after);
        QTest::mouseClick(done ? panel->doneButton() : panel->cancelButton(), Qt::LeftButton);
        QTRY_VERIFY(!panel);
    }

    // Chooses a favourite by its index in the popup and closes with Done or Cancel. The editor is
    // expected to open without a pin even if the task already has a location, as in the second
    // call within cancelChangesNothing().
    void answerLocation(int favourite, bool done)
    {
        choosePanel("openLocationPanel");
        QPointer<LocationPanel> panel = sheet()->locationPanel();
        QVERIFY(panel && panel->isVisible());
        QVERIFY(!panel->editor()->hasPin());
        panel->editor()->favPopUpChosen(favourite);
        QVERIFY(panel->editor()->hasPin());
        QTest::mouseClick(done ? panel->editor()->doneButton() : panel->editor()->cancelButton(),
                          Qt::LeftButton);
        QTRY_VERIFY(!panel);
    }

    // Returns an empty path if the file cannot be opened. The file is flushed and closed when the
    // QFile goes out of scope, so its content is on disk for the caller.
    QString makeFile(const QString &name, const QByteArray &content)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(content);
        return path;
    }

    // Answers the file dialog with one path and waits until the sheet has let go of the dialog.
    // Callers look at the stored attachments straight afterwards.
    void attach(const QString &path)
    {
        choosePanel("openAttachmentsPanel");
        QFileDialog *dialog = sheet()->attachmentsPanel();
        QVERIFY(dialog && dialog->isVisible());
        // Window modality blocks the new-task window only, unlike the repeat and location panels,
        // which block nothing.
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QCOMPARE(dialog->parentWidget(), m_window.get());
        // While the dialog is attached to the window the menu offers nothing.
        QCOMPARE(menuEntries(), QStringList());
        dialog->selectFile(path);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
        QTRY_VERIFY(!sheet()->attachmentsPanel());
    }

    // Compares by file name only: a file that was there before and has been rewritten is not in
    // the result.
    QMap<QString, QByteArray> added(const QMap<QString, QByteArray> &before) const
    {
        QMap<QString, QByteArray> result;
        const QMap<QString, QByteArray> now = allIcs(m_vdir->root());
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (!before.contains(it.key()))
                result.insert(it.key(), it.value());
        return result;
    }

    // Types the title and presses Return; the lines of the one file written.
    QStringList addWithTitle(const QString &title)
    {
        // Taken before the first key, so that the comparison below finds just what this task
        // wrote.
        const QMap<QString, QByteArray> before = allIcs(m_vdir->root());
        QTest::keyClicks(sheet()->titleTextField(), title);
        QTest::keyClick(sheet()->titleTextField(), Qt::Key_Return);
        // Return adds the task and hides the window. If that does not happen in time, the empty
        // result makes the caller's checks on the lines fail.
        if (!QTest::qWaitFor([this] { return !m_window->isVisible(); }))
            return {};
        // A hidden window does not yet mean a written file, so pending work is finished before the
        // directory is read.
        settle();
        const QMap<QString, QByteArray> created = added(before);
        // Exactly one new file is expected. With none or several the result is empty, and uidOf()
        // then gives an empty string.
        return created.size() == 1 ? todoLines(created.first()) : QStringList();
    }

private slots:
    void initTestCase()
    {
        // Offline: a grid instead of map tiles, no location service.
        JVUser::shared().setValue(SettingsKey::mapTileURL, QString());
        // The tile source is created here, right after its URL is set, because init() clears the
        // stored settings before each test.
        MapTileSource::shared();
        CurrentPosition::install(std::make_shared<NoCurrentPosition>());
    }

    void init()
    {
        // Comes before everything that stores a setting: the saved locations and the two switches
        // below would be lost if it ran later.
        clearStoredSettings();
        JVAction::reset();
        m_vdir = std::make_unique<FixtureCopy>(QStringLiteral("app/vdir"));
        // The session is given 12 January 2027, 14:20. The due date used in the tests, 14 January
        // at 16:30, lies two days after it.
        m_session = std::make_unique<StoreSession>(
            m_vdir->root(), QDateTime(QDate(2027, 1, 12), QTime(14, 20)), Wiring::All);
        // As in the application: a new task's attachment folder follows it to its identifier.
        EditNeighbourServices::install(std::make_shared<AttachmentEditServices>(JVData::shared()));
        JVAction::shared();
        m_session->launch();
        m_session->refresh();
        // With both contextual settings off the new task starts plain, which the menu test without
        // a due date relies on.
        JVUser::shared().setValue(SettingsKey::v3NewTaskContextualList, false);
        JVUser::shared().setValue(SettingsKey::v3NewTaskContextualListSmart, false);
        storeLocations();
    }
    void cleanup()
    {
        // The window goes first because it works on the recorder and the store. The session goes
        // before the directory it was opened on.
        m_window.reset();
        m_edits.calls.clear();
        JVAction::reset();
        m_session.reset();
        m_vdir.reset();
        EditNeighbourServices::install(nullptr);
    }

    void menuEntriesFollowTheDueDate_data()
    {
        QTest::addColumn<bool>("dueDate");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("no due date")
            << false
            << QStringList{QStringLiteral("Location"), QStringLiteral("Attachments"),
                           QStringLiteral("-"), QStringLiteral("No Quick Actions")};
        QTest::newRow("due date") << true
                                  << QStringList{QStringLiteral("Repeat"),
                                                 QStringLiteral("Location"),
                                                 QStringLiteral("Attachments"), QStringLiteral("-"),
                                                 QStringLiteral("No Quick Actions")};
    }
    void menuEntriesFollowTheDueDate()
    {
        QFETCH(bool, dueDate);
        QFETCH(QStringList, entries);
        open();
        if (dueDate)
            sheet()->applyContextDate(QDateTime(QDate(2027, 1, 14), QTime(16, 30)), true);
        // menuEntries() updates the menu again, so the date applied just above is taken into
        // account.
        QCOMPARE(menuEntries(), entries);
    }

    // The repeat panel opens beside the window without a modal loop: the title can be typed
    // while it is open. Done's weekly rule is in the file Add writes, and "Repeat after
    // completion" in the per-item data under the task's identifier.
    void weeklyRepeatIsWritten()
    {
        open();
        sheet()->applyContextDate(QDateTime(QDate(2027, 1, 14), QTime(16, 30)), true);
        choosePanel("openRepeatPanel");
        QPointer<RepeatPanel> panel = sheet()->repeatPanel();
        QVERIFY(panel && panel->isVisible());
        QVERIFY(!panel->isModal());
        // Looks at the whole application, so a modal dialog other than the panel would be noticed
        // as well.
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(panel->parentWidget(), m_window.get());
        // A task without a rule opens the panel with no repeat selected.
        QCOMPARE(panel->state().selectedPreset(), int(RepeatPanelState::None));
        QTest::keyClicks(sheet()->titleTextField(), QStringLiteral("Water the "));
        QCOMPARE(sheet()->titleTextField()->text(), QStringLiteral("Water the "));
        choose(panel->presetButton(), RepeatPanelState::EveryWeek);
        panel->afterCheckBox()->setChecked(true);
        QTest::mouseClick(panel->doneButton(), Qt::LeftButton);
        QTRY_VERIFY(!panel);
        QVERIFY(sheet()->currentItem()->hasRecurrenceRules);

        // The title field still holds "Water the " from the time the panel was open, and the text
        // typed here is added to it: "Water the ferns".
        const QStringList lines = addWithTitle(QStringLiteral("ferns"));
        QCOMPARE(starting(lines, QStringLiteral("SUMMARY")),
                 QStringList{QStringLiteral("SUMMARY:Water the ferns")});
        const QStringList rule = starting(lines, QStringLiteral("RRULE"));
        QCOMPARE(rule.size(), 1);
        // Only the beginning is compared, as further parts may follow the frequency.
        QVERIFY2(rule.first().startsWith(QStringLiteral("RRULE:FREQ=WEEKLY")),
                 qPrintable(rule.first()));
        // A missing value would read as 0, so 1 proves that the choice was stored, and under the
        // UID of the written task.
        QCOMPARE(perItemEntry(uidOf(lines)).value(QStringLiteral("After")).toInt(), 1);
    }

    // The location alarm chosen in the panel is the task's location alarm in its file.
    void locationIsWritten()
    {
        open();
        choosePanel("openLocationPanel");
        QPointer<LocationPanel> panel = sheet()->locationPanel();
        QVERIFY(panel && panel->isVisible());
        QVERIFY(!panel->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(panel->parentWidget(), m_window.get());
        panel->editor()->favPopUpChosen(2);
        QTest::mouseClick(panel->editor()->doneButton(), Qt::LeftButton);
        QTRY_VERIFY(!panel);
        QVERIFY(sheet()->currentItem()->hasLocation);

        const QStringList lines = addWithTitle(QStringLiteral("Buy seeds"));
        const QString text = lines.join(QLatin1Char('\n'));
        QVERIFY2(text.contains(QStringLiteral("X-TITLE=Garden Centre:geo:48.137,11.575")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("X-APPLE-PROXIMITY:DEPART")));
    }

    // A panel's answer reaches the task being entered through the edits the sheet was handed.
    void panelAnswersGoThroughTheHandedEdits_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("operation");
        QTest::newRow("repeat") << "openRepeatPanel"
                                << "changeRecurrenceRule";
        QTest::newRow("location") << "openLocationPanel"
                                  << "changeLocation";
    }
    void panelAnswersGoThroughTheHandedEdits()
    {
        QFETCH(QString, entry);
        QFETCH(QString, operation);
        open();
        sheet()->applyContextDate(QDateTime(QDate(2027, 1, 14), QTime(16, 30)), true);
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid during the call.
        choosePanel(entry.toLatin1().constData());
        // Emptied only after the date is applied and the panel is open, so that the operations
        // found below come from the answer.
        m_edits.calls.clear();
        if (entry == QStringLiteral("openRepeatPanel")) {
            QPointer<RepeatPanel> panel = sheet()->repeatPanel();
            QVERIFY(panel);
            choose(panel->presetButton(), RepeatPanelState::EveryWeek);
            QTest::mouseClick(panel->doneButton(), Qt::LeftButton);
            QTRY_VERIFY(!panel);
            QVERIFY(sheet()->currentItem()->hasRecurrenceRules);
        } else {
            QPointer<LocationPanel> panel = sheet()->locationPanel();
            QVERIFY(panel);
            panel->editor()->favPopUpChosen(2);
            QTest::mouseClick(panel->editor()->doneButton(), Qt::LeftButton);
            QTRY_VERIFY(!panel);
            QVERIFY(sheet()->currentItem()->hasLocation);
        }
        // Other operations may be recorded too; the answer only has to be among them.
        QVERIFY2(m_edits.operations().contains(operation),
                 qPrintable(m_edits.operations().join(u' ')));
    }

    // The chosen file is copied into the task's attachment folder, which follows the task to
    // the identifier of its reminder; the file left by the user is not touched.
    void attachmentGoesWithTheTask()
    {
        open();
        const QString source = makeFile(QStringLiteral("receipt.txt"), "paid 12.40\n");
        QVERIFY(!source.isEmpty());
        // Until it is added, the task has an identifier of its own that differs from the later
        // UID. It is read now, as attachments are filed under it first.
        const QString temporary = sheet()->currentItem()->externalIdentifier;
        attach(source);
        QCOMPARE(JVData::shared().attachmentsData().value(temporary).size(), 1);

        const QStringList lines = addWithTitle(QStringLiteral("File the receipt"));
        const QString uid = uidOf(lines);
        QVERIFY(!uid.isEmpty());
        QVERIFY(uid != temporary);
        // Nothing may stay behind under the old identifier: the list is empty here, and the folder
        // is checked at the end.
        QVERIFY(JVData::shared().attachmentsData().value(temporary).isEmpty());
        const QStringList kept = JVData::shared().attachmentsData().value(uid);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(QFileInfo(kept.first()).fileName(), QStringLiteral("receipt.txt"));
        QFile copy(kept.first());
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("paid 12.40\n"));
        QVERIFY(QFileInfo::exists(source));
        QVERIFY(!QFileInfo::exists(AttachmentFolders().folderFor(temporary)));
    }

    // Cancel in a panel leaves the task as the previous answer left it.
    void cancelChangesNothing()
    {
        open();
        sheet()->applyContextDate(QDateTime(QDate(2027, 1, 14), QTime(16, 30)), true);
        answerRepeat(RepeatPanelState::EveryWeek, false, true);
        answerLocation(2, true);
        const std::shared_ptr<JVItem> item = sheet()->currentItem();
        // A copy of the values, as the shared item itself would change along with an edit and
        // could not serve for comparison.
        const JVItem answered = *item;

        // Each cancelled answer differs from the one given before, daily instead of weekly and
        // Home instead of Garden Centre, so a value that slipped through would show.
        answerRepeat(RepeatPanelState::EveryDay, true, false);
        answerLocation(1, false);
        QVERIFY(item->hasRecurrenceRules);
        QCOMPARE(item->recurrenceFrequency, answered.recurrenceFrequency);
        QCOMPARE(item->locationTitle, QStringLiteral("Garden Centre"));
        // The accepted answer left "Repeat after completion" off and the cancelled one had it on,
        // so an entry here could only come from the cancelled panel.
        QVERIFY(perItemEntry(item->externalIdentifier).isEmpty());

        const QStringList lines = addWithTitle(QStringLiteral("Prune the roses"));
        QVERIFY(starting(lines, QStringLiteral("RRULE"))
                    .first()
                    .startsWith(QStringLiteral("RRULE:FREQ=WEEKLY")));
        const QString text = lines.join(QLatin1Char('\n'));
        QVERIFY(text.contains(QStringLiteral("X-TITLE=Garden Centre")));
        QVERIFY(!text.contains(QStringLiteral("X-TITLE=Home")));
        QVERIFY(perItemEntry(uidOf(lines)).isEmpty());
    }

    // Add More closes the panels still open, as their answers were meant for the task just
    // added. The next task keeps that task's repeat and location alarm, but not its
    // attachments, and its location panel starts empty.
    void addMoreResetsThePanels()
    {
        open();
        sheet()->applyContextDate(QDateTime(QDate(2027, 1, 14), QTime(16, 30)), true);
        answerRepeat(RepeatPanelState::EveryWeek, true, true);
        answerLocation(2, true);
        // Attached before the two panels are opened again, since the menu is empty while the file
        // dialog is up.
        attach(makeFile(QStringLiteral("plan.txt"), "beds 1-4\n"));
        choosePanel("openRepeatPanel");
        QPointer<RepeatPanel> repeat = sheet()->repeatPanel();
        choosePanel("openLocationPanel");
        QPointer<LocationPanel> location = sheet()->locationPanel();
        QVERIFY(repeat && repeat->isVisible() && location && location->isVisible());

        // addWithTitle() cannot be used for this step: it waits for the window to hide, and Add
        // More keeps it open for the next task.
        const QMap<QString, QByteArray> before = allIcs(m_vdir->root());
        QTest::keyClicks(sheet()->titleTextField(), QStringLiteral("Dig the beds"));
        QTest::mouseClick(sheet()->addMoreButton(), Qt::LeftButton);
        QTRY_VERIFY(!repeat && !location);
        settle();
        const QMap<QString, QByteArray> created = added(before);
        QCOMPARE(created.size(), 1);
        const QStringList first = todoLines(created.first());
        QCOMPARE(starting(first, QStringLiteral("RRULE")).size(), 1);
        QVERIFY(first.join(QLatin1Char('\n')).contains(QStringLiteral("X-TITLE=Garden Centre")));
        QCOMPARE(JVData::shared().attachmentsData().value(uidOf(first)).size(), 1);

        // Fetched again after Add More, because the sheet now holds another task with its own
        // identifier.
        const std::shared_ptr<JVItem> next = sheet()->currentItem();
        QVERIFY(next);
        QVERIFY(JVData::shared().attachmentsData().value(next->externalIdentifier).isEmpty());
        choosePanel("openRepeatPanel");
        QCOMPARE(sheet()->repeatPanel()->state().selectedPreset(),
                 int(RepeatPanelState::EveryWeek));
        QVERIFY(sheet()->repeatPanel()->afterCheckBox()->isChecked());
        QTest::mouseClick(sheet()->repeatPanel()->cancelButton(), Qt::LeftButton);
        choosePanel("openLocationPanel");
        // The pin is missing although the task does keep the location alarm. Cancelling this empty
        // panel must not remove the alarm, which the file of the second task shows below.
        QVERIFY(!sheet()->locationPanel()->editor()->hasPin());
        QTest::mouseClick(sheet()->locationPanel()->editor()->cancelButton(), Qt::LeftButton);

        const QStringList second = addWithTitle(QStringLiteral("Sow the beans"));
        QCOMPARE(starting(second, QStringLiteral("SUMMARY")),
                 QStringList{QStringLiteral("SUMMARY:Sow the beans")});
        QVERIFY(starting(second, QStringLiteral("RRULE"))
                    .first()
                    .startsWith(QStringLiteral("RRULE:FREQ=WEEKLY")));
        QVERIFY(second.join(QLatin1Char('\n')).contains(QStringLiteral("X-TITLE=Garden Centre")));
        QVERIFY(uidOf(second) != uidOf(first));
        QVERIFY(JVData::shared().attachmentsData().value(uidOf(second)).isEmpty());
        // "Repeat after completion" is stored per task, so it has to be written again under the
        // second UID.
        QCOMPARE(perItemEntry(uidOf(second)).value(QStringLiteral("After")).toInt(), 1);
        // The first task keeps its attachment after the second one is added.
        QCOMPARE(JVData::shared().attachmentsData().value(uidOf(first)).size(), 1);
    }

    // A task given up takes its attachment copies and its per-item values with it; nothing
    // is written.
    void cancelDropsWhatWasKeptForTheTask()
    {
        open();
        sheet()->applyContextDate(QDateTime(QDate(2027, 1, 14), QTime(16, 30)), true);
        const QString temporary = sheet()->currentItem()->externalIdentifier;
        answerRepeat(RepeatPanelState::EveryWeek, true, true);
        // Shows that there is a stored value to lose; without this the empty entry at the end
        // would prove nothing.
        QCOMPARE(perItemEntry(temporary).value(QStringLiteral("After")).toInt(), 1);
        const QString source = makeFile(QStringLiteral("sketch.txt"), "shed\n");
        attach(source);
        // The path is worked out from the identifier while the task still exists, and the folder
        // is seen to exist before its removal is checked.
        const QString folder = AttachmentFolders().folderFor(temporary);
        QVERIFY(QFileInfo::exists(folder));
        const QMap<QString, QByteArray> before = allIcs(m_vdir->root());
        QTest::keyClicks(sheet()->titleTextField(), QStringLiteral("Never mind"));
        QTest::keyClick(sheet()->titleTextField(), Qt::Key_Escape);
        QVERIFY(!m_window->isVisible());
        settle();
        QVERIFY(!QFileInfo::exists(folder));
        // contains() is stricter than an empty value(): the key itself has to be gone.
        QVERIFY(!JVData::shared().attachmentsData().contains(temporary));
        QVERIFY(perItemEntry(temporary).isEmpty());
        QVERIFY(QFileInfo::exists(source));
        // Names and contents are both compared, so a changed or removed file would fail as well as
        // a new one.
        QCOMPARE(allIcs(m_vdir->root()), before);
    }
};

JV_TEST_MAIN(TestNewTaskPanels)
#include "tst_newtaskpanels.moc"
