#pragma once

#include <QWidget>

class QListView;
class QStandardItemModel;
class QStringListModel;

namespace jv {

// The main window until the full one exists: the lists of the item store beside the tasks of
// the chosen list, following the store's publications. Titled with the product name.
class StartWindow : public QWidget
{
    Q_OBJECT

public:
    explicit StartWindow(QWidget *parent = nullptr);

    // Selects the list with this identifier; false when no list carries it.
    bool selectList(const QString &identifier);
    QString selectedListIdentifier() const;
    QStringList listTitles() const;
    QStringList taskTitles() const;
    void applyAppearance();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void reloadLists();
    void reloadTasks();

    QListView *m_listsView;
    QListView *m_tasksView;
    QStandardItemModel *m_lists;
    QStringListModel *m_tasks;
    QString m_paintedSummary;
};

} // namespace jv
