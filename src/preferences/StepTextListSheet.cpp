// SPDX-License-Identifier: GPL-3.0-or-later

#include "StepTextListSheet.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

// Edits a list of texts in a dialog, with m_texts holding the data and the list widget only
// mirroring it. Each change is made in m_texts first and then shown by reload, so a row number in
// the widget is also the index in m_texts. Closing hands the result over by signal, whatever edits
// were made before.
StepTextListSheet::StepTextListSheet(const QStringList &texts, QWidget *parent)
    : QDialog(parent)
    , m_texts(texts)
{
    setObjectName(QStringLiteral("StepTextListSheet"));
    setWindowTitle(tr("Subtasks"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    m_table = new QListWidget(this);
    layout->addWidget(m_table);
    auto *input = new QHBoxLayout;
    m_field = new QLineEdit(this);
    auto *add = new QPushButton(tr("Add"), this);
    input->addWidget(m_field);
    input->addWidget(add);
    layout->addLayout(input);
    auto *buttons = new QHBoxLayout;
    auto *remove = new QPushButton(tr("Delete"), this);
    auto *removeAll = new QPushButton(tr("Delete All"), this);
    auto *close = new QPushButton(tr("Close"), this);
    buttons->addWidget(remove);
    buttons->addWidget(removeAll);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    remove->setEnabled(false);
    connect(add, &QPushButton::clicked, this, &StepTextListSheet::addEnteredText);
    connect(m_field, &QLineEdit::returnPressed, this, &StepTextListSheet::addEnteredText);
    connect(m_table, &QListWidget::itemSelectionChanged, this,
            [this, remove] { remove->setEnabled(!m_table->selectedItems().isEmpty()); });
    connect(remove, &QPushButton::clicked, this, [this] {
        // currentRow is -1 when the list has no current item, so the range check has to come
        // before removeAt.
        const int row = m_table->currentRow();
        if (row >= 0 && row < m_texts.size()) {
            m_texts.removeAt(row);
            reload();
        }
    });
    connect(removeAll, &QPushButton::clicked, this, [this] {
        m_texts.clear();
        reload();
    });
    connect(close, &QPushButton::clicked, this, &StepTextListSheet::reject);
    reload();
}

void StepTextListSheet::addEnteredText()
{
    const QString text = m_field->text();
    // Only this copy loses its spaces and tabs, to test for emptiness; " a b " is stored with its
    // blanks.
    QString trimmed = text;
    trimmed.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    if (trimmed.isEmpty())
        return;
    m_texts.append(text);
    reload();
    // A second call right after this one finds an empty field and adds nothing.
    m_field->clear();
}

void StepTextListSheet::reject()
{
    // Emitted before the base class hides the dialog. Escape and the window's close button also
    // arrive here through QDialog.
    emit closed(m_texts);
    QDialog::reject();
}

void StepTextListSheet::reload()
{
    m_table->clear();
    m_table->addItems(m_texts);
}

} // namespace jv
