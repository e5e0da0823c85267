/*
 * Shows the current list's open tasks as plain strings and logs a summary when the painted content
 * changes. Each refresh entry point of the pane leads to the same reload, which takes the current
 * list from the application state, finds its record in the store and has the list computation pick
 * the tasks. Painting is watched through the viewport's events, and the last logged summary is
 * kept to tell a change from a mere repaint.
 */
#include "PlaceholderTaskList.h"

#include "AppLog.h"
#include "Appearance.h"
#include "LaunchTimer.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/ListComputationServices.h"

#include <QEvent>
#include <QStringListModel>

namespace jv {

PlaceholderTaskList::PlaceholderTaskList(QWidget *parent)
    : QListView(parent)
    , m_tasks(new QStringListModel(this))
{
    setObjectName(QStringLiteral("taskList"));
    setModel(m_tasks);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the view measure one row and use its size for the others, which holds as long as the
    // rows are single lines in one font.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    applyAppearance();
    reload();
}

void PlaceholderTaskList::applyAppearance()
{
    const Appearance &appearance = Appearance::sharedInstance();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, appearance.backgroundColor);
    palette.setColor(QPalette::Text, appearance.rawTextColor);
    setPalette(palette);
    setFont(appearance.titleFont);
}

QStringList PlaceholderTaskList::taskTitles() const
{
    return m_tasks->stringList();
}

// Without a current list, or when the store no longer has it, the titles stay empty and the view
// is cleared.
void PlaceholderTaskList::reload()
{
    QStringList titles;
    const std::optional<List> &current = JVData::shared().currentList();
    if (current && current->identifier) {
        for (const List &candidate : JVDB::shared().listsArray()) {
            // The store's record is used, not the one in the view state, which may be an older
            // copy.
            if (candidate.identifier != current->identifier)
                continue;
            List list = candidate;
            const QList<JVItem> items = ListComputationServices::shared().tasksForList(
                list, JVDB::shared().tasksArray(), false);
            for (const JVItem &item : items) {
                if (item.isTask && !item.isCompleted)
                    titles << item.title;
            }
            break;
        }
    }
    // Setting the strings resets the model and with it the selection, so an unchanged result is
    // not written.
    if (titles != m_tasks->stringList())
        m_tasks->setStringList(titles);
}

// Paint events of a scroll area arrive for its viewport, so they are caught here. The event is
// only observed and goes on to the base class, which does the drawing.
bool PlaceholderTaskList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        // One line each time what the window shows changes: the start's first painted window
        // and its lists.
        QStringList lists;
        for (const List &list : JVDB::shared().listsArray()) {
            if (list.type != ListType::Blank && list.title && !list.title->isEmpty())
                lists << *list.title;
        }
        // Gives, for example, "3 tasks; lists: Home, Work". Only the number of tasks counts, so a
        // renamed task logs nothing. The list names are filled in last, so a "%1" inside a name is
        // not taken for a placeholder.
        const QString summary = QStringLiteral("%1 tasks; lists: %2")
                                    .arg(m_tasks->rowCount())
                                    .arg(lists.join(QStringLiteral(", ")));
        // The remembered summary starts empty and a built one never is, so the first paint is
        // logged.
        if (summary != m_paintedSummary) {
            m_paintedSummary = summary;
            qCInfo(lcApp, "window painted after %lld ms: %s", LaunchTimer::elapsedMilliseconds(),
                   qPrintable(summary));
        }
    }
    return QListView::viewportEvent(event);
}

} // namespace jv
