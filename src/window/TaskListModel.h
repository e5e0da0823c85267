// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "TaskRowContent.h"
#include "TaskRows.h"

#include "compute/JVDBCalculate.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QHash>

#include <optional>

namespace jv {

class JVData;

// The rows of the task list as a flat model: the list-memo row, then per section a header row
// and its item rows (TaskRows). Every replacement of the sections is a model reset, so a view
// never reads rows of arrays that were replaced under it. What a row shows is computed when it
// is first asked for and kept until the next reset. Today and the period starts come from the
// view state the model was made with.
class TaskListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum class Kind { NotLoaded, Memo, Empty, Header, Item };
    enum Role { KindRole = Qt::UserRole + 1, IdentifierRole, SectionRole, RowInSectionRole };

    // The row settings of the shown list.
    struct RowSettings
    {
        QMap<QString, qint64> appearance;
        QStringList tags;
        QString initialSort;
        bool isSingleList = false;
        bool showCompleted = false;
        int currentView = 0;
        bool compact = false;
    };

    struct Contents
    {
        bool loaded = false; // false before the first refresh: every row is the empty cell
        bool hasListMemo = false;
        QString memo;
        ViewSections sections;
        bool itemsEmpty = true; // the period has no items at all
    };

    // What a section header shows and what its add button adds to.
    struct Header
    {
        QString title;
        QString relativeDay; // the day of a dated section, else empty
        bool relativeDayHidden = false;
        bool mayAdd = false;
        bool isToday = false;
        bool hasItems = false;
        QVariant addValue; // the section's date, or its title
    };

    explicit TaskListModel(JVData &viewState, QObject *parent = nullptr);

    // The view state the rows are shown for (its caches serve the row painters too).
    JVData &viewState() const { return m_viewState; }

    void setContents(Contents contents, RowSettings settings, const QDateTime &now);
    // Forgets the computed rows (the settings or the theme changed) without a reset.
    void invalidateRows();

    const Contents &contents() const { return m_contents; }
    const RowSettings &settings() const { return m_settings; }
    const TaskRows &rows() const { return m_rows; }
    Kind kind(int row) const;
    // The item of an item row, else null.
    const JVItem *item(int row) const;
    QString sectionTitle(int section) const;
    const Header &header(int section) const;
    const TaskRowContent &content(int row) const;
    // The row of the first selectable item with the identifier; -1 when none.
    int rowOfIdentifier(const QString &identifier) const;

    // Section headers of the contents, as the header cells fill them (also used by tests);
    // `today` tells which dated section is today.
    static QList<Header> headersFor(const ViewSections &sections,
                                    const std::optional<QDateTime> &today);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    JVData &m_viewState;
    Contents m_contents;
    RowSettings m_settings;
    QDateTime m_now;
    TaskRows m_rows;
    QList<const ItemRefs *> m_sectionItems;
    QList<Header> m_headers;
    mutable QHash<int, TaskRowContent> m_content;
    mutable std::optional<QHash<QString, int>> m_rowsByIdentifier;
};

} // namespace jv
