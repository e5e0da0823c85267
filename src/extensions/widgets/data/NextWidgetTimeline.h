// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "extensions/widgets/data/WidgetTimeline.h"
#include "model/JVItem.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace jv {

// One timeline entry of the Next widget: the task to do next in one Next-page list, the list's
// title, icon and colour, and the start of the running focus period.
struct NextWidgetEntry
{
    QDateTime date;
    QString theme;
    QString themeDark;
    QString listTitle; // upper-cased
    QString listIconString;
    QColor listColor;
    QString currentListIdentifier;
    int currentView = 0;
    JVItem item; // an empty identifier: no task
    std::optional<QDateTime> focusDate;
    // The caches were not there: the widget shows its empty state and asks again.
    bool emptyState = false;
};

// The list the widget follows, and the focus period's start.
struct NextWidgetSource
{
    QString list;
    int view = 0;
    std::optional<QDateTime> focusDate;
};

namespace NextWidgetTimeline {

// While a focus period runs (a record with an integer "startTime"), its "identifier" and
// "view"; otherwise the "jvNext" entry at the configured position (a decimal number within
// the array). Anything else: the empty identifier and view 0.
NextWidgetSource chooseSource(bool focusRunning, const QVariantMap &focusData,
                              const std::optional<QString> &position, const QVariant &storedNext);

// The first task of the selection that is neither completed nor awaiting completion; an empty
// item when there is none.
JVItem currentItem(const QList<JVItem> &selection);

// The day's timeline: the entry now, one at each due time of the selection strictly between
// now and the end of today (every item counts, in selection order), and one at the next
// midnight without a task, after which the next timeline is asked for.
Timeline<NextWidgetEntry> build(const NextWidgetEntry &first, const QList<JVItem> &selection,
                                const QDateTime &now);

// The placeholder and snapshot entry: REMINDERS in yellow with the first sample task.
NextWidgetEntry placeholder(const QDateTime &now);

} // namespace NextWidgetTimeline
} // namespace jv
