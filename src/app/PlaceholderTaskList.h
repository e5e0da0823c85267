#pragma once

#include "window/TaskListPane.h"

#include <QListView>

class QStringListModel;

namespace jv {

// The task list page until the real one exists: the titles of the open tasks of the current
// list. Logs what it shows each time that changes, for the start benchmark and the end-to-end
// test.
class PlaceholderTaskList : public QListView, public TaskListPane
{
    Q_OBJECT

public:
    explicit PlaceholderTaskList(QWidget *parent = nullptr);

    QStringList taskTitles() const;

    // --- TaskListPane
    void refreshItems() override { reload(); }
    void currentListChanged() override { reload(); }
    void changeCurrentView(bool) override { reload(); }
    void applyAppearance() override;
    void focusTable() override { setFocus(); }

protected:
    bool viewportEvent(QEvent *event) override;

private:
    void reload();

    QStringListModel *m_tasks;
    QString m_paintedSummary;
};

} // namespace jv
