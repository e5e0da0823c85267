// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace jv {

class SettingsRowList;

// The goal categories, a sheet over the goals window: add, rename, delete and reorder the
// names of "goalCategories". A renamed category's goals move with it at once (through the
// goals window's document); Close stores the list when it changed and uploads "others" with
// automatic sync. Names are unique, and "overview" is the overview's own key: both are refused.
class GoalCategoriesSheet : public QDialog
{
    Q_OBJECT

public:
    static inline const QString kDragType = QStringLiteral("application/x-jorvane.goals.settings");
    // Carries the goals of a renamed category; false when they could not be carried.
    using Rename = std::function<bool(const QString &oldName, const QString &newName)>;

    explicit GoalCategoriesSheet(Rename rename, QWidget *parent = nullptr);

    const QStringList &categories() const { return m_categories; }
    bool changed() const { return m_changed; }
    int editingIndex() const { return m_editingIndex; }
    SettingsRowList *table() const { return m_table; }
    QLineEdit *textField() const { return m_text; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *addEditButton() const { return m_addEdit; }
    QPushButton *closeButton() const { return m_close; }
    QLabel *messageLabel() const { return m_message; }

    void editSelected();
    void deleteSelected();
    void addOrEdit();
    void moveRows(const QList<int> &from, int row);
    void closeSheet();

signals:
    void closedWithChanges();

private:
    void reloadTable();
    void selectionChanged();
    void storeChanges();
    // Why `name` cannot be taken, or empty when it can.
    QString refusal(const QString &name, int except) const;

    Rename m_rename;
    QStringList m_categories;
    bool m_changed = false;
    int m_editingIndex = -1;
    SettingsRowList *m_table;
    QLineEdit *m_text;
    QPushButton *m_edit;
    QPushButton *m_delete;
    QPushButton *m_addEdit;
    QPushButton *m_close;
    QLabel *m_message;
};

} // namespace jv
