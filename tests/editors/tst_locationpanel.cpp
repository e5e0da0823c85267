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
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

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

    // The trigger of a saved location both ways: a stored "proximity" of 1 is arriving, any
    // other value leaving (also as another device stores it, a double); a location saved while
    // arriving is stored with 1, while leaving with 2, and reads back the same way.
    void savedProximityMapsToTheTrigger_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("arriving");
        QTest::addColumn<int>("savedAs");
        QTest::newRow("1 arrives") << QVariant(1) << true << 1;
        QTest::newRow("2 leaves") << QVariant(2) << false << 2;
        QTest::newRow("0 leaves") << QVariant(0) << false << 2;
        QTest::newRow("3 leaves") << QVariant(3) << false << 2;
        QTest::newRow("-1 leaves") << QVariant(-1) << false << 2;
        QTest::newRow("1.0 arrives") << QVariant(1.0) << true << 1;
        QTest::newRow("2.0 leaves") << QVariant(2.0) << false << 2;
    }
    void savedProximityMapsToTheTrigger()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, arriving);
        QFETCH(int, savedAs);
        QVariantMap entry = SavedLocation{QStringLiteral("Dock"), 51.5, -0.1, 200, 1}.toMap();
        entry.insert(QStringLiteral("proximity"), stored);
        JVUser::shared().setValue(SettingsKey::v3Locations, QVariantList{entry});
        LocationEditor editor;
        // Start from the other trigger, so that the choice must set it.
        editor.setArriving(!arriving);
        editor.favPopUpChosen(1);
        QCOMPARE(editor.isProximityEnter(), arriving);
        QCOMPARE(editor.arriveButton()->isChecked(), arriving);
        QCOMPARE(editor.leaveButton()->isChecked(), !arriving);
        QCOMPARE(editor.mapView()->isInverse(), !arriving);
        QCOMPARE(editor.addSavedLocation(QStringLiteral("Dock")), SavedLocations::AddResult::Added);
        const QVariantList saved = JVUser::shared().object(SettingsKey::v3Locations).toList();
        QCOMPARE(saved.size(), 2);
        const QVariant proximity = saved.last().toMap().value(QStringLiteral("proximity"));
        QCOMPARE(proximity.toInt(), savedAs);
        // The saved one chosen again gives the same trigger, from the other one.
        editor.setArriving(!arriving);
        editor.favPopUpChosen(2);
        QCOMPARE(editor.isProximityEnter(), arriving);
    }

    // Return in the search field searches and keeps the panel: the panel's default button
    // "Done" is not pressed with it. (The first search asks before the text is sent.)
    void returnInTheSearchKeepsThePanel()
    {
        QWidget opener;
        opener.resize(400, 300);
        opener.show();
        auto *panel = new LocationPanel;
        QSignalSpy closed(panel->editor(), &LocationEditor::closeRequested);
        panel->showAsChildWindow(&opener, opener.mapToGlobal(QPoint(20, 20)));
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        QLineEdit *field = panel->editor()->searchField();
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("Harbour"));
        QTest::keyClick(field, Qt::Key_Return);
        QVERIFY(panel->isVisible());
        QCOMPARE(closed.size(), 0);
        QTRY_VERIFY(panel->findChild<QMessageBox *>(QStringLiteral("placeSearchAgreement")));
        auto *question = panel->findChild<QMessageBox *>(QStringLiteral("placeSearchAgreement"));
        QTRY_VERIFY(question->isVisible());
        // The question belongs to the panel (above it), not to the opener.
        QCOMPARE(question->window()->parentWidget()->window(), panel);
        question->reject();
        QVERIFY(panel->isVisible());
        QCOMPARE(closed.size(), 0);
        delete panel;
    }

    // The contacts come from the chosen folder, or from "~/.contacts" when none is chosen, with
    // address books one level down; a linked file or address book is not read.
    void contactsFromTheFolder()
    {
        const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Main Street Bakery\r\n"
                                "ADR;TYPE=work:;;1 Main St;Springfield;;12345;\r\nEND:VCARD\r\n";
        const QByteArray linked = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Main Linked\r\n"
                                  "ADR;TYPE=home:;;2 Main St;Springfield;;12345;\r\nEND:VCARD\r\n";
        QTemporaryDir home;
        QTemporaryDir elsewhere;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
        const auto write = [](const QString &path, const QByteArray &data) {
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
        };
        QVERIFY(write(home.filePath(QStringLiteral(".contacts/default/bakery.vcf")), card));
        QVERIFY(write(elsewhere.filePath(QStringLiteral("book/linked.vcf")), linked));
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("book/linked.vcf")),
                            home.filePath(QStringLiteral(".contacts/default/linked.vcf"))));
        QVERIFY(QFile::link(elsewhere.filePath(QStringLiteral("book")),
                            home.filePath(QStringLiteral(".contacts/linkedbook"))));
        {
            LocationEditor editor;
            QTest::keyClicks(editor.searchField(), QStringLiteral("main"));
            QCOMPARE(editor.resultStrings(),
                     QStringList{QStringLiteral("Main Street Bakery (Work)")});
        }
        // A folder chosen in the panel is stored and read at once.
        {
            LocationEditor editor;
            editor.setContactsFolder(elsewhere.path());
            QCOMPARE(JVUser::shared().object(SettingsKey::contactsFolder).toString(),
                     elsewhere.path());
            QTest::keyClicks(editor.searchField(), QStringLiteral("main"));
            QCOMPARE(editor.resultStrings(), QStringList{QStringLiteral("Main Linked (Home)")});
        }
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
