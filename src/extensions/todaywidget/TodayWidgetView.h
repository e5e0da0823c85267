// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "actions/TaskCheckAnimation.h"
#include "extensions/todaywidget/TodayWidgetModel.h"

#include <QHash>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;
class QListView;

namespace jv {

class TodayRowDelegate;

// The Today widget's window: the rows of the chosen list in a list view of at least ten rows,
// without dividers, and "No Items" when there are none. The rows are recomputed whenever the
// item store publishes (each fetch of the chosen list ends with a publication) and after a
// reload of the settings.
//
// A tick on a task's check pops the check (0.3 s) and then completes the task through the edit
// transactions, or reopens a completed one; a click elsewhere on a task's row opens
// "jorvane3://open?uuid=…" in the application (`ExtensionLinks::open`). An event's row does
// neither.
class TodayWidgetView : public QWidget
{
    Q_OBJECT

public:
    using UrlOpener = std::function<void(const QUrl &)>;

    explicit TodayWidgetView(QWidget *parent = nullptr);
    ~TodayWidgetView() override;

    // Recomputes the rows from the store's tasks, the chosen list and its view; nothing
    // changes while no list is chosen or today is not known.
    void refreshTodayList();
    // Shows these items instead (the screenshots).
    void showItems(const QList<JVItem> &items);

    // Where links go; `ExtensionLinks::open` unless replaced (tests).
    void setUrlOpener(UrlOpener opener) { m_opener = std::move(opener); }

    // The actions of a row, as its check and its body run them.
    void completeTaskWithAnimation(int row);
    void openTaskInApp(int row);
    // Before the program ends: the ticks whose animation still runs are written now.
    void handOverTicks();

    const TodayWidgetModel &model() const { return m_model; }
    QListView *listView() const { return m_list; }
    QLabel *emptyLabel() const { return m_label; }
    // The check of a row in the list's viewport.
    QRect checkRect(int row) const;

    // The link a task identifier opens: every character of it encoded.
    static QUrl openUrl(const QString &identifier);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFonts();
    void saveCompletedReminder(const QString &identifier);

    TodayWidgetModel m_model;
    TaskCheckAnimation m_checks;
    TodayRowDelegate *m_delegate = nullptr;
    QListView *m_list = nullptr;
    QLabel *m_label = nullptr;
    UrlOpener m_opener;
    // The items ticked, by identifier, until their animation ends and they are handed over.
    QHash<QString, JVItem> m_ticked;
};

} // namespace jv
