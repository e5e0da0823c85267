// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "itemstore/JVData.h"
#include "window/WiredSession.h"

#include "support/EngineEdits.h"
#include "support/RecordingTaskEdits.h"

#include "actions/JVAction.h"
#include "editors/DetailEditor.h"
#include "editors/DetailLocationMap.h"
#include "editors/DetailRowButton.h"
#include "editors/DetailTextField.h"
#include "editors/QuickActionStrip.h"
#include "editors/SubtaskTableView.h"
#include "editors/TextEditingSheet.h"
#include "model/JVUser.h"
#include "window/PaneState.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace jv;
using namespace jv::test;

namespace {

// Tuesday 12 January 2027, early morning.
const QDateTime kNow(QDate(2027, 1, 12), QTime(8, 0));

// The title of a task with every field set.
const char kPassport[] =
    "Renew the passport at the citizens' office before the trip, with photos and the old one";

// A file that cannot be opened reads as empty, so a deleted file and a file without the wanted
// property look the same to lines(). The "deleted" row of changesGoThroughTheHandedEdits() relies
// on this.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The unfolded content lines of an .ics text that start with `name`.
QStringList lines(const QByteArray &ics, const QString &name)
{
    QStringList result;
    // Unfolding has to come before the split: a folded "SUMMARY:Long no\r\n tes" becomes
    // "SUMMARY:Long notes", where splitting first would give two broken lines. Only folds made
    // with a space are joined.
    const QString text = QString::fromUtf8(ics).replace(QStringLiteral("\r\n "), QString());
    for (const QString &line : text.split(QStringLiteral("\r\n"))) {
        // The match is a plain prefix of the line, so "DUE" also finds
        // "DUE;TZID=Europe/Berlin:...", and a longer prefix such as "STATUS:COMPLETED" tests a
        // property and its value at once. Components are not told apart: "DESCRIPTION" also finds
        // the description of an alarm inside a task.
        if (line.startsWith(name))
            result << line;
    }
    return result;
}

// Tasks are searched before events, so a title used by both gives the task. The result is a copy
// of the item as it is now, which is why the tests look an item up again after a refresh instead
// of keeping an old one.
std::optional<JVItem> itemTitled(const QString &title)
{
    for (const JVItem &item : JVDB::shared().tasksArray()) {
        // A repeating task such as "Water the plants" can stand in the array more than once under
        // one title; the entries marked as future repeats are passed over.
        if (item.title == title && !item.isFutureRecurring)
            return item;
    }
    for (const JVItem &item : JVDB::shared().eventsArray()) {
        if (item.title == title)
            return item;
    }
    return std::nullopt;
}

// Changes the shared selection that the editor follows; the editor itself is not called. An empty
// list means nothing is selected.
void select(const QList<JVItem> &items)
{
    JVData::shared().viewState().setCurrentSelectedItems(items);
}

// A task whose notes are one line of `size` bytes of words, folded as clients write it.
QByteArray taskWithNotes(const QByteArray &title, qsizetype size)
{
    // The notes begin with a web address, so that the search for links has something to find in
    // the long text too.
    QByteArray notes = "See https://example.org/notes first.";
    // The loop below adds 27 bytes at a time and so runs past `size` by at most 26, which the 64
    // spare bytes cover without a second allocation.
    notes.reserve(size + 64);
    while (notes.size() < size)
        notes += " lorem ipsum dolor sit amet";
    QByteArray line = "DESCRIPTION:" + notes;
    QByteArray folded;
    // Each fold adds three bytes, "\r\n ". Dividing by 70 instead of the real step of 74 estimates
    // the number of folds slightly too high, so the buffer does not have to grow.
    folded.reserve(line.size() + line.size() / 70 * 3 + 8);
    // Pieces of 74 bytes, with a leading space on the continuations, keep each content line within
    // the 75 octets that iCalendar recommends. A line of 148 bytes gives two pieces and one fold.
    // Cutting by bytes splits no character because the text is ASCII.
    for (qsizetype at = 0; at < line.size(); at += 74)
        folded += (at ? "\r\n " : "") + line.mid(at, 74);
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Another client//EN\r\nBEGIN:VTODO\r\n"
           "UID:long-notes@example.org\r\nDTSTAMP:20270101T000000Z\r\nSUMMARY:" +
           title + "\r\n" + folded + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
}

// Appends text the way a user would: focus first, then the cursor to the end, then the keys. The
// edit stays open afterwards; a test ends it with exitTextFieldIfFocused(), with Return or by
// selecting another item.
void typeInto(QWidget *field, const QString &text)
{
    field->setFocus(Qt::MouseFocusReason);
    // The cursor is moved after the focus is set because the notes field swaps its linked text for
    // plain text when an edit begins. A field that is no QTextEdit keeps its cursor where it is.
    if (auto *edit = qobject_cast<QTextEdit *>(field))
        edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(field, text);
}

// Every text shown in `root` that is wider than the rectangle it is drawn in, and not elided:
// labels, buttons and the form's values (which wrap, then elide).
QStringList clippedTexts(QWidget *root)
{
    QStringList clipped;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        // isVisibleTo() asks whether the widget would show if `root` did, so parts scrolled out of
        // view are checked too. Children that are windows of their own, such as menus, are left
        // out because their width has nothing to do with the pane.
        if (!widget->isVisibleTo(root) || widget->window() != root->window())
            continue;
        const QFontMetrics metrics(widget->font());
        const QString name = widget->objectName();
        // This case must come before the one for QAbstractButton: a DetailRowButton is a button as
        // well, and measuring its whole text as one line would report values that are properly
        // wrapped.
        if (auto *value = qobject_cast<DetailRowButton *>(widget)) {
            // The lines are measured as drawn, after wrapping and eliding, so an elided value
            // passes as long as its shortened line fits.
            for (const QString &line : value->shownLines()) {
                if (metrics.horizontalAdvance(line) > value->textWidth())
                    clipped << name + QStringLiteral(": ") + line;
            }
        } else if (auto *label = qobject_cast<QLabel *>(widget)) {
            const QString text = label->text();
            // Tags in rich text would be counted as visible characters by the font metrics, so
            // such labels cannot be measured this way.
            if (text.isEmpty() || Qt::mightBeRichText(text))
                continue;
            // A wrapping label is cut in height, not in width: it is reported when its text needs
            // more height at the present width than the label has. A label on one line is compared
            // by width, and passes if it contains the ellipsis character U+2026, which marks it as
            // elided.
            if (label->wordWrap()) {
                if (label->heightForWidth(label->width()) > label->height())
                    clipped << name + QStringLiteral(": ") + text;
            } else if (metrics.horizontalAdvance(text) > label->contentsRect().width() &&
                       !text.contains(QChar(0x2026))) {
                clipped << name + QStringLiteral(": ") + text;
            }
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            const QString text = button->text();
            if (text.isEmpty())
                continue;
            // An icon takes its own width plus 4 px of gap from the room for the text. A text of
            // 60 px beside an icon of 16 px therefore needs a button at least 80 px wide.
            const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
            if (metrics.horizontalAdvance(text) + icon > button->width())
                clipped << name + QStringLiteral(": ") + text;
        }
    }
    return clipped;
}

// The texts of the form's visible row labels.
QStringList formLabels(QWidget *root)
{
    // Row labels are recognised by an object name that ends in "Label", so a new row needs such a
    // name to be seen here. The order is that of findChildren(), and formFitsThePane() compares it
    // too. A missing form gives an empty list, which fails that comparison.
    QStringList labels;
    QWidget *form = root->findChild<QWidget *>(QStringLiteral("generalForm"));
    if (!form)
        return labels;
    for (QLabel *label : form->findChildren<QLabel *>()) {
        if (label->isVisibleTo(root) && label->objectName().endsWith(QStringLiteral("Label")))
            labels << label->text();
    }
    return labels;
}

} // namespace

// The detail editor on a copied vdir: what it shows for the selection, and what its edits
// write into the .ics files.
class TestDetailEditor : public QObject
{
    Q_OBJECT

private:
    // The fixture and the session are optional so that init() can build new ones for each test and
    // cleanup() can take them down in a fixed order.
    std::optional<FixtureCopy> m_fixture;
    std::optional<StoreSession> m_session;
    // Wraps the engine's edits: calls are recorded by name and still reach the files. It lives as
    // long as the test object, not as long as one test, so cleanup() has to empty its list of
    // calls.
    RecordingTaskEdits m_edits{&engineEdits()};
    std::unique_ptr<DetailEditor> m_editor;

    // Moves the session's time forward. The first settle() lets work that is already posted start
    // its waiting before time moves; the second lets what has come due finish, so that a test can
    // read the files straight afterwards.
    void advance(double seconds)
    {
        settle();
        m_session->advance(seconds);
        settle();
    }
    // Takes a path below "home", so "tasks/plants.ics" means "home/tasks/plants.ics" in the
    // fixture. m_fixture->write() expects the longer form, with "home/" in front.
    QString file(const QString &relative) const
    {
        return m_fixture->path(QStringLiteral("home/") + relative);
    }
    // Shows the item with this title and returns the editor. The first call in a test builds the
    // editor, later calls only change the selection, so a reference from an earlier call stays
    // valid until cleanup(). Settings that should count for the first showing have to be made
    // before it.
    DetailEditor &open(const QString &title)
    {
        if (!m_editor) {
            m_editor = std::make_unique<DetailEditor>(JVData::shared(), m_edits);
            m_editor->resize(380, 760);
            m_editor->show();
            // The result is dropped on purpose with [[maybe_unused]]: a window that is not exposed
            // in time does not end the test here. Activation follows because the tests ask for
            // hasFocus(), which needs an active window.
            [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(m_editor.get());
            m_editor->activateWindow();
        }
        const std::optional<JVItem> item = itemTitled(title);
        // QVERIFY cannot be used here, since it returns without a value and this method must
        // return a reference. qFatal ends the whole test program, so a wrong title shows up at
        // once.
        if (!item)
            qFatal("no item titled %s", qPrintable(title));
        select({*item});
        // Layout work that the new selection has posted is done before a test reads positions or
        // visibility.
        QCoreApplication::processEvents();
        return *m_editor;
    }
    // Makes the store read the files again and selects the new copy of the item, because the
    // selection holds copies. `title` must be the title after the refresh: if another program
    // renamed the task, the old title finds nothing.
    void refreshAndReselect(const QString &title)
    {
        m_session->refresh();
        settle();
        const std::optional<JVItem> item = itemTitled(title);
        // A failure returns from this helper only; the test that called it is marked as failed but
        // goes on with the old selection.
        QVERIFY(item);
        select({*item});
    }

private slots:
    void init()
    {
        // Settings, selection and queue live in shared objects that outlast a single test. Without
        // the reset, a value such as v3SubtasksCompleteTask would reach the next row.
        resetProcessState();
        m_fixture.emplace(QStringLiteral("editors/detail"));
        launchWiredSession(m_session, m_fixture->root(), kNow, [] {
            calstore::CalendarStore::Options options = StoreBridge::storeOptions();
            options.currentUserAddresses = {QStringLiteral("me@example.org")};
            StoreBridge::setStoreOptions(options);
        });
    }

    // Takes things down in the reverse of their use: the editor first, as it works on the shared
    // data and on m_edits, and the session before the fixture whose files it has open to it.
    // Resetting m_editor also makes the next open() build a new editor.
    void cleanup()
    {
        m_editor.reset();
        m_edits.calls.clear();
        JVAction::reset();
        m_session.reset();
        m_fixture.reset();
        resetProcessState();
    }

    void noneOrSeveralSelected()
    {
        DetailEditor &editor = open(QStringLiteral("Shopping"));
        QVERIFY(editor.contentWidget()->isVisible());
        // No events are processed between the selection and the checks, so the editor has to
        // follow the selection within the call itself.
        select({*itemTitled(QStringLiteral("Shopping")), *itemTitled(QStringLiteral("Dentist"))});
        QVERIFY(editor.descriptionLabel()->isVisible());
        QCOMPARE(editor.descriptionLabel()->text(), QStringLiteral("Multiple Items Selected"));
        // With two items selected the editor still answers the item it was showing; the label
        // alone tells the user that several are selected.
        QCOMPARE(editor.currentItem()->title, QStringLiteral("Shopping"));
        select({});
        QCOMPARE(editor.descriptionLabel()->text(), QStringLiteral("No Item Selected"));
    }

    // The editor's parts, each found by its name, hold the controls it shows.
    void sectionsHoldTheirControls_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("title") << "titleSection" << QStringList{QStringLiteral("titleField")};
        QTest::newRow("notes") << "notesSection" << QStringList{QStringLiteral("notesField")};
        QTest::newRow("fields") << "generalSection" << QStringList{QStringLiteral("dueField"),
                                                                   QStringLiteral("dateRow"),
                                                                   QStringLiteral("alertField"),
                                                                   QStringLiteral("repeatField"),
                                                                   QStringLiteral("placeField"),
                                                                   QStringLiteral("filesField"),
                                                                   QStringLiteral("priorityField"),
                                                                   QStringLiteral("listField")};
        QTest::newRow("quick actions") << "quickActionsSection"
                                       << QStringList{QStringLiteral("quickActionStrip"),
                                                      QStringLiteral("quickActionOverflow")};
        QTest::newRow("subtasks") << "subtasksSection"
                                  << QStringList{QStringLiteral("newSubtaskField"),
                                                 QStringLiteral("tableBottomLabel")};
        QTest::newRow("link") << "linkRow" << QStringList{QStringLiteral("linkButton")};
        // The bar has no fixed controls to look for; an empty list checks just that the bar
        // exists.
        QTest::newRow("bottom bar") << "detailBottomBar" << QStringList{};
    }
    void sectionsHoldTheirControls()
    {
        QFETCH(QString, section);
        QFETCH(QStringList, controls);
        DetailEditor &editor = open(QStringLiteral("Water the plants"));
        auto *part = editor.findChild<QWidget *>(section);
        QVERIFY(part);
        // findChild() searches at any depth and finds hidden widgets as well. This proves where a
        // control sits, not that it is visible.
        for (const QString &name : std::as_const(controls))
            QVERIFY2(part->findChild<QWidget *>(name), qPrintable(name));
    }

    void buttonsByKind_data()
    {
        QTest::addColumn<QString>("title");
        // The names are separated by one blank and stand in the order of the table of buttons in
        // the test, since the two are compared as one string.
        QTest::addColumn<QString>("shown");
        QTest::newRow("completed task") << "File the taxes"
                                        << "completed";
        QTest::newRow("open task with a due date") << "Water the plants"
                                                   << "due alert repeat location attachments";
        // Compared with the row above, only "repeat" is missing: a task without a due date is not
        // offered a repetition.
        QTest::newRow("open task without dates") << "Shopping"
                                                 << "due alert location attachments";
        QTest::newRow("event") << "Dentist"
                               << "start due";
    }
    void buttonsByKind()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        // With this setting off, a start button can only come from the kind of item, as for the
        // event. formFitsThePane() turns it on and then expects a "Start" row for a task as well.
        JVUser::shared().defaults().setBool(QStringLiteral("v3UseStartDate"), false);
        DetailEditor &editor = open(title);
        const std::pair<QPushButton *, const char *> buttons[] = {
            {editor.completedDateButton(), "completed"},
            {editor.startDateButton(), "start"},
            {editor.dueDateButton(), "due"},
            {editor.alertButton(), "alert"},
            {editor.repeatButton(), "repeat"},
            {editor.locationButton(), "location"},
            {editor.attachmentsButton(), "attachments"}};
        QStringList seen;
        for (const auto &[button, name] : buttons) {
            // Visibility is asked relative to the editor, so a button counts even when it is
            // scrolled out of the pane.
            if (button->isVisibleTo(&editor))
                seen << QString::fromLatin1(name);
        }
        QCOMPARE(seen.join(QLatin1Char(' ')), shown);
    }

    // The typed title goes to the task it was typed for, through the edit queue, and the field
    // shows the next task.
    void titleTypedThenAnotherTaskSelected()
    {
        DetailEditor &editor = open(QStringLiteral("Water the plants"));
        typeInto(editor.titleField(), QStringLiteral(" daily"));
        QVERIFY(editor.isEditingTitle());
        // The edit is not ended first. Selecting another item has to end it and hand the typed
        // text to the task that was shown until now.
        select({*itemTitled(QStringLiteral("Shopping"))});
        QCOMPARE(editor.titleField()->fieldText(), QStringLiteral("Shopping"));
        QVERIFY(!editor.isEditingTitle());
        // Not yet written: the queue waits for its pause.
        QCOMPARE(
            lines(readFile(file(QStringLiteral("tasks/plants.ics"))), QStringLiteral("SUMMARY")),
            QStringList{QStringLiteral("SUMMARY:Water the plants")});
        // The waiting time used for task edits throughout: 3.5 seconds are enough for the queue's
        // pause to pass and the file to be written.
        advance(3.5);
        const QByteArray plants = readFile(file(QStringLiteral("tasks/plants.ics")));
        QCOMPARE(lines(plants, QStringLiteral("SUMMARY")),
                 QStringList{QStringLiteral("SUMMARY:Water the plants daily")});
        // The rewrite must keep properties that the app does not know.
        QCOMPARE(lines(plants, QStringLiteral("X-UNKNOWN-PROP")),
                 QStringList{QStringLiteral("X-UNKNOWN-PROP:keep me")});
        // The typed text must not end up in the task that was selected while it was pending.
        QCOMPARE(
            lines(readFile(file(QStringLiteral("tasks/shopping.ics"))), QStringLiteral("SUMMARY")),
            QStringList{QStringLiteral("SUMMARY:Shopping")});
    }

    // Another program rewrites the task while a field is being typed in: the typed text
    // replaces only that field of the task as it is now, and text typed back to what the field
    // was given writes nothing, also when the editor has shown the new copy meanwhile.
    void fieldEditedOverAnOutsideChange_data()
    {
        // `inTitle` picks the field, `typedBack` deletes the typed text again, and `shownAgain`
        // makes the editor show the rewritten task before the edit ends. `summary` and
        // `description` are the complete lines expected in the file at the end.
        QTest::addColumn<bool>("inTitle");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("typedBack");
        QTest::addColumn<bool>("shownAgain");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("description");
        const QString theirSummary = QStringLiteral("SUMMARY:Post the letter today");
        // The doubled backslash is the escaped line break of iCalendar, a backslash and an "n" in
        // the file. Notes and subtasks share this one property: the notes come first, then a blank
        // line, then a line for each subtask.
        const QString theirDescription =
            QStringLiteral("DESCRIPTION:Ask for a receipt\\n\\n[x] Stamp\\n[x] Envelope");
        const QString ourSummary = QStringLiteral("SUMMARY:Post the letter now");
        QTest::newRow("title typed")
            << true << QStringLiteral(" now") << false << false << ourSummary << theirDescription;
        QTest::newRow("title typed, shown again")
            << true << QStringLiteral(" now") << false << true << ourSummary << theirDescription;
        QTest::newRow("title typed back, shown again")
            << true << QStringLiteral(" x") << true << true << theirSummary << theirDescription;
        // Shows how the two versions are joined inside one property. The notes become ours, "Use
        // the red box" in place of "Ask for a receipt", while both ticks come from the other
        // program's version.
        QTest::newRow("notes typed")
            << false << QStringLiteral("Use the red box") << false << false << theirSummary
            << QStringLiteral("DESCRIPTION:Use the red box\\n\\n[x] Stamp\\n[x] Envelope");
        QTest::newRow("notes typed back, shown again")
            << false << QStringLiteral("Go") << true << true << theirSummary << theirDescription;
    }
    void fieldEditedOverAnOutsideChange()
    {
        QFETCH(bool, inTitle);
        QFETCH(QString, typed);
        QFETCH(bool, typedBack);
        QFETCH(bool, shownAgain);
        QFETCH(QString, summary);
        QFETCH(QString, description);
        DetailEditor &editor = open(QStringLiteral("Post the letter"));
        QWidget *field = inTitle ? static_cast<QWidget *>(editor.titleField())
                                 : static_cast<QWidget *>(editor.notesField());
        typeInto(field, typed);
        // One Backspace for each typed character brings the field back to the text it was given.
        // What matters is that comparison with the given text, not whether keys were pressed.
        if (typedBack) {
            for (qsizetype i = 0; i < typed.size(); ++i)
                QTest::keyClick(field, Qt::Key_Backspace);
        }
        // The outside change comes while the field is still being edited. It alters the title, the
        // notes and the ticks together, so that a save which wrote back the whole old task would
        // show in the properties that were not typed in.
        QVERIFY(m_fixture->write(
            QStringLiteral("home/tasks/letter.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//todoman//NONSGML v4//EN\r\n"
            "BEGIN:VTODO\r\nUID:letter-0001\r\nSUMMARY:Post the letter today\r\n"
            "DESCRIPTION:Ask for a receipt\\n\\n[x] Stamp\\n[x] Envelope\r\n"
            "DTSTAMP:20261201T090000Z\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"));
        // The lookup needs the new title, because after the refresh no task has the old one. In
        // the other case the store knows the new version but the test does not select it again.
        if (shownAgain)
            refreshAndReselect(QStringLiteral("Post the letter today"));
        else
            m_session->refresh();
        // The refresh must not have ended the edit. Otherwise exitTextFieldIfFocused() would find
        // no focused field and the checks below would no longer test a save over a changed task.
        QVERIFY(field->hasFocus());
        editor.exitTextFieldIfFocused();
        advance(3.5);
        const QByteArray letter = readFile(file(QStringLiteral("tasks/letter.ics")));
        QCOMPARE(lines(letter, QStringLiteral("SUMMARY")), QStringList{summary});
        QCOMPARE(lines(letter, QStringLiteral("DESCRIPTION")), QStringList{description});
    }

    // A pending title is saved by the kind of the item it was typed for, whatever comes next.
    void pendingEventTitleWhenATaskIsSelected()
    {
        DetailEditor &editor = open(QStringLiteral("Dentist"));
        typeInto(editor.titleField(), QStringLiteral(" (moved)"));
        select({*itemTitled(QStringLiteral("Shopping"))});
        // settle() is enough here: the title of an event is written without the pause that a
        // task's title waits for in the queue.
        settle();
        QCOMPARE(lines(readFile(file(QStringLiteral("calendar/dentist.ics"))),
                       QStringLiteral("SUMMARY")),
                 QStringList{QStringLiteral("SUMMARY:Dentist (moved)")});
    }

    void unchangedTitleWritesNothing()
    {
        DetailEditor &editor = open(QStringLiteral("Shopping"));
        // The whole file is compared byte by byte later, so even a rewrite that changed nothing
        // but a time stamp would be noticed.
        const QByteArray before = readFile(file(QStringLiteral("tasks/shopping.ics")));
        typeInto(editor.titleField(), QStringLiteral("x"));
        QTest::keyClick(editor.titleField(), Qt::Key_Backspace);
        editor.exitTextFieldIfFocused();
        // Well beyond the 3.5 seconds after which a pending task edit is written, so a late save
        // would be caught. The empty list of actions then shows that nothing is still waiting.
        advance(10);
        QCOMPARE(readFile(file(QStringLiteral("tasks/shopping.ics"))), before);
        QVERIFY(JVAction::shared().actionItems().isEmpty());
    }

    // Another program rewrites the event while its notes are typed: the typing stays, and is
    // saved when the edit ends.
    void eventNotesSurviveARefresh()
    {
        DetailEditor &editor = open(QStringLiteral("Dentist"));
        QCOMPARE(editor.notesField()->fieldText(), QStringLiteral("Bring the card"));
        editor.notesField()->setFocus(Qt::MouseFocusReason);
        editor.notesField()->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor.notesField(), QStringLiteral(" and the form"));
        // The outside version is made from the present file, so its notes are still "Bring the
        // card" and only the title differs. The typed words exist in the field alone.
        QByteArray ics = readFile(file(QStringLiteral("calendar/dentist.ics")));
        ics.replace("SUMMARY:Dentist", "SUMMARY:Dentist Dr. Lee");
        QVERIFY(m_fixture->write(QStringLiteral("home/calendar/dentist.ics"), ics));
        refreshAndReselect(QStringLiteral("Dentist Dr. Lee"));
        // The refresh brings in the new title because that field is not being edited, but leaves
        // the notes field alone because it is.
        QCOMPARE(editor.titleField()->fieldText(), QStringLiteral("Dentist Dr. Lee"));
        QCOMPARE(editor.notesField()->fieldText(), QStringLiteral("Bring the card and the form"));
        editor.exitTextFieldIfFocused();
        settle();
        QCOMPARE(lines(readFile(file(QStringLiteral("calendar/dentist.ics"))),
                       QStringLiteral("DESCRIPTION")),
                 QStringList{QStringLiteral("DESCRIPTION:Bring the card and the form")});
    }

    void undoRestoresTheTitleOnDisk()
    {
        DetailEditor &editor = open(QStringLiteral("Shopping"));
        // The editor answers Ctrl+Z only after its shortcuts have been installed.
        editor.installUndoShortcuts();
        typeInto(editor.titleField(), QStringLiteral(" list"));
        editor.exitTextFieldIfFocused();
        advance(3.5);
        QCOMPARE(
            lines(readFile(file(QStringLiteral("tasks/shopping.ics"))), QStringLiteral("SUMMARY")),
            QStringList{QStringLiteral("SUMMARY:Shopping list")});
        // The key goes to the editor and not to the title field, since a text field handles Ctrl+Z
        // itself and would undo typing instead of the saved change.
        QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        advance(3.5);
        QCOMPARE(
            lines(readFile(file(QStringLiteral("tasks/shopping.ics"))), QStringLiteral("SUMMARY")),
            QStringList{QStringLiteral("SUMMARY:Shopping")});
    }

    void notesShowTheirLinks()
    {
        DetailEditor &editor = open(QStringLiteral("Water the plants"));
        QCOMPARE(
            editor.notesField()->fieldText(),
            QStringLiteral("Balcony first. Shop: https://example.org/soil\nAsk +49 30 1234567"));
        // The phone number is percent-encoded in its link: "+" becomes %2B and each space %20, so
        // "+49 30 1234567" turns into %2B49%2030%201234567. The text shown keeps the number as
        // written.
        QVERIFY(editor.notesField()->toHtml().contains(QStringLiteral("tel:%2B49%2030%201234567")));
        QSignalSpy opened(&editor, &DetailEditor::openLinkRequested);
        const QTextCursor found =
            editor.notesField()->document()->find(QStringLiteral("example.org/soil"));
        QVERIFY(!found.isNull());
        QTextCursor inside(editor.notesField()->document());
        // Three characters into the match, so that the click lands within the link and not on its
        // edge. cursorRect() answers in coordinates of the viewport, which is why the click is
        // sent to the viewport too.
        inside.setPosition(found.selectionStart() + 3);
        const QRect at = editor.notesField()->cursorRect(inside);
        QTest::mouseClick(editor.notesField()->viewport(), Qt::LeftButton, {}, at.center());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().first().value<ItemLink>().url.toString(),
                 QStringLiteral("https://example.org/soil"));
        // Following a link must not begin an edit of the notes.
        QVERIFY(!editor.notesField()->hasFocus());
        // A click beside the links edits the plain notes.
        QTest::mouseClick(editor.notesField()->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
        QVERIFY(editor.notesField()->hasFocus());
        // During an edit the field holds the plain notes without anchors, so what is typed cannot
        // become part of a link.
        QVERIFY(!editor.notesField()->toHtml().contains(QStringLiteral("href")));
    }

    // A text longer than the field lays out is shown in part and read-only, whatever the
    // editor asks; the field still answers the whole text, so a save from it loses nothing.
    void longTextIsShownInPart_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<bool>("cut");
        // The limit itself still counts as whole; one character more is the first length that is
        // cut.
        QTest::newRow("at the limit") << DetailTextField::kMaxShownLength << false;
        QTest::newRow("one more") << DetailTextField::kMaxShownLength + 1 << true;
        // 1 << 20 is 1,048,576 characters. The cast gives the value the type of the column, which
        // QTest checks when the row is filled.
        QTest::newRow("a megabyte") << qsizetype(1 << 20) << true;
    }
    void longTextIsShownInPart()
    {
        QFETCH(qsizetype, length);
        QFETCH(bool, cut);
        DetailTextField field(DetailTextField::Kind::Notes);
        QSignalSpy changed(&field, &DetailTextField::truncationChanged);
        QString text(length, QLatin1Char('a'));
        // A character of two UTF-16 units across the limit is never split.
        if (cut) {
            // The first half of the pair is the last unit inside the limit and the second half the
            // first unit outside it. A plain cut at the limit would end on the lone 0xD83D, so the
            // field has to stop one unit earlier. Both places exist because a cut text has at
            // least one unit more than the limit.
            text[DetailTextField::kMaxShownLength - 1] = QChar(0xD83D);
            text[DetailTextField::kMaxShownLength] = QChar(0xDE00);
        }
        field.setReadOnly(false);
        // The function that turns a part of the text into HTML only escapes here, so the plain
        // text shown can be compared with the original.
        field.setLinkedText(text, [](const QString &part) { return part.toHtmlEscaped(); });
        QCOMPARE(field.isTruncated(), cut);
        QCOMPARE(field.fieldText(), text);
        QCOMPARE(field.isReadOnly(), cut);
        // The signal tells of a change, not of every new text: a field that was whole and stays
        // whole sends none.
        QCOMPARE(changed.size(), cut ? 1 : 0);
        QCOMPARE(field.truncationNote().isEmpty(), !cut);
        const QString shown = field.toPlainText();
        // "At most", not "exactly": a pair of units across the limit makes the shown text one
        // shorter.
        QVERIFY(shown.size() <= DetailTextField::kMaxShownLength);
        QVERIFY(!shown.isEmpty() && !shown.back().isHighSurrogate());
        QVERIFY(text.startsWith(shown));
        // Asked a second time, now after the text was cut. The request must not make a partly
        // shown text editable, or a save could replace the whole text with the part.
        field.setReadOnly(false);
        QCOMPARE(field.isReadOnly(), cut);
        // A short text afterwards is whole and editable again.
        field.setFieldText(QStringLiteral("short"));
        QVERIFY(!field.isTruncated());
        // Nobody asked again since the last setReadOnly(false). The field keeps that wish while it
        // is cut and follows it once its text is whole.
        QVERIFY(!field.isReadOnly());
        QCOMPARE(field.fieldText(), QStringLiteral("short"));
    }

    // A task with 20 MB of notes on one line: selecting it leaves the editor answering at once;
    // its notes are shown in part with a note; ending an edit of them and editing the title
    // leave the notes in the file as they were.
    void hugeNotesKeepTheEditorAnsweringAndStayWhole()
    {
        const QByteArray ics = taskWithNotes("Long notes", 20 * 1024 * 1024);
        QVERIFY(m_fixture->write(QStringLiteral("home/tasks/long-notes.ics"), ics));
        const QString path = file(QStringLiteral("tasks/long-notes.ics"));
        // The editor is opened on a small task first, so that the time measured below covers the
        // selection of the long one and not the building of the window.
        DetailEditor &editor = open(QStringLiteral("Shopping"));
        m_session->refresh();
        settle();
        const std::optional<JVItem> task = itemTitled(QStringLiteral("Long notes"));
        QVERIFY(task);
        // Makes sure that the store has read the notes in full, 20,971,520 characters or more;
        // otherwise the later checks would compare shortened texts with each other.
        QVERIFY(task->realNotes.size() >= 20 * 1024 * 1024);

        QElapsedTimer timer;
        timer.start();
        select({*task});
        bool answered = false;
        // A timer of zero runs when the event loop gets its turn again, so the time measured is
        // that of select() plus the work it has posted before that turn.
        QTimer::singleShot(0, &editor, [&answered] { answered = true; });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 60000);
        const qint64 elapsed = timer.elapsed();
        // Reported, not asserted: a loaded machine may take long. Laying out the whole text
        // took minutes; the field below shows it only in part.
        qInfo("selecting the task with 20 MB of notes: %lld ms to a posted timer", elapsed);

        DetailTextField *notes = editor.notesField();
        QVERIFY(notes->isTruncated());
        QVERIFY(notes->isReadOnly());
        // Although only a part is shown, the field answers the full notes. A caller that saves
        // fieldText() therefore writes them back whole.
        QCOMPARE(notes->fieldText(), task->realNotes);
        auto *note = editor.findChild<QLabel *>(QStringLiteral("notesFieldTruncationNote"));
        QVERIFY(note && note->isVisibleTo(&editor));
        QVERIFY(note->text().contains(QStringLiteral("kept whole")));

        // Typing into the notes changes nothing; ending their edit saves nothing.
        typeInto(notes, QStringLiteral("typed"));
        // The keys reach a read-only field, so no edit has begun. The exit that follows has
        // nothing to save but must not fail over it.
        QVERIFY(!editor.isEditingNotes());
        editor.exitTextFieldIfFocused();
        // The title is edited and saved.
        typeInto(editor.titleField(), QStringLiteral(" edited"));
        editor.exitTextFieldIfFocused();
        advance(3.5);
        const QByteArray after = readFile(path);
        QCOMPARE(lines(after, QStringLiteral("SUMMARY")),
                 QStringList{QStringLiteral("SUMMARY:Long notes edited")});
        // QVERIFY with == is used instead of QCOMPARE so that a failure does not deal with
        // printing 20 MB of text. lines() unfolds both sides, so the saved file may be folded
        // differently from the one written here.
        QVERIFY(lines(after, QStringLiteral("DESCRIPTION")) ==
                lines(ics, QStringLiteral("DESCRIPTION")));
        QVERIFY(JVAction::shared().actionItems().isEmpty());
    }

    void ticksTheOpenOfTwoSameTitledSubtasks()
    {
        DetailEditor &editor = open(QStringLiteral("Shopping"));
        SubtaskTableView *table = editor.subtaskTable();
        QVERIFY(table->isVisible());
        // Row 1 is the second "Eggs", the open one; row 0 has the same title but is ticked
        // already. A tick that looked for its subtask by title would hit the wrong one.
        const QRect row = table->visualRect(table->model()->index(1, 0));
        // The point lies 12 px in from the top left corner of the row, where the click sets the
        // tick instead of choosing the row's text.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(12, 12));
        // Ticks are saved sooner than typed titles: half a second is enough here.
        advance(0.5);
        // The rewritten text begins with a line break because the part for the notes is empty. In
        // a file that was not rewritten the list starts at once, as tickSavedToItsOwnTask() shows.
        QCOMPARE(lines(readFile(file(QStringLiteral("tasks/shopping.ics"))),
                       QStringLiteral("DESCRIPTION")),
                 QStringList{QStringLiteral("DESCRIPTION:\\n[x] Eggs\\n[x] Eggs\\n[ ] Bread")});
    }

    void pasteAddsOneSubtaskALine()
    {
        DetailEditor &editor = open(QStringLiteral("Shopping"));
        // The empty line gives no subtask and the blanks around "Eggs" are dropped, so two
        // subtasks are added: "Milk" and "Eggs". The second is added although two subtasks of that
        // name exist already.
        QGuiApplication::clipboard()->setText(QStringLiteral("Milk\n\n  Eggs "));
        QVERIFY(editor.pasteButton()->isVisibleTo(&editor));
        QTest::mouseClick(editor.pasteButton(), Qt::LeftButton);
        advance(0.1);
        QCOMPARE(lines(readFile(file(QStringLiteral("tasks/shopping.ics"))),
                       QStringLiteral("DESCRIPTION")),
                 QStringList{QStringLiteral(
                     "DESCRIPTION:\\n[x] Eggs\\n[ ] Eggs\\n[ ] Bread\\n[ ] Milk\\n[ ] Eggs")});
        // Three subtasks from the file and two from the clipboard.
        QCOMPARE(editor.subtasks().shownCount(), 5);
    }

    void newSubtaskFromTheField()
    {
        DetailEditor &editor = open(QStringLiteral("Shopping"));
        typeInto(editor.newSubtaskField(), QStringLiteral("Cheese"));
        QTest::keyClick(editor.newSubtaskField(), Qt::Key_Return);
        advance(0.1);
        // The field is emptied after Return, ready for the next subtask.
        QVERIFY(editor.newSubtaskField()->text().isEmpty());
        QVERIFY(readFile(file(QStringLiteral("tasks/shopping.ics"))).contains("[ ] Cheese"));
    }

    void lastOpenSubtaskCompletesTheTask_data()
    {
        QTest::addColumn<bool>("setting");
        QTest::newRow("setting on") << true;
        QTest::newRow("setting off") << false;
    }
    void lastOpenSubtaskCompletesTheTask()
    {
        QFETCH(bool, setting);
        JVUser::shared().defaults().setBool(QStringLiteral("v3SubtasksCompleteTask"), setting);
        DetailEditor &editor = open(QStringLiteral("Post the letter"));
        // Index 1 is "Envelope", the last open subtask; "Stamp" at index 0 is ticked in the file
        // already.
        editor.toggleSubtaskCompletion(1);
        // Two steps: within the first the tick is saved, and the second leaves time for the
        // completion of the task that may follow from it. With the setting off, the long wait
        // shows that no completion comes later.
        advance(0.5);
        advance(10);
        const QByteArray letter = readFile(file(QStringLiteral("tasks/letter.ics")));
        QCOMPARE(lines(letter, QStringLiteral("DESCRIPTION")),
                 QStringList{QStringLiteral("DESCRIPTION:\\n[x] Stamp\\n[x] Envelope")});
        // The prefix includes the value, so the count is 1 for a completed task and 0 for one with
        // another status or none.
        QCOMPARE(lines(letter, QStringLiteral("STATUS:COMPLETED")).size(), setting ? 1 : 0);
    }

    // A tick saves into the task it was made on, also when another task is shown before the
    // save.
    void tickSavedToItsOwnTask()
    {
        DetailEditor &editor = open(QStringLiteral("Post the letter"));
        editor.toggleSubtaskCompletion(1);
        // The selection changes before the half second of the tick's delay has passed, so the save
        // happens while another task is shown.
        select({*itemTitled(QStringLiteral("Shopping"))});
        advance(0.5);
        QVERIFY(readFile(file(QStringLiteral("tasks/letter.ics"))).contains("[x] Envelope"));
        // The list still starts without a line break, which shows that this file has not been
        // rewritten at all.
        QCOMPARE(lines(readFile(file(QStringLiteral("tasks/shopping.ics"))),
                       QStringLiteral("DESCRIPTION")),
                 QStringList{QStringLiteral("DESCRIPTION:[x] Eggs\\n[ ] Eggs\\n[ ] Bread")});
    }

    void moreMenuOffersRepliesOnlyToAttendees()
    {
        DetailEditor &editor = open(QStringLiteral("Dentist"));
        // The menu is built for the item shown at that moment, so it is built anew for each
        // question. The caller owns it; the texts are copied out before it is deleted.
        const auto titles = [&editor] {
            std::unique_ptr<QMenu> menu(editor.buildMoreMenu());
            QStringList list;
            for (QAction *action : menu->actions())
                list << action->text();
            return list;
        };
        QVERIFY(!titles().contains(QStringLiteral("Accept")));
        QVERIFY(titles().contains(QStringLiteral("Duplicate as Task")));
        open(QStringLiteral("Budget review"));
        std::unique_ptr<QMenu> menu(editor.buildMoreMenu());
        QAction *accept = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text() == QStringLiteral("Accept"))
                accept = action;
        }
        QVERIFY(accept);
        // The menu must still exist when its action is triggered, which is why it is kept in a
        // variable here and not inside the lambda.
        accept->trigger();
        settle();
        const QStringList attendees = lines(readFile(file(QStringLiteral("calendar/review.ics"))),
                                            QStringLiteral("ATTENDEE"));
        // The reply may change one attendee only. The lines of Kim and Boss are compared as a
        // whole, so a changed name or status in either would fail.
        QCOMPARE(attendees.size(), 3);
        QVERIFY(attendees.contains(
            QStringLiteral("ATTENDEE;CN=Kim;PARTSTAT=NEEDS-ACTION:mailto:kim@example.org")));
        QVERIFY(attendees.contains(
            QStringLiteral("ATTENDEE;CN=Boss;PARTSTAT=ACCEPTED:mailto:boss@example.org")));
        bool mine = false;
        // The line of the current user is searched for two parts instead of being compared whole,
        // which leaves the order and number of its other parameters open.
        for (const QString &line : attendees)
            mine |= line.contains(QStringLiteral("me@example.org")) &&
                    line.contains(QStringLiteral("PARTSTAT=ACCEPTED"));
        QVERIFY(mine);
    }

    void copyLinkAndDeleteWithUndo()
    {
        DetailEditor &editor = open(QStringLiteral("Shopping"));
        std::unique_ptr<QMenu> menu(editor.buildMoreMenu());
        for (QAction *action : menu->actions()) {
            if (action->text() == QStringLiteral("Copy Link"))
                action->trigger();
        }
        // The link is made of a fixed start and the item's external identifier, so it is read from
        // the item that the editor shows.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("jorvane3://task?identifier=") +
                     editor.currentItem()->externalIdentifier);
        editor.deleteShownItem();
        advance(3.5);
        QVERIFY(!QFileInfo::exists(file(QStringLiteral("tasks/shopping.ics"))));
        // The deletion is undone through the shared undo manager, not through a shortcut of the
        // editor.
        QVERIFY(JVAction::shared().undoManager().undo());
        advance(3.5);
        bool back = false;
        // The restored task may get another file name, so the whole folder is searched. Title and
        // last subtask are both asked for, to show that the contents came back and not just an
        // empty task of that name.
        for (const QString &name :
             QDir(file(QStringLiteral("tasks"))).entryList({QStringLiteral("*.ics")})) {
            const QByteArray ics = readFile(file(QStringLiteral("tasks/") + name));
            back |= ics.contains("SUMMARY:Shopping") && ics.contains("[ ] Bread");
        }
        QVERIFY(back);
    }

    // Every change the editor makes to a task goes through the edits it was handed, never
    // around them: the operation is asked of them and the task's file shows it.
    void changesGoThroughTheHandedEdits_data()
    {
        // `operation` is the name the recording edits must have seen, `property` the prefix given
        // to lines(), and `written` the single line expected. An empty `written` means that the
        // file, if it still exists, has no such line.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("written");
        QTest::newRow("title typed") << "Shopping"
                                     << "changeTitle"
                                     << "tasks/shopping.ics"
                                     << "SUMMARY"
                                     << "SUMMARY:Shopping list";
        // The notes were empty. "Market" is followed by a line break and a blank line that
        // separates it from the list of subtasks.
        QTest::newRow("notes typed") << "Shopping"
                                     << "changeNotes"
                                     << "tasks/shopping.ics"
                                     << "DESCRIPTION"
                                     << "DESCRIPTION:Market\\n\\n[x] Eggs\\n[ ] Eggs\\n[ ] Bread";
        // In iCalendar 1 is the highest priority and 9 the lowest, so this button stands for a low
        // priority.
        QTest::newRow("priority clicked") << "Shopping"
                                          << "changePriority"
                                          << "tasks/shopping.ics"
                                          << "PRIORITY"
                                          << "PRIORITY:9";
        QTest::newRow("due date switched off") << "Water the plants"
                                               << "changeDueDate"
                                               << "tasks/plants.ics"
                                               << "DUE"
                                               << "";
        QTest::newRow("repeat set to none") << "Water the plants"
                                            << "changeRecurrenceRule"
                                            << "tasks/plants.ics"
                                            << "RRULE"
                                            << "";
        // This row looks only for the start of the alarm; the test checks the name of the place
        // separately at its end.
        QTest::newRow("location alarm chosen") << "Shopping"
                                               << "changeLocation"
                                               << "tasks/shopping.ics"
                                               << "BEGIN:VALARM"
                                               << "BEGIN:VALARM";
        QTest::newRow("subtask ticked") << "Post the letter"
                                        << "changeSubtasks"
                                        << "tasks/letter.ics"
                                        << "DESCRIPTION"
                                        << "DESCRIPTION:\\n[x] Stamp\\n[x] Envelope";
        QTest::newRow("deleted") << "Shopping"
                                 << "deleteTask"
                                 << "tasks/shopping.ics"
                                 << "SUMMARY"
                                 << "";
        // In the editor's own window.
        QTest::newRow("title typed, then undone") << "Shopping"
                                                  << "undoManager"
                                                  << "tasks/shopping.ics"
                                                  << "SUMMARY"
                                                  << "SUMMARY:Shopping";
    }
    void changesGoThroughTheHandedEdits()
    {
        QFETCH(QString, title);
        QFETCH(QString, operation);
        QFETCH(QString, file);
        QFETCH(QString, property);
        QFETCH(QString, written);
        DetailEditor &editor = open(title);
        // Drops what opening the item may have asked for, so the check below sees only the calls
        // of this row.
        m_edits.calls.clear();
        // The tag of the row picks the action, so the names here and in the data function must be
        // the same. A name that matches no branch does nothing and fails at the check for the
        // operation.
        const QString row = QString::fromLatin1(QTest::currentDataTag());
        if (row == QStringLiteral("title typed")) {
            typeInto(editor.titleField(), QStringLiteral(" list"));
            editor.exitTextFieldIfFocused();
        } else if (row == QStringLiteral("notes typed")) {
            typeInto(editor.notesField(), QStringLiteral("Market"));
            editor.exitTextFieldIfFocused();
        } else if (row == QStringLiteral("priority clicked")) {
            QTest::mouseClick(editor.priorityButton(1), Qt::LeftButton);
        } else if (row == QStringLiteral("due date switched off")) {
            // No date given means that the due date is switched off.
            editor.datePickerDidSelectDate(std::nullopt, 0);
        } else if (row == QStringLiteral("repeat set to none")) {
            // A RepeatChoice with its default values stands for no repetition; the row expects the
            // RRULE to be gone.
            editor.didSelectRepeatChoice(RepeatChoice{});
        } else if (row == QStringLiteral("location alarm chosen")) {
            calstore::Alarm alarm;
            alarm.structuredLocation = calstore::StructuredLocation{
                QStringLiteral("Market"), calstore::GeoLocation{52.52, 13.405}, 250};
            editor.didSelectLocationAlarm(alarm);
        } else if (row == QStringLiteral("subtask ticked")) {
            editor.toggleSubtaskCompletion(1);
            // The tick waits a moment before it is handed to the edits, so this time must pass
            // before the recorded operations are looked at.
            advance(0.5);
        } else if (row == QStringLiteral("deleted")) {
            editor.deleteShownItem();
        } else if (row == QStringLiteral("title typed, then undone")) {
            editor.installUndoShortcuts();
            typeInto(editor.titleField(), QStringLiteral(" list"));
            editor.exitTextFieldIfFocused();
            advance(3.5);
            // The typed title has gone through the edits by now. Its calls are removed so that
            // "undoManager" can only come from the undo.
            m_edits.calls.clear();
            QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
        }
        // Checked before the waiting time below: the editor asks the edits at once, and just the
        // writing to the file comes later.
        QVERIFY2(m_edits.operations().contains(operation),
                 qPrintable(m_edits.operations().join(u' ')));
        advance(3.5);
        // `this->` is needed because the fetched column `file` hides the method of that name.
        const QStringList found = lines(readFile(this->file(file)), property);
        if (written.isEmpty())
            QVERIFY2(found.isEmpty(), qPrintable(found.join(u' ')));
        else
            QCOMPARE(found, QStringList{written});
        if (row == QStringLiteral("location alarm chosen"))
            QVERIFY(readFile(this->file(file)).contains("Market"));
    }

    void dueDateSwitchedOffClearsDatesAndAlert()
    {
        DetailEditor &editor = open(QStringLiteral("Water the plants"));
        // One change takes three things out of the file: the alert and the repetition depend on
        // the due date and go with it.
        editor.datePickerDidSelectDate(std::nullopt, 0);
        advance(3.5);
        const QByteArray plants = readFile(file(QStringLiteral("tasks/plants.ics")));
        QVERIFY(lines(plants, QStringLiteral("DUE")).isEmpty());
        QVERIFY(lines(plants, QStringLiteral("BEGIN:VALARM")).isEmpty());
        QVERIFY(lines(plants, QStringLiteral("RRULE")).isEmpty());
    }

    // A location alarm chosen in the panel is written as the store's location alarm and read
    // back as such; the location button then removes it.
    void locationAlarmFromThePanel()
    {
        DetailEditor &editor = open(QStringLiteral("Shopping"));
        QSignalSpy asked(&editor, &DetailEditor::locationPanelRequested);
        // The task has no location alarm yet, so the button asks for the panel. The second click,
        // further down, finds an alarm and removes it; the count of requests therefore stays at 1.
        QTest::mouseClick(editor.locationButton(), Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        calstore::Alarm alarm;
        alarm.structuredLocation = calstore::StructuredLocation{
            QStringLiteral("Market"), calstore::GeoLocation{52.52, 13.405}, 250};
        alarm.proximity = calstore::AlarmProximity::Leave;
        editor.didSelectLocationAlarm(alarm);
        advance(3.5);
        // Read again from the file, so that the checks below see what was stored and not what the
        // editor still had in memory.
        refreshAndReselect(QStringLiteral("Shopping"));
        const JVItem shopping = *itemTitled(QStringLiteral("Shopping"));
        QVERIFY(shopping.hasLocation);
        QCOMPARE(shopping.locationTitle, QStringLiteral("Market"));
        // The alarm was set to Leave, which an item gives as 2.
        QCOMPARE(shopping.locationProximity, 2);
        QCOMPARE(shopping.locationRadius, 250.0);
        QVERIFY(editor.locationMap()->isVisibleTo(&editor));
        QVERIFY(editor.locationMap()->leaving());
        QTest::mouseClick(editor.locationButton(), Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        advance(3.5);
        refreshAndReselect(QStringLiteral("Shopping"));
        QVERIFY(!itemTitled(QStringLiteral("Shopping"))->hasLocation);
    }

    // Return ends the title's edit; a refresh of the task shows it again, and what is typed
    // when the title has the focus again goes after the title, not before it.
    void titleTypedAfterReturnFollowsTheTitle()
    {
        DetailEditor &editor = open(QStringLiteral("Water the plants"));
        typeInto(editor.titleField(), QStringLiteral(" daily"));
        QTest::keyClick(editor.titleField(), Qt::Key_Return);
        // Return ends the edit of a title instead of putting a line break into it.
        QVERIFY(!editor.titleField()->hasFocus());
        advance(3.5);
        refreshAndReselect(QStringLiteral("Water the plants daily"));
        // The window gives the focus back to its field as it comes back to the front.
        editor.titleField()->setFocus(Qt::ActiveWindowFocusReason);
        // Typed without typeInto(), which would move the cursor to the end itself and so hide
        // where the field had left it. A cursor put back to the start by the refresh would give
        // "!Water the plants daily".
        QTest::keyClicks(editor.titleField(), QStringLiteral("!"));
        editor.exitTextFieldIfFocused();
        advance(3.5);
        QCOMPARE(
            lines(readFile(file(QStringLiteral("tasks/plants.ics"))), QStringLiteral("SUMMARY")),
            QStringList{QStringLiteral("SUMMARY:Water the plants daily!")});
    }

    // The form at the widths of the pane: no sideways scrolling, every text whole or elided,
    // a label for each field; an event's end is not called its due date.
    void formFitsThePane_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("labels");
        const QString task = QString::fromUtf8(kPassport);
        const QString event = QStringLiteral("Conference");
        // The labels are listed in the order of the form's rows, and the comparison in the test
        // respects that order.
        const QStringList taskLabels{QStringLiteral("Start"),    QStringLiteral("Due"),
                                     QStringLiteral("Alert"),    QStringLiteral("Repeat"),
                                     QStringLiteral("Place"),    QStringLiteral("Files"),
                                     QStringLiteral("Priority"), QStringLiteral("List")};
        // An event's calendar is a calendar, not a list.
        const QStringList eventLabels{QStringLiteral("Starts"), QStringLiteral("Ends"),
                                      QStringLiteral("Calendar")};
        // Three widths with two items each make six rows. The width is part of the row's name, so
        // a failure tells at once which size is too narrow.
        for (const int width : {260, 320, 480}) {
            QTest::addRow("task with every field, %d px", width) << width << task << taskLabels;
            QTest::addRow("event with a long range, %d px", width) << width << event << eventLabels;
        }
    }
    // At every width of the pane an event's start and end wrap between the weekday, the day
    // and the time, never inside one of them ("9:15" on one line and "AM" on the next).
    void eventDatesWrapBetweenTheirParts()
    {
        QVERIFY(m_fixture->write(
            QStringLiteral("home/calendar/conference.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//khal//NONSGML v0.11//EN\r\n"
            "BEGIN:VEVENT\r\nUID:conference-0001\r\nSUMMARY:Conference\r\n"
            "DTSTART;TZID=Europe/Berlin:20270127T091500\r\n"
            "DTEND;TZID=Europe/Berlin:20270129T174500\r\n"
            "DTSTAMP:20261201T090000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
        m_session->refresh();
        settle();
        DetailEditor &editor = open(QStringLiteral("Conference"));
        // The value uses no-break spaces to hold its parts together. They are turned into ordinary
        // ones on both sides, in a copy of the text, so that the comparison does not depend on
        // which kind is used.
        const auto spaced = [](QString text) {
            return text.replace(QChar::Nbsp, QLatin1Char(' '));
        };
        // From 220 to 480 px in steps of 4, which is 66 widths: a bad break may show up only
        // within a small range that a few chosen sizes would miss.
        for (int width = 220; width <= 480; width += 4) {
            editor.resize(width, 700);
            QCoreApplication::processEvents();
            for (QPushButton *button : {editor.startDateButton(), editor.dueDateButton()}) {
                auto *value = qobject_cast<DetailRowButton *>(button);
                QVERIFY(value && value->isVisibleTo(&editor));
                // An elided value leaves out some of its text, so a missing part would say nothing
                // about where the lines break.
                if (value->isElided())
                    continue;
                const QStringList shown = value->shownLines();
                // Each part between commas must stand complete in one of the lines shown. If a
                // time such as "9:15 AM" were broken after "9:15", no single line would contain it
                // and the check would fail.
                for (const QString &part : spaced(value->text()).split(QStringLiteral(", "))) {
                    const bool whole =
                        std::any_of(shown.begin(), shown.end(), [&](const QString &line) {
                            return spaced(line).contains(part);
                        });
                    QVERIFY2(whole, qPrintable(QStringLiteral("%1 px, %2: %3")
                                                   .arg(width)
                                                   .arg(button->objectName(),
                                                        shown.join(QStringLiteral(" / ")))));
                }
            }
        }
    }

    void formFitsThePane()
    {
        QFETCH(int, width);
        QFETCH(QString, title);
        QFETCH(QStringList, labels);
        // Has to be set before the item is opened, or the form would have no "Start" row for the
        // task.
        JVUser::shared().defaults().setBool(QStringLiteral("v3UseStartDate"), true);
        // Every row of the form gets a value, and long ones where possible. The two alarms differ:
        // one has a fixed time and fills "Alert", the other has a place and fills "Place".
        QVERIFY(m_fixture->write(
            QStringLiteral("home/tasks/passport.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//todoman//NONSGML v4//EN\r\n"
            "BEGIN:VTODO\r\nUID:passport-0001\r\nSUMMARY:" +
                QByteArray(kPassport) +
                "\r\nDTSTART;TZID=Europe/Berlin:20270111T081500\r\n"
                "DUE;TZID=Europe/Berlin:20270120T173000\r\n"
                "RRULE:FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=20;COUNT=12\r\n"
                "PRIORITY:1\r\nURL:https://citizens-office.example.org/appointments/passport\r\n"
                "DESCRIPTION:Bring two photos\\n\\n[ ] Photos\\n[ ] Old passport\\n"
                "[ ] Fee of 70 euros in cash\r\n"
                "DTSTAMP:20261201T090000Z\r\nCREATED:20261201T090000Z\r\n"
                "LAST-MODIFIED:20261210T090000Z\r\n"
                "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\n"
                "TRIGGER;VALUE=DATE-TIME:20270119T070000Z\r\nEND:VALARM\r\n"
                "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:PT0S\r\n"
                "X-APPLE-PROXIMITY:ARRIVE\r\nX-APPLE-STRUCTURED-LOCATION;VALUE=URI;"
                "X-TITLE=\"Citizens' office, Market Square 1\";X-APPLE-RADIUS=150:"
                "geo:52.5200,13.4050\r\nEND:VALARM\r\n"
                "END:VTODO\r\nEND:VCALENDAR\r\n"));
        QVERIFY(m_fixture->write(
            QStringLiteral("home/calendar/conference.ics"),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//khal//NONSGML v0.11//EN\r\n"
            "BEGIN:VEVENT\r\nUID:conference-0001\r\nSUMMARY:Conference\r\n"
            "DTSTART;TZID=Europe/Berlin:20270127T091500\r\n"
            "DTEND;TZID=Europe/Berlin:20270129T174500\r\n"
            "DTSTAMP:20261201T090000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"));
        m_session->refresh();
        settle();
        DetailEditor &editor = open(title);
        editor.resize(width, 700);
        // Handled twice, because laying out the new size in the first round can post further
        // layout work for the second.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        auto *scroll = editor.findChild<QScrollArea *>(QStringLiteral("detailScroll"));
        QVERIFY(scroll);
        // A maximum of 0 means there is nothing to scroll to sideways. The width of the content is
        // compared as well, with both numbers in the message if it does not fit.
        QCOMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        QVERIFY2(editor.contentWidget()->width() <= scroll->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2")
                                .arg(editor.contentWidget()->width())
                                .arg(scroll->viewport()->width())));
        const QStringList clipped = clippedTexts(&editor);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(" | "))));
        QCOMPARE(formLabels(&editor), labels);
        // The title wraps onto more lines rather than being cut.
        QCOMPARE(editor.titleField()->horizontalScrollBar()->maximum(), 0);
    }

    // One line of quick-action buttons: those that fit the width, the rest in the menu of the
    // "more" button at its end, which runs them like the buttons.
    void quickActionsOnOneLine_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("overflow");
        QTest::newRow("nine in 240 px") << 240 << 9 << true;
        QTest::newRow("nine in 460 px") << 460 << 9 << true;
        QTest::newRow("two in 240 px") << 240 << 2 << false;
        QTest::newRow("nine in 1000 px") << 1000 << 9 << false;
    }
    void quickActionsOnOneLine()
    {
        QFETCH(int, width);
        QFETCH(int, count);
        QFETCH(bool, overflow);
        QList<QVariantMap> actions;
        for (int i = 0; i < count; ++i)
            actions << QVariantMap{{QStringLiteral("title"), QStringLiteral("Action %1").arg(i)}};
        QuickActionStrip strip;
        strip.setLayoutShape(false, 3);
        // The height is that of exactly one line, so a button that wrapped would fall outside the
        // viewport and be found below.
        strip.setFixedSize(width, QuickActionStrip::kLineHeight);
        strip.setQuickActions(actions);
        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip));
        QCOMPARE(strip.horizontalScrollBar()->isVisible(), false);
        QCOMPARE(strip.overflowButton()->isVisible(), overflow);
        const int shown = strip.shownCount();
        // The two ways of asking must agree: the "more" button is there exactly when some action
        // has no button of its own.
        QCOMPARE(shown == count, !overflow);
        for (int row = 0; row < count; ++row) {
            const QRect button = strip.visualRect(strip.model()->index(row, 0));
            if (row < shown) {
                // A button that is shown must lie completely inside the viewport and at its top
                // edge. The remaining rows must really be hidden, not just lie beyond the edge.
                QVERIFY(strip.viewport()->rect().contains(button));
                QCOMPARE(button.top(), 0);
            } else {
                QVERIFY(strip.isRowHidden(row));
            }
        }
        if (overflow) {
            QVERIFY(strip.overflowButton()->geometry().right() <= width);
            QSignalSpy clicked(&strip, &QuickActionStrip::quickActionClicked);
            // The menu is filled when it is about to open. Sending the signal by hand fills it
            // without opening a popup, which would take over the input of the test.
            emit strip.overflowMenu()->aboutToShow();
            const QList<QAction *> entries = strip.overflowMenu()->actions();
            // The menu goes on where the buttons stop. With nine actions and four buttons it would
            // hold five entries, from "Action 4" to "Action 8".
            QCOMPARE(entries.size(), count - shown);
            QCOMPARE(entries.constFirst()->text(), QStringLiteral("Action %1").arg(shown));
            // An entry of the menu sends the same signal as a button, with the data of its own
            // action. The last one is used because an index counted from the start of the menu
            // would name a different action.
            entries.constLast()->trigger();
            QCOMPARE(clicked.size(), 1);
            QCOMPARE(clicked.first().at(0).toMap().value(QStringLiteral("title")).toString(),
                     QStringLiteral("Action %1").arg(count - 1));
        }
    }

    void sectionsFollowTheSettings()
    {
        JVUser::shared().setValue(SettingsKey::taskDetailOrder, QVariantList{3, 2, 1, 0});
        JVUser::shared().setValue(SettingsKey::quickActionRows, 9);
        DetailEditor &editor = open(QStringLiteral("Shopping"));
        editor.adjustOrder();
        QCOMPARE(editor.sectionOrder(), (QList<int>{3, 2, 1, 0}));
        // The height is optional; -1 stands for "none" and makes the comparison fail with a
        // readable value.
        QCOMPARE(editor.stripHeight().value_or(-1), 200);
        // Focus mode hides the strip and the form's buttons. Switching it off again must bring
        // back the due date, which checks that the mode leaves no lasting change.
        editor.setItemFocusMode(true);
        QCoreApplication::processEvents();
        QVERIFY(!editor.quickActionStrip()->isVisibleTo(&editor));
        QVERIFY(!editor.dueDateButton()->isVisibleTo(&editor));
        editor.setItemFocusMode(false);
        QCoreApplication::processEvents();
        QVERIFY(editor.dueDateButton()->isVisibleTo(&editor));
    }

    void linkRowShowsTheFirstLink()
    {
        DetailEditor &editor = open(QStringLiteral("Water the plants"));
        QVERIFY(editor.linkRow()->isVisibleTo(&editor));
        // The button shows just the host of the link, "example.org", and not its full address. The
        // button beside it is there for further links.
        QCOMPARE(editor.linkButton()->text(), QStringLiteral("example.org"));
        QVERIFY(editor.linkMoreButton()->isVisibleTo(&editor));
        // Shows the next item in the same editor, so the row has to be hidden again and must not
        // keep the link of the task before.
        open(QStringLiteral("Shopping"));
        QVERIFY(!editor.linkRow()->isVisibleTo(&editor));
    }

    void textEditingSheet_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("typed"); // "<clear>" empties the text
        QTest::addColumn<QString>("result");
        QTest::addColumn<bool>("changed");
        QTest::newRow("untouched") << "Plan the week"
                                   << ""
                                   << "Plan the week" << false;
        QTest::newRow("edited") << "Plan"
                                << " more"
                                << "Plan more" << true;
        // "\b" is sent as a Backspace key. Keys were pressed, but the text ends as it was given,
        // so `changed` must be false: it compares the texts and does not count the typing.
        QTest::newRow("edited and restored") << "Plan"
                                             << "x\b"
                                             << "Plan" << false;
        QTest::newRow("cleared") << "Plan"
                                 << "<clear>"
                                 << "" << true;
        QTest::newRow("empty given") << ""
                                     << ""
                                     << "" << false;
    }
    void textEditingSheet()
    {
        QFETCH(QString, given);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QFETCH(bool, changed);
        QWidget owner;
        owner.show();
        TextEditingSheet sheet(&owner);
        sheet.setPreText(given);
        // Set up before the sheet opens so that an answer sent too early would be counted too; the
        // test expects exactly one.
        QSignalSpy finished(&sheet, &TextEditingSheet::editTextDidFinish);
        sheet.open();
        // The typed text is meant to follow the given one, as in "Plan" and " more".
        sheet.textView()->moveCursor(QTextCursor::End);
        if (typed == QStringLiteral("<clear>")) {
            sheet.textView()->clear();
        } else {
            // The characters are sent one at a time so that "\b" can be turned into a real key
            // press between them.
            for (const QChar c : typed) {
                if (c == QLatin1Char('\b'))
                    QTest::keyClick(sheet.textView(), Qt::Key_Backspace);
                else
                    QTest::keyClicks(sheet.textView(), QString(c));
            }
        }
        QTest::mouseClick(sheet.closeButton(), Qt::LeftButton);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toString(), result);
        QCOMPARE(finished.first().at(1).toBool(), changed);
        QVERIFY(!sheet.isVisible());
    }

    void textEditingSheetEscapeGivesNoAnswer()
    {
        QWidget owner;
        owner.show();
        TextEditingSheet sheet(&owner);
        sheet.setPreText(QStringLiteral("Plan"));
        QSignalSpy finished(&sheet, &TextEditingSheet::editTextDidFinish);
        sheet.open();
        // Escape closes the sheet without the finishing signal, unlike the close button. Code that
        // opens the sheet must therefore not wait for an answer in every case.
        QTest::keyClick(&sheet, Qt::Key_Escape);
        QCOMPARE(finished.size(), 0);
        QVERIFY(!sheet.isVisible());
    }
};

JV_TEST_MAIN(TestDetailEditor)
#include "tst_detaileditor.moc"
