// SPDX-License-Identifier: GPL-3.0-or-later

#include "VersionText.h"

#include "AppKeys.h"
#include "platform/Defaults.h"

namespace jv {

// Makes version texts from a packed number, from a version and build given by the caller, or from
// the `JV_VERSION` set at build time.
QString VersionText::fromNumber(qint64 number)
{
    // The major part may have several digits: 1203 gives 12, then 03 / 10 = 0, and with the patch
    // "12.0.3".
    QString text =
        QString::number(number / 100) + QLatin1Char('.') + QString::number((number % 100) / 10);
    if (number % 10 != 0)
        text += QLatin1Char('.') + QString::number(number % 10);
    return text;
}

QString VersionText::current()
{
    // A stored zero or negative number counts as none.
    const qint64 stored = Defaults::standard().integerForKey(AppKeys::CurrentVersion);
    return fromNumber(stored > 0 ? stored : AppKeys::CurrentBuild);
}

QString VersionText::withBuild(const QString &version, const QString &build)
{
    if (build.isEmpty())
        return version;
    return version + QStringLiteral(" (") + build + QLatin1Char(')');
}

QString VersionText::program()
{
    return QStringLiteral(JV_VERSION);
}

} // namespace jv
