// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "platform/CurrentPosition.h"

#include "editors/LocationEditor.h"
#include "editors/PlaceSearch.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

using namespace jv;
using namespace jv::test;

namespace {

// A local geocoder: answers every request with the JSON it was given and keeps the request
// lines it saw. Nothing leaves the machine.
class FakeGeocoder : public QObject
{
public:
    // Sets up the whole exchange with signals, so it answers only while the test runs its event
    // loop, as in a wait or a QTRY check.
    FakeGeocoder()
    {
        // No port is given, so the system picks a free one and parallel runs do not collide; url()
        // reads it back.
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Takes every waiting connection, since several may have queued up by the time the
            // slot runs.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // The socket is the context object, so the connection ends with it and the lambda
                // cannot run on a deleted socket.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request may arrive in pieces. They are gathered per socket until the blank
                    // line that ends the HTTP head.
                    m_buffer[socket] += socket->readAll();
                    if (!m_buffer[socket].contains("\r\n\r\n"))
                        return;
                    // take() also removes the entry, so the hash keeps no key for a socket that is
                    // done.
                    const QByteArray head = m_buffer.take(socket);
                    requests << QString::fromUtf8(head.left(head.indexOf("\r\n")));
                    // 12 is the length of "User-Agent: "; the value runs up to the carriage return
                    // that ends its line.
                    userAgents << QString::fromUtf8(
                        head.mid(head.indexOf("User-Agent: ") + 12).split('\r').first());
                    // Content-Length is computed from the current answer, so a test can change the
                    // answer between requests without touching the header.
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                  "Connection: close\r\nContent-Length: " +
                                  QByteArray::number(answer.size()) + "\r\n\r\n" + answer);
                    // Closes only after the pending bytes are written, so the answer is not cut
                    // off.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString url() const
    {
        return QStringLiteral("http://127.0.0.1:%1/search").arg(m_server.serverPort());
    }

    // The default is an empty JSON list, a valid answer without any place.
    QByteArray answer = "[]";
    // Gets one entry per complete request, in order of arrival, so an empty list shows that no
    // request has come in.
    QStringList requests;
    QStringList userAgents;

private:
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffer;
};

// Takes the search text out of a request line: "GET /search?q=main%20st HTTP/1.1" gives the target
// "/search?q=main%20st" and then "main st".
QString queryOf(const QString &requestLine)
{
    const QString target = requestLine.section(QLatin1Char(' '), 1, 1);
    return QUrlQuery(QUrl(target).query()).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
}

} // namespace

// The place search against a local fake geocoder: nothing is sent before the user agreed, the
// results come after the contacts, and a picked place or contact moves the pin.
class TestPlaceSearch : public QObject
{
    Q_OBJECT

private:
    ProcessStateGuard m_state{Wiring::ItemStore};
    std::unique_ptr<FakeGeocoder> m_geocoder;

private slots:
    // Runs before each test. The settings are cleared first, so the geocoder's address written
    // afterwards stays, and each test gets a fresh server with no requests.
    void init()
    {
        clearStoredSettings();
        m_geocoder = std::make_unique<FakeGeocoder>();
        JVUser::shared().setValue(PlaceSearch::urlKey(), m_geocoder->url());
        CurrentPosition::install(std::make_shared<NoCurrentPosition>());
    }
    void cleanup() { m_geocoder.reset(); }

    void nothingIsSentWithoutAgreement()
    {
        // Both ways out, the free search and the geocoding of an address, must refuse with false.
        PlaceSearch search;
        QVERIFY(!search.search(QStringLiteral("Main Street"), std::nullopt));
        QVERIFY(!search.geocode(QStringLiteral("1 Main St\nSpringfield")));
        // Gives the event loop time to deliver a request that should not exist; without the wait
        // the empty list would prove nothing.
        QTest::qWait(100);
        QVERIFY(m_geocoder->requests.isEmpty());
    }

    void searchAfterAgreement()
    {
        PlaceSearch::setAgreed(true);
        m_geocoder->answer = R"([{"name": "Golden Gate Park",
            "display_name": "Golden Gate Park, San Francisco", "lat": "37.7694", "lon": "-122.4862"}])";
        PlaceSearch search;
        // The spy must be connected before the search starts, or the signal could be missed.
        QSignalSpy finished(&search, &PlaceSearch::searchFinished);
        QVERIFY(search.search(QStringLiteral("golden gate"), SearchRegion{37.7, -122.4, 0.3, 0.3}));
        QVERIFY(finished.wait(5000));
        // The signal carries the search text back along with the places, so a receiver can tell
        // which search an answer belongs to.
        QCOMPARE(finished.first().at(0).toString(), QStringLiteral("golden gate"));
        const auto places = finished.first().at(1).value<QList<PlaceResult>>();
        QCOMPARE(places.size(), 1);
        QCOMPARE(m_geocoder->requests.size(), 1);
        QCOMPARE(queryOf(m_geocoder->requests.first()), QStringLiteral("golden gate"));
        QVERIFY(m_geocoder->userAgents.first().startsWith(QStringLiteral("Jorvane/")));
    }

    // Contacts first, then places; picking a place puts the pin there with its name.
    void editorShowsContactsThenPlaces()
    {
        PlaceSearch::setAgreed(true);
        m_geocoder->answer = R"([{"name": "Main Street Station", "display_name":
            "Main Street Station, Richmond, VA", "lat": "37.5326", "lon": "-77.4291"}])";
        LocationEditor editor;
        editor.setContacts({{QStringLiteral("Main Street Bakery"),
                             QStringLiteral("1 Main St\nSpringfield"), QStringLiteral("Work")}});
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // Watches the editor's own search object, as the editor starts the request itself.
        QSignalSpy finished(editor.placeSearch(), &PlaceSearch::searchFinished);
        QTest::keyClicks(editor.searchField(), QStringLiteral("main st"));
        // Contacts at once; places only on Return.
        QTRY_COMPARE(editor.resultStrings(),
                     QStringList{QStringLiteral("Main Street Bakery (Work)")});
        // Typing alone must send nothing, so time is allowed for a wrong request before Return is
        // pressed.
        QTest::qWait(100);
        QVERIFY(m_geocoder->requests.isEmpty());
        QTest::keyClick(editor.searchField(), Qt::Key_Return);
        QTRY_VERIFY(finished.size() >= 1);
        // A place is shown as its name, a colon and the rest of the display name: "Main Street
        // Station, Richmond, VA" loses its leading name and becomes "Main Street Station:
        // Richmond, VA".
        QTRY_COMPARE(editor.resultStrings(),
                     (QStringList{QStringLiteral("Main Street Bakery (Work)"),
                                  QStringLiteral("Main Street Station: Richmond, VA")}));
        // A row is picked by its shown string: the text goes into the field, then the same text is
        // checked against the results.
        editor.searchField()->setText(editor.resultStrings().at(1));
        editor.checkValidLocation(editor.resultStrings().at(1));
        QVERIFY(editor.hasPin());
        QCOMPARE(editor.titleString(), QStringLiteral("Main Street Station"));
        QCOMPARE(editor.pinLatitude(), 37.5326);

        // A contact's address is geocoded; the alarm takes the shown string as its title.
        m_geocoder->answer = R"([{"name": "", "display_name": "1 Main St, Springfield",
            "lat": "39.80", "lon": "-89.64"}])";
        // A contact has only an address, so its pin comes later with this signal, while the place
        // above had its coordinates at once.
        QSignalSpy geocoded(editor.placeSearch(), &PlaceSearch::geocodeFinished);
        editor.searchField()->setText(editor.resultStrings().at(0));
        editor.checkValidLocation(editor.resultStrings().at(0));
        QVERIFY(geocoded.wait(5000));
        // The line break in the stored address is sent as a comma and a space.
        QCOMPARE(queryOf(m_geocoder->requests.last()), QStringLiteral("1 Main St, Springfield"));
        QCOMPARE(editor.titleString(), QStringLiteral("Main Street Bakery (Work)"));
        QCOMPARE(editor.pinLatitude(), 39.80);

        // Clearing the field empties the list; a late answer is dropped.
        editor.searchField()->clear();
        QTRY_VERIFY(editor.resultStrings().isEmpty());
    }

    // Without agreement the contacts are still offered, and nothing goes out.
    void contactsWithoutAgreement()
    {
        LocationEditor editor;
        editor.setContacts({{QStringLiteral("Main Street Bakery"),
                             QStringLiteral("1 Main St\nSpringfield"), QStringLiteral("Work")}});
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The search text matches inside the name and regardless of case: "bakery" finds "Main
        // Street Bakery".
        QTest::keyClicks(editor.searchField(), QStringLiteral("bakery"));
        QTRY_COMPARE(editor.resultStrings(),
                     QStringList{QStringLiteral("Main Street Bakery (Work)")});
        // Tries both paths that could reach the network: geocoding the picked contact and
        // searching for places.
        editor.checkValidLocation(editor.resultStrings().at(0));
        editor.searchPlaces(QStringLiteral("bakery"));
        QTest::qWait(100);
        QVERIFY(m_geocoder->requests.isEmpty());
        // Without geocoding the contact's address has no coordinates, so no pin is set.
        QVERIFY(!editor.hasPin());
    }
};

JV_TEST_MAIN(TestPlaceSearch)
#include "tst_placesearch.moc"
