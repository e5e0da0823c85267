// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QVariantMap>

namespace jv {

// What the main window asks of the lists sidebar; a sidebar that does not derive from this
// interface gets none of these calls. Rows count every entry of the sidebar in order, groups
// and separators included. Main thread.
class SidebarPane
{
public:
    virtual ~SidebarPane() = default;

    virtual void focusTable() {}
    virtual void applyAppearance() {}
    virtual void refreshTodayPageButton() {}
    virtual void setNextDotVisible(bool visible) { (void)visible; }
    // The selected row, -1 for none; and how many rows there are.
    virtual int selectedRow() const { return -1; }
    virtual int rowCount() const { return 0; }
    // The row of the first list with this identifier, -1 for none.
    virtual int rowOfList(const QString &identifier) const
    {
        (void)identifier;
        return -1;
    }
    // Whether the row can be selected (not a folder, a separator or a row without a list).
    virtual bool isSelectableRow(int row) const
    {
        (void)row;
        return false;
    }
    // Selects the row; a view of -1 keeps the current view state.
    virtual void restoreToTarget(int row, int view)
    {
        (void)row;
        (void)view;
    }
    // Selects the list a dictionary describes ("title", "section" and "row",
    // "listIdentifier", "identifier").
    virtual void selectListFromDictionary(const QVariantMap &description) { (void)description; }
};

} // namespace jv
