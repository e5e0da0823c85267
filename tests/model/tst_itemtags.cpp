// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/SettingsKeys.h"

#include "model/ColorUtils.h"
#include "model/EditServices.h"
#include "model/ItemStoreServices.h"
#include "model/ItemTags.h"
#include "model/JVItem.h"
#include "model/JVUser.h"

using namespace jv;

namespace {

// Records every change handed to the edit transactions and applies it as the default does.
class RecordingEdits : public DefaultEditServices
{
public:
    // One line per call, in call order, so a test can check the texts, their order and that no
    // call was made.
    QStringList changes;
    void changeTitle(JVItem &item, const QString &title) override
    {
        // The call is recorded and then passed to the base class, so the item really changes and
        // later steps of a test work on the result.
        changes.append(QStringLiteral("title: ") + title);
        DefaultEditServices::changeTitle(item, title);
    }
    void changeNotes(JVItem &item, const QString &realNotes) override
    {
        changes.append(QStringLiteral("notes: ") + realNotes);
        DefaultEditServices::changeNotes(item, realNotes);
    }
    void changeSubtasks(JVItem &item, const QList<Subtask> &subtasks) override
    {
        changes.append(QStringLiteral("subtasks: %1").arg(subtasks.size()));
        DefaultEditServices::changeSubtasks(item, subtasks);
    }
};

// A store with fixed answers: one list counts as Exchange, and the attachments are whatever the
// test puts in the map.
class StoreState : public DefaultItemStoreServices
{
public:
    QMap<QString, QStringList> attachments;
    QMap<QString, QStringList> attachmentsData() const override { return attachments; }
    bool isExchangeCalendar(const QString &identifier) const override
    {
        return identifier == QLatin1String("EXCHANGE-LIST");
    }
    QColor calendarColorForIdentifier(const QString &, bool isReminderList) const override
    {
        // The identifier is ignored and the two colours differ, so the colour shows which value of
        // isReminderList the caller passed.
        return isReminderList ? QColor(10, 200, 30) : QColor(200, 10, 30);
    }
};

JVItem task(const QString &title, const QString &realNotes = {},
            const QList<Subtask> &subtasks = {})
{
    JVItem item;
    item.identifier = item.externalIdentifier = QStringLiteral("TAG-TASK");
    item.isTask = true;
    item.title = title;
    item.realNotes = realNotes;
    item.subtasks = subtasks;
    // This uses a separate default object, not the installed recorder, so building an item leaves
    // no line in changes. It has to follow the assignment of subtasks, because the checklist part
    // of the notes is made from them.
    DefaultEditServices().changeNotes(item, realNotes); // notes = real notes + checklist
    return item;
}

} // namespace

// Runs the tag, subtask, colour and attachment helpers on items and on calendar store objects.
// Edits to an item go through the installed EditServices, so the recorder sees them; store objects
// are changed directly.
class TestItemTags : public QObject
{
    Q_OBJECT

    std::shared_ptr<RecordingEdits> m_edits;

private slots:
    void initTestCase() { JVUser::shared().registerDefaults(); }

    void init()
    {
        // A new recorder for each row starts with no changes. The fixture and the installed
        // services share it, so the test can read what the helpers wrote.
        m_edits = std::make_shared<RecordingEdits>();
        EditServices::install(m_edits);
        // Tests switch these shared settings on, so both are reset here. With v3TagOnNotes off a
        // new tag goes to the title.
        JVUser::shared().setValue(SettingsKey::v3TagOnNotes, false);
        JVUser::shared().setValue(SettingsKey::readRemindersTags, false);
    }

    void cleanup()
    {
        // Null puts the default services back, so neither the recorder nor a test's store reaches
        // the next test.
        EditServices::install(nullptr);
        ItemStoreServices::install(nullptr);
    }

    void hasTag_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("expected");
        QTest::newRow("in the title") << "Call Anna #home"
                                      << ""
                                      << "#home" << true;
        QTest::newRow("in a checklist line") << "Call Anna"
                                             << "[ ] ask about #home"
                                             << "#home" << true;
        QTest::newRow("part of a longer word") << "Finish #homework"
                                               << ""
                                               << "#home" << false;
        // The character in front counts as well as the one behind: the x makes "#home" part of a
        // word.
        QTest::newRow("glued to a word in front") << "Finish x#home"
                                                  << ""
                                                  << "#home" << false;
        // Brackets are not part of a word, so the tag between them stands alone.
        QTest::newRow("followed by punctuation") << "Finish (#home), then rest"
                                                 << ""
                                                 << "#home" << true;
        // The first hit, at position 0, is rejected because "work" follows. The search has to go
        // on to the one at position 14.
        QTest::newRow("later whole occurrence") << "#homework and #home"
                                                << ""
                                                << "#home" << true;
        // Finding a tag respects case, while removing one does not, as the "other case, trimmed"
        // row of removeTag_data shows.
        QTest::newRow("case matters") << "Call Anna #Home"
                                      << ""
                                      << "#home" << false;
        // Any text contains the empty string, so an empty tag needs an answer of its own.
        QTest::newRow("empty tag") << "Call Anna"
                                   << ""
                                   << "" << false;
        // The é has to count as a letter; a test for ASCII letters alone would end the word after
        // "#caf" and report a match.
        QTest::newRow("accented letter continues the word") << "#café"
                                                            << ""
                                                            << "#caf" << false;
    }

    void hasTag()
    {
        QFETCH(QString, title);
        QFETCH(QString, notes);
        QFETCH(QString, tag);
        QFETCH(bool, expected);
        JVItem item = task(title);
        // The notes are set as raw text and the item has no subtasks, so the checklist row is
        // found through the notes.
        item.notes = notes;
        QCOMPARE(hasTagText(item, tag), expected);

        calstore::Reminder reminder;
        reminder.title = title;
        // Rows without notes give the reminder absent notes instead of an empty text, which covers
        // that case too.
        reminder.notes = notes.isEmpty() ? std::nullopt : std::optional<QString>(notes);
        QCOMPARE(hasTagText(reminder, tag), expected);
    }

    void remindersTagsOnlyForTheRecord()
    {
        JVItem item = task(QStringLiteral("Call Anna"));
        item.remindersTags = {QStringLiteral("#errand")};
        calstore::Reminder reminder;
        reminder.title = item.title;
        reminder.tags = item.remindersTags;

        QVERIFY(!hasTagText(item, QStringLiteral("#errand")));
        JVUser::shared().setValue(SettingsKey::readRemindersTags, true);
        // Tags read from Reminders count for an item only while the setting is on. The overload
        // for a store reminder ignores its tags even then.
        QVERIFY(hasTagText(item, QStringLiteral("#errand")));
        QVERIFY(!hasTagText(reminder, QStringLiteral("#errand")));
    }

    void addTag()
    {
        JVItem item = task(QString());
        addTagText(item, QStringLiteral("#home"));
        // An empty title becomes the tag alone, without a space in front.
        QCOMPARE(item.title, QStringLiteral("#home"));
        item = task(QStringLiteral("Call Anna"));
        addTagText(item, QStringLiteral("#home"));
        QCOMPARE(item.title, QStringLiteral("Call Anna #home"));

        JVUser::shared().setValue(SettingsKey::v3TagOnNotes, true);
        item =
            task(QStringLiteral("Call Anna"), QString(), {Subtask(QStringLiteral("dial"), false)});
        addTagText(item, QStringLiteral("#home"));
        // The tag becomes the real notes, and the checklist follows after a blank line. The
        // recorded change holds only the real notes, "#home", not the composed text.
        QCOMPARE(item.notes, QStringLiteral("#home\n\n[ ] dial"));
        QCOMPARE(m_edits->changes,
                 (QStringList{"title: #home", "title: Call Anna #home", "notes: #home"}));

        JVItem event = task(QStringLiteral("Meeting"));
        event.isTask = false;
        addTagText(event, QStringLiteral("#work"));
        // "Meeting" does stand in the title as a whole word, so the unchanged title shows that
        // items which are not tasks are left alone. The count of three changes confirms that
        // nothing was written.
        removeTagText(event, QStringLiteral("Meeting"));
        QCOMPARE(event.title, QStringLiteral("Meeting"));
        QCOMPARE(m_edits->changes.size(), 3);
    }

    void removeTag_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("realNotes");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("changes");

        // The title may end up empty; it is still written as a change.
        QTest::newRow("title only the tag") << "#home"
                                            << ""
                                            << "#home" << QStringList{"title: "};
        // Removal ignores case and trims the space left at the end.
        QTest::newRow("other case, trimmed") << "Call Anna #HOME"
                                             << ""
                                             << "#home" << QStringList{"title: Call Anna"};
        // The notes are written before the title, each in a call of its own, and the trailing line
        // break goes with the tag.
        QTest::newRow("notes and title, two changes")
            << "#home Call Anna"
            << "Bring the keys #home\n"
            << "#home" << QStringList{"notes: Bring the keys", "title: Call Anna"};
        // Only the ends are trimmed: taking the tag out of the middle leaves the spaces on both
        // sides, so two stand before "today".
        QTest::newRow("the whole word only")
            << "#homework then #home today"
            << ""
            << "#home" << QStringList{"title: #homework then  today"};
        // Without a match no edit is made at all, not even one that writes the same text.
        QTest::newRow("only a longer word") << "Finish #homework"
                                            << "#homework"
                                            << "#home" << QStringList();
    }

    void removeTag()
    {
        QFETCH(QString, title);
        QFETCH(QString, realNotes);
        QFETCH(QString, tag);
        QFETCH(QStringList, changes);
        // Every row carries a checklist line with the tag in it, so a removal that searched the
        // composed notes would show up as an extra change.
        JVItem item = task(title, realNotes, {Subtask(QStringLiteral("#home keys"), true)});
        removeTagText(item, tag);
        QCOMPARE(m_edits->changes, changes);
        // Checklist lines are not the user's own notes and keep their tags.
        QCOMPARE(item.subtasks.first().title, QStringLiteral("#home keys"));
    }

    void storeObjects()
    {
        calstore::Reminder reminder;
        reminder.title = QStringLiteral("Call Anna");
        reminder.notes = QStringLiteral("[ ] dial");
        addTagText(reminder, QStringLiteral("#home"));
        QCOMPARE(reminder.title, QStringLiteral("Call Anna #home"));
        JVUser::shared().setValue(SettingsKey::v3TagOnNotes, true);
        addTagText(reminder, QStringLiteral("#work"));
        // A reminder has a single notes text, so the checklist is split off first and the tag is
        // put in front of it, with a blank line between.
        QCOMPARE(reminder.notes.value_or(QString()), QStringLiteral("#work\n\n[ ] dial"));
        removeTagText(reminder, QStringLiteral("#WORK"));
        removeTagText(reminder, QStringLiteral("#home"));
        QCOMPARE(reminder.title, QStringLiteral("Call Anna"));
        // Once the tag is gone, one of the two line breaks stays in front of the checklist.
        QCOMPARE(reminder.notes.value_or(QString()), QStringLiteral("\n[ ] dial"));

        calstore::Event event;
        event.title = QStringLiteral("Meeting");
        addTagText(event, QStringLiteral("#work"));
        // Unlike an item that is not a task, a store event does take tags; absent notes become the
        // tag alone.
        QCOMPARE(event.notes.value_or(QString()), QStringLiteral("#work"));
        JVUser::shared().setValue(SettingsKey::v3TagOnNotes, false);
        addTagText(event, QStringLiteral("#work"));
        QCOMPARE(event.title, QStringLiteral("Meeting #work"));
        // The setting only decides where a tag is added. It is off here, yet this one call clears
        // the tag from both the title and the notes.
        removeTagText(event, QStringLiteral("#work"));
        QCOMPARE(event.title, QStringLiteral("Meeting"));
        // The fallback "none" would show if the notes were absent, so this checks that they are
        // present but empty.
        QCOMPARE(event.notes.value_or(QStringLiteral("none")), QString());
        QVERIFY(m_edits->changes.isEmpty()); // store objects are changed, not saved
    }

    void subtasks()
    {
        const Subtask done(QStringLiteral("buy"), true);
        const Subtask open(QStringLiteral("wrap"), false);
        const Subtask later(QStringLiteral("send"), false);
        JVItem item = task(QStringLiteral("Gift"), QString(), {done, open, later});
        QCOMPARE(subtaskProgress(item), (SubtaskProgress{true, 1, 3}));
        QVERIFY(hasIncompleteSubtasks(item));
        // The marked subtasks come back as a new list; the next check shows that the item keeps
        // its own.
        QCOMPARE(subtasksMarked(item, false),
                 (QList<Subtask>{Subtask("buy", false), Subtask("wrap", false),
                                 Subtask("send", false)}));
        QCOMPARE(item.subtasks, (QList<Subtask>{done, open, later}));

        // "buy" is already done, so "wrap" is the first open one. The change hands over the whole
        // list of three, not the single subtask.
        completeFirstIncompleteSubtask(item);
        QCOMPARE(item.subtasks, (QList<Subtask>{done, Subtask("wrap", true), later}));
        QCOMPARE(m_edits->changes, QStringList{"subtasks: 3"});

        // This assignment bypasses the edit services and is not recorded. With nothing left to
        // complete no edit follows, so the count stays at one.
        item.subtasks = {done, done};
        completeFirstIncompleteSubtask(item);
        QCOMPARE(m_edits->changes.size(), 1);
        QVERIFY(!hasIncompleteSubtasks(item));
        item.subtasks.clear();
        // Without subtasks the progress equals a default-made value, and nothing counts as
        // incomplete.
        QCOMPARE(subtaskProgress(item), SubtaskProgress{});
        QVERIFY(!hasIncompleteSubtasks(item));
    }

    void colourExchangeAttachments()
    {
        auto store = std::make_shared<StoreState>();
        store->attachments.insert(QStringLiteral("TAG-TASK"), {QStringLiteral("plan.pdf")});
        store->attachments.insert(QStringLiteral("EMPTY"), {});
        ItemStoreServices::install(store);

        JVItem item = task(QStringLiteral("Plan"));
        // The installed store has a colour for any identifier, so the default colour here shows
        // that an item without a calendar doesn't use the store's answer.
        QCOMPARE(calendarColor(item), defaultItemColor());
        QCOMPARE(calendarColor(item), QColor(39, 69, 95));
        QVERIFY(!isExchange(item));
        item.calendarJVIdentifier = QStringLiteral("EXCHANGE-LIST");
        // The item's isTask decides which colour is asked for: the reminder list's green now, the
        // other one once isTask is false.
        QCOMPARE(calendarColor(item), QColor(10, 200, 30));
        QVERIFY(isExchange(item));
        item.isTask = false;
        QCOMPARE(calendarColor(item), QColor(200, 10, 30));

        QVERIFY(hasAttachments(item));
        // Attachments are looked up by externalIdentifier. An entry with an empty list counts as
        // no attachments, just like a missing entry.
        item.externalIdentifier = QStringLiteral("EMPTY");
        QVERIFY(!hasAttachments(item));
        item.externalIdentifier = QStringLiteral("NONE");
        QVERIFY(!hasAttachments(item));
    }
};

JV_TEST_MAIN(TestItemTags)
#include "tst_itemtags.moc"
