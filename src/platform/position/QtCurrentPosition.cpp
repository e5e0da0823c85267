// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/position/QtCurrentPosition.h"

#include "platform/position/LocationServiceAlert.h"

#include <QCoreApplication>
#include <QGeoPositionInfoSource>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace jv {

namespace {

// Answers one request for the current position through a short-lived holder object. request()
// makes a source under the holder and then takes one of three ways: no source, a usable last known
// position, or a fresh update raced against errors and a timer. All of them end in the shared
// finish step, which lets just the first result through, tells the user about a failure and then
// calls the answer.
QString tr(const char *text)
{
    return QCoreApplication::translate("Jorvane", text);
}

// A fix without a horizontal accuracy gets accuracy 0, so 0 here means unknown and not exact.
CurrentPosition::Fix fixOf(const QGeoPositionInfo &info)
{
    CurrentPosition::Fix fix;
    fix.ok = true;
    fix.latitude = info.coordinate().latitude();
    fix.longitude = info.coordinate().longitude();
    fix.accuracy = info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy)
                       ? info.attribute(QGeoPositionInfo::HorizontalAccuracy)
                       : 0;
    return fix;
}

CurrentPosition::Fix failure(const QString &why)
{
    CurrentPosition::Fix fix;
    fix.failure = why;
    return fix;
}

} // namespace

QtCurrentPosition::QtCurrentPosition(SourceFactory factory, Alert alert)
    : m_factory(std::move(factory))
    , m_alert(std::move(alert))
{
    if (!m_alert)
        m_alert = [] { LocationServiceAlert::show(); };
    if (!m_factory)
        m_factory = [](QObject *parent) {
            return QGeoPositionInfoSource::createDefaultSource(parent);
        };
}

void QtCurrentPosition::request(QObject *context, Answer answer)
{
    // The holder is a child of the context: when the context is destroyed first, the source, timer
    // and connections go with it and the answer is not called.
    QObject *owner = context ? context : QCoreApplication::instance();
    // One holder per request: it owns the source and the timer, answers once and goes.
    auto *holder = new QObject(owner);
    // The flag is shared because each connection and timer holds its own copy of finish; a plain
    // captured bool would be separate in each, and a late timeout could answer a second time.
    auto answered = std::make_shared<bool>(false);
    auto finish = [holder, answered, alert = m_alert, answer = std::move(answer)](Fix fix) {
        if (*answered)
            return;
        *answered = true;
        // Deletion is deferred since finish runs inside a signal of the source or a timer that the
        // holder owns.
        holder->deleteLater();
        if (!fix.ok && alert) {
            alert();
            fix.alerted = true;
        }
        answer(fix);
    };

    QGeoPositionInfoSource *source = m_factory(holder);
    if (!source) {
        // Answering from the event loop lets request() return before the caller's answer runs, as
        // it also does for the last known position.
        QTimer::singleShot(0, holder, [finish] {
            finish(failure(tr("The current location is not available: no location service is "
                              "running.")));
        });
        return;
    }
    const QGeoPositionInfo last = source->lastKnownPosition();
    if (last.isValid() && last.coordinate().isValid()) {
        QTimer::singleShot(0, holder, [finish, last] { finish(fixOf(last)); });
        return;
    }
    QObject::connect(source, &QGeoPositionInfoSource::positionUpdated, holder,
                     [finish](const QGeoPositionInfo &info) {
                         if (info.isValid() && info.coordinate().isValid())
                             finish(fixOf(info));
                     });
    QObject::connect(source, &QGeoPositionInfoSource::errorOccurred, holder,
                     [finish](QGeoPositionInfoSource::Error error) {
                         if (error == QGeoPositionInfoSource::AccessError)
                             finish(failure(LocationServiceAlert::text() + QStringLiteral(". ") +
                                            LocationServiceAlert::informativeText()));
                         else if (error != QGeoPositionInfoSource::NoError)
                             finish(failure(tr("The current location is not known: the "
                                               "location service gave no fix.")));
                     });
    QTimer::singleShot(kTimeoutMs, holder, [finish] {
        finish(failure(tr("The current location is not known: the location service gave no "
                          "fix in time.")));
    });
    source->requestUpdate(kTimeoutMs);
}

} // namespace jv
