// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "FocusPeriod.h"
#include "NextEntries.h"
#include "TodayPageDelegate.h"

#include "model/ItemLinks.h"

#include <QAbstractListModel>
#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QToolButton;

namespace jv {

class JVData;
class TaskCheckAnimation;
class TaskEdits;

// One card of the Next page: the header (list icon, title, view) above the entry's next task,
// or the empty picture when the list has none.
struct NextRow
{
    QString listTitle; // upper case
    QString viewText;  // upper case
    QPixmap icon;
    bool focusButton = true;
    bool empty = true;
    TodayRow card; // the task card, when not empty
};

class NextPageModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;
    void setRows(QList<NextRow> rows);
    const NextRow *row(int index) const
    {
        return index >= 0 && index < m_rows.size() ? &m_rows.at(index) : nullptr;
    }
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    QList<NextRow> m_rows;
};

// Draws the Next cards: a header strip of 40 points with the focus button, then the task card
// of the Today page, or the empty picture (220 points in all).
class NextPageDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int kHeaderHeight = 40;
    static constexpr int kEmptyHeight = 220;
    enum class Button { None, Focus, Check, More, Link, Attachments };

    NextPageDelegate(const TodayPageTheme &theme, const TaskCheckAnimation &check,
                     QObject *parent = nullptr);
    void setTheme(const TodayPageTheme &theme);
    // 158 plus the title and the card's texts as the Today card measures them; 220 empty.
    int rowHeight(const NextRow &row) const;
    QRect buttonRect(const QRect &rect, const NextRow &row, Button button) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

signals:
    void buttonClicked(int row, jv::NextPageDelegate::Button button, const QRect &area);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    TodayPageDelegate m_card;
};

// The Next page: for each entry of "jvNext" the task that comes next in its list, in the
// entry's view order, with commands to complete or defer it and to start a focus period on it.
// During a focus period the page shows that entry alone under a panel with the start time, the
// counts and the elapsed time, ticking every second; stopping saves the period's record.
class NextPage : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTopDistance = 100;
    static constexpr int kTopDistanceInFocus = 300;

    // `data`: the item store data of the window the page is on (its view state, today, the
    // running focus record). `edits`: what the cards' commands do to tasks (a tick, a new
    // date or priority, a subtask moved); it outlives the page.
    NextPage(JVData &data, TaskEdits &edits, QWidget *parent = nullptr);
    ~NextPage() override;

    void applyAppearance(bool dark);
    // Reads "jvNext" and recomputes the rows.
    void loadNextLists();
    // The indices whose task changed.
    QList<int> computeCurrentItems();
    void refreshFromFetch();
    const QList<NextEntry> &entries() const { return m_entries; }
    const QStringList &completedIdentifiers() const { return m_completedIdentifiers; }

    // --- what the cards call
    void updateItem(int index, const JVItem &item);
    void updateItemDeferred(int index, const JVItem &item);
    void addCompletedIdentifier(const QString &identifier);
    void addCompletedIdentifierTemp(const QString &identifier);

    // --- the card commands, as a click does them
    void checkCard(int row);
    QMenu *moreMenu(int row);
    void setDueDate(int row, const std::optional<QDateTime> &date);
    void setPriority(int row, int priority);
    void moveSubtask(int row, bool toLast);
    void openLinkOfCard(int row);
    void showAttachmentsOfCard(int row);

    // --- focus periods
    void startFocus(int index, bool animated);
    void stopFocus();
    bool isOnFocus() const { return m_focus.isOnFocus(); }
    int focusListIndex() const { return m_focusListIndex; }
    const FocusPeriod &focusPeriod() const { return m_focus; }
    void updateElapsedTime();
    void openSettings();

    // --- for the window and the tests
    QListView *listView() const { return m_list; }
    NextPageModel *model() const { return m_model; }
    NextPageDelegate *delegate() const { return m_delegate; }
    QLabel *headerLabel() const { return m_header; }
    QToolButton *settingsButton() const { return m_settingsButton; }
    QWidget *focusPanel() const { return m_focusPanel; }
    QLabel *startTimeDetail() const { return m_startTimeDetail; }
    QLabel *taskDetail() const { return m_taskDetail; }
    QLabel *subtaskDetail() const { return m_subtaskDetail; }
    QLabel *elapsedTimeDetail() const { return m_elapsedDetail; }
    QLabel *elapsedTimeDetailSeconds() const { return m_elapsedSeconds; }
    QPushButton *stopButton() const { return m_stopButton; }
    QDialog *settingsSheet() const { return m_settingsSheet; }

signals:
    void openLinkRequested(const jv::ItemLink &link);
    // The settings sheet stored changed entries.
    void settingsChanged();
    void focusRunningChanged(bool running);

private:
    void buildWidgets();
    void buildFocusPanel();
    void prepareNextLists();
    void resumeFocusPeriod();
    void reloadRows();
    void beginFocusPeriod();
    void endFocusPeriod();
    void updateFocusSummary();
    void showFocusPanel(bool shown);
    void scheduleWidgetReload();
    void finishCheck(int row, bool ticked, const QString &identifier,
                     const QList<Subtask> &subtasks);
    void recordAction(const QString &type, const JVItem &item, const QString &subtaskTitle = {});
    const NextEntry *entryOfRow(int row) const;
    NextEntry *mutableEntryOfRow(int row);
    int entryIndexOfRow(int row) const;
    NextRow rowFor(const NextEntry &entry) const;

    JVData &m_data;
    TaskEdits &m_edits;
    QList<NextEntry> m_entries;
    QStringList m_completedIdentifiers;
    NextEntry m_focusList;
    int m_focusListIndex = 0;
    FocusPeriod m_focus{m_data};
    bool m_repaired = false;
    TodayPageTheme m_theme;

    TaskCheckAnimation *m_check;
    QListView *m_list = nullptr;
    NextPageModel *m_model = nullptr;
    NextPageDelegate *m_delegate = nullptr;
    QWidget *m_top = nullptr;
    QLabel *m_header = nullptr;
    QToolButton *m_settingsButton = nullptr;
    QWidget *m_focusPanel = nullptr;
    QLabel *m_startTimeDetail = nullptr;
    QWidget *m_taskStack = nullptr;
    QLabel *m_taskDetail = nullptr;
    QWidget *m_subtaskStack = nullptr;
    QLabel *m_subtaskDetail = nullptr;
    QLabel *m_elapsedDetail = nullptr;
    QLabel *m_elapsedSeconds = nullptr;
    QPushButton *m_stopButton = nullptr;
    QPointer<QDialog> m_settingsSheet;
};

} // namespace jv
