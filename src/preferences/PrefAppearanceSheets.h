// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QIcon>
#include <QList>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace jv {

class PrefReorderList;

// Which buttons the sidebar's bottom bar shows ("bottomBarLists", codes 0 Goals, 1 Reports,
// 2 Today page, 3 Next page, 4 Add, 5 Settings; the order is the order they were switched on).
namespace PrefBottomBarRules {
// The checks' codes in their order: Add, Goals, Reports, Today Page, Next Page, Settings.
const QList<int> &codes();
// The stored array, or all six when it is absent or not an array of integers.
QList<int> stored(const QVariant &value);
// The array after Done with the checks in these states (a partial check changes nothing);
// codes other than 0-5 stay.
QList<int> applied(QList<int> stored, const QList<Qt::CheckState> &checks);
} // namespace PrefBottomBarRules

// The "Bottom Bar" sheet: Done writes what changed (the array whole, this device's
// "hideListNameBottomBar"), rebuilds the main window and uploads the appearance category;
// Cancel writes nothing.
class PrefBottomBarDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PrefBottomBarDialog(QWidget *parent = nullptr);

    QCheckBox *check(int index) const { return m_checks.value(index); }
    QCheckBox *listInfoCheck() const { return m_listInfo; }
    void doneButtonAction();

private:
    QList<QCheckBox *> m_checks;
    QCheckBox *m_listInfo;
};

// The icons the "Dock Icon" sheet offers: the standard one, then "AltIcon1" to "AltIcon23" (an
// alternate whose image is missing shows the standard icon, so positions never shift).
namespace PrefDockIcons {
constexpr int kAlternates = 23;
QString resource(int position);
QIcon icon(int position);
// The position stored in this device's "dockIcon" (0 when absent or outside the list).
int stored();
// Applies and stores a position: 0 removes the key and restores the standard icon.
void choose(int position);
} // namespace PrefDockIcons

// The "Dock Icon" sheet: a click makes the icon the program's window icon at once and
// remembers it on this device; Done only closes.
class PrefDockIconDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PrefDockIconDialog(QWidget *parent = nullptr);

    QListWidget *collectionView() const { return m_icons; }
    int currentIcon() const { return m_current; }
    void select(int position);

private:
    void reload();

    QListWidget *m_icons;
    int m_current = 0;
};

// The task detail's layout: its four sections in order ("taskDetailOrder", 0 Notes, 1 General,
// 2 Quick Actions, 3 Subtasks) and the quick-action strip ("quickActionIsVertical",
// "quickActionRows" 0-5).
namespace PrefTaskDetailRules {
QList<int> storedOrder(const QVariant &value);
int rowsIndex(const QVariant &value);
QString sectionTitle(int section);
} // namespace PrefTaskDetailRules

// The task-detail order sheet: every drop and pop-up choice is written at once; Done announces
// a change ("MoveToTodayNotification", "ItemDetailOrderChangedNotification", a refetch, the
// appearance upload).
class PrefTaskDetailDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PrefTaskDetailDialog(QWidget *parent = nullptr);

    const QList<int> &currentOrder() const { return m_order; }
    PrefReorderList *tableView() const { return m_table; }
    QComboBox *quickActionButton() const { return m_vertical; }
    QComboBox *quickActionRowButton() const { return m_rows; }
    QLabel *quickActionRowLabel() const { return m_rowsLabel; }
    bool changed() const { return m_changed; }
    void doneButtonAction();

private:
    void reloadTable();
    void refreshQuickActionRowLabel();

    QList<int> m_order;
    PrefReorderList *m_table;
    QComboBox *m_vertical;
    QComboBox *m_rows;
    QLabel *m_rowsLabel;
    bool m_changed = false;
};

} // namespace jv
