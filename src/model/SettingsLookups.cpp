// SPDX-License-Identifier: GPL-3.0-or-later

#include "SettingsLookups.h"

#include "JVUser.h"
#include "JVUserValues.h"
#include "List.h"
#include "SettingsKeys.h"
#include "SyncServices.h"
#include "model/ModelLog.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QtDebug>

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/locid.h>

#include <memory>

namespace jv::SettingsLookups {

namespace {

// Answers questions that need more than one raw setting: which display options a list uses, which
// week a day falls in, which sort key leads, and which calendar events are hidden. Each call reads
// the stored settings afresh through the shared user object, so a change shows at the next call
// and nothing is cached here. Stored values may have any shape, so they are checked for type first
// and a wrong shape counts as a missing value. The rest deals with the documents folders and the
// local goals file.
constexpr SettingsKey kHiddenIdentifiers = SettingsKey::hiddenCalendarEventIdentifiers;
constexpr SettingsKey kHiddenEndDates = SettingsKey::hiddenCalendarEventEndDates;
const QString kGoalsFile = QStringLiteral("Goals.json");

QMap<QString, qint64> integerMap(const QVariant &value)
{
    if (!SettingsValue::isMap(value))
        return {};
    return SettingsValue::integerEntries(value.toMap());
}

// The integer options of the set named `uuid` in "userTaskDisplayOptions", or none.
std::optional<QMap<QString, qint64>> optionSet(const QString &uuid)
{
    const QVariant sets = JVUser::shared().object(SettingsKey::userTaskDisplayOptions);
    if (!SettingsValue::isList(sets))
        return std::nullopt;
    const QVariantList elements = sets.toList();
    for (const QVariant &element : elements) {
        if (!SettingsValue::isMap(element))
            continue;
        const QVariantMap set = element.toMap();
        const QVariant setUuid = set.value(QStringLiteral("uuid"));
        // The first set with a matching uuid wins; a later duplicate is never reached.
        if (SettingsValue::isText(setUuid) && setUuid.toString() == uuid)
            return SettingsValue::integerEntries(set);
    }
    return std::nullopt;
}

// Stricter than integerMap(): one entry of another type rejects the whole map instead of being
// skipped. An empty map passes, so an empty set of board options is used as it is.
bool isDictionaryOfIntegers(const QVariant &value)
{
    if (!SettingsValue::isMap(value))
        return false;
    const QVariantMap map = value.toMap();
    return std::all_of(map.cbegin(), map.cend(), SettingsValue::isInteger);
}

// A file that does not exist is no error. A failed removal is logged and not reported to the
// caller.
void removeFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.remove())
        qCWarning(lcModel).noquote() << "Could not delete" << path << ":" << file.errorString();
}

} // namespace

QMap<QString, qint64> taskDisplayOptions(const List &list, bool board)
{
    JVUser &user = JVUser::shared();
    const QMap<QString, qint64> listView = integerMap(user.object(SettingsKey::v3Appearance));
    const QString &uuid = board ? list.taskDisplayBoard : list.taskDisplay;
    // A uuid that names no stored set falls back to the list view's options, for a board too; the
    // general board options are consulted just for a board whose list names no set.
    if (!uuid.isEmpty())
        return optionSet(uuid).value_or(listView);
    if (board) {
        const QVariant boardOptions = user.object(SettingsKey::v3AppearanceBoard);
        if (isDictionaryOfIntegers(boardOptions))
            return integerMap(boardOptions);
    }
    return listView;
}

int weekOfYear(const QDateTime &date)
{
    if (!date.isValid())
        return 0;
    const QDate day = date.toLocalTime().date();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar;
    // The two fixed choices differ around New Year: Friday 1 January 2027 is in week 53 with 2,
    // since a first week needs four days of the new year, and in week 1 with 1, where a single day
    // is enough.
    switch (JVUser::shared().integer(SettingsKey::v3StartWeek)) {
    case 2:
        calendar = std::make_unique<icu::GregorianCalendar>(status);
        calendar->setFirstDayOfWeek(UCAL_MONDAY);
        calendar->setMinimalDaysInFirstWeek(4);
        break;
    case 1:
        calendar = std::make_unique<icu::GregorianCalendar>(status);
        calendar->setFirstDayOfWeek(UCAL_SUNDAY);
        calendar->setMinimalDaysInFirstWeek(1);
        break;
    default:
        // The user's locale may bring a calendar that is not Gregorian, so the day's fields must
        // not be set on it directly.
        calendar.reset(icu::Calendar::createInstance(
            icu::Locale::createCanonical(QLocale().name().toUtf8().constData()), status));
        break;
    }
    // If ICU fails, here or below, Qt's ISO week is returned whatever the setting says.
    if (U_FAILURE(status) || !calendar)
        return day.weekNumber();
    calendar->clear();
    // Set as a Gregorian day, then read the week in the calendar's own system.
    icu::GregorianCalendar gregorian(status);
    gregorian.clear();
    // ICU counts months from 0, so April is 3. Noon keeps the moment well away from both ends of
    // the day.
    gregorian.set(day.year(), day.month() - 1, day.day(), 12, 0);
    const UDate moment = gregorian.getTime(status);
    // Both calendars need the same time zone, or the moment could fall on a neighbouring day when
    // it is read back.
    calendar->setTimeZone(gregorian.getTimeZone());
    calendar->setTime(moment, status);
    const int32_t week = calendar->get(UCAL_WEEK_OF_YEAR, status);
    if (U_FAILURE(status))
        return day.weekNumber();
    return week;
}

QString primarySortKey(const List *list)
{
    // A list with an empty run of sort keys is treated like one without any and goes on to the
    // general setting.
    if (list && list->sorts && !list->sorts->isEmpty())
        return list->sorts->first();
    const std::optional<QStringList> sorts =
        SettingsValue::textList(JVUser::shared().object(SettingsKey::v3Sorts));
    if (!sorts || sorts->isEmpty())
        return QStringLiteral("dateA");
    return sorts->first();
}

void resetHiddenCalendarEvents()
{
    JVUser &user = JVUser::shared();
    // Identifiers and end dates describe the same events and go together. Both are removed before
    // the upload is asked for, so that it starts from the cleared state.
    user.remove(kHiddenIdentifiers);
    user.remove(kHiddenEndDates);
    if (user.boolValue(SettingsKey::v3AutoSync))
        SyncServices::shared().uploadOthers();
}

bool isHiddenCalendarEvent(const QString &identifier)
{
    const std::optional<QStringList> hidden =
        SettingsValue::textList(JVUser::shared().object(kHiddenIdentifiers));
    return hidden && hidden->contains(identifier);
}

QString localDocumentsFolder()
{
    return Paths::localDocumentsFolder();
}

QString syncDocumentsFolder()
{
    return Paths::syncFolder() + QStringLiteral("/Documents");
}

void deleteGoalsFile()
{
    // Only the local copy goes, and only while the sync folder holds the goals: without a sync
    // folder the local copy is the user's only one, and the synced copy is never ours to delete.
    if (QDir(Paths::syncFolder()).exists())
        removeFile(localDocumentsFolder() + QLatin1Char('/') + kGoalsFile);
}

} // namespace jv::SettingsLookups
