// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskListModel.h"

#include "PaneState.h"

#include "itemstore/JVData.h"
#include "model/DateTexts.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"

#include <QCoreApplication>

namespace jv {

// Turns sections of item references into numbered rows and answers the view's questions about
// them. setContents replaces everything inside one model reset, m_rows does the arithmetic between
// rows and sections, and m_sectionItems finds a section's references by its index. Row contents
// and the identifier lookup are filled on first use and dropped at the reset. item() returns null
// for rows without an item, and content, rowOfIdentifier, data and flags build on that.
TaskListModel::TaskListModel(JVData &viewState, QObject *parent)
    : QAbstractListModel(parent)
    , m_viewState(viewState)
{}

QList<TaskListModel::Header> TaskListModel::headersFor(const ViewSections &sections,
                                                       const std::optional<QDateTime> &today)
{
    JVUser &user = JVUser::shared();
    const bool hideRelative = user.boolValue(SettingsKey::listViewHideRelativeDate);
    // Stays empty when the setting is off or today is unknown, and then no header is marked as
    // today.
    const QString todayTitle = user.boolValue(SettingsKey::highlightTodaySection) && today
                                   ? oneLineDateString(*today)
                                   : QString();
    const QString events = QCoreApplication::translate("SectionKeys", "Calendar Events");
    const QString completed = QCoreApplication::translate("SectionKeys", "Completed");

    QList<Header> headers;
    headers.reserve(sections.sortedSections.size());
    for (const QString &title : sections.sortedSections) {
        Header header;
        header.title = title;
        header.isToday = !todayTitle.isEmpty() && title == todayTitle;
        header.hasItems = !sections.sections.value(title).isEmpty();
        // Without dated sections the title itself is the value to add with. The event and
        // completed sections are excluded by their translated titles, so the titles must come from
        // the same translations.
        if (sections.sortedSectionsWithDate.isEmpty()) {
            header.mayAdd = title != events && title != completed;
            if (header.mayAdd)
                header.addValue = title;
        } else {
            const SectionDate *match = nullptr;
            int matches = 0;
            for (const SectionDate &dated : sections.sortedSectionsWithDate) {
                if (dated.key == title) {
                    match = &dated;
                    ++matches;
                }
            }
            // A day is taken only from a single match: two dated entries with one title would
            // leave open which day is meant, and an entry may have no date. In both cases the
            // header keeps mayAdd false.
            if (matches == 1 && match->date) {
                header.relativeDay = relativeDateText(*match->date);
                header.addValue = *match->date;
                header.mayAdd = true;
            }
            header.relativeDayHidden = hideRelative;
        }
        headers.append(header);
    }
    return headers;
}

void TaskListModel::setContents(Contents contents, RowSettings settings, const QDateTime &now)
{
    beginResetModel();
    m_contents = std::move(contents);
    m_settings = std::move(settings);
    m_now = now;
    // Both caches are keyed to the old row numbers, so they go before the new rows can be asked
    // for.
    m_content.clear();
    m_rowsByIdentifier.reset();
    // Refers to the member, not to the moved-from parameter. The pointers put in m_sectionItems
    // point into its section map, which must stay unchanged until the next call.
    const ViewSections &view = m_contents.sections;
    QHash<QString, int> counts;
    m_sectionItems.clear();
    m_sectionItems.reserve(view.sortedSections.size());
    for (const QString &title : view.sortedSections) {
        const auto it = view.sections.constFind(title);
        if (it == view.sections.cend()) {
            // The null keeps the list aligned with the section indexes; item() answers null for
            // such a section.
            m_sectionItems.append(nullptr);
            continue;
        }
        counts.insert(title, int(it->size()));
        m_sectionItems.append(&*it);
    }
    m_rows = TaskRows(m_contents.hasListMemo, view.sortedSections, counts);
    m_headers = headersFor(view, m_viewState.today());
    PaneState &mac = PaneState::shared();
    // Stored under the section index, which is what the header's add click reports to the page.
    for (int s = 0; s < m_headers.size(); ++s) {
        if (m_headers.at(s).addValue.isValid())
            mac.setAddHelperValue(s, m_headers.at(s).addValue);
    }
    endResetModel();
}

void TaskListModel::invalidateRows()
{
    m_content.clear();
    // An empty model has no last row to name in the signal, so nothing is sent.
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1));
}

TaskListModel::Kind TaskListModel::kind(int row) const
{
    if (!m_contents.loaded)
        return Kind::NotLoaded;
    // The memo is tested before the empty case, so a list memo stays visible when the period has
    // no items. An empty period with two or more sections still shows their headers.
    if (m_rows.isMemoRow(row))
        return Kind::Memo;
    if (m_contents.itemsEmpty && m_contents.sections.sections.size() < 2)
        return Kind::Empty;
    return m_rows.sectionAndRowForRow(row).rowInSection == 0 ? Kind::Header : Kind::Item;
}

const JVItem *TaskListModel::item(int row) const
{
    // kind(), with the row's position found once: the view asks every row's flags at a reset.
    if (!m_contents.loaded || m_rows.isMemoRow(row) ||
        (m_contents.itemsEmpty && m_contents.sections.sections.size() < 2))
        return nullptr;
    const RowPosition position = m_rows.sectionAndRowForRow(row);
    if (position.rowInSection <= 0)
        return nullptr;
    const ItemRefs *items = m_sectionItems.value(position.section);
    if (!items || position.rowInSection - 1 >= items->size())
        return nullptr;
    // Row 0 of a section is its header, so the item at row 3 of the section is reference 2.
    return items->at(position.rowInSection - 1);
}

QString TaskListModel::sectionTitle(int section) const
{
    return m_contents.sections.sortedSections.value(section);
}

const TaskListModel::Header &TaskListModel::header(int section) const
{
    // Gives an unknown section a default header that outlives the call, since a reference is
    // returned.
    static const Header none;
    return section >= 0 && section < m_headers.size() ? m_headers.at(section) : none;
}

const TaskRowContent &TaskListModel::content(int row) const
{
    // The returned reference points into this cache. Filling another row may move the entries, and
    // a reset drops them, so callers should not hold it across either.
    auto it = m_content.find(row);
    if (it != m_content.end())
        return *it;
    TaskRowContent content;
    if (const JVItem *shown = item(row)) {
        const RowPosition position = m_rows.sectionAndRowForRow(row);
        TaskRowContent::Options options;
        // Item rows count from 1, so in a section of three items the row at position 3 is the
        // last.
        options.isLastInSection = position.rowInSection == m_rows.itemCount(position.section);
        options.appearance = m_settings.appearance;
        options.tags = m_settings.tags;
        options.initialSort = m_settings.initialSort;
        options.isSingleList = m_settings.isSingleList;
        options.showCompleted = m_settings.showCompleted;
        options.currentView = m_settings.currentView;
        options.compact = m_settings.compact;
        options.now = m_now;
        options.overdueDays = {.today = m_viewState.today(),
                               .thisWeek = m_viewState.startingDateThisWeek(),
                               .thisMonth = m_viewState.startingDateThisMonthNextConsidered()};
        content = TaskRowContent::make(*shown, options);
    }
    // Rows without an item are kept too, with default contents.
    return *m_content.insert(row, content);
}

int TaskListModel::rowOfIdentifier(const QString &identifier) const
{
    // Built by one pass over the rows, then reused until the reset. When an identifier appears in
    // several rows the first one wins, and future occurrences are left out because they can't be
    // selected.
    if (!m_rowsByIdentifier) {
        QHash<QString, int> rows;
        for (int row = 0; row < m_rows.rowCount(); ++row) {
            const JVItem *shown = item(row);
            if (shown && !shown->isFutureRecurring && !rows.contains(shown->identifier))
                rows.insert(shown->identifier, row);
        }
        m_rowsByIdentifier = std::move(rows);
    }
    return m_rowsByIdentifier->value(identifier, -1);
}

int TaskListModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return m_contents.loaded ? m_rows.rowCount() : 0;
}

QVariant TaskListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const RowPosition position = m_rows.sectionAndRowForRow(row);
    switch (role) {
    case KindRole:
        return int(kind(row));
    case SectionRole:
        return position.section;
    case RowInSectionRole:
        return position.rowInSection;
    case IdentifierRole:
        if (const JVItem *shown = item(row))
            return shown->identifier;
        return {};
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        switch (kind(row)) {
        case Kind::Memo:
            return m_contents.memo;
        case Kind::Header:
            return sectionTitle(position.section);
        case Kind::Item:
            return QString(content(row).prefix + content(row).title);
        default:
            return {};
        }
    default:
        return {};
    }
}

Qt::ItemFlags TaskListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // A flat list: no row has children, which spares the view asking each row for them.
    const int row = index.row();
    if (m_contents.loaded && m_rows.isMemoRow(row))
        return Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemNeverHasChildren;
    const JVItem *shown = item(row);
    if (!shown || shown->isFutureRecurring)
        return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Open tasks are dragged (to another place, list or day); events and completed tasks are not.
    if (shown->isTask && !shown->isCompleted)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

} // namespace jv
