// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TodayDayData.h"
#include "TodayGroups.h"
#include "TodayPageDelegate.h"

#include "editors/TextEditingSheet.h"
#include "model/ItemLinks.h"

#include <QDropEvent>
#include <QList>
#include <QListView>
#include <QPointer>
#include <QRandomGenerator>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;
class QMenu;

namespace jv {

class JVData;
class TaskEdits;

class TaskCheckAnimation;
class TodayPage;

// The Today page's list: a drag starts only on a day-list row, and a drop is taken only from
// this list itself and only between rows below the notes row.
class TodayListView : public QListView
{
    Q_OBJECT

public:
    explicit TodayListView(TodayPage &page, QWidget *parent = nullptr);
    // The row a drop at `point` lands above (the row count below the last row).
    int dropRowAt(const QPoint &point) const;
    // Whether a drop of `mime` from `source` at `point` is taken.
    bool acceptsDrop(const QObject *source, const QMimeData *mime, const QPoint &point) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool acceptable(const QDropEvent *event) const
    {
        return acceptsDrop(event->source(), event->mimeData(), event->position().toPoint());
    }
    // Drags the card of `row` (nothing for a row that is no card of the day).
    void dragRow(int row);

    TodayPage &m_page;
    QPoint m_pressPoint;
    int m_pressedRow = -1;
};

// The Today page: a guided walk through the day kept in today's day data. It greets, offers
// the overdue tasks, today's tasks, suggestions and templates, asks for a note, shows the day's
// plan as cards, asks for a closing note and closes the day. Every change of a task goes through
// the edit transactions; the page's own state is today's day data.
class TodayPage : public QWidget
{
    Q_OBJECT

public:
    // `data`: the item store data of the window the page is on (today, today's day data).
    // `edits`: what the page's gestures do to tasks (a tick, a move to tomorrow, the overdue
    // tasks moved to today); it outlives the page.
    TodayPage(JVData &data, TaskEdits &edits, QWidget *parent = nullptr);
    ~TodayPage() override;

    // Recomputes the groups and the rows; shows the greeting again only while no stage began.
    void reloadPage();
    void applyAppearance(bool dark);

    // --- the stage machine
    int currentViewState() const { return m_day.currentViewState(); }
    void setCurrentViewState(int state);
    int nextViewState() const;
    void showCurrentStage();
    void moveOn();
    const QList<int> &availableStates() const { return m_availableStates; }

    // --- the buttons and rows, as a click on them does
    void actionButton();
    void actionLeftButton();
    void actionRightButton();
    void clickRow(int row);
    // The drop of the day-list rows at `positions` above table row `row`; false when refused.
    bool acceptDrop(const QList<int> &positions, int row);
    bool canDragRow(int row) const;
    void checkCard(int row);
    void completeTask(const QString &identifier);
    void moveToTomorrow(const QString &identifier);
    void editTask(const QString &identifier);
    void removeItemFromDay(const QString &identifier);
    void openLinkOfCard(int row);
    void showAttachmentsOfCard(int row);
    // The More menu of the card in `row`; nullptr for a row without a task.
    QMenu *moreMenu(int row);
    // The header menu (Keep Window in Front, Restart: Today in the finished stage, Preferences).
    QMenu *settingsMenu();
    void restartDay();
    void openPreferences();

    // --- the notes
    void openNotes();
    // The notes editor on the text, titled as the start or the end notes of the day.
    void presentNotesEditor(const QString &text, bool endNotes);
    void notesEditorDidClose(const QString &text, bool changed);

    // --- what the stages show
    const TodayGroups &groups() const { return m_groups; }
    const QList<JVItem> &shownSuggestions() const { return m_shownSuggestions; }
    const QList<JVItem> &itemsArray() const { return m_itemsArray; }
    const QList<JVItem> &overdueSelectedItems() const { return m_overdueSelected; }
    const QList<JVItem> &todaySelectedItems() const { return m_todaySelected; }
    const QList<JVItem> &randomTargetSelectedItems() const { return m_randomSelected; }
    const QList<int> &selectedTemplatesIndex() const { return m_selectedTemplates; }
    QString topText() const { return m_topText; }
    static QString greetingText(int random, int hour);
    static QString closingText(int random);
    static QString userDisplayName();
    int completedTodayCount() const;

    // --- the widgets, for the window and the tests
    TodayListView *listView() const { return m_list; }
    TodayPageModel *model() const { return m_model; }
    TodayPageDelegate *delegate() const { return m_delegate; }
    QLabel *headerLabel() const { return m_header; }
    QToolButton *settingsButton() const { return m_settingsButton; }
    QPushButton *mainButton() const { return m_mainButton; }
    QPushButton *leftButton() const { return m_leftButton; }
    QPushButton *rightButton() const { return m_rightButton; }
    QWidget *greetingView() const { return m_greeting; }
    QLabel *greetingLabel() const { return m_greetingLine; }
    QLabel *nameLabel() const { return m_nameLine; }
    QLabel *loadingView() const { return m_loading; }
    TextEditingSheet *notesEditor() const { return m_notesEditor; }
    QDialog *settingsSheet() const { return m_settingsSheet; }

    bool isCheckAnimating(const QString &identifier) const;
    // The random source of the greeting and the suggestions (tests seed it).
    QRandomGenerator &random() { return m_random; }
    // The fades last this long; 0 shows each stage at once.
    void setFadeMilliseconds(int milliseconds) { m_fadeMs = milliseconds; }

signals:
    // A link of a card to open through the program's link opener.
    void openLinkRequested(const jv::ItemLink &link);
    // The day became planned or finished: the main window's Today button follows.
    void dayStateChanged();
    // The settings sheet closed with changes: the window applies the theme and reloads.
    void settingsChanged();
    // The page asks its window to flip its pin.
    void togglePinRequested();

private:
    void buildWidgets();
    void buildGreeting();
    void buildList();
    void loadItemGroups();
    void pickRandomTargetItems();
    void buildAvailableStates();
    void setHeaderText(const QString &title, const QString &subtitle);
    void showStartStage();
    void showSetupStage();
    void showStartNotesStage();
    void showDayStage();
    void showFinishedStage();
    void showButtons(bool main, bool pair);
    void updateTodayStageButtons();
    void updateSuggestionsStageButtons();
    void updateTemplatesStageButton();
    void finalizeProcessAction();
    void addSelectedTemplates();
    void finishWhenNoNotes();
    void finishSetupWhenReady();
    bool resolveAddedThroughTodayPage();
    void refreshFromFetch();
    // The groups and the stage from the store as it is now.
    void startFromStore();
    // The loading state, while the store's first fetch is not in.
    void showLoading();
    void refreshFromFetchAction();
    void currentTodayDataChanged();
    void buildDayItems();
    void buildTodayTopLabel();
    void autoAddTodayItems();
    void reloadRows();
    void fadeIn(QWidget *widget);
    void finishCheck(bool ticked, const QString &identifier, const QList<Subtask> &subtasks);
    void completeWithAnimation(const QString &identifier);
    const JVItem *storeTask(const QString &identifier) const;
    const JVItem *cardItem(int row) const;
    JVItem *dayItem(const QString &identifier);
    TodayRow selectionRow(const JVItem &item, bool selected) const;
    TodayRow templateRow(const QVariantMap &record, bool selected) const;
    TodayRow cardRow(const JVItem &item) const;

    JVData &m_data;
    TaskEdits &m_edits;
    TodayDayData m_day;
    TodayGroups m_groups;
    QList<JVItem> m_shownSuggestions;
    QList<JVItem> m_overdueSelected;
    QList<JVItem> m_todaySelected;
    QList<JVItem> m_randomSelected;
    QList<int> m_selectedTemplates;
    QList<JVItem> m_itemsArray;
    QList<int> m_availableStates;
    QString m_topText;
    QString m_headerTitle;
    QString m_headerSubtitle;
    int m_targetViewState = 0;
    int m_editingNotesIndex = 0;
    bool m_isOnProcessSession = false;
    bool m_isRunningDelayRefresh = false;
    bool m_waitingForFirstFetch = false;
    bool m_finalizeProcessNotes = false;
    bool m_finalizeProcessTasks = false;
    QRandomGenerator m_random;
    int m_fadeMs = 1000;
    TodayPageTheme m_theme;

    TaskCheckAnimation *m_check;
    TodayListView *m_list = nullptr;
    TodayPageModel *m_model = nullptr;
    TodayPageDelegate *m_delegate = nullptr;
    QLabel *m_header = nullptr;
    QToolButton *m_settingsButton = nullptr;
    QWidget *m_greeting = nullptr;
    QLabel *m_greetingLine = nullptr;
    QLabel *m_nameLine = nullptr;
    QLabel *m_loading = nullptr;
    QWidget *m_bottom = nullptr;
    QPushButton *m_mainButton = nullptr;
    QPushButton *m_leftButton = nullptr;
    QPushButton *m_rightButton = nullptr;
    QPointer<TextEditingSheet> m_notesEditor;
    QPointer<QDialog> m_settingsSheet;
    quint64 m_observer = 0;
};

} // namespace jv
