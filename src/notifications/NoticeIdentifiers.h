// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLatin1StringView>

// The fixed texts of the local notices: identifiers that stored requests, the notification
// server's answers and the other programs match exactly, and the settings of the notices that
// have no registered default.
namespace jv::NoticeIdentifiers {

// The category every task notice carries, and its buttons in the order they are shown.
inline constexpr QLatin1StringView TaskCategory{"taskCategory"};
inline constexpr QLatin1StringView CompleteAction{"completeAction"};
inline constexpr QLatin1StringView SnoozeAction1{"snoozeAction1"};
inline constexpr QLatin1StringView SnoozeAction2{"snoozeAction2"};
inline constexpr QLatin1StringView SnoozeAction3{"snoozeAction3"};

// The user info of a task notice and of a day notice.
inline constexpr QLatin1StringView UuidKey{"uuid"};
inline constexpr QLatin1StringView ListIdentifierKey{"listIdentifier"};
inline constexpr QLatin1StringView TodayKey{"today"};

// The daily notices of the Today page.
inline constexpr QLatin1StringView TodayStart{"jorvane.today.start"};
inline constexpr QLatin1StringView TodayEnd{"jorvane.today.end"};

// The identifiers of the notices of a repeating task's next two occurrences are the task's
// external identifier followed by these.
inline constexpr QLatin1StringView FirstNextOccurrenceSuffix{"6"};
inline constexpr QLatin1StringView SecondNextOccurrenceSuffix{"7"};

// Region identifiers: the task's identifier followed by the mark of what the region watches.
inline constexpr QLatin1StringView ArrivingMark{"["};
inline constexpr QLatin1StringView LeavingMark{"]"};

} // namespace jv::NoticeIdentifiers
