// SPDX-License-Identifier: GPL-3.0-or-later

#include "ActivityRecords.h"

#include "itemstore/JVData.h"
#include "platform/NotificationCenter.h"
#include "window/WindowNotifications.h"

namespace jv {

namespace ActivityRecords {

// Describes what the main window shows as a record and keeps the latest one. record() makes an
// item record for exactly one selected item and a list record otherwise; refreshedUserInfo()
// yields the same user info under stricter conditions. ActivityAdvertiser takes its input from the
// shared JVData, and on a refresh notification compares the new user info with the stored copy
// before it rebuilds. isValidUserInfo() stands apart from that cycle and checks user info handed
// in.
std::optional<ActivityRecord> record(const std::optional<List> &list, const QList<JVItem> &selected,
                                     int view)
{
    if (!list)
        return std::nullopt;
    ActivityRecord made;
    const QString listIdentifier = list->identifier.value_or(QString());
    if (selected.size() != 1) {
        made.type = QString::fromLatin1(kListType);
        made.title = list->title.value_or(QString());
        made.userInfo = {{QStringLiteral("title"), made.title},
                         {QStringLiteral("list"), listIdentifier},
                         {QStringLiteral("view"), view + 10}};
        // Uses the plain view number, unlike the user info: list "A" in view 3 gives "A3" here but
        // 13 under "view".
        made.contentIdentifier = listIdentifier + QString::number(view);
        return made;
    }
    if (!list->identifier)
        return std::nullopt;
    const JVItem &item = selected.first();
    made.type = QString::fromLatin1(kItemType);
    made.title = item.title;
    made.userInfo = {{QStringLiteral("title"), item.title},
                     {QStringLiteral("uuid"), item.externalIdentifier},
                     {QStringLiteral("list"), listIdentifier},
                     {QStringLiteral("view"), view + 10}};
    made.contentIdentifier = item.externalIdentifier;
    return made;
}

std::optional<QVariantMap> refreshedUserInfo(const std::optional<List> &list,
                                             const QList<JVItem> &selected, int view)
{
    if (!list || !list->identifier)
        return std::nullopt;
    // The list's title matters only when the list itself is the subject; an item's record carries
    // the item's title.
    if (selected.size() != 1 && !list->title)
        return std::nullopt;
    const std::optional<ActivityRecord> made = record(list, selected, view);
    if (!made)
        return std::nullopt;
    return made->userInfo;
}

// No key is required: a map holding just a valid "title" passes, while an empty map or one unknown
// key fails the whole.
bool isValidUserInfo(const QVariantMap &userInfo)
{
    if (userInfo.isEmpty())
        return false;
    for (auto it = userInfo.begin(); it != userInfo.end(); ++it) {
        const QString &key = it.key();
        const QVariant &value = it.value();
        if (key == QLatin1String("list") || key == QLatin1String("uuid") ||
            key == QLatin1String("title")) {
            // The type is tested first because toString() would also convert a number. A text of
            // 1000 UTF-16 units still passes.
            if (value.typeId() != QMetaType::QString || value.toString().size() > 1000)
                return false;
        } else if (key == QLatin1String("view")) {
            const int type = value.typeId();
            // A double or the text "12" is refused here, though toLongLong() would convert both.
            if (type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::UInt &&
                type != QMetaType::ULongLong)
                return false;
            const qint64 number = value.toLongLong();
            // With the offset of 10 taken off, this admits view states 0 to 13.
            if (number < 10 || number > 23)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

} // namespace ActivityRecords

ActivityAdvertiser::ActivityAdvertiser(QObject *parent)
    : QObject(parent)
{
    NotificationCenter::defaultCenter().addObserver(
        WindowNotifications::RefreshUserActivity, this,
        [this](const Notification &) { refreshUserActivity(); });
}

void ActivityAdvertiser::setupUserActivity()
{
    const JVData &data = JVData::shared();
    const std::optional<ActivityRecord> made = ActivityRecords::record(
        data.currentList(), data.viewState().currentSelectedItems(), int(data.currentView()));
    if (!made)
        return;
    m_current = made;
    m_dictionary = made->userInfo;
}

void ActivityAdvertiser::refreshUserActivity()
{
    const JVData &data = JVData::shared();
    const std::optional<QVariantMap> userInfo = ActivityRecords::refreshedUserInfo(
        data.currentList(), data.viewState().currentSelectedItems(), int(data.currentView()));
    // Missing user info never counts as unchanged, so it leads to a rebuild each time.
    if (userInfo && *userInfo == m_dictionary)
        return;
    // Cleared first because setupUserActivity() returns early when there is no record, which would
    // leave the old one current.
    m_current.reset();
    setupUserActivity();
}

} // namespace jv
