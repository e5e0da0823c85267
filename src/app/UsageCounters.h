// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace jv {

// The local usage counters: sessions and page openings since the last daily event, the days
// counted, kept under "analyticsData" in the standard defaults and reported to the
// `AnalyticsClient` (a local file) only while the user has not opted out.
class UsageCounters
{
public:
    static UsageCounters &shared();

    int sessionCount() const { return m_sessionCount; }
    void setSessionCount(int count) { m_sessionCount = count; }
    int goalsCount() const { return m_goalsCount; }
    void setGoalsCount(int count) { m_goalsCount = count; }
    int reportsCount() const { return m_reportsCount; }
    int todayPageCount() const { return m_todayPageCount; }
    int nextPageCount() const { return m_nextPageCount; }
    const std::optional<QDateTime> &standardDate() const { return m_standardDate; }
    int dayCount() const { return m_dayCount; }
    int settingsNumber() const { return m_settingsNumber; }
    const QString &status() const { return m_status; }
    int currentView() const { return m_currentView; }

    // Takes each well-typed value of "analyticsData"; the others stay.
    void loadData();
    // Whether this process has read "analyticsData" yet.
    bool isLoaded() const { return m_loaded; }
    // Writes "analyticsData" whole (stamping the first save), then the settings event when the
    // user sends events.
    void saveData();
    // Once per calendar day while not opted out: reports the period's counters and restarts
    // them.
    void logDailyEvent();
    // Once per `settingsNumber`: a summary of the main settings.
    void sendSettings();

    // The main window became active showing `view`: the stored counters are read first when
    // this process has not read them, the daily event is due on a later day, then the session
    // counts.
    void countActivation(int view);
    // A request to open a page: 2 goals, 3 reports, 4 Today page, 5 Next page; others count
    // nothing.
    void countPageOpening(int favouriteType);

private:
    int m_sessionCount = 0;
    int m_goalsCount = 0;
    int m_reportsCount = 0;
    int m_todayPageCount = 0;
    int m_nextPageCount = 0;
    std::optional<QDateTime> m_standardDate;
    int m_dayCount = 0;
    int m_settingsNumber = 683;
    QString m_status = QStringLiteral("iOS");
    int m_currentView = -1;
    bool m_loaded = false;
};

} // namespace jv
