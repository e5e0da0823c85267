// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVariantList>

#include <optional>

class QListWidget;
class QPushButton;

namespace jv {

// The template picker of the Today page's settings: every template by title, several of which
// can be chosen, the saved choice ("todayTemplates", titles) selected 0.3 s after it opens.
// Done stores the chosen titles when the selection changed and answers `done` with them (none
// when nothing was stored); Cancel stores and answers nothing. Templates are matched by title
// alone.
class SelectTemplateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SelectTemplateDialog(QWidget *parent = nullptr);

    const QVariantList &templates() const { return m_templates; }
    const QList<int> &selectedIndexes() const { return m_selectedIndexes; }
    bool hasChanged() const { return m_hasChanged; }
    QListWidget *tableView() const { return m_table; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *cancelButton() const { return m_cancel; }

    void selectSelectedItems();
    void doneButtonAction();

signals:
    // The titles stored, or none when the selection never changed.
    void done(const std::optional<QStringList> &titles);

private:
    QVariantList m_templates;
    QList<int> m_selectedIndexes;
    bool m_hasChanged = false;
    QListWidget *m_table;
    QPushButton *m_cancel;
    QPushButton *m_done;
};

} // namespace jv
