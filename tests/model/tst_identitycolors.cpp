// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "model/ColorUtils.h"
#include "model/ItemIdentity.h"
#include "model/ModelUtils.h"
#include "platform/Defaults.h"
#include "platform/calstore/CalendarTypes.h"

using namespace jv;

// Checks the helpers that choose an item's stable identifier, convert and compare colours, search
// text and compare variant maps. Qt Test runs each slot once for every row that the slot of the
// same name with the suffix _data adds, and the slot fetches the columns by name. Most helpers
// depend on their arguments alone; the identifier choice also reads a device-local default, which
// the test writes and cleanup() removes.
class TestIdentityColors : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after every data row, so a setting written by one row of
    // stableIdentifier() cannot reach the next row or stableIdentifierWithoutCalendar().
    void cleanup() { Defaults::standard().removeObjectForKey(kCatalinaIdentifierBugKey); }

    // The external identifier is chosen when it is not empty and either the calendar is an
    // Exchange one or the setting is on. In all other cases the item identifier is the answer.
    void stableIdentifier_data()
    {
        QTest::addColumn<QString>("itemId");
        QTest::addColumn<QString>("externalId");
        QTest::addColumn<bool>("exchange");
        QTest::addColumn<bool>("bugSetting");
        QTest::addColumn<QString>("expected");

        QTest::newRow("equal, plain") << "UID-7"
                                      << "UID-7" << false << false << "UID-7";
        QTest::newRow("equal, exchange, setting on") << "UID-7"
                                                     << "UID-7" << true << true << "UID-7";
        QTest::newRow("differ, local") << "item-2"
                                       << "ext-9" << false << false << "item-2";
        QTest::newRow("differ, exchange") << "item-2"
                                          << "ext-9" << true << false << "ext-9";
        QTest::newRow("differ, setting on") << "item-2"
                                            << "ext-9" << false << true << "ext-9";
        // An empty external identifier is never returned, even when the setting or Exchange asks
        // for it; otherwise all such items would share one empty identifier.
        QTest::newRow("no external, setting on") << "item-2"
                                                 << "" << false << true << "item-2";
        QTest::newRow("no external, exchange") << "item-2"
                                               << "" << true << false << "item-2";
    }

    void stableIdentifier()
    {
        QFETCH(QString, itemId);
        QFETCH(QString, externalId);
        QFETCH(bool, exchange);
        QFETCH(bool, bugSetting);
        QFETCH(QString, expected);

        // The jv:: prefix is needed here and in the other tests: inside the class the plain name
        // finds the test slot, which hides the free function.
        QCOMPARE(jv::stableIdentifier(itemId, externalId, exchange, bugSetting), expected);

        // The same through a store object, its calendar and the device-local setting.
        calstore::Reminder reminder;
        reminder.calendarItemIdentifier = itemId;
        reminder.calendarItemExternalIdentifier = externalId;
        calstore::Calendar calendar;
        calendar.source.sourceType =
            exchange ? calstore::SourceType::Exchange : calstore::SourceType::CalDAV;
        // Written before the call, because this overload takes no flag and reads the setting
        // itself. Both overloads must give the same answer for the same row.
        Defaults::standard().setBool(kCatalinaIdentifierBugKey, bugSetting);
        QCOMPARE(jv::stableIdentifier(reminder, &calendar), expected);
    }

    // Without a calendar there is no source type to ask, and the setting is unset, so the
    // differing external identifier "ext-9" is passed over. An event is used here to cover the
    // other kind of store object.
    void stableIdentifierWithoutCalendar()
    {
        calstore::Event event;
        event.calendarItemIdentifier = "item-2";
        event.calendarItemExternalIdentifier = "ext-9";
        QCOMPARE(jv::stableIdentifier(event, nullptr), QString("item-2"));
    }

    void hashString_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("hash");

        // Half of 255 is 127.5, which is cut to 127, or 7F; rounding would give 80.
        QTest::newRow("half cut toward zero") << QColor::fromRgbF(1.0f, 0.5f, 0.0f) << "FF7F00";
        QTest::newRow("default item colour") << defaultItemColor() << "27455F";
        QTest::newRow("exact integers") << QColor(10, 200, 171) << "0AC8AB";
        QTest::newRow("alpha ignored") << QColor(1, 2, 3, 40) << "010203";
        // The components of an HSV colour are hue, saturation and value, so they must be converted
        // to RGB before they are written as hex.
        QTest::newRow("HSV converted") << QColor::fromHsv(0, 255, 255) << "FF0000";
        QTest::newRow("black") << QColor(Qt::black) << "000000";
    }

    void hashString()
    {
        QFETCH(QColor, color);
        QFETCH(QString, hash);
        QCOMPARE(jv::hashString(color), hash);
    }

    // A text of exactly six characters is scanned as one hexadecimal number whose three bytes are
    // red, green and blue. A text of another length gives grey.
    void colorFromHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");

        const QColor grey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
        QTest::newRow("upper case") << "FF7F00" << QColor(255, 127, 0);
        QTest::newRow("lower case") << "ff7f00" << QColor(255, 127, 0);
        QTest::newRow("default colour") << "27455F" << QColor(39, 69, 95);
        // The length is six, so it is scanned, but the scan stops at the sign with nothing read
        // and the value stays 0.
        QTest::newRow("sign first: black") << "#FF7F0" << QColor(0, 0, 0);
        QTest::newRow("five characters: grey") << "FF7F0" << grey;
        QTest::newRow("seven characters: grey") << "#FF7F00" << grey;
        // The prefix is skipped and FF00 is read as 00FF00, which is pure green.
        QTest::newRow("0x prefix") << "0xFF00" << QColor(0, 255, 0);
        // Only 12 is read before the G, and as the lowest byte of the number it lands in blue, not
        // in red.
        QTest::newRow("scan stops early") << "12G456" << QColor(0, 0, 0x12);
        // The space is skipped, which leaves five digits: 0ABCDE.
        QTest::newRow("leading space") << " ABCDE" << QColor(0x0A, 0xBC, 0xDE);
    }

    void colorFromHex()
    {
        QFETCH(QString, text);
        QFETCH(QColor, color);
        // Compared at eight bits for each channel, since QColor's own comparison also looks at the
        // finer components it stores.
        QCOMPARE(jv::colorFromHex(text).rgba(), color.rgba());
    }

    void colorRoundTrip()
    {
        // The values lie at the ends of the range, around its middle and around a channel of the
        // default colour. For 38 the colour is (38, 217, 12), written as "26D90C" and read back
        // unchanged.
        for (int value : {0, 1, 38, 39, 127, 128, 254, 255}) {
            const QColor color(value, 255 - value, value / 3);
            QCOMPARE(jv::colorFromHex(jv::hashString(color)).rgba(), color.rgba());
        }
    }

    // Two colours are similar when no channel differs by more than one, which absorbs the rounding
    // of a conversion.
    void hexColorsSimilar_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("similar");

        // Red goes up from 27 to 28 and blue down from 5F to 5E, so the tolerance holds in both
        // directions.
        QTest::newRow("each channel by one") << "27455F"
                                             << "28455E" << true;
        QTest::newRow("same, other case") << "ff7f00"
                                          << "FF7F00" << true;
        QTest::newRow("red by two") << "27455F"
                                    << "29455F" << false;
        QTest::newRow("blue by two") << "27455F"
                                     << "274561" << false;
        // Equal texts are still not similar when they are not six characters long, because they
        // are no colours.
        QTest::newRow("five characters") << "27455"
                                         << "27455" << false;
        QTest::newRow("one too short") << "27455F"
                                       << "7455F" << false;
    }

    void hexColorsSimilar()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, similar);
        QCOMPARE(jv::hexColorsSimilar(a, b), similar);
        QCOMPARE(jv::hexColorsSimilar(b, a), similar);
    }

    // No calendar, a calendar without a colour and an unreadable colour text all end in the
    // default item colour. The leading # is accepted here, while colorFromHex() gives grey for it.
    void calendarColor()
    {
        QCOMPARE(jv::calendarColor(nullptr), defaultItemColor());
        calstore::Calendar calendar;
        QCOMPARE(jv::calendarColor(&calendar), defaultItemColor());
        calendar.color = "#1A2B3C";
        QCOMPARE(jv::calendarColor(&calendar), QColor(0x1A, 0x2B, 0x3C));
        calendar.color = "not a colour";
        QCOMPARE(jv::calendarColor(&calendar), defaultItemColor());
    }

    void containsIgnoringCase_data()
    {
        QTest::addColumn<QString>("haystack");
        QTest::addColumn<QString>("needle");
        QTest::addColumn<bool>("contains");

        QTest::newRow("ascii") << "Buy Milk"
                               << "mILK" << true;
        QTest::newRow("non-ascii") << "Straße Ärger"
                                   << "äRGER" << true;
        // QString::contains() would find an empty text anywhere; this helper must not.
        QTest::newRow("empty needle") << "abc"
                                      << "" << false;
        QTest::newRow("absent") << "abc"
                                << "abd" << false;
    }

    void containsIgnoringCase()
    {
        QFETCH(QString, haystack);
        QFETCH(QString, needle);
        QFETCH(bool, contains);
        QCOMPARE(jv::containsIgnoringCase(haystack, needle), contains);
    }

    // Numbers and booleans are compared by value across their types, but a text never equals a
    // number.
    void dictionaries_data()
    {
        QTest::addColumn<QVariantMap>("a");
        QTest::addColumn<QVariantMap>("b");
        QTest::addColumn<bool>("equal");

        QTest::newRow("true equals 1")
            << QVariantMap{{"isAnd", true}} << QVariantMap{{"isAnd", 1}} << true;
        QTest::newRow("2 equals 2.0") << QVariantMap{{"n", 2}} << QVariantMap{{"n", 2.0}} << true;
        QTest::newRow("text is not number")
            << QVariantMap{{"n", "1"}} << QVariantMap{{"n", 1}} << false;
        // The comparison goes down into lists and the maps inside them with the same rules, so 1
        // matches true there too.
        QTest::newRow("nested arrays")
            << QVariantMap{{"l", QVariantList{1, QVariantMap{{"t", "x"}}}}}
            << QVariantMap{{"l", QVariantList{true, QVariantMap{{"t", "x"}}}}} << true;
        QTest::newRow("string list and array")
            << QVariantMap{{"l", QStringList{"a", "b"}}}
            << QVariantMap{{"l", QVariantList{"a", "b"}}} << true;
        QTest::newRow("extra key")
            << QVariantMap{{"a", 1}} << QVariantMap{{"a", 1}, {"b", 2}} << false;
        QTest::newRow("different value") << QVariantMap{{"a", 1}} << QVariantMap{{"a", 3}} << false;
    }

    void dictionaries()
    {
        QFETCH(QVariantMap, a);
        QFETCH(QVariantMap, b);
        QFETCH(bool, equal);
        QCOMPARE(jv::dictionariesEqual(a, b), equal);
        // Checked both ways round, so that the extra key is noticed whichever side holds it.
        QCOMPARE(jv::dictionariesEqual(b, a), equal);
    }

    // Arrays are equal only with the same length and equal entries at the same positions; a
    // repeated entry counts, and swapping two entries makes a difference.
    void dictionaryArrays()
    {
        const QVariantMap rule{{"type", 6}, {"text", "milk"}};
        QVERIFY(jv::dictionaryArraysEqual({}, {}));
        QVERIFY(!jv::dictionaryArraysEqual({rule}, {rule, rule}));
        QVERIFY(jv::dictionaryArraysEqual({rule, {}}, {rule, {}}));
        QVERIFY(!jv::dictionaryArraysEqual({rule, {}}, {{}, rule}));
    }
};

JV_TEST_MAIN(TestIdentityColors)
#include "tst_identitycolors.moc"
