// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/NotesMerge.h"
#include "testmain/TestMain.h"

using namespace jv;

namespace {

// One line a letter: "abc" is the lines a, b, c.
QStringList lines(const QString &letters)
{
    // Starts empty and gains one entry per character, so "" becomes a list with no lines at all,
    // not a list holding one empty line. The rows for emptied notes and for notes built from
    // nothing depend on that.
    QStringList list;
    for (const QChar c : letters)
        list << QString(c);
    return list;
}

} // namespace

// A change the detail editor made on the notes it showed, applied to the notes another program
// wrote since: both changes survive, and only lines both changed differently take ours.
class TestNotesMerge : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this first, then runs mergeLines() once for each row. Every row gives base,
    // ours, theirs and the expected result, in the column order below.
    void mergeLines_data()
    {
        // The column names and types must match the QFETCH calls in mergeLines(), which look them
        // up by name at run time.
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("merged");
        QTest::newRow("only ours changed") << "abc"
                                           << "aXc"
                                           << "abc"
                                           << "aXc";
        QTest::newRow("only theirs changed") << "abc"
                                             << "abc"
                                             << "abY"
                                             << "abY";
        QTest::newRow("different lines") << "abcd"
                                         << "aXcd"
                                         << "abcY"
                                         << "aXcY";
        // Ours replaces b and theirs replaces c. The two regions meet but share no base line, so
        // this is no conflict and both replacements stay.
        QTest::newRow("neighbouring lines") << "abcd"
                                            << "aXcd"
                                            << "abYd"
                                            << "aXYd";
        // A removal next to a replacement is no conflict either: a goes with theirs, b becomes X
        // with ours, and c is left.
        QTest::newRow("theirs removed the line before ours") << "abc"
                                                             << "aXc"
                                                             << "bc"
                                                             << "Xc";
        QTest::newRow("theirs removed the line after ours") << "abc"
                                                            << "Xbc"
                                                            << "ac"
                                                            << "Xc";
        // Both insert at the same point, after b. Neither text is dropped, and ours comes first,
        // which fixes the order as XY and not YX.
        QTest::newRow("both appended") << "ab"
                                       << "abX"
                                       << "abY"
                                       << "abXY";
        QTest::newRow("both inserted at the top") << "ab"
                                                  << "Xab"
                                                  << "Yab"
                                                  << "XYab";
        // Identical changes count as one. Treating them as two separate edits would give aXXc.
        QTest::newRow("the same change once") << "abc"
                                              << "aXc"
                                              << "aXc"
                                              << "aXc";
        // The X between a and b is in both versions and must appear once, while the Z only theirs
        // has is still added after b.
        QTest::newRow("the same insertion once beside another") << "ab"
                                                                << "aXb"
                                                                << "aXbZ"
                                                                << "aXbZ";
        // In a true conflict their Y is dropped. The result holds no conflict marker and no second
        // copy of the line.
        QTest::newRow("same line changed differently: ours") << "abc"
                                                             << "aXc"
                                                             << "aYc"
                                                             << "aXc";
        // Theirs replaced b and c with YZ, ours only c with X. The overlap is settled for the
        // whole region, b to c, so our bX stands: b comes back and their Y is lost along with Z.
        QTest::newRow("ours inside a region theirs replaced: ours") << "abcd"
                                                                    << "abXd"
                                                                    << "aYZd"
                                                                    << "abXd";
        // Their removal of every line touches ours: ours stands for the whole region.
        QTest::newRow("theirs emptied it: ours") << "abc"
                                                 << "aXc"
                                                 << ""
                                                 << "aXc";
        QTest::newRow("from nothing") << ""
                                      << "X"
                                      << "Y"
                                      << "XY";
        // With equal lines, content alone can't tell which a was changed. Ours must be read as
        // replacing the second a; read as an insertion of X plus a removal of the last a, it would
        // touch the place where theirs adds Y.
        QTest::newRow("repeated lines keep their places") << "aaaa"
                                                          << "aXaa"
                                                          << "aaaaY"
                                                          << "aXaaY";
    }
    void mergeLines()
    {
        QFETCH(QString, base);
        QFETCH(QString, ours);
        QFETCH(QString, theirs);
        QFETCH(QString, merged);
        QCOMPARE(NotesMerge::mergeLines(lines(base), lines(ours), lines(theirs)), lines(merged));
    }

    // These rows hold whole notes as single strings, with real line breaks. A leading "\n" stands
    // for an empty first line before the checklist, and the merged text must keep it.
    void mergeNotes_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("merged");
        // Their extra line moves Milk down by one, so our tick has to follow the line's content
        // and not its line number.
        QTest::newRow("our tick, their new text")
            << "Call first\n\n[ ] Milk\n[ ] Eggs"
            << "Call first\n\n[x] Milk\n[ ] Eggs"
            << "Call first\nAsk for oat milk\n\n[ ] Milk\n[ ] Eggs"
            << "Call first\nAsk for oat milk\n\n[x] Milk\n[ ] Eggs";
        QTest::newRow("our tick, their tick of the next line") << "\n[ ] Milk\n[ ] Eggs\n[ ] Bread"
                                                               << "\n[x] Milk\n[ ] Eggs\n[ ] Bread"
                                                               << "\n[ ] Milk\n[x] Eggs\n[ ] Bread"
                                                               << "\n[x] Milk\n[x] Eggs\n[ ] Bread";
        // No version ends in a line break, so the merge has to put one between Eggs and Tea when
        // it joins the two additions.
        QTest::newRow("our new subtask, their new subtask") << "\n[ ] Milk"
                                                            << "\n[ ] Milk\n[ ] Eggs"
                                                            << "\n[ ] Milk\n[ ] Tea"
                                                            << "\n[ ] Milk\n[ ] Eggs\n[ ] Tea";
        QTest::newRow("their checklist added to plain notes") << "Plan"
                                                              << "Plan"
                                                              << "Plan\n\n[ ] Book the room"
                                                              << "Plan\n\n[ ] Book the room";
        QTest::newRow("theirs unchanged: ours as it stands") << "[ ] Milk"
                                                             << "[x] Milk"
                                                             << "[ ] Milk"
                                                             << "[x] Milk";
        // There is no blank line before the checkbox and plain text follows it. The result must
        // equal theirs character for character, so adding a blank line or reordering the text
        // would fail here.
        QTest::newRow("ours unchanged: theirs as it stands, not rewritten")
            << "[ ] Milk"
            << "[ ] Milk"
            << "Note\n[ ] Milk\nmore"
            << "Note\n[ ] Milk\nmore";
        // The merge works on whole lines: the tick and the rename hit the same line, so ours wins
        // and the new name is lost. The two are not combined into "[x] Oat milk".
        QTest::newRow("our tick of a subtask they renamed: ours") << "\n[ ] Milk\n[ ] Eggs"
                                                                  << "\n[x] Milk\n[ ] Eggs"
                                                                  << "\n[ ] Oat milk\n[ ] Eggs"
                                                                  << "\n[x] Milk\n[ ] Eggs";
    }
    void mergeNotes()
    {
        QFETCH(QString, base);
        QFETCH(QString, ours);
        QFETCH(QString, theirs);
        QFETCH(QString, merged);
        // Compares the strings exactly, so a line break added or lost at either end fails the row.
        QCOMPARE(NotesMerge::mergeNotes(base, ours, theirs), merged);
    }

    // Long notes with a change near each end merge without comparing every pair of lines.
    void longNotes()
    {
        QStringList base;
        // A table of every pair of lines would need 20000 x 20000, or 400 million, entries for one
        // comparison. The numbering keeps all lines distinct, so each has just one possible match.
        for (int i = 0; i < 20000; ++i)
            base << QStringLiteral("line %1").arg(i);
        // The copy shares its data with base until the first write through operator[], which
        // detaches it, so base stays unchanged.
        QStringList ours = base;
        ours[10] = QStringLiteral("ours");
        QStringList theirs = base;
        theirs[19990] = QStringLiteral("theirs");
        // Both edits replace a line and none adds or removes one, so indexes 10 and 19990 are
        // still right in the merged list.
        QStringList merged = base;
        merged[10] = QStringLiteral("ours");
        merged[19990] = QStringLiteral("theirs");
        QCOMPARE(NotesMerge::mergeLines(base, ours, theirs), merged);
    }
};

// The .moc include has to follow the class, because a Q_OBJECT class defined in a .cpp gets its
// generated code compiled into that same file.
JV_TEST_MAIN(TestNotesMerge)
#include "tst_notesmerge.moc"
