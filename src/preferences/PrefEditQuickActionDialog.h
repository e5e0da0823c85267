// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QVariantMap>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace jv {

// The quick-action editor, a window-modal sheet: the title (empty: the steps' description is
// shown), the steps in run order (added and changed in the step editor, deleted here) and
// "Deselect (End)". Done emits `quickActionFinished`, with `needSave` false for a quick action
// without steps; Cancel hands nothing back.
class PrefEditQuickActionDialog : public QDialog
{
    Q_OBJECT

public:
    // `currentIndex` -1: a new quick action with a fresh identifier.
    explicit PrefEditQuickActionDialog(int currentIndex = -1, const QVariantMap &quickAction = {},
                                       QWidget *parent = nullptr);

    int currentIndex() const { return m_currentIndex; }
    const QVariantMap &quickAction() const { return m_quickAction; }
    bool needSave() const { return m_needSave; }

    QLineEdit *titleTextField() const { return m_title; }
    QListWidget *tableView() const { return m_table; }
    QPushButton *addButton() const { return m_add; }
    QCheckBox *deselectButton() const { return m_deselect; }

    // Opens the step editor for a new step (-1) or the step at `row`; the editor is returned.
    class PrefEditActionDialog *openStepEditor(int row);
    void deleteSelectedStep();
    void toggleDeselect();
    void editQuickActionDone();

signals:
    void quickActionFinished(jv::PrefEditQuickActionDialog *editor);

private:
    QList<QVariantMap> steps() const;
    void reload();
    void refreshControls();

    int m_currentIndex = -1;
    QVariantMap m_quickAction;
    bool m_needSave = false;
    QLineEdit *m_title = nullptr;
    QListWidget *m_table = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_edit = nullptr;
    QCheckBox *m_deselect = nullptr;
};

} // namespace jv
