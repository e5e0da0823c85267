/*
 * Shows the store's lists in one view and the open tasks of the current list in another, refilling
 * both models from JVDB. Each list row carries its list's identifier under a custom role, and that
 * identifier links the two views: the tasks are looked up by the one in the current row. A change
 * of the current row refills the tasks, listsRefreshed refills the lists, and tasksPublished
 * refills both, lists first because the tasks depend on the row they leave current. An event
 * filter on both viewports logs what is shown whenever it differs from the last logged summary.
 */
#include "StartWindow.h"

#include "AppLog.h"
#include "Appearance.h"
#include "LaunchTimer.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/ListComputationServices.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QListView>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStringListModel>

namespace jv {

namespace {

// Lies above Qt::UserRole, so it cannot collide with the roles Qt uses for text, font and the
// like.
constexpr int kIdentifierRole = Qt::UserRole + 1;

// The title test also guards reloadLists, which dereferences the title of each list that passes.
bool isShown(const List &list)
{
    return list.type != ListType::Blank && list.title && !list.title->isEmpty();
}

} // namespace

StartWindow::StartWindow(QWidget *parent)
    : QWidget(parent)
    , m_listsView(new QListView(this))
    , m_tasksView(new QListView(this))
    , m_lists(new QStandardItemModel(this))
    , m_tasks(new QStringListModel(this))
{
    setWindowTitle(tr("Jorvane"));
    setObjectName(QStringLiteral("startWindow"));
    resize(900, 600);

    m_listsView->setObjectName(QStringLiteral("lists"));
    m_listsView->setModel(m_lists);
    m_listsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tasksView->setObjectName(QStringLiteral("tasks"));
    m_tasksView->setModel(m_tasks);
    m_tasksView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tasksView->setUniformItemSizes(true);
    // A scroll area paints on its viewport, so a filter on the view itself would miss these paint
    // events.
    m_tasksView->viewport()->installEventFilter(this);
    m_listsView->viewport()->installEventFilter(this);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(m_listsView);
    splitter->addWidget(m_tasksView);
    // Width gained by enlarging the window goes to the tasks, because the lists keep the stretch
    // factor 0. The start sizes split the 900 pixels 300 to 600.
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({300, 600});
    m_listsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listsView->setTextElideMode(Qt::ElideRight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would stay on the old one.
    connect(m_listsView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { reloadTasks(); });
    JVDB &store = JVDB::shared();
    connect(&store, &JVDB::listsRefreshed, this, [this] { reloadLists(); });
    connect(&store, &JVDB::tasksPublished, this, [this] {
        reloadLists();
        reloadTasks();
    });
    applyAppearance();
    reloadLists();
    reloadTasks();
}

void StartWindow::applyAppearance()
{
    const Appearance &appearance = Appearance::sharedInstance();
    // Starts from the present palette, so colour roles not set below keep their values.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, appearance.backgroundColor);
    palette.setColor(QPalette::Window, appearance.subBackgroundLiteColor);
    palette.setColor(QPalette::Text, appearance.rawTextColor);
    palette.setColor(QPalette::WindowText, appearance.rawTextColor);
    palette.setColor(QPalette::Button, appearance.subBackgroundDarkColor);
    palette.setColor(QPalette::ButtonText, appearance.rawTextColor);
    setPalette(palette);
    m_listsView->setFont(appearance.menuFont);
    m_tasksView->setFont(appearance.titleFont);
}

// Empty when no row is current, and also for a row whose list has no identifier.
QString StartWindow::selectedListIdentifier() const
{
    return m_listsView->currentIndex().data(kIdentifierRole).toString();
}

// The first matching row wins. Making it current also refills the tasks through currentChanged,
// except inside reloadLists, where that signal is blocked.
bool StartWindow::selectList(const QString &identifier)
{
    for (int row = 0; row < m_lists->rowCount(); ++row) {
        const QModelIndex index = m_lists->index(row, 0);
        if (index.data(kIdentifierRole).toString() == identifier) {
            m_listsView->setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

QStringList StartWindow::listTitles() const
{
    QStringList titles;
    for (int row = 0; row < m_lists->rowCount(); ++row)
        titles << m_lists->item(row)->text();
    return titles;
}

QStringList StartWindow::taskTitles() const
{
    return m_tasks->stringList();
}

// Rebuilds the rows from scratch, then picks the current one by falling back in steps: the former
// row's list, or JVData's current list if there was none, then the first Single list with an
// identifier, then row 0. With a folder first, a Single list second and nothing selected before,
// the second row becomes current.
void StartWindow::reloadLists()
{
    // The selection follows the list's identifier across the reload.
    QString selected = selectedListIdentifier();
    if (selected.isEmpty()) {
        const std::optional<List> &current = JVData::shared().currentList();
        if (current && current->identifier)
            selected = *current->identifier;
    }
    QString firstReminderList;
    // Clearing and refilling move the current row, and each move would run reloadTasks on a
    // half-built model. With the signals blocked the tasks are not refilled from here, so the
    // constructor and the tasksPublished handler call reloadTasks afterwards.
    const QSignalBlocker blocker(m_listsView->selectionModel());
    m_lists->clear();
    for (const List &list : JVDB::shared().listsArray()) {
        if (!isShown(list))
            continue;
        auto *item = new QStandardItem(*list.title);
        const QString identifier = list.identifier.value_or(QString());
        item->setData(identifier, kIdentifierRole);
        if (list.type == ListType::Folder) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
            item->setSelectable(false);
        }
        // A Single list without an identifier leaves the text empty, so the next one is tried.
        if (firstReminderList.isEmpty() && list.type == ListType::Single)
            firstReminderList = identifier;
        m_lists->appendRow(item);
    }
    // The empty text is kept from selectList, where it would match the first row stored without an
    // identifier.
    if (selected.isEmpty() || !selectList(selected)) {
        if (!firstReminderList.isEmpty())
            selectList(firstReminderList);
        else if (m_lists->rowCount() > 0)
            m_listsView->setCurrentIndex(m_lists->index(0, 0));
    }
}

// Takes the first list with the current identifier and keeps only its items that are tasks and not
// completed. When no list matches, the titles stay empty and the view is cleared.
void StartWindow::reloadTasks()
{
    const QString identifier = selectedListIdentifier();
    QStringList titles;
    for (const List &candidate : JVDB::shared().listsArray()) {
        // A list without an identifier compares equal to an empty selection; the second test keeps
        // it from being taken as the chosen one.
        if (candidate.identifier.value_or(QString()) != identifier || identifier.isEmpty())
            continue;
        List list = candidate;
        const QList<JVItem> items = ListComputationServices::shared().tasksForList(
            list, JVDB::shared().tasksArray(), false);
        titles.reserve(items.size());
        for (const JVItem &item : items) {
            if (item.isTask && !item.isCompleted)
                titles << item.title;
        }
        break;
    }
    // Setting the strings resets the model, which drops the view's current row, so unchanged
    // titles leave it alone.
    if (titles != m_tasks->stringList())
        m_tasks->setStringList(titles);
}

// Only watches: the event goes on to the base class, so painting proceeds. The list titles are
// filled into the summary last, so a "%1" inside a title is not taken for a placeholder.
bool StartWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint &&
        (watched == m_tasksView->viewport() || watched == m_listsView->viewport())) {
        // One line each time what the window shows changes: the start's first painted window
        // and its lists, for the benchmark and the end-to-end test.
        const QString summary = QStringLiteral("%1 tasks; lists: %2")
                                    .arg(m_tasks->rowCount())
                                    .arg(listTitles().join(QStringLiteral(", ")));
        // With 3 tasks and the lists Home and Work the summary is "3 tasks; lists: Home, Work";
        // repaints that give the same text add no line.
        if (summary != m_paintedSummary) {
            m_paintedSummary = summary;
            qCInfo(lcApp, "window painted after %lld ms: %s", LaunchTimer::elapsedMilliseconds(),
                   qPrintable(summary));
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace jv
