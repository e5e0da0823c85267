// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;

namespace jv {

// A small sheet that edits an ordered list of texts (subtask titles, tags): Add appends the
// typed text as typed unless it is only blanks, Delete removes the selected entry, Delete All
// empties the list. Close hands the list back through `closed`; it is the only way out.
class StepTextListSheet : public QDialog
{
    Q_OBJECT

public:
    explicit StepTextListSheet(const QStringList &texts, QWidget *parent = nullptr);

    const QStringList &currentTexts() const { return m_texts; }
    QLineEdit *textField() const { return m_field; }
    void addEnteredText();

signals:
    void closed(const QStringList &texts);

protected:
    void reject() override;

private:
    void reload();

    QStringList m_texts;
    QListWidget *m_table = nullptr;
    QLineEdit *m_field = nullptr;
};

} // namespace jv
