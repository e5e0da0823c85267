// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "compute/BoardColumns.h"
#include "model/JVItem.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace jv {

class JVWidgetManager;

// The items of one configured list in one view, in the order the application shows them.
struct WidgetListItems
{
    QList<JVItem> items;
    QString title;
    int icon = 0;
    QColor color;
    QList<JVItem> holidayItems;
    QList<JVItem> specialItems;
    // The section keys in display order, with each one's item count (what `--dump-items`
    // prints).
    QList<QPair<QString, int>> sections;
};

// The columns of one list's board.
struct WidgetBoardItems
{
    QList<BoardColumn> columns;
    QString title;
    int icon = 0;
    QColor color;
    int count = 0;
};

// What the item selection is asked for: the configured list (none or an unknown one chooses
// the first ordinary list), its view and the calendars whose items of the month come with it as
// holiday and special items (none for neither).
struct WidgetListRequest
{
    QString listIdentifier;
    int view = 0;
    QString holiday;
    QString special;
};

// The per-request item selection of the widgets: it has the data holder run a setup, waits
// for the caches (polling every 100 ms), chooses the list and asks the list computations for
// the view's sections. Until the next setup, an answer serves
// every request for the same list, view and calendars: widgets that show one list the same way
// share one copy of its items.
class JVWidgetDB
{
public:
    using Done = std::function<void(std::optional<WidgetListItems>)>;

    // How long the selection waits for the caches; then it starts a refresh and answers none,
    // and the caller shows its empty state and asks again in a minute.
    static constexpr int kCacheWaitMs = 5000;
    static constexpr int kPollMs = 100;
    static constexpr int kEmptyStateReloadSeconds = 60;

    // `done` runs on the main thread, once. "z" for holiday or special arrives as empty.
    static void listItems(const WidgetListRequest &request, Done done, int waitMs = kCacheWaitMs);

    // The answer from the data holder as it is now (after the wait). An identifier that names
    // no list chooses the first ordinary list; no list at all gives empty items and orange.
    static WidgetListItems compute(const JVWidgetManager &manager, const WidgetListRequest &request,
                                   const QDateTime &now);
    // The board of the chosen list after the wait for the caches, as `listItems` waits; none
    // when they did not come. `done` on the main thread, once.
    using BoardDone = std::function<void(std::optional<WidgetBoardItems>)>;
    static void boardItems(const QString &listIdentifier, int boardView, BoardDone done,
                           int waitMs = kCacheWaitMs);
    // The board of the chosen list in a board view (10 date, 11 priority, 12 list, 13 tag).
    static WidgetBoardItems boardItems(const JVWidgetManager &manager,
                                       const QString &listIdentifier, int boardView);
    // The open tasks of that list or calendar starting or due in the month of `now`, followed
    // by its events that do.
    static QList<JVItem> monthItems(const JVWidgetManager &manager, const QString &identifier,
                                    const QDateTime &now);

private:
    // Polls the data holder until the caches are in (true) or the wait ends (false, after a
    // refresh was started).
    static void waitForCaches(std::function<void(bool loaded)> done, int waitMs);
};

} // namespace jv
