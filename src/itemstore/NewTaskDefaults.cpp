// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/NewTaskDefaults.h"

#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"

namespace jv {

namespace {

// Reads the stored new-task record leniently, entry by entry, so that one bad entry leaves the
// others usable. The helpers here turn a missing or wrongly typed entry into an empty text or
// kNone, and read() fills the struct from them.
QString text(const QVariantMap &record, const char *key)
{
    const QVariant value = record.value(QString::fromLatin1(key));
    return SettingsValue::isText(value) ? value.toString() : QString();
}

qint64 day(const QVariantMap &record, const char *key)
{
    return SettingsValue::integer(record.value(QString::fromLatin1(key)))
        .value_or(NewTaskDefaults::kNone);
}

} // namespace

NewTaskDefaults NewTaskDefaults::read()
{
    const QVariant stored = JVUser::shared().object(SettingsKey::jvNewTaskDefault);
    // A stored value that is no map becomes an empty one, so every lookup below takes its
    // fallback.
    const QVariantMap record = SettingsValue::isMap(stored) ? stored.toMap() : QVariantMap();
    NewTaskDefaults defaults;
    defaults.dueDate = day(record, "dueDate");
    defaults.dueTimeText = text(record, "dueTime");
    // Parsed from the text just kept, so that line must run first.
    defaults.dueTime = JVFormatter::timeFromHourString(defaults.dueTimeText);
    defaults.startDate = day(record, "startDate");
    defaults.startTime = JVFormatter::timeFromHourString(text(record, "startTime"));
    defaults.list = record.value(QStringLiteral("list"));
    return defaults;
}

} // namespace jv
