// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/TextMerge.h"

using namespace jv;

// Runs TextMerge::merge over a table of three-way merges, where a row holds a base text, two texts
// that grew from it and the result expected. merge_data() declares the four columns and fills the
// rows; Qt Test then calls merge() once per row, which fetches the columns by the same names.
// Together the rows fix the order of additions made at one place, the winner when one span was
// rewritten on both sides, and that an addition found on both sides is kept once.
class TestTextMerge : public QObject
{
    Q_OBJECT

private slots:
    void merge_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("merged");

        QTest::newRow("only mine changed") << "a"
                                           << "a\nb"
                                           << "a"
                                           << "a\nb";
        QTest::newRow("only theirs changed") << "a"
                                             << "a"
                                             << "a[x]"
                                             << "a[x]";
        QTest::newRow("same change") << "a"
                                     << "a\nb"
                                     << "a\nb"
                                     << "a\nb";
        // Two additions at the same place are both kept, theirs first: "[O0]" stays directly
        // behind "a", and mine follows with the line break it brought along.
        QTest::newRow("both appended") << "a"
                                       << "a\n[J0]"
                                       << "a[O0]"
                                       << "a[O0]\n[J0]";
        // Neither side contains a line break here, so the one between the two marks has to come
        // from the merge itself.
        QTest::newRow("both wrote empty notes") << ""
                                                << "[J0]"
                                                << "[O0]"
                                                << "[O0]\n[J0]";
        QTest::newRow("both added a line") << "a\n"
                                           << "a\nmine"
                                           << "a\ntheirs"
                                           << "a\ntheirs\nmine";
        // Of mine's two additions, theirs already holds "\n[J0]", mixed with marks of its own.
        // Just "\n[J1]" is left to add, at the end.
        QTest::newRow("appends already written are not doubled") << "a"
                                                                 << "a\n[J0]\n[J1]"
                                                                 << "a[O0]\n[J0][O1]"
                                                                 << "a[O0]\n[J0][O1]\n[J1]";
        QTest::newRow("mine already in the file") << "a"
                                                  << "a\n[J0]"
                                                  << "a\n[J0][O0]"
                                                  << "a\n[J0][O0]";
        QTest::newRow("a line added before the checklist, one after it")
            << "text\n\n[ ] milk"
            << "text\nmore\n\n[ ] milk"
            << "text\n\n[ ] milk\n[ ] eggs"
            << "text\nmore\n\n[ ] milk\n[ ] eggs";
        QTest::newRow("changes at both ends") << "one\ntwo\nthree"
                                              << "ONE\ntwo\nthree"
                                              << "one\ntwo\nTHREE"
                                              << "ONE\ntwo\nTHREE";
        // Two additions are joined, but two replacements of the same text are not: "two" became
        // "mine" and "theirs", and one of them has to go.
        QTest::newRow("the same span changed: mine wins") << "one\ntwo"
                                                          << "one\nmine"
                                                          << "one\ntheirs"
                                                          << "one\nmine";
        QTest::newRow("theirs removed a line, mine appended") << "one\ntwo\nthree"
                                                              << "one\ntwo\nthree\nfour"
                                                              << "one\nthree"
                                                              << "one\nthree\nfour";
        // Each emoji takes two QString units, and these two differ in their last UTF-8 byte alone,
        // so they share the first unit. A merge that worked unit by unit could split the pair.
        QTest::newRow("surrogate pairs stay whole")
            << QString::fromUtf8("\xF0\x9F\x98\x80") << QString::fromUtf8("\xF0\x9F\x98\x81")
            << QString::fromUtf8("\xF0\x9F\x98\x80!") << QString::fromUtf8("\xF0\x9F\x98\x81!");
    }

    void merge()
    {
        QFETCH(QString, base);
        QFETCH(QString, mine);
        QFETCH(QString, theirs);
        QFETCH(QString, merged);
        // The argument order matters: with mine and theirs swapped, the rows where both sides add
        // text would come out in the other order.
        QCOMPARE(TextMerge::merge(base, mine, theirs), merged);
    }
};

JV_TEST_MAIN(TestTextMerge)
#include "tst_textmerge.moc"
