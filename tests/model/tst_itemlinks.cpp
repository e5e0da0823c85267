// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/SettingsKeys.h"

#include "model/ItemLinks.h"
#include "model/ItemStoreServices.h"
#include "model/JVItem.h"
#include "model/JVUser.h"

using namespace jv;

namespace {

// Links as "url", or "!url" when the link opens only after a confirmation.
QStringList described(const QList<ItemLink> &links)
{
    // The fully encoded form keeps escapes such as %3C, so the expected texts can be written as
    // they stand in the address.
    QStringList texts;
    for (const ItemLink &link : links)
        texts.append((link.needsConfirmation ? QStringLiteral("!") : QString()) +
                     link.url.toString(QUrl::FullyEncoded));
    return texts;
}

// Replaces only the list of fetched reminders and inherits the rest, including the link cache. A
// test can change the list after the store has been installed.
class FetchedReminders : public DefaultItemStoreServices
{
public:
    QList<calstore::Reminder> reminders;
    ChunkedList<calstore::Reminder> remindersArray() const override { return reminders; }
};

JVItem task(const QString &identifier, const QString &title, const QString &notes)
{
    JVItem item;
    item.identifier = item.externalIdentifier = identifier;
    item.isTask = true;
    item.title = title;
    item.notes = notes;
    return item;
}

} // namespace

// Tests how links are found in text, which of them ask before they open, in what order a
// reminder's links are gathered and when they are cached. Phone links depend on a setting in the
// shared JVUser and caching on the installed store, so tests set what they rely on first.
class TestItemLinks : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, because they read and write settings through the shared user.
    void initTestCase() { JVUser::shared().registerDefaults(); }
    // Takes the test's store out again, so its reminders and cached links do not reach the next
    // test.
    void cleanup() { ItemStoreServices::install(nullptr); }

    // Phone numbers are looked for only if the caller wants them and the user's setting does not
    // turn them off; either one alone is enough to suppress them. The expected list is also
    // checked for its order.
    void linksInText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("phoneNumbers");
        QTest::addColumn<bool>("ignorePhoneNumber");
        QTest::addColumn<QStringList>("expected");

        // One number gives two links, first to call and then to write; the spaces go and the plus
        // sign stays.
        const QStringList phone = {QStringLiteral("tel:+49301234567"),
                                   QStringLiteral("sms:+49301234567")};
        QTest::newRow("phone number") << "Call +49 30 1234567 tomorrow" << true << false << phone;
        QTest::newRow("phone numbers not wanted")
            << "Call +49 30 1234567 tomorrow" << false << false << QStringList();
        QTest::newRow("phone numbers ignored")
            << "Call +49 30 1234567 tomorrow" << true << true << QStringList();
        QTest::newRow("national and North American numbers")
            << "office 030 12345678, US (555) 123-4567" << true << false
            << QStringList{"tel:03012345678", "sms:03012345678", "tel:5551234567",
                           "sms:5551234567"};
        // Eight digits without further signs are taken for an order number, while "030 12345678"
        // in the row above counts as a phone number.
        QTest::newRow("dates, times and order numbers are no phone numbers")
            << "Due 2026-04-20 10:30, order 12345678, on 15.05.2026" << true << false
            << QStringList();
        // The full stop that ends the sentence is not part of the address.
        QTest::newRow("web address once") << "See https://example.com/a?b=1." << true << false
                                          << QStringList{"https://example.com/a?b=1"};
        // The outer parentheses belong to the sentence and are dropped, but the pair inside the
        // address is kept, as the page would not be found without it.
        QTest::newRow("web address in parentheses")
            << "(https://en.example.org/wiki/Foo_(bar))" << false << false
            << QStringList{"https://en.example.org/wiki/Foo_(bar)"};
        QTest::newRow("www and bare domain")
            << "www.example.org or shop.example.com/cart" << false << false
            << QStringList{"http://www.example.org", "http://shop.example.com/cart"};
        QTest::newRow("mail address is not a web link")
            << "mail bob@example.com" << false << false << QStringList();
        QTest::newRow("another application's link")
            << "open myapp://item/42 now" << false << false << QStringList{"!myapp://item/42"};
        QTest::newRow("ftp link is not a web link") << "ftp://files.example.com/x" << false << false
                                                    << QStringList{"!ftp://files.example.com/x"};
        // The word begins with a parenthesis and so does not count as a link. Only web addresses
        // are picked out of surrounding punctuation.
        QTest::newRow("another application's link in parentheses")
            << "(myapp://item/42)" << false << false << QStringList();
        QTest::newRow("message link") << "message:%3Cabc@example.com%3E" << false << false
                                      << QStringList{"message:%3Cabc@example.com%3E"};
        QTest::newRow("Message with a capital M")
            << "Message:%3Cabc@example.com%3E" << false << false << QStringList();
        // A file link can come from an attachment or the URL field, as gatheringOrder() shows, but
        // not from text.
        QTest::newRow("file links never come from text")
            << "run file:///home/me/run.desktop" << false << false << QStringList();
        QTest::newRow("words first, then the detector in text order")
            << "call +49 30 1234567 or visit https://a.example.com and app://x" << true << false
            << QStringList{"!app://x", "tel:+49301234567", "sms:+49301234567",
                           "https://a.example.com"};
        // After two slashes a URL has its host, so the number would not be in the path where a
        // tel: link needs it; the slashes are removed. A written link like this is kept even
        // though phone numbers are not wanted.
        QTest::newRow("phone link with slashes keeps its number")
            << "call tel://03012345678" << false << false << QStringList{"tel:03012345678"};
        QTest::newRow("message link with slashes keeps its number")
            << "text SMS://5551234567" << false << false << QStringList{"sms:5551234567"};
        // A run this long gives no link at all, not even one to a part of it.
        QTest::newRow("a long run of digits")
            << QString(5000, QLatin1Char('7')) << true << false << QStringList();
    }

    void linksInText()
    {
        QFETCH(QString, text);
        QFETCH(bool, phoneNumbers);
        QFETCH(bool, ignorePhoneNumber);
        QFETCH(QStringList, expected);
        // Set for every row before the search, since linksInText() takes this setting from the
        // shared user and not as an argument.
        JVUser::shared().setValue(SettingsKey::ignorePhoneNumber, ignorePhoneNumber);
        QCOMPARE(described(jv::linksInText(text, phoneNumbers)), expected);
    }

    // Web, mail, phone, message and the two note schemes open directly; every other scheme listed
    // here asks first. The case of the scheme does not matter, as the HTTPS row shows.
    void schemeRule_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("needsConfirmation");
        for (const char *direct :
             {"http://a.example", "HTTPS://a.example", "mailto:a@b.example", "tel:+4930",
              "sms:+4930", "message:%3Cx%3E", "notes://showNote?identifier=1", "onenote://x"})
            QTest::newRow(direct) << QString::fromLatin1(direct) << false;
        for (const char *asked : {"file:///usr/share/applications/x.desktop", "myapp://x",
                                  "javascript:alert(1)", "ftp://files.example"})
            QTest::newRow(asked) << QString::fromLatin1(asked) << true;
    }

    void schemeRule()
    {
        QFETCH(QString, url);
        QFETCH(bool, needsConfirmation);
        QCOMPARE(linkNeedsConfirmation(QUrl(url)), needsConfirmation);
    }

    void gatheringOrder()
    {
        // The last row of linksInText() may have left the setting on, which would remove the phone
        // links expected below.
        JVUser::shared().setValue(SettingsKey::ignorePhoneNumber, false);
        JVItem item = task(QStringLiteral("T-1"), QStringLiteral("Call +49 30 1234567"),
                           QStringLiteral("Read https://b.example.com\n[ ] see myapp://open"));
        item.urlString = QStringLiteral("https://a.example.com/shared");

        calstore::Reminder other;
        other.calendarItemIdentifier = QStringLiteral("T-2");
        QList<calstore::Reminder> reminders{other};
        GatheredLinks gathered = reminderAttachmentURLs(&item, reminders);
        // Found tells whether the list holds a reminder with the item's identifier. The links from
        // the item's own fields are gathered either way.
        QVERIFY(!gathered.found);
        // The URL field comes first, then the title, then the notes. In the notes the other
        // application's link goes before the web address, although it stands after it.
        const QStringList own = {"https://a.example.com/shared", "tel:+49301234567",
                                 "sms:+49301234567", "!myapp://open", "https://b.example.com"};
        QCOMPARE(described(gathered.links), own);

        calstore::Reminder mine;
        mine.calendarItemIdentifier = QStringLiteral("T-1");
        reminders.append(mine);
        gathered = reminderAttachmentURLs(&item, reminders);
        QVERIFY(gathered.found);
        QCOMPARE(described(gathered.links), own);

        // Attachments come first; a file attachment asks before it opens.
        reminders.last().attachments = {QUrl(QStringLiteral("https://files.example.org/r.pdf")),
                                        QUrl(QStringLiteral("file:///srv/shared/plan.odt"))};
        const QStringList withAttachments =
            QStringList{"https://files.example.org/r.pdf", "!file:///srv/shared/plan.odt"} + own;
        QCOMPARE(described(reminderAttachmentURLs(&item, reminders).links), withAttachments);
        reminders.last().attachments.clear();

        // A completed task offers no phone links; a file in its URL field asks first.
        item.isCompleted = true;
        item.urlString = QStringLiteral("file:///home/me/notes.txt");
        QCOMPARE(
            described(reminderAttachmentURLs(&item, reminders).links),
            (QStringList{"!file:///home/me/notes.txt", "!myapp://open", "https://b.example.com"}));

        // Without an item nothing is gathered, even though the list is not empty.
        QVERIFY(!reminderAttachmentURLs(nullptr, reminders).found);
        QVERIFY(reminderAttachmentURLs(nullptr, reminders).links.isEmpty());
    }

    // Megabytes of notes are searched only at their start; a link across the bound is left
    // out, never read cut in two.
    void longTextsAreSearchedAtTheirStart()
    {
        QString notes = QStringLiteral("Read https://a.example.com first ");
        const QString across = QStringLiteral("https://across.example.com/page");
        // Fills the notes up to ten characters before the bound. With the space added next, the
        // link begins nine characters before it.
        notes += QString(kMaxLinkScanLength - 10 - notes.size(), QLatin1Char('x'));
        notes += QLatin1Char(' ') + across + QStringLiteral(" and https://c.example.com\n");
        QCOMPARE(notes.indexOf(across), kMaxLinkScanLength - 9);
        JVItem item = task(QStringLiteral("T-1"), QStringLiteral("Long"), notes);
        // A completed task has no phone links, so the result does not depend on the setting left
        // by another test.
        item.isCompleted = true;
        QCOMPARE(described(reminderAttachmentURLs(&item, {}).links),
                 QStringList{"https://a.example.com"});

        // One word longer than the bound: nothing of it is read.
        item.title = QStringLiteral("https://b.example.com/") +
                     QString(kMaxLinkScanLength, QLatin1Char('y'));
        // The link in the notes is still found, so the overlong title does not use up the length
        // allowed for the notes.
        QCOMPARE(described(reminderAttachmentURLs(&item, {}).links),
                 QStringList{"https://a.example.com"});
    }

    // URLs() gathers the links afresh each time and stores them if the reminder is among the
    // fetched ones. URLsCache() answers from the store and gathers only when nothing is stored.
    void cachedOnlyWhenFound()
    {
        auto store = std::make_shared<FetchedReminders>();
        ItemStoreServices::install(store);
        JVItem item = task(QStringLiteral("T-1"), QStringLiteral("See https://a.example.com"), {});

        QCOMPARE(described(URLs(item)), QStringList{"https://a.example.com"});
        QVERIFY(!store->cachedURLs(item.identifier)); // not among the fetched reminders

        calstore::Reminder fetched;
        fetched.calendarItemIdentifier = item.identifier;
        // The installed store is this same object, so the change takes effect at once.
        store->reminders = {fetched};
        QCOMPARE(described(URLsCache(item)), QStringList{"https://a.example.com"});
        QCOMPARE(store->cachedURLs(item.identifier), QList<QUrl>{QUrl("https://a.example.com")});

        // The cache answers until the links are gathered again.
        item.title = QStringLiteral("See myapp://changed");
        QCOMPARE(described(URLsCache(item)), QStringList{"https://a.example.com"});
        // Gathering again replaces the cached entry, so the next URLsCache() sees the new title.
        QCOMPARE(described(URLs(item)), QStringList{"!myapp://changed"});
        QCOMPARE(described(URLsCache(item)), QStringList{"!myapp://changed"});

        // Without an identifier there is no reminder to look for and no key for the cache, so both
        // functions return nothing although the title still holds a link.
        item.identifier.clear();
        QVERIFY(URLs(item).isEmpty());
        QVERIFY(URLsCache(item).isEmpty());
    }
};

JV_TEST_MAIN(TestItemLinks)
#include "tst_itemlinks.moc"
