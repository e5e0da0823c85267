// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace jv {

// The local usage counters: sessions and page openings since the last daily event, the days
// counted, kept under "analyticsData" in the standard defaults and reported to the
// `AnalyticsClient` (a local file) only while the user has not opted out.
class LuAnalytics
{
public:
    static LuAnalytics &shared();

    int sessionCount = 0;
    int goalsCount = 0;
    int reportsCount = 0;
    int todayPageCount = 0;
    int nextPageCount = 0;
    std::optional<QDateTime> standardDate;
    int dayCount = 0;
    int settingsNumber = 683;
    QString status = QStringLiteral("iOS");
    int currentView = -1;

    // Takes each well-typed value of "analyticsData"; the others stay.
    void loadData();
    // Writes "analyticsData" whole (stamping the first save), then the settings event when the
    // user sends events.
    void saveData();
    // Once per calendar day while not opted out: reports the period's counters and restarts
    // them.
    void logDailyEvent();
    // Once per `settingsNumber`: a summary of the main settings.
    void sendSettings();
};

} // namespace jv
