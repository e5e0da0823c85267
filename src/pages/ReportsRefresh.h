// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "rendering/ReportItem.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

namespace jv {

// One refresh of the reports sheet: waits until the sync folder's files are downloaded (at most
// ten seconds, then goes on with the local files), then gathers each day (a synced day file
// that does not arrive within ten seconds more leaves its day to the local rows): the local day
// file, the synced one merged over it, the store's tasks completed that day merged in, the day's
// file written when that merge added or replaced a row, and the focus time. The day range also
// reads the Today page's notes of the day. Every step carries its run's number, so the late answers
// of an earlier run are dropped; destroying the object drops them all. Main thread.
class ReportsRefresh : public QObject
{
    Q_OBJECT

public:
    explicit ReportsRefresh(QObject *parent = nullptr);
    ~ReportsRefresh() override;

    // Starts a refresh of the days; refused (false) while one runs.
    bool start(const QList<QDate> &days, bool readDailyNotes);
    bool isRunning() const { return m_running; }

    // The rows of the finished refresh, in order of completion.
    const QList<ReportItem> &rows() const { return m_rows; }
    qint64 focusSeconds() const { return m_focusSeconds; }
    const QString &startNotes() const { return m_startNotes; }
    const QString &endNotes() const { return m_endNotes; }
    void clearDailyNotes();
    void readDailyNotes(const QDate &day);

    // How long a refresh waits for the sync folder's files.
    static constexpr int kCloudWaitSeconds = 10;

signals:
    void finished();

private:
    void waitForCloud(int run, int secondsWaited);
    void loadDays(int run, bool withSyncFiles);
    void finishDay(int run, const QDate &day, QList<ReportItem> items);

    int m_run = 0;
    bool m_running = false;
    QList<QDate> m_days;
    bool m_readDailyNotes = false;
    int m_daysLeft = 0;
    QMap<QDate, QList<ReportItem>> m_pendingDays; // days waiting for their synced file

    QList<ReportItem> m_rows;
    qint64 m_focusSeconds = 0;
    QString m_startNotes;
    QString m_endNotes;
};

} // namespace jv
