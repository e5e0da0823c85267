// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/List.h"

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <utility>

namespace jv {

class JVData;

// A focus period of the Next page: a timed stretch of work on one entry. The running record
// lives in the handed item store's view state (`JVData::currentFocusData`), which is written to
// "_active.json" when the program goes to the background; a finished one becomes a file of its
// own (FocusPeriodFiles). The page owns one of these while it shows its focus panel; the counts
// and actions change only then.
class FocusPeriod
{
public:
    // A period shorter than this with nothing done is not kept.
    static constexpr qint64 kMinimumSeconds = 60;
    enum class Ending { Discarded, Saved };

    // `data`: the item store data holding the running record and the view state's flag.
    explicit FocusPeriod(JVData &data);

    // "%02i:%02i" of the hours and minutes, and "%02i" of the seconds.
    static std::pair<QString, QString> elapsedTimeStrings(qint64 seconds);
    // A record that has an integer "startTime" and no integer "endTime".
    static bool isRunningRecord(const QVariantMap &record);

    bool isOnFocus() const { return m_onFocus; }
    int taskCount() const { return m_taskCount; }
    int subtaskCount() const { return m_subtaskCount; }
    const QVariantList &actions() const { return m_actions; }

    // Enters focus mode for `entry` and starts its record, or continues the running one.
    void begin(const QVariantMap &entry, const QList<List> &lists, const QDateTime &now);
    // Leaves focus mode and closes the record: discarded when it was short and empty, else
    // saved as a finished record.
    Ending end(const QDateTime &now);
    // At page load, while a period runs: the counts and actions of its record.
    void takeCountsFromRecord();

    void countTask();
    void countSubtask();
    void addAction(const QVariantMap &action);

    // The record's start, when it has one.
    std::optional<qint64> startTime() const;
    // Seconds since the start, truncated; none without a start.
    std::optional<qint64> elapsedSeconds(const QDateTime &now) const;

private:
    void store(const QString &key, const QVariant &value);

    JVData &m_data;
    bool m_onFocus = false;
    int m_taskCount = 0;
    int m_subtaskCount = 0;
    QVariantList m_actions;
};

} // namespace jv
