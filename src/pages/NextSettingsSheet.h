// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/List.h"

#include <QDialog>
#include <QVariantMap>

class QComboBox;
class QPushButton;

namespace jv {

class SettingsRowList;

// The Next page's settings, a sheet over the page: which lists the page shows, in which order
// and view. It edits a copy of "jvNext"; Close stores it when anything changed (and uploads the
// lists with automatic sync), and tells the page once.
class NextSettingsSheet : public QDialog
{
    Q_OBJECT

public:
    static inline const QString kDragType = QStringLiteral("application/x-jorvane.next.settings");

    explicit NextSettingsSheet(QWidget *parent = nullptr);

    const QList<QVariantMap> &entries() const { return m_entries; }
    const QList<List> &showingLists() const { return m_showingLists; }
    bool changed() const { return m_changed; }
    int editingIndex() const { return m_editingIndex; }

    SettingsRowList *table() const { return m_table; }
    QComboBox *listPopup() const { return m_listPopup; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *addEditButton() const { return m_addEdit; }
    QPushButton *closeButton() const { return m_close; }
    // The view chosen for an added or edited entry: 0 List, 1 Day, 2 Week, 3 Month.
    int selectedView() const;
    void selectView(int view);

    // The actions of the controls.
    void editSelected();
    void deleteSelected();
    void addOrEdit();
    void moveRows(const QList<int> &from, int row);
    void closeSheet();

signals:
    void closedWithChanges();

private:
    void reloadTable();
    void storeChanges();
    void selectionChanged();

    QList<QVariantMap> m_entries;
    QList<List> m_showingLists;
    bool m_changed = false;
    int m_editingIndex = -1;
    SettingsRowList *m_table;
    QPushButton *m_edit;
    QPushButton *m_delete;
    QComboBox *m_listPopup;
    QList<QPushButton *> m_views;
    QPushButton *m_addEdit;
    QPushButton *m_close;
};

} // namespace jv
