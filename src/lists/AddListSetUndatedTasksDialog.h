// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QList>

#include <optional>

namespace jv {

class SegmentedControl;

// The sheet that chooses in which calendar views (day, week, month) a list shows its tasks
// without a date; a selected segment shows them there.
class AddListSetUndatedTasksDialog : public QDialog
{
    Q_OBJECT

public:
    explicit AddListSetUndatedTasksDialog(const std::optional<QList<int>> &currentHideUndatedTasks,
                                          QWidget *parent = nullptr);

    SegmentedControl *segmentedControl() const { return m_segments; }
    // The views hiding undated tasks as the segments say (none: shown everywhere).
    std::optional<QList<int>> chosenHideUndatedTasks() const;

signals:
    void finished(jv::AddListSetUndatedTasksDialog *picker);
    void cancelled(jv::AddListSetUndatedTasksDialog *picker);

private:
    SegmentedControl *m_segments = nullptr;
};

} // namespace jv
