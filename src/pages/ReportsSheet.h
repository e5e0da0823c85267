// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ReportPeriod.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QPrinter;
class QProgressBar;
class QToolButton;
class QTreeView;

namespace jv {

class JVData;
class ReportRowsModel;
class ReportsRefresh;

// The reports sheet: the tasks completed on a day, in a week or in a month, with the focus time
// of the period and, for a day, the notes of the Today page; a window-modal dialog opened with
// `open()`. Tab steps Daily, Weekly, Monthly; the arrows move the period; Escape closes. The
// range, notes, subtasks and daily-notes switches are this device's settings
// ("reportsSelectedRange", "reportsShowNotes", "reportsShowSubtasks", "reportsShowDailyNotes").
// Navigation and Refresh do nothing while a refresh runs. The open sheet follows the store: each
// publication of its tasks refreshes the shown period again (once more after a refresh under way
// ends), so that a task completed while the sheet is open, or published only after it opened,
// joins the rows and its day file. Print lays the shown report out on a printer (PDF too) with
// the device's print margins.
class ReportsSheet : public QDialog
{
    Q_OBJECT

public:
    // The periods by the calendar of `data`'s view state.
    explicit ReportsSheet(const JVData &data, QWidget *parent = nullptr);
    ReportsSheet(ReportPeriod::Calendar calendar, QWidget *parent);

    // Opens the sheet on the window (one at a time: an open one is raised).
    static ReportsSheet *openOn(const JVData &data, QWidget *window);

    const ReportPeriod &period() const { return m_period; }
    ReportRowsModel *rowsModel() const { return m_model; }
    QTreeView *tableView() const { return m_table; }
    bool isRefreshRunning() const;
    QString dateText() const;
    QString dateDescriptionText() const;
    QString statusText() const;
    // The page Print lays out.
    QString printHtml() const;
    void printTo(QPrinter &printer) const;

    void selectRange(int range);
    void movePeriod(int delta);
    void goToCurrentPeriod();
    void startRefresh();
    // The day range's "Refresh": the shown day's files deleted and rebuilt from the store.
    void deleteAndRefreshData();
    void toggleShowHideNotes();
    void toggleShowHideSubtasks();
    void toggleShowHideDailyNotes();
    bool showNotes() const { return m_showNotes; }
    bool showSubtasks() const { return m_showSubtasks; }
    bool showDailyNotes() const { return m_showDailyNotes; }

signals:
    void refreshFinished();

protected:
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refreshDone();
    void followPublishedTasks();
    void updateLabels();
    void updateControls();
    void reloadTable();
    void showMoreMenu();
    void printReport();

    ReportPeriod m_period;
    ReportsRefresh *m_refresh = nullptr;
    ReportRowsModel *m_model = nullptr;
    bool m_showNotes = true;
    bool m_showSubtasks = true;
    bool m_showDailyNotes = true;
    bool m_publishedDuringRefresh = false;
    QLabel *m_dateLabel = nullptr;
    QLabel *m_dateDescLabel = nullptr;
    QLabel *m_statusLabel = nullptr;
    QProgressBar *m_activity = nullptr;
    QButtonGroup *m_ranges = nullptr;
    QWidget *m_rangeControl = nullptr;
    QToolButton *m_left = nullptr;
    QToolButton *m_today = nullptr;
    QToolButton *m_right = nullptr;
    QToolButton *m_more = nullptr;
    QTreeView *m_table = nullptr;
};

} // namespace jv
