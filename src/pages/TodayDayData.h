// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace jv {

class JVData;

// Today's day data as the Today page reads and writes it, over the view state's
// `currentTodayData`: the stage, the plan ("tasksArray"), the tasks left out
// ("ignoreTasksArray"), the edits waiting for the end of the set-up ("pendingActions") and the
// notes. A missing or wrongly typed value reads as empty; every writer compares first and
// marks the data for saving only when it stored something different.
class TodayDayData
{
public:
    explicit TodayDayData(JVData &data);

    int currentViewState() const;
    void setCurrentViewState(int state);

    QStringList identifiers(const QString &key) const;
    void setIdentifiers(const QStringList &identifiers, const QString &key);
    QStringList tasksArray() const { return identifiers(kTasks); }
    void setTasksArray(const QStringList &ids) { setIdentifiers(ids, kTasks); }
    QStringList ignoreTasksArray() const { return identifiers(kIgnored); }
    void setIgnoreTasksArray(const QStringList &ids) { setIdentifiers(ids, kIgnored); }
    void appendTask(const QString &identifier);

    QMap<QString, QStringList> pendingActions() const;
    void setPendingActions(const QMap<QString, QStringList> &actions);

    QString text(const QString &key) const;
    void setText(const QString &key, const QString &text);

    static inline const QString kStage = QStringLiteral("currentViewState");
    static inline const QString kTasks = QStringLiteral("tasksArray");
    static inline const QString kIgnored = QStringLiteral("ignoreTasksArray");
    static inline const QString kPending = QStringLiteral("pendingActions");
    static inline const QString kOverdue = QStringLiteral("overdue");
    static inline const QString kStartNotes = QStringLiteral("startNotes");
    static inline const QString kEndNotes = QStringLiteral("endNotes");

private:
    void store(const QString &key, const QVariant &value);
    JVData &m_data;
};

} // namespace jv
