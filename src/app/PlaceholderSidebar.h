#pragma once

#include "window/SidebarPane.h"

#include <QListView>

class QStandardItemModel;

namespace jv {

// The lists sidebar until the real one exists: the item store's lists, one row each, following
// its publications. Choosing a row makes that list the current list.
class PlaceholderSidebar : public QListView, public SidebarPane
{
    Q_OBJECT

public:
    explicit PlaceholderSidebar(QWidget *parent = nullptr);

    // Selects the list with this identifier; false when no row carries it.
    bool selectList(const QString &identifier);
    QString selectedListIdentifier() const;
    QStringList listTitles() const;

    // --- SidebarPane
    void focusTable() override { setFocus(); }
    void applyAppearance() override;
    int selectedRow() const override;
    int rowCount() const override;
    int rowOfList(const QString &identifier) const override;
    bool isSelectableRow(int row) const override;
    void restoreToTarget(int row, int view) override;

private:
    void reloadLists();
    void makeCurrent();

    QStandardItemModel *m_lists;
};

} // namespace jv
