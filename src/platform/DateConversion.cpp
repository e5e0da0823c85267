// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/DateConversion.h"

#include <QUuid>

namespace jv {

qint64 toReferenceSeconds(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0;
    const qint64 msecs = dateTime.toMSecsSinceEpoch() - kReferenceDateUnixSeconds * 1000;
    // Floor division, so 1 ms before a second belongs to the earlier second.
    return msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
}

QDateTime fromReferenceSeconds(qint64 seconds)
{
    if (seconds == 0)
        return {};
    return QDateTime::fromSecsSinceEpoch(seconds + kReferenceDateUnixSeconds).toLocalTime();
}

QString newUuidString()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace jv
