// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "app/ServicesProvider.h"
#include "storewriter/UrlSchemeTasks.h"

using namespace jv;

// `jorvane --add-text TEXT` and "New Task from Selection": the text, as it is, is the task's
// title, and the first link in it the task's notes.
class TestServicesProvider : public QObject
{
    Q_OBJECT

private slots:
    void firstLinkIsTheNotes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("link");
        QTest::newRow("no link") << "Call the bank about the loan"
                                 << "";
        QTest::newRow("a web link") << "Read https://example.org/a?b=1&c=2 tonight"
                                    << "https://example.org/a?b=1&c=2";
        QTest::newRow("the first of two") << "See http://first.example and https://second.example"
                                          << "http://first.example";
        QTest::newRow("scheme in capitals") << "HTTPS://EXAMPLE.ORG/X"
                                            << "HTTPS://EXAMPLE.ORG/X";
        QTest::newRow("sentence punctuation after it") << "Is it https://example.org/page?!"
                                                       << "https://example.org/page";
        QTest::newRow("quoted") << "the page 'https://example.org/q'."
                                << "https://example.org/q";
        QTest::newRow("in brackets") << "(see https://example.org/x)"
                                     << "https://example.org/x";
        QTest::newRow("a bracket the link opened")
            << "Read https://en.wikipedia.org/wiki/Mercury_(planet) first"
            << "https://en.wikipedia.org/wiki/Mercury_(planet)";
        QTest::newRow("in angle brackets") << "Link: <https://example.org/t>"
                                           << "https://example.org/t";
        QTest::newRow("on a later line") << "Shopping\nmilk\nhttps://shop.example/list\n"
                                         << "https://shop.example/list";
        QTest::newRow("a www address is a web link") << "Book at www.hotel.example/rooms, soon"
                                                     << "http://www.hotel.example/rooms";
        QTest::newRow("a mail link") << "Write to mailto:ann@example.org?subject=Hi"
                                     << "mailto:ann@example.org?subject=Hi";
        QTest::newRow("a mail address is a mail link") << "Ask bob.smith+work@mail.example.com."
                                                       << "mailto:bob.smith+work@mail.example.com";
        QTest::newRow("a mail message") << "Answer message:%3C1234@mail.example%3E today"
                                        << "message:%3C1234@mail.example%3E";
        QTest::newRow("a link before a mail address") << "https://a.example then carl@b.example"
                                                      << "https://a.example";
        QTest::newRow("a mail address before a link") << "carl@b.example then https://a.example"
                                                      << "mailto:carl@b.example";
        QTest::newRow("other schemes are no links") << "Open ftp://files.example/x or file:///etc"
                                                    << "";
        QTest::newRow("a scheme alone") << "https:// is how it starts"
                                        << "";
        QTest::newRow("a word with www inside") << "awww.example is cute"
                                                << "";
    }

    void firstLinkIsTheNotes()
    {
        QFETCH(QString, text);
        QFETCH(QString, link);
        QCOMPARE(ServicesProvider::firstLink(text), link);
    }

    void titleIsTheTextAsItIs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        // Several lines make one task holding them all; spaces are kept.
        QTest::newRow("several lines") << "  Milk\n\nEggs\n  "
                                       << "  Milk\n\nEggs\n  ";
        QTest::newRow("with its link") << "Read https://example.org"
                                       << "Read https://example.org";
        const QString longest(UrlSchemeTasks::kMaxTitleLength, u'x');
        QTest::newRow("the longest title") << longest << longest;
        QTest::newRow("longer: cut") << longest + QStringLiteral("yz") << longest;
        // A character made of two code units is never cut in half.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x93\x85");
        QTest::newRow("cut before a character it would split")
            << QString(UrlSchemeTasks::kMaxTitleLength - 1, u'x') + emoji
            << QString(UrlSchemeTasks::kMaxTitleLength - 1, u'x');
    }

    void titleIsTheTextAsItIs()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QCOMPARE(ServicesProvider::titleFromText(text), title);
    }

    // Nothing to make a task of: nothing is written.
    void blankTextMakesNoTask_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("spaces and line breaks") << " \n\t \n";
    }

    void blankTextMakesNoTask()
    {
        QFETCH(QString, text);
        QVERIFY(!ServicesProvider::addTaskFromText(text));
    }
};

JV_TEST_MAIN(TestServicesProvider)
#include "tst_servicesprovider.moc"
