// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QUrl>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QAction;
class QPushButton;

namespace jv {

class PrefEditQuickActionDialog;
class PrefReorderList;

// The "Quick Actions" tab: every quick action as a row, in stored order, with Add, Edit
// (also a double click), Delete, Share (Copy Link, E-mail) and reordering by drag. Each change
// is made on the item store's quick actions as they are at that moment (an import or a
// settings fetch while the tab is open is kept), replaces them in memory and marks them to be
// saved; they are written when the preferences window closes.
class PrefQuickActionsPane : public QWidget
{
    Q_OBJECT

public:
    // The table's drag type (`PrefReorder::mimeType` gives its mime type).
    static inline const QString kDragType = QStringLiteral("jorvane.pref.quickactions");

    explicit PrefQuickActionsPane(QWidget *parent = nullptr);

    // How a new mail is opened (the application's link opener); none: E-mail is not offered.
    static std::function<bool(const QUrl &)> &mailOpener();

    const QList<QVariantMap> &quickActions() const { return m_quickActions; }
    PrefReorderList *tableView() const { return m_table; }
    QPushButton *shareButton() const { return m_share; }
    int selectedRow() const;
    void selectRow(int row);

    PrefEditQuickActionDialog *addQuickAction();
    PrefEditQuickActionDialog *editSelectedQuickAction();
    void deleteSelectedQuickAction();
    // The link of the selected quick action; empty without a selection.
    QString shareLinkOfSelection() const;
    void copyLink();
    void mailLink();
    void moveRows(const QList<int> &sources, int dropRow);

private:
    void reload();
    void publish();
    void updateButtons();
    void merge(PrefEditQuickActionDialog *editor);

    QList<QVariantMap> m_quickActions;
    PrefReorderList *m_table = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_edit = nullptr;
    QPushButton *m_share = nullptr;
    QAction *m_mail = nullptr;
};

} // namespace jv
