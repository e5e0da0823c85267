// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/ChecklistNotes.h"
#include "model/Subtask.h"
#include "platform/calstore/CalendarTypes.h"

using namespace jv;

namespace {

// "o:title" is an open subtask, "x:title" a completed one; entries joined by '|'.
QList<Subtask> subtasksFrom(const QString &compact)
{
    QList<Subtask> result;
    // Null means no subtasks. An empty text that is not null would be split into one empty entry
    // and give a subtask without a title.
    if (compact.isNull())
        return result;
    // The first two characters are the prefix, and any prefix other than "x:" gives an open
    // subtask. A title must not contain '|', since it would be split there.
    for (const QString &entry : compact.split(u'|'))
        result.append(Subtask(entry.mid(2), entry.startsWith(u"x:")));
    return result;
}

// The reverse of subtasksFrom(). No subtasks give a null text, while a single open one with an
// empty title gives "o:", so the two cases stay distinct in the comparisons.
QString compactFrom(const QList<Subtask> &subtasks)
{
    if (subtasks.isEmpty())
        return QString();
    QStringList entries;
    for (const Subtask &subtask : subtasks)
        entries.append((subtask.completed ? u"x:" : u"o:") + subtask.title);
    return entries.join(u'|');
}

} // namespace

// Tests three written forms of subtasks: checklist lines at the end of a reminder's notes, a
// one-line report text and pasteboard data. The notes must survive reading and writing back
// without change or growth, so most tests go in both directions. The report and the pasteboard
// lose some details, and their rows fix which ones.
class TestItemNotes : public QObject
{
    Q_OBJECT

private slots:
    // A line is a subtask if, after any indentation, it begins with "[ ] " or "[x] ". The
    // remaining lines, joined by LF, are the real notes, less one final LF when there was a
    // checklist.
    void parse_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("realNotes");
        QTest::addColumn<QString>("subtasks");

        // The two LFs form the blank line between text and checklist. Neither belongs to the real
        // notes.
        QTest::newRow("written notes") << "Buy milk\n\n[ ] a\n[x] b"
                                       << "Buy milk"
                                       << "o:a|x:b";
        // With no text before the checklist a single LF is the separator, so the real notes are
        // empty and not a line break.
        QTest::newRow("empty real notes") << "\n[ ] a\n[x] b"
                                          << ""
                                          << "o:a|x:b";
        // Text below the checklist is not lost; it joins the text above.
        QTest::newRow("checklist between text lines") << "x\n[ ] a\ny"
                                                      << "x\ny"
                                                      << "o:a";
        QTest::newRow("upper-case X is text") << "[X] a"
                                              << "[X] a" << QString();
        QTest::newRow("marker without space is text") << "[x]a\n[ ]b"
                                                      << "[x]a\n[ ]b" << QString();
        // The space after the bracket completes the marker, so this is a subtask with an empty
        // title, whereas "[ ]b" in the row above is text.
        QTest::newRow("marker alone: empty title") << "[ ] "
                                                   << ""
                                                   << "o:";
        // Just one space belongs to the marker. The second one and those at the end are part of
        // the title.
        QTest::newRow("title kept untrimmed") << "[ ]  two  "
                                              << ""
                                              << "o: two  ";
        QTest::newRow("no checklist keeps final LF") << "text\n"
                                                     << "text\n"
                                                     << QString();
        // Without the subtask line "a\n\nc\n" is left, and one final LF is dropped. In the row
        // above there is no checklist, so the final LF stays.
        QTest::newRow("one final LF dropped with a checklist") << "a\n\n[ ] b\nc\n"
                                                               << "a\n\nc"
                                                               << "o:b";
        QTest::newRow("indented by spaces and tabs") << "Buy\n\n  [ ] a\n\t[x] b"
                                                     << "Buy"
                                                     << "o:a|x:b";
        QTest::newRow("CRLF is one break") << "Buy\r\n\r\n[ ] a\r\n[x] b"
                                           << "Buy"
                                           << "o:a|x:b";
        // Line breaks become LF even when there is no checklist to take out.
        QTest::newRow("CRLF without checklist") << "a\r\nb\r\n"
                                                << "a\nb\n"
                                                << QString();
        // The literal is split after \x0b because the f that follows is a hexadecimal digit and
        // would be read as part of the escape.
        QTest::newRow("lone CR and other breaks")
            << QStringLiteral("a\rb\u2028c\u0085[ ] d\u2029[x] e\x0b"
                              "f\x0cg")
            << "a\nb\nc\nf\ng"
            << "o:d|x:e";
        // The first CR is a break of its own and the second pairs with the LF, which leaves one
        // empty line between a and b.
        QTest::newRow("CR CR LF is two breaks") << "a\r\r\nb"
                                                << "a\n\nb" << QString();
        // The marker stands inside the line and not at its start, so the whole line stays in the
        // real notes.
        QTest::newRow("older data block is text") << "note\n..jv3[x]jv3\n\n[ ] s"
                                                  << "note\n..jv3[x]jv3"
                                                  << "o:s";
        QTest::newRow("empty") << ""
                               << "" << QString();
    }

    void parse()
    {
        QFETCH(QString, notes);
        QFETCH(QString, realNotes);
        QFETCH(QString, subtasks);

        const ChecklistNotes::Parsed parsed = ChecklistNotes::parse(std::optional<QString>(notes));
        QCOMPARE(parsed.realNotes, realNotes);
        QCOMPARE(compactFrom(parsed.subtasks), subtasks);
        // The functions that return only one part must agree with the full parse.
        QCOMPARE(ChecklistNotes::realNotes(notes), realNotes);
        QCOMPARE(compactFrom(ChecklistNotes::subtasks(notes)), subtasks);
    }

    // Notes that are absent read the same as empty ones: no text and no subtasks.
    void absentNotesHaveNothing()
    {
        QCOMPARE(ChecklistNotes::parse(std::optional<QString>()), ChecklistNotes::Parsed{});
    }

    // Reading and writing back the same subtasks: notes in our own form come back byte for
    // byte; notes of other clients (indented, CRLF, checklist in the middle) take our form
    // once and then stay as they are, so repeated rewrites never grow the notes.
    void rewrite_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("rewritten");

        QTest::newRow("our form") << "Buy milk\n\n[ ] a\n[x] b"
                                  << "Buy milk\n\n[ ] a\n[x] b";
        QTest::newRow("our form, empty real notes") << "\n[ ] a"
                                                    << "\n[ ] a";
        QTest::newRow("multi-line real notes") << "l1\n\nl3\n\n[x] z"
                                               << "l1\n\nl3\n\n[x] z";
        // With nothing to append, the final LF must stay, or each save would change the notes.
        QTest::newRow("no subtasks") << "just text\n"
                                     << "just text\n";
        QTest::newRow("trailing spaces of a title") << "t\n\n[ ] a  "
                                                    << "t\n\n[ ] a  ";
        // The text lines are joined first and the checklist is written after them, so the position
        // of a subtask between two lines is not kept.
        QTest::newRow("checklist moved below the text") << "x\n[ ] a\ny"
                                                        << "x\ny\n\n[ ] a";
        QTest::newRow("indented") << "Buy\n\n  [ ] a\n\t[x] b"
                                  << "Buy\n\n[ ] a\n[x] b";
        QTest::newRow("CRLF") << "Line 1\r\nLine 2\r\n\r\n[ ] a\r\n[x] b"
                              << "Line 1\nLine 2\n\n[ ] a\n[x] b";
        QTest::newRow("CRLF, checklist only") << "\r\n[ ] a\r\n[ ] b"
                                              << "\n[ ] a\n[ ] b";
        // Taking out the subtask leaves "t\n\n", which loses one LF; the separator then adds two,
        // which makes three. Reading that again gives "t\n", so the next rewrite changes nothing.
        QTest::newRow("final LF after the checklist") << "t\n\n[ ] a\n"
                                                      << "t\n\n\n[ ] a";
    }

    void rewrite()
    {
        QFETCH(QString, notes);
        QFETCH(QString, rewritten);

        const auto once = ChecklistNotes::withSubtasks(notes, ChecklistNotes::subtasks(notes));
        QCOMPARE(once, std::optional<QString>(rewritten));
        // The second pass must return its input, which shows that the first one has reached the
        // final form.
        const auto twice = ChecklistNotes::withSubtasks(once, ChecklistNotes::subtasks(once));
        QCOMPARE(twice, once);
        // Replacing the real notes by themselves is the same rewrite.
        QCOMPARE(ChecklistNotes::withRealNotes(once, ChecklistNotes::realNotes(once)), once);
    }

    // The separator depends on the text: two LFs after real notes, one when they are empty and
    // none when there are no subtasks.
    void writtenNotes_data()
    {
        QTest::addColumn<QString>("realNotes");
        QTest::addColumn<QString>("subtasks");
        QTest::addColumn<QString>("notes");

        QTest::newRow("two LFs after text") << "Memo"
                                            << "o:Milk|x:Bread"
                                            << "Memo\n\n[ ] Milk\n[x] Bread";
        QTest::newRow("one LF after nothing") << ""
                                              << "o:Milk|x:Bread"
                                              << "\n[ ] Milk\n[x] Bread";
        QTest::newRow("no subtasks") << "Memo" << QString() << "Memo";
        QTest::newRow("nothing at all") << "" << QString() << "";
    }

    // A subtask title is one line when written: a line break in it would make a subtask of its
    // own, or with "[x] " after it a fake completed one.
    void aSubtaskTitleIsOneLine()
    {
        const QList<Subtask> subtasks{Subtask(QStringLiteral("Milk\n[x] Eggs\r\nCheese"), false),
                                      Subtask(QStringLiteral("Bread\u2028rye"), true)};
        const QString notes = ChecklistNotes::writtenNotes(QStringLiteral("Memo"), subtasks);
        // Every line break character becomes one space, so CR and LF together leave two spaces
        // between Eggs and Cheese. U+2028 is replaced as well, because parse() treats it as a
        // break.
        QCOMPARE(notes, QStringLiteral("Memo\n\n[ ] Milk [x] Eggs  Cheese\n[x] Bread rye"));
        const ChecklistNotes::Parsed back = ChecklistNotes::parse(QStringView(notes));
        // With the breaks left in, Eggs would be read as a third subtask, and Cheese and rye would
        // move into the real notes.
        QCOMPARE(back.subtasks.size(), 2);
        QVERIFY(!back.subtasks.first().completed);
    }

    void writtenNotes()
    {
        QFETCH(QString, realNotes);
        QFETCH(QString, subtasks);
        QFETCH(QString, notes);

        QCOMPARE(ChecklistNotes::writtenNotes(realNotes, subtasksFrom(subtasks)), notes);
        // What was written must be read back as the same two parts, including the row with empty
        // real notes and its single LF.
        const ChecklistNotes::Parsed back = ChecklistNotes::parse(QStringView(notes));
        QCOMPARE(back.realNotes, realNotes);
        QCOMPARE(compactFrom(back.subtasks), subtasks);
    }

    void checklistText()
    {
        QCOMPARE(ChecklistNotes::checklistText({}), QString());
        // The checklist text brings one LF of its own, which is all that empty real notes need;
        // after text, the written notes have one more.
        QCOMPARE(ChecklistNotes::checklistText(subtasksFrom("o:a|x:b")), QString("\n[ ] a\n[x] b"));
    }

    // The operations on a reminder replace one part of its notes and must leave the other as it
    // was.
    void reminderOperations()
    {
        calstore::Reminder reminder;
        ChecklistNotes::replaceRealNotes(reminder, "given");
        QCOMPARE(reminder.notes, std::optional<QString>("given"));

        reminder.notes = "abc\n\n[x] z";
        QCOMPARE(ChecklistNotes::realNotes(reminder), QString("abc"));
        QCOMPARE(ChecklistNotes::subtasks(reminder), subtasksFrom("x:z"));
        ChecklistNotes::replaceRealNotes(reminder, "new\ntext");
        QCOMPARE(reminder.notes, std::optional<QString>("new\ntext\n\n[x] z"));
        // Emptying the text keeps the subtask and shortens the separator from two LFs to one.
        ChecklistNotes::replaceRealNotes(reminder, "");
        QCOMPARE(reminder.notes, std::optional<QString>("\n[x] z"));

        reminder.notes = "abc\n\n[x] z";
        // Removing the last subtask takes the separator with it, so the notes end with the text
        // again.
        ChecklistNotes::setSubtasks(reminder, {});
        QCOMPARE(reminder.notes, std::optional<QString>("abc"));
        ChecklistNotes::setSubtasks(reminder, subtasksFrom("o:n"));
        QCOMPARE(reminder.notes, std::optional<QString>("abc\n\n[ ] n"));

        calstore::Reminder noNotes;
        // Setting no subtasks on absent notes leaves them absent and does not turn them into an
        // empty text, so such a reminder is not changed.
        ChecklistNotes::setSubtasks(noNotes, {});
        QCOMPARE(noNotes.notes, std::optional<QString>());
        ChecklistNotes::setSubtasks(noNotes, subtasksFrom("o:n"));
        QCOMPARE(noNotes.notes, std::optional<QString>("\n[ ] n"));
    }

    // The report puts all subtasks on one line with "||" between them, and a single full stop
    // stands for none.
    void reportString_data()
    {
        QTest::addColumn<QString>("subtasks");
        QTest::addColumn<QString>("report");

        QTest::newRow("none") << QString() << ".";
        QTest::newRow("open and completed") << "o:a|x:b"
                                            << "[ ] a||[x] b";
        QTest::newRow("title with inner spaces") << "o:buy  two"
                                                 << "[ ] buy  two";
    }

    void reportString()
    {
        QFETCH(QString, subtasks);
        QFETCH(QString, report);

        QCOMPARE(ChecklistNotes::subtasksReportString(subtasksFrom(subtasks)), report);
        // The full stop has no marker and is read back as no subtasks.
        QCOMPARE(compactFrom(ChecklistNotes::subtasksFromReportString(report)), subtasks);
    }

    // Rows that do not come back as they were written: entries are trimmed, and those without a
    // marker are skipped.
    void reportStringReading_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("subtasks");

        // In notes a marker alone makes a subtask with an empty title; in a report it is dropped.
        QTest::newRow("marker alone is dropped") << "[ ] ||[x] b"
                                                 << "x:b";
        QTest::newRow("trailing white space lost") << "[ ] a \t||[x] b"
                                                   << "o:a|x:b";
        QTest::newRow("leading tab and no-break space")
            << QStringLiteral("\t[ ] a||\u00A0[x] b") << "o:a|x:b";
        // Only white space within a line is trimmed. The LF stays in front of the marker, so the
        // entry does not begin with it and is skipped.
        QTest::newRow("line breaks are not trimmed") << "\n[ ] a" << QString();
        // The separator is not escaped. The text is split into "[ ] a" and "b", and the second
        // part has no marker, so the rest of the title is lost.
        QTest::newRow("|| in a title cuts it") << "[ ] a||b"
                                               << "o:a";
        QTest::newRow("upper-case X skipped") << "[X] a||[ ] b"
                                              << "o:b";
        QTest::newRow("empty text") << "" << QString();
    }

    void reportStringReading()
    {
        QFETCH(QString, report);
        QFETCH(QString, subtasks);
        QCOMPARE(compactFrom(ChecklistNotes::subtasksFromReportString(report)), subtasks);
    }

    void subtaskEquality()
    {
        QVERIFY(Subtask("a", false) == Subtask("a", false));
        QVERIFY(!(Subtask("a", false) == Subtask("a", true)));
        QVERIFY(!(Subtask("a", false) == Subtask("A", false)));
    }

    // The subtask type holds one character for the state, 1 or 0, and then the title. The plain
    // text type holds a circle, a space, the title and an LF, for pasting into other programs.
    void pasteboard_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("readTitle");
        QTest::addColumn<bool>("readCompleted");

        const QString own = SubtaskPasteboard::kSubtaskType;
        const QString text = SubtaskPasteboard::kPlainTextType;
        QTest::newRow("own type, completed") << own << true << QByteArray("1abc") << "abc" << true;
        QTest::newRow("own type, open") << own << false << QByteArray("0abc") << "abc" << false;
        QTest::newRow("plain text, open") << text << false << QByteArray("\xE2\x97\x8B abc\n")
                                          << QStringLiteral("\u25CB abc\n") << false;
        // The filled circle shows the completed state only to a reader. Read back, the whole text
        // becomes the title, circle and LF included, and the subtask is open.
        QTest::newRow("plain text, completed") << text << true << QByteArray("\xE2\x97\x8F abc\n")
                                               << QStringLiteral("\u25CF abc\n") << false;
    }

    void pasteboard()
    {
        QFETCH(QString, type);
        QFETCH(bool, completed);
        QFETCH(QByteArray, data);
        QFETCH(QString, readTitle);
        QFETCH(bool, readCompleted);

        QCOMPARE(SubtaskPasteboard::data(Subtask("abc", completed), type), data);
        // For plain text this does not restore the subtask that was written, which is why the
        // table has its own columns for the result.
        QCOMPARE(SubtaskPasteboard::fromData(data, type), Subtask(readTitle, readCompleted));
    }

    // Data that cannot be read gives a default Subtask, and an unknown type gives no data when
    // writing.
    void pasteboardBadData()
    {
        const QString own = SubtaskPasteboard::kSubtaskType;
        // The state is valid, but the bytes after it are not UTF-8, so the whole entry is rejected
        // and no partly decoded title appears.
        QCOMPARE(SubtaskPasteboard::fromData(QByteArray("1\xFF\xFE"), own), Subtask());
        QCOMPARE(SubtaskPasteboard::fromData(QByteArray(), own), Subtask());
        QCOMPARE(SubtaskPasteboard::fromData(QByteArray("1abc"), "public.data"), Subtask());
        // Any state other than 1 counts as open, and the title is still read.
        QCOMPARE(SubtaskPasteboard::fromData(QByteArray("2abc"), own), Subtask("abc", false));
        QCOMPARE(SubtaskPasteboard::data(Subtask("abc", true), "public.data"), QByteArray());
        // The order is checked too: the subtask type stands first because it is the only one that
        // carries the completed state back.
        QCOMPARE(SubtaskPasteboard::writableTypes(),
                 QStringList({"com.lumbrook.jorvane.subtask", "public.utf8-plain-text"}));
    }
};

JV_TEST_MAIN(TestItemNotes)
#include "tst_itemnotes.moc"
