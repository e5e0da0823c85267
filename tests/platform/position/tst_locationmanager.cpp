// SPDX-License-Identifier: GPL-3.0-or-later

#include "testmain/TestMain.h"

#include "platform/position/LocationManager.h"
#include "platform/position/LocationServiceAlert.h"
#include "platform/position/QtCurrentPosition.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGeoPositionInfoSource>
#include <QMessageBox>
#include <QSignalSpy>

#include <memory>

using namespace jv;

namespace {

// A position source the test drives: it refuses when told to.
class ScriptedSource : public QGeoPositionInfoSource
{
public:
    explicit ScriptedSource(QObject *parent)
        : QGeoPositionInfoSource(parent)
    {}
    QGeoPositionInfo lastKnownPosition(bool) const override { return {}; }
    // Qt limits the preferred methods to those a source supports. Reporting all of them lets a
    // test see exactly what the manager asked for.
    PositioningMethods supportedPositioningMethods() const override
    {
        return AllPositioningMethods;
    }
    int minimumUpdateInterval() const override { return 1000; }
    Error error() const override { return m_error; }
    void startUpdates() override { ++starts; }
    void stopUpdates() override {}
    void requestUpdate(int) override {}
    void refuse() { fail(AccessError); }
    // Stores the error before emitting, so a slot that calls error() reads the new value. It emits
    // on every call, even when the error repeats.
    void fail(Error error)
    {
        m_error = error;
        emit errorOccurred(m_error);
    }
    // Counts calls over the source's whole life; stopUpdates() does not lower it.
    int starts = 0;

private:
    // Keeps the last failure, as startUpdates() does not reset it.
    Error m_error = NoError;
};

// Finds the alerts on screen by object name. A message box is a window even when it has a parent,
// so it appears among the top-level widgets; hidden boxes are skipped.
QList<QMessageBox *> alerts()
{
    QList<QMessageBox *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box && box->isVisible() && box->objectName() == QLatin1String("locationServiceAlert"))
            found.append(box);
    }
    return found;
}

} // namespace

// The tests pass in both the factory for the position source and the callback that tells the user,
// so they can count alerts without opening a message box. Only the last test shows a real one.
class TestLocationManager : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function and each data row, so a box left open cannot be
    // counted by the next one.
    void cleanup() { qDeleteAll(alerts()); }

    void withoutAPositionServiceTheUserIsToldOnce()
    {
        int told = 0;
        // A factory that returns null stands for a system with no position service. That alone
        // must count as a refusal, with no error signal needed.
        LocationManager manager([](QObject *) { return nullptr; }, [&told] { ++told; });
        QVERIFY(!manager.prepareManager());
        QCOMPARE(told, 1);
        QCOMPARE(manager.checkAvailability(), LocationManager::Availability::Refused);
    }

    void aRefusalIsToldOncePerSource()
    {
        int told = 0;
        ScriptedSource *made = nullptr;
        // The source belongs to the parent it is given, and the test only keeps a plain pointer.
        // That pointer stays null until the manager calls the factory.
        LocationManager manager(
            [&made](QObject *parent) { return made = new ScriptedSource(parent); },
            [&told] { ++told; });
        QSignalSpy refused(&manager, &LocationManager::refused);
        QGeoPositionInfoSource *source = manager.prepareManager();
        QVERIFY(made);
        QCOMPARE(source, made);
        QCOMPARE(manager.checkAvailability(), LocationManager::Availability::Available);
        QCOMPARE(told, 0);
        made->refuse();
        made->refuse();
        // Every refusal is signalled, but the user is told only for the first from this source.
        QCOMPARE(refused.size(), 2);
        QCOMPARE(told, 1);
        QCOMPARE(manager.checkAvailability(), LocationManager::Availability::Refused);
        // The next rebuild starts the same source again.
        source = manager.prepareManager();
        QCOMPARE(source, made);
        // Two starts on one object prove the source was reused: a newly made one would also equal
        // made, but with a count of 1.
        QCOMPARE(made->starts, 2);
    }

    void aFailedCurrentPositionAlertsAndSaysSo()
    {
        int told = 0;
        QtCurrentPosition position([](QObject *) { return nullptr; }, [&told] { ++told; });
        std::optional<CurrentPosition::Fix> answer;
        position.request(this, [&answer](const CurrentPosition::Fix &fix) { answer = fix; });
        // Runs the event loop while waiting, so the answer may arrive after request() returns. The
        // optional keeps "no answer yet" apart from a failed fix.
        QTRY_VERIFY(answer.has_value());
        QVERIFY(!answer->ok);
        // Tells the caller that the user has already been alerted about this failure.
        QVERIFY(answer->alerted);
        QCOMPARE(told, 1);
    }

    void theAlertSaysTheSameOnEveryDesktop_data()
    {
        QTest::addColumn<QByteArray>("desktop");
        QTest::newRow("GNOME") << QByteArray("GNOME");
        QTest::newRow("Ubuntu's GNOME") << QByteArray("ubuntu:GNOME");
        QTest::newRow("unknown") << QByteArray();
        QTest::newRow("another desktop") << QByteArray("XFCE");
    }

    void theAlertSaysTheSameOnEveryDesktop()
    {
        QFETCH(QByteArray, desktop);
        const QByteArray before = qgetenv("XDG_CURRENT_DESKTOP");
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        std::unique_ptr<QMessageBox> box(LocationServiceAlert::make(nullptr));
        // Restored before the comparisons, because a failing QCOMPARE returns from the function at
        // once and would leave the changed value for later tests.
        qputenv("XDG_CURRENT_DESKTOP", before);
        QCOMPARE(box->text(), QStringLiteral("Location Service Disabled"));
        QCOMPARE(box->informativeText(),
                 QStringLiteral("Please turn on Location Service for 'Jorvane' in your desktop's "
                                "privacy settings (Location Services)"));
    }

    void theSourceIsAskedForTheBestFixAndAMissingServiceIsTold_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("told");
        QTest::newRow("refused") << int(QGeoPositionInfoSource::AccessError) << true;
        QTest::newRow("no service on the bus")
            << int(QGeoPositionInfoSource::UnknownSourceError) << true;
        // A timeout means the service exists but found no position, so it must neither alert nor
        // count as refused.
        QTest::newRow("no fix in time") << int(QGeoPositionInfoSource::UpdateTimeoutError) << false;
    }

    void theSourceIsAskedForTheBestFixAndAMissingServiceIsTold()
    {
        QFETCH(int, error);
        QFETCH(bool, told);
        int alerts = 0;
        ScriptedSource *made = nullptr;
        LocationManager manager(
            [&made](QObject *parent) { return made = new ScriptedSource(parent); },
            [&alerts] { ++alerts; });
        manager.prepareManager();
        QVERIFY(made);
        // Checked before the failure is raised, so it reflects what prepareManager() set.
        QCOMPARE(made->preferredPositioningMethods(),
                 QGeoPositionInfoSource::AllPositioningMethods);
        made->fail(QGeoPositionInfoSource::Error(error));
        QCOMPARE(alerts, told ? 1 : 0);
        // Compares two booleans, so the timeout row also fails if the manager wrongly reports a
        // refusal.
        QCOMPARE(manager.checkAvailability() == LocationManager::Availability::Refused, told);
    }

    void theAlertIsShownOnce()
    {
        QWidget window;
        window.show();
        QMessageBox *box = LocationServiceAlert::show(&window);
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Location Service Disabled"));
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().first()->text(), QStringLiteral("OK"));
        QCOMPARE(box->windowModality(), Qt::WindowModal);
        // A second call while the box is open returns the same box rather than stacking another on
        // top.
        QCOMPARE(LocationServiceAlert::show(&window), box);
        QCOMPARE(alerts().size(), 1);
    }
};

JV_TEST_MAIN(TestLocationManager)
#include "tst_locationmanager.moc"
