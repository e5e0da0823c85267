// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "editors/AttachmentCells.h"
#include "editors/ContactSearch.h"
#include "editors/LocationGeometry.h"
#include "editors/MapTileSource.h"
#include "editors/PlaceSearch.h"

#include <QTemporaryDir>
#include <QUrlQuery>

using namespace jv;

// Calls the editors' helper functions with literal input and compares the results, with no editor
// window or network request. A slot ending in _data fills a table, and Qt Test runs the slot of
// the same name without that ending once for each row. QVERIFY and QCOMPARE return from the slot
// on failure, so a size or presence check also guards the element access after it. Registering
// std::optional<int> here lets clickIndex() use it as a column type.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// The order matters, because matchingContacts() compares the found names in sequence. Ada Stein
// contains "st" but not "main", which shows that one matching word is not enough.
QList<ContactAddress> sampleContacts()
{
    return {{QStringLiteral("Main Street Bakery"), QStringLiteral("1 Main St\nSpringfield"),
             QStringLiteral("Work")},
            {QStringLiteral("Ada Stein"), QStringLiteral("2 Elm Rd\nShelbyville"),
             QStringLiteral("Home")},
            {QStringLiteral("Stmain Hall"), QStringLiteral("3 Oak Ave"), QString()}};
}

} // namespace

// The plain rules of the location-alarm editor and the attachments strip: radius and map
// arithmetic, the alarm's values, contact matching and vCard reading, result strings and
// completion, the geocoder's request and answer.
class TestLocationRules : public QObject
{
    Q_OBJECT

private slots:
    void radiusFromSpan_data()
    {
        // The radius is a quarter of the span, but at least 100: 401 / 4 = 100.25 stays, while 399
        // / 4 = 99.75 is raised. Ordering comparisons with NaN are false, so a clamp passes that
        // row only if its operands are arranged to fall back on 100.
        QTest::addColumn<double>("span");
        QTest::addColumn<double>("radius");
        QTest::newRow("2 km") << 2000.0 << 500.0;
        QTest::newRow("300 m") << 300.0 << 100.0;
        QTest::newRow("just under 400 m") << 399.0 << 100.0;
        QTest::newRow("401 m") << 401.0 << 100.25;
        QTest::newRow("nothing") << 0.0 << 100.0;
        QTest::newRow("not a number") << std::nan("") << 100.0;
    }
    void radiusFromSpan()
    {
        QFETCH(double, span);
        QFETCH(double, radius);
        QCOMPARE(LocationGeometry::radiusFromSpan(span), radius);
    }

    void alarmRadius_data()
    {
        // Here 100 is a substitute and not a minimum: 50 is kept, while zero and negative input is
        // replaced.
        QTest::addColumn<double>("meters");
        QTest::addColumn<double>("radius");
        QTest::newRow("0 means 100") << 0.0 << 100.0;
        QTest::newRow("50 stays") << 50.0 << 50.0;
        QTest::newRow("750 stays") << 750.0 << 750.0;
        QTest::newRow("negative") << -3.0 << 100.0;
    }
    void alarmRadius()
    {
        QFETCH(double, meters);
        QFETCH(double, radius);
        QCOMPARE(LocationGeometry::alarmRadius(meters), radius);
        // The alarm gets the raw meters and has to apply the radius rule itself. The closing false
        // selects Leave.
        const calstore::Alarm alarm =
            LocationGeometry::makeAlarm(QStringLiteral("Home"), 52.52, 13.405, meters, false);
        QVERIFY(!alarm.absoluteDate);
        QVERIFY(alarm.structuredLocation);
        QCOMPARE(alarm.structuredLocation->radius, radius);
        QCOMPARE(alarm.structuredLocation->title, QStringLiteral("Home"));
        QCOMPARE(alarm.structuredLocation->geoLocation->latitude, 52.52);
        QCOMPARE(alarm.structuredLocation->geoLocation->longitude, 13.405);
        QCOMPARE(alarm.proximity, calstore::AlarmProximity::Leave);
    }

    void mercatorRoundTrip_data()
    {
        // The rows cover both hemispheres, a fractional zoom and a longitude close to the wrap at
        // 180, where an error would show as a jump of about 360 degrees.
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("zoom");
        QTest::newRow("Berlin") << 52.52 << 13.405 << 14.0;
        QTest::newRow("Sydney") << -33.87 << 151.21 << 9.5;
        QTest::newRow("near the date line") << 10.0 << -179.9 << 3.0;
    }
    void mercatorRoundTrip()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, zoom);
        double lat = 0;
        double lon = 0;
        // Both calls need the same zoom, since the size of the world in pixels depends on it. The
        // tolerance of 1e-9 degrees is about a tenth of a millimetre on the ground.
        LocationGeometry::coordinateAt(LocationGeometry::worldPixel(latitude, longitude, zoom),
                                       zoom, &lat, &lon);
        QVERIFY(std::abs(lat - latitude) < 1e-9);
        QVERIFY(std::abs(lon - longitude) < 1e-9);
        // A map as high as the span of a 500 m radius shows that span again.
        const double chosen = LocationGeometry::zoomForSpan(latitude, 2000, 400);
        // 2000 m over 400 pixels asks for 5 m per pixel. Latitude goes into both calls because a
        // Mercator map stretches away from the equator.
        const double span = LocationGeometry::metersPerPixel(latitude, chosen) * 400;
        QVERIFY2(std::abs(span - 2000) < 1, qPrintable(QString::number(span)));
    }

    void spanOfLatitudeDelta()
    {
        // One degree of latitude is about 111 km anywhere.
        const double span = LocationGeometry::spanMetersForLatitudeDelta(48.0, 1.0);
        // The bounds leave room for the choice of Earth radius: 6371 km gives about 111195 m,
        // 6378.137 km about 111319 m.
        QVERIFY(span > 110000 && span < 112500);
    }

    void matchingContacts_data()
    {
        // The query is split at single spaces, and every word must occur in the contact, ignoring
        // case and order. "Stmain Hall" matches "main st" because words are also found inside
        // longer ones. A double or trailing space yields an empty word, which makes the whole
        // query match nothing.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("main st") << "main st" << QStringList{"Main Street Bakery", "Stmain Hall"};
        QTest::newRow("st main, any order")
            << "st main" << QStringList{"Main Street Bakery", "Stmain Hall"};
        QTest::newRow("two spaces: an empty word") << "main  st" << QStringList{};
        QTest::newRow("upper case") << "BAKERY" << QStringList{"Main Street Bakery"};
        QTest::newRow("nothing typed") << "" << QStringList{};
        QTest::newRow("trailing space") << "ada " << QStringList{};
    }
    void matchingContacts()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        QStringList found;
        for (const ContactAddress &c : ContactSearch::matching(sampleContacts(), query))
            found << c.name;
        QCOMPARE(found, names);
    }

    void displayStrings()
    {
        // A contact without a label shows the bare name, with no empty parentheses; a place
        // without address lines likewise gets no colon.
        QCOMPARE(ContactSearch::displayString(sampleContacts().at(0)),
                 QStringLiteral("Main Street Bakery (Work)"));
        QCOMPARE(ContactSearch::displayString(sampleContacts().at(2)),
                 QStringLiteral("Stmain Hall"));
        QCOMPARE(ContactSearch::placeDisplayString(
                     QStringLiteral("Golden Gate Park"),
                     {QStringLiteral("San Francisco"), QStringLiteral("CA 94122")}),
                 QStringLiteral("Golden Gate Park: San Francisco, CA 94122"));
        QCOMPARE(ContactSearch::placeDisplayString(QStringLiteral("Pier 39"), {}),
                 QStringLiteral("Pier 39"));
    }

    void completion_data()
    {
        // The first shown string that begins with the typed text wins, so "gol" gives "Golden Gate
        // Park" although "Gold" is shorter. The result keeps the spelling of the shown string, and
        // a match inside a string, such as "park", completes nothing.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("completed");
        const QStringList places{"Golden Gate Park", "Gold"};
        QTest::newRow("gol") << "gol" << places << "Golden Gate Park";
        QTest::newRow("longer than a shown string") << "golde" << QStringList{"Gold"} << "";
        QTest::newRow("equal ignoring case") << "GOLD" << QStringList{"Gold"} << "Gold";
        QTest::newRow("no match") << "park" << places << "";
    }
    void completion()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QFETCH(QString, completed);
        QCOMPARE(ContactSearch::completedString(typed, shown), completed);
    }

    // Only a contact whose first address has a label is offered; the name falls back to N,
    // then the organisation.
    void readsVCards()
    {
        // The second card is dropped although its later address is labelled, so four cards give
        // three contacts. In the third, unfolding removes the line break and one space, and the
        // second space remains to give "2 Elm Rd". Its ADR also carries a group prefix and a
        // quoted type list, of which home becomes the label.
        const QByteArray cards =
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Main Street Bakery\r\n"
            "ADR;TYPE=work:;;1 Main St;Springfield;IL;62701;USA\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:No Label\r\nADR:;;9 Nowhere;Town;;;\r\n"
            "ADR;TYPE=home:;;8 Later St;Town;;;\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Stein;Ada;;;\r\n"
            "item1.ADR;TYPE=\"home,pref\":;;2 Elm\r\n  Rd;Shelbyville;;;\r\nEND:VCARD\r\n"
            "BEGIN:VCARD\r\nVERSION:3.0\r\nORG:Acme Inc.;Sales\r\n"
            "ADR;TYPE=WORK:;;5 Road;City;;;\r\nEND:VCARD\r\n";
        const QList<ContactAddress> contacts = ContactSearch::parse(cards);
        QCOMPARE(contacts.size(), 3);
        QCOMPARE(contacts.at(0).name, QStringLiteral("Main Street Bakery"));
        QCOMPARE(contacts.at(0).addressType, QStringLiteral("Work"));
        // Postal code, city and region share the middle line. Empty parts leave no blank line or
        // stray space, as the Shelbyville address shows.
        QCOMPARE(contacts.at(0).address, QStringLiteral("1 Main St\n62701 Springfield IL\nUSA"));
        QCOMPARE(contacts.at(1).name, QStringLiteral("Ada Stein"));
        QCOMPARE(contacts.at(1).addressType, QStringLiteral("Home"));
        QCOMPARE(contacts.at(1).address, QStringLiteral("2 Elm Rd\nShelbyville"));
        QCOMPARE(contacts.at(2).name, QStringLiteral("Acme Inc."));

        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("a.vcf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cards);
        // Closing flushes the buffered bytes; otherwise readFolder() could find an incomplete
        // file.
        file.close();
        QCOMPARE(ContactSearch::readFolder(folder.path()), contacts);
        QVERIFY(ContactSearch::readFolder(QString()).isEmpty());
    }

    void searchRequest()
    {
        // Unescaped, the typed text would split into q=a and a separate item b=c, which the last
        // check rules out.
        const QUrl url =
            PlaceSearch::searchUrl(QUrl(QStringLiteral("http://127.0.0.1:9/search")),
                                   QStringLiteral("a&b=c"), SearchRegion{52.5, 13.4, 0.2, 0.4}, 10);
        const QUrlQuery query(url);
        QCOMPARE(query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded),
                 QStringLiteral("a&b=c"));
        QCOMPARE(query.queryItemValue(QStringLiteral("format")), QStringLiteral("jsonv2"));
        // The region is a centre with full extents, so half goes to either side: longitude 13.4 ±
        // 0.2, latitude 52.5 ± 0.1. The order is west, north, east, south.
        QCOMPARE(query.queryItemValue(QStringLiteral("viewbox")),
                 QStringLiteral("13.200000,52.600000,13.600000,52.400000"));
        QVERIFY(!query.hasQueryItem(QStringLiteral("b")));
    }

    void searchAnswer()
    {
        // Coordinates arrive as strings and must be numbers within range: "north" fails the first
        // condition and latitude 95 the second, so two of the four entries remain.
        const QByteArray json = R"([
            {"name": "Golden Gate Park", "display_name": "Golden Gate Park, San Francisco, CA",
             "lat": "37.7694", "lon": "-122.4862"},
            {"name": "", "display_name": "Pier 39, San Francisco", "lat": "37.8087", "lon": "-122.4098"},
            {"name": "Broken", "display_name": "Broken", "lat": "north", "lon": "1"},
            {"name": "Far", "display_name": "Far", "lat": "95", "lon": "1"}
        ])";
        const QList<PlaceResult> places = PlaceSearch::parseResults(json);
        QCOMPARE(places.size(), 2);
        QCOMPARE(places.at(0).name, QStringLiteral("Golden Gate Park"));
        QCOMPARE(places.at(0).addressLines,
                 (QStringList{QStringLiteral("San Francisco"), QStringLiteral("CA")}));
        QCOMPARE(places.at(0).latitude, 37.7694);
        // With an empty name, the first part of display_name stands in.
        QCOMPARE(places.at(1).name, QStringLiteral("Pier 39"));
        QVERIFY(PlaceSearch::parseResults("{}").isEmpty());
        QVERIFY(PlaceSearch::parseResults("not json").isEmpty());
    }

    void tileUrls()
    {
        // The numbers are zoom, column and row. A template with the file scheme, or one without
        // placeholders, gives an empty string instead of a URL.
        QCOMPARE(MapTileSource::tileUrl(MapTileSource::defaultTemplate(), 14, 8802, 5373),
                 QStringLiteral("https://tile.openstreetmap.org/14/8802/5373.png"));
        QCOMPARE(MapTileSource::tileUrl(QStringLiteral("file:///etc/{z}/{x}/{y}"), 1, 2, 3),
                 QString());
        QCOMPARE(MapTileSource::tileUrl(QStringLiteral("https://example.org/tiles"), 1, 2, 3),
                 QString());
    }

    void attachmentKinds_data()
    {
        // Video and audio are told by the suffix in either case, since those files hold other
        // bytes. The picture is told by its content, as .dat says nothing about it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::newRow("Clip.MOV") << "Clip.MOV" << int(AttachmentCells::Kind::Video);
        QTest::newRow("song.M4A") << "song.M4A" << int(AttachmentCells::Kind::Audio);
        QTest::newRow("notes.zip") << "notes.zip" << int(AttachmentCells::Kind::Other);
        QTest::newRow("a picture named .dat") << "photo.dat" << int(AttachmentCells::Kind::Picture);
    }
    void attachmentKinds()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QTemporaryDir folder;
        const QString path = folder.filePath(name);
        if (name == QStringLiteral("photo.dat")) {
            QImage image(8, 5, QImage::Format_RGB32);
            image.fill(Qt::green);
            // The format is named because the .dat suffix gives Qt nothing to choose it by.
            QVERIFY(image.save(path, "PNG"));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("PK\x03\x04 not a picture");
        }
        QCOMPARE(int(AttachmentCells::kindOf(path)), kind);
    }

    void clickIndex_data()
    {
        // Three cells fill 360 pixels, so each is 120 high: 130 / 120 gives index 1, 359 / 120
        // gives 2, and 360 is outside. Integer division turns -1 / 120 into 0, so a position above
        // the strip has to be rejected before dividing.
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("count");
        QTest::addColumn<std::optional<int>>("index");
        QTest::newRow("10 below the top") << 10 << 3 << std::optional<int>(0);
        QTest::newRow("130 below the top") << 130 << 3 << std::optional<int>(1);
        QTest::newRow("the last pixel") << 359 << 3 << std::optional<int>(2);
        QTest::newRow("below the strip") << 360 << 3 << std::optional<int>();
        QTest::newRow("above") << -1 << 3 << std::optional<int>();
        QTest::newRow("no files") << 10 << 0 << std::optional<int>();
    }
    void clickIndex()
    {
        QFETCH(int, y);
        QFETCH(int, count);
        QFETCH(std::optional<int>, index);
        QCOMPARE(AttachmentCells::indexAt(y, count), index);
        QCOMPARE(AttachmentCells::stripHeight(3), 360);
    }

    void durations_data()
    {
        // Seconds are cut, not rounded, so 75.9 does not become 1:16. NaN and infinity must be
        // caught before a conversion to an integer, which would be undefined behaviour.
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("75 s") << 75.0 << "1:15";
        QTest::newRow("a fraction is cut") << 75.9 << "1:15";
        QTest::newRow("not known") << std::nan("") << "--:--";
        QTest::newRow("endless") << double(INFINITY) << "--:--";
    }
    void durations()
    {
        QFETCH(double, seconds);
        QFETCH(QString, text);
        QCOMPARE(AttachmentCells::durationText(seconds), text);
    }
};

JV_TEST_MAIN(TestLocationRules)
#include "tst_locationrules.moc"
