// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/List.h"

#include <QDialog>
#include <QVariantList>
#include <QVariantMap>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace jv {

class SegmentedControl;

// The automation editor: this computer's automations ("automations"), one row each, and beside
// them the record being edited: on or off, run a quick action over a list's tasks or add a
// template's tasks, which tasks and how many, and the repeat rule with the next run. It edits a
// working copy; Done writes the whole array when something changed, Cancel writes nothing.
// Only quick actions that run without the user are offered, and choices are kept by
// identifier, so equal titles cannot pick the wrong one.
class PrefAutomationDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PrefAutomationDialog(QWidget *parent = nullptr);

    const QVariantList &automations() const { return m_automations; }
    const QVariantMap &currentAutomation() const { return m_current; }
    int editingIndex() const { return m_editingIndex; }
    bool changed() const { return m_changed; }
    const QList<QVariantMap> &quickActions() const { return m_quickActions; }
    const QList<List> &listsArray() const { return m_lists; }

    QListWidget *tableView() const { return m_table; }
    SegmentedControl *tableSegmentedControl() const { return m_segments; }
    QPushButton *turnOnOffButton() const { return m_turnOnOff; }
    QWidget *detailView() const { return m_detail; }
    QComboBox *typeButton() const { return m_type; }
    QComboBox *itemButton() const { return m_item; }
    QComboBox *listButton() const { return m_list; }
    QComboBox *tasksButton() const { return m_tasks; }
    QComboBox *countButton() const { return m_count; }
    QComboBox *repeatButton() const { return m_repeat; }
    QLabel *nextDateLabel() const { return m_nextDate; }
    QPushButton *closeButton() const { return m_close; }
    QPushButton *cancelButton() const { return m_cancel; }

    void selectionChanged();
    void addAutomation();
    void deleteAutomation();
    void turnOnOff();
    void typeButtonAction(int index);
    void itemButtonAction(int index);
    void listButtonAction(int index);
    void tasksButtonAction(int index);
    void countButtonAction(int index);
    void repeatButtonAction(int index);
    void closeButtonAction();

private:
    void showRecord();
    void commit();
    void fillItems(qint64 type);
    void selectRepeatItem();
    QString rowText(const QVariantMap &record) const;
    void reloadTable();

    QVariantList m_automations;
    QVariantMap m_current;
    int m_editingIndex = -1;
    bool m_changed = false;
    QList<QVariantMap> m_quickActions;
    QList<QVariantMap> m_templates;
    QList<List> m_lists;
    QListWidget *m_table;
    SegmentedControl *m_segments;
    QPushButton *m_turnOnOff;
    QWidget *m_detail;
    QLabel *m_itemLabel;
    QComboBox *m_type;
    QComboBox *m_item;
    QComboBox *m_list;
    QComboBox *m_tasks;
    QComboBox *m_count;
    QComboBox *m_repeat;
    QList<QWidget *> m_quickActionRows;
    QLabel *m_nextDate;
    QPushButton *m_cancel;
    QPushButton *m_close;
};

} // namespace jv
