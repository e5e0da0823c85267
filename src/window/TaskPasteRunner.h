// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace jv {

class JVData;

// Adds one task per non-empty line of a pasted text to the shown list and period: each is saved
// without a commit, the next follows 1.0 s later (an empty line in between counts as a line, so
// a text ending in a line break pauses after its last task too), and after the last line the
// store is committed once. "SyncIndicatorNotification" {"boolValue": true} is posted before the
// first line and again after the commit. Every line takes the list, view and day shown at its
// turn in the view state the run was started on (a run whose view state is gone ends with
// the commit). The pauses run on the main loop's delayed performs, so the window stays live.
class TaskPasteRunner : public QObject
{
    Q_OBJECT

public:
    // Starts a run over the lines (as `TaskDragPayload::pasteLines` gives them).
    static TaskPasteRunner *start(JVData &data, const QStringList &lines);

    // The number of tasks a paste of these lines makes.
    static int taskCount(const QStringList &lines);

private:
    TaskPasteRunner(JVData &data, QStringList lines);
    void addNext();

    QPointer<JVData> m_data;
    QStringList m_lines;
    qsizetype m_next = 0;
};

} // namespace jv
