// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/calstore/CalendarTypes.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <optional>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace jv {

class PrefReorderList;
class SegmentedControl;

// The rules of the Lists tab and the list order sheet, on plain identifiers.
namespace PrefListsRules {
// Splits the item store's hidden identifiers into this computer's calendar identifiers and the
// identifiers that have no calendar here (kept as they are).
struct Split
{
    QStringList local;
    QStringList otherDevice;
};
Split split(const QStringList &hidden, const QMap<QString, QString> &calendarIdentifiers);
// Whether clearing a shown list's box may hide it: another reminder list stays shown.
bool mayHide(const QStringList &allLists, const QStringList &hiddenLocal, const QString &list);
// The stored order with the shown lists in their new order: each shown list takes the place of
// one before it, lists not shown keep their places, and shown ones the old order lacked follow.
QStringList merged(const QStringList &oldOrder, const QStringList &shownOrder);
} // namespace PrefListsRules

// The "Lists" tab: one row with a check box per reminder list ("Lists") or event calendar
// ("Calendars") of this computer; clearing a box hides that list or calendar everywhere. The
// last shown reminder list cannot be hidden. Every accepted click is saved, refetched and
// uploaded at once; hidden lists and calendars of other computers are kept as they are.
class PrefListsPane : public QWidget
{
    Q_OBJECT

public:
    explicit PrefListsPane(QWidget *parent = nullptr);

    SegmentedControl *segmentedControl() const { return m_segments; }
    QListWidget *tableView() const { return m_table; }
    QWidget *openSheet() const { return m_sheet; }
    const QStringList &excludedLists() const { return m_excludedLists; }

    void reloadLists();
    Q_INVOKABLE void refreshForTab() { reloadLists(); }
    // The user left the row's box so (the check box action).
    void setShown(int row, bool shown);
    void listOrderButtonAction();

private:
    void saveExclusions();
    void reloadTable();
    bool showsCalendars() const;

    SegmentedControl *m_segments;
    QListWidget *m_table;
    std::optional<QList<calstore::Calendar>> m_allRemindersLists;
    std::optional<QList<calstore::Calendar>> m_allEventCalendars;
    QStringList m_excludedLists;
    QStringList m_excludedCalendars;
    QStringList m_otherDeviceExcludedLists;
    QStringList m_otherDeviceExcludedCalendars;
    bool m_showCalendars = true;
    bool m_reloading = false;
    QPointer<QWidget> m_sheet;
};

// The list order sheet: the shown reminder lists in their order, dragged into a new one
// ("jorvane.listOrder"), or "Automatic". Done writes a changed order.
class PrefEditListOrderDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PrefEditListOrderDialog(QWidget *parent = nullptr);

    PrefReorderList *tableView() const { return m_table; }
    QCheckBox *checkButton() const { return m_automatic; }
    const QList<calstore::Calendar> &listsArray() const { return m_lists; }
    void checkButtonAction();
    void doneButtonAction();

private:
    void reloadTable();

    QList<calstore::Calendar> m_lists;
    PrefReorderList *m_table;
    QCheckBox *m_automatic;
    bool m_changed = false;
};

} // namespace jv
