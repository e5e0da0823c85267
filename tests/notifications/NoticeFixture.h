// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Short builders of tasks for the notice tests.

#include "model/JVItem.h"
#include "platform/DateConversion.h"

#include <QDateTime>

namespace jv::test {

// Builds the dates and tasks that the notice tests start from. at() gives a local date and time,
// midnight unless told otherwise, and the two builders return a JVItem by value, so a test can
// change its copy freely before handing it on.
inline QDateTime at(int year, int month, int day, int hour = 0, int minute = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

inline JVItem alertTask(const QString &identifier, const QDateTime &alert)
{
    JVItem task;
    task.identifier = identifier;
    // Differs from identifier on purpose of comparison: for "T1" this is "ext-T1", so a test can
    // tell which of the two a notice carries.
    task.externalIdentifier = QStringLiteral("ext-") + identifier;
    task.isTask = true;
    task.title = QStringLiteral("Task ") + identifier;
    task.calendarJVIdentifier = QStringLiteral("L1");
    task.calendarTitle = QStringLiteral("Home");
    task.hasTimeAlarm = true;
    task.alertInt = toReferenceSeconds(alert);
    return task;
}

inline JVItem locationTask(const QString &identifier, int proximity = 1)
{
    JVItem task;
    task.identifier = identifier;
    task.externalIdentifier = QStringLiteral("ext-") + identifier;
    task.isTask = true;
    task.title = QStringLiteral("Place ") + identifier;
    task.calendarJVIdentifier = QStringLiteral("L1");
    task.hasLocation = true;
    task.locationLatitude = 52.52;
    task.locationLongitude = 13.40;
    task.locationRadius = 150.0;
    task.locationProximity = proximity;
    return task;
}

} // namespace jv::test
