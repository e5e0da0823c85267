// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "model/List.h"

#include <QObject>
#include <QVariantMap>

#include <optional>

namespace jv {

// What the main window shows, as an activity record another device could continue: a list
// ("com.lumbrook.Jorvane3.list") or one selected item ("com.lumbrook.Jorvane3.item"). There is
// no transport between devices here; the record is kept locally and read back by the
// continuation, which trusts nothing in it.
struct ActivityRecord
{
    QString type;
    QString title;
    QVariantMap userInfo;      // "title", "list", "view" (view state + 10) and, for an item, "uuid"
    QString contentIdentifier; // list identifier + view state, or the item's external identifier
};

namespace ActivityRecords {

inline constexpr const char *kListType = "com.lumbrook.Jorvane3.list";
inline constexpr const char *kItemType = "com.lumbrook.Jorvane3.item";

// `setupUserActivity`: the record for the current list, selection and view; none without a
// list, or with one selected item in a list without identifier.
std::optional<ActivityRecord> record(const std::optional<List> &list, const QList<JVItem> &selected,
                                     int view);
// The user info `refreshUserActivity` compares: as above, but a list without identifier or
// title gives none.
std::optional<QVariantMap> refreshedUserInfo(const std::optional<List> &list,
                                             const QList<JVItem> &selected, int view);
// A continued activity's user info, checked before it is stored: "list", "uuid" and "title"
// texts, "view" an integer from 10 to 23; no other keys.
bool isValidUserInfo(const QVariantMap &userInfo);

} // namespace ActivityRecords

// Keeps the main window's activity record current: rebuilt on
// "RefreshUserActivityNotification" when its user info would change.
class ActivityAdvertiser : public QObject
{
    Q_OBJECT

public:
    explicit ActivityAdvertiser(QObject *parent = nullptr);

    void setupUserActivity();
    void refreshUserActivity();
    const std::optional<ActivityRecord> &current() const { return m_current; }
    const QVariantMap &currentUserActivityDictionary() const { return m_dictionary; }

private:
    std::optional<ActivityRecord> m_current;
    QVariantMap m_dictionary;
};

} // namespace jv
