// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/ItemStoreTestSupport.h"
#include "platform/CurrentPosition.h"

#include "actions/JVAction.h"
#include "editors/LocationEditor.h"
#include "editors/LocationPanel.h"
#include "editors/MapView.h"
#include "editors/SavedLocations.h"
#include "model/SettingsKeys.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace jv;
using namespace jv::test;

Q_DECLARE_METATYPE(jv::calstore::Alarm)

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void storeLocations()
{
    JVUser::shared().setValue(
        SettingsKey::v3Locations,
        QVariantList{SavedLocation{QStringLiteral("Home"), 52.52, 13.405, 0, 1}.toMap(),
                     SavedLocation{QStringLiteral("Garden Centre"), 48.137, 11.575, 50, 2}.toMap(),
                     QVariantMap{{QStringLiteral("title"), QStringLiteral("Broken")}}});
}

} // namespace

// The location panel on a copied vdir: saved locations and the map give the alarm, Done hands
// it over, and applied to a task through the edit transactions it is the task's location alarm
// in its file and for a fresh store.
class TestLocationPanel : public QObject
{
    Q_OBJECT

private:
    ProcessStateGuard m_state{Wiring::ItemStore};

private slots:
    void init()
    {
        clearStoredSettings();
        // No location service here: the panel must say so and keep working.
        CurrentPosition::install(std::make_shared<NoCurrentPosition>());
    }

    void savedLocationsInThePopUp_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("pin");
        QTest::addColumn<double>("meters");
        QTest::addColumn<bool>("arriving");
        QTest::addColumn<QString>("title");
        QTest::newRow("radius 0 uses 100 m") << 1 << true << 100.0 << true << "Home";
        QTest::newRow("radius 50 stays 50 m") << 2 << true << 50.0 << false << "Garden Centre";
        QTest::newRow("an entry without keys does nothing") << 3 << false << 100.0 << true << "-";
    }
    void savedLocationsInThePopUp()
    {
        QFETCH(int, item);
        QFETCH(bool, pin);
        QFETCH(double, meters);
        QFETCH(bool, arriving);
        QFETCH(QString, title);
        storeLocations();
        LocationEditor editor;
        QCOMPARE(editor.favPopUp()->count(), 4);
        QCOMPARE(editor.favPopUp()->itemText(0), QStringLiteral("Current Location"));
        editor.favPopUpChosen(item);
        QCOMPARE(editor.hasPin(), pin);
        QCOMPARE(editor.meters(), meters);
        QCOMPARE(editor.isProximityEnter(), arriving);
        QCOMPARE(editor.arriveButton()->isChecked(), arriving);
        QCOMPARE(editor.titleString(), title);
        QCOMPARE(editor.mapView()->circleRadius(), pin ? meters : 0.0);
        QCOMPARE(editor.mapView()->isInverse(), pin && !arriving);
    }

    void noLocationServiceIsSaid()
    {
        LocationEditor editor;
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QTRY_VERIFY(editor.messageLabel()->isVisible());
        QTRY_VERIFY(editor.messageLabel()->text().contains(QStringLiteral("not available")));
        QVERIFY(!editor.hasPin());
        // The grid map still takes the user's moves: the pin follows the centre.
        editor.mapView()->panBy(QPoint(30, -20));
        QVERIFY(editor.hasPin());
        QCOMPARE(editor.pinLatitude(), editor.mapView()->centerLatitude());
    }

    // Zooming sets the radius from the span; switching to leaving shades the outside.
    void zoomSetsTheRadius()
    {
        storeLocations();
        LocationEditor editor;
        editor.resize(360, 420);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.favPopUpChosen(1);
        // The editor shows four times the radius from top to bottom.
        QVERIFY(std::abs(editor.mapView()->latitudeSpanMeters() - 400) < 5);
        editor.mapView()->zoomBy(-2);
        const double span = editor.mapView()->latitudeSpanMeters();
        QVERIFY(span > 1500);
        QVERIFY(std::abs(editor.meters() - span / 4) < 1);
        editor.mapView()->zoomBy(4);
        QCOMPARE(editor.meters(), 100.0);
        QTest::mouseClick(editor.leaveButton(), Qt::LeftButton);
        QVERIFY(!editor.isProximityEnter());
        QVERIFY(editor.mapView()->isInverse());
    }

    void doneAndCancel()
    {
        // The opener owns the panel once it is shown on it.
        QWidget opener;
        opener.resize(400, 300);
        opener.show();
        auto *panel = new LocationPanel;
        QSignalSpy selected(panel, &LocationPanel::locationSelected);
        QSignalSpy cancelled(panel, &LocationPanel::cancelled);
        panel->showAsChildWindow(&opener, opener.mapToGlobal(QPoint(20, 20)));
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->parentWidget(), &opener);
        // Done before any place: the panel closes and nothing is answered.
        QTest::mouseClick(panel->editor()->doneButton(), Qt::LeftButton);
        QVERIFY(!panel->isVisible());
        QCOMPARE(selected.size(), 0);
        QCOMPARE(cancelled.size(), 0);
        panel->showAsChildWindow(&opener, opener.mapToGlobal(QPoint(20, 20)));
        QTest::mouseClick(panel->editor()->cancelButton(), Qt::LeftButton);
        QCOMPARE(cancelled.size(), 1);
        QVERIFY(!panel->isVisible());
        // Escape answers as Cancel.
        panel->showAsChildWindow(&opener, opener.mapToGlobal(QPoint(20, 20)));
        panel->reject();
        QCOMPARE(cancelled.size(), 2);
        panel->showAsChildWindow(&opener, opener.mapToGlobal(QPoint(20, 20)));
        panel->dismissPanel();
        QCOMPARE(cancelled.size(), 2);
        QCOMPARE(selected.size(), 0);
    }

    void addingFromTheEditor()
    {
        JVUser::shared().setValue(
            SettingsKey::v3Locations,
            QVariantList{SavedLocation{QStringLiteral("Home"), 1, 2, 100, 1}.toMap(),
                         SavedLocation{QStringLiteral("Home 2"), 3, 4, 100, 1}.toMap()});
        LocationEditor editor;
        QCOMPARE(editor.addSavedLocation(QStringLiteral("Home")),
                 SavedLocations::AddResult::NothingToAdd);
        editor.favPopUpChosen(1);
        QCOMPARE(editor.addSavedLocation(QStringLiteral("Home")), SavedLocations::AddResult::Added);
        QCOMPARE(SavedLocations::loadOrEmpty().titles().last(), QStringLiteral("Home 2 2"));
        QCOMPARE(editor.favPopUp()->currentText(), QStringLiteral("Home 2 2"));
    }

    // A location alarm set in the panel reaches the task's file and a fresh store reads it.
    void alarmReachesTheStore()
    {
        JVAction::reset();
        FixtureCopy vdir(QStringLiteral("editors/vdir"));
        const QString plantsFile = vdir.path(QStringLiteral("home/tasks/plants.ics"));
        storeLocations();
        {
            StoreSession session(vdir.root(), localTime(2027, 1, 12, 9, 0), Wiring::All);
            JVAction::shared();
            session.launch();
            session.refresh();

            JVItem plants =
                JVDB::shared().taskWithTitle(QStringLiteral("Water the plants")).value_or(JVItem());
            QVERIFY(!plants.identifier.isEmpty());
            QVERIFY(!plants.hasLocation);

            QWidget opener;
            opener.show();
            auto *panel = new LocationPanel;
            QObject::connect(panel, &LocationPanel::locationSelected, panel,
                             [&plants](const calstore::Alarm &alarm) {
                                 JVAction::shared().changeLocation(plants, alarm);
                             });
            panel->showAsChildWindow(&opener, opener.mapToGlobal(QPoint(10, 10)));
            panel->editor()->favPopUpChosen(2);
            QTest::mouseClick(panel->editor()->doneButton(), Qt::LeftButton);
            QVERIFY(!panel->isVisible());
            settle();
            session.advance(20);
            settle();
            JVAction::shared().runActionForce(true);
            session.advance(5);
            settle();
            const QByteArray ics = readAll(plantsFile).replace("\r\n ", "").replace("\n ", "");
            QVERIFY2(ics.contains("X-TITLE=Garden Centre:geo:48.137,11.575"), ics.constData());
            QVERIFY(ics.contains("X-APPLE-PROXIMITY:DEPART"));
            QVERIFY(ics.contains("SUMMARY:Water the plants"));
            QVERIFY(ics.contains("RRULE:FREQ=WEEKLY;INTERVAL=2;BYDAY=SU,WE"));
            JVAction::reset();
        }
        StoreSession fresh(vdir.root(), localTime(2027, 1, 12, 9, 30));
        fresh.launch();
        fresh.refresh();
        const JVItem stored =
            JVDB::shared().taskWithTitle(QStringLiteral("Water the plants")).value_or(JVItem());
        QVERIFY(stored.hasLocation);
        QCOMPARE(stored.locationTitle, QStringLiteral("Garden Centre"));
        QCOMPARE(stored.locationRadius, 50.0);
        QCOMPARE(stored.locationProximity, 2);
        QVERIFY(std::abs(stored.locationLatitude - 48.137) < 1e-6);
        QVERIFY(std::abs(stored.locationLongitude - 11.575) < 1e-6);
    }
};

JV_TEST_MAIN(TestLocationPanel)
#include "tst_locationpanel.moc"
