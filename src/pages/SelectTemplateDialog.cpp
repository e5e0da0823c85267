// SPDX-License-Identifier: GPL-3.0-or-later

#include "pages/SelectTemplateDialog.h"

#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace jv {

namespace {

// Lets the user choose among the stored templates and saves the choice as a list of titles. The
// constructor turns saved titles into row numbers, a delayed call selects those rows, and Done
// turns the selected rows back into titles. This works because row i of the list shows
// m_templates[i].
std::optional<QString> titleOf(const QVariant &record)
{
    const QVariant title = record.toMap().value(QStringLiteral("title"));
    if (!SettingsValue::isText(title))
        return std::nullopt;
    return title.toString();
}

} // namespace

SelectTemplateDialog::SelectTemplateDialog(QWidget *parent)
    : QDialog(parent)
    , m_table(new QListWidget(this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
    , m_done(new QPushButton(tr("Done"), this))
{
    setObjectName(QStringLiteral("SelectTemplateDialog"));
    setWindowTitle(tr("Templates"));
    setWindowModality(Qt::WindowModal);
    m_table->setObjectName(QStringLiteral("tableView"));
    m_table->setSelectionMode(QAbstractItemView::MultiSelection);
    m_table->setStyleSheet(QStringLiteral("QListWidget::item { min-height: 22px; }"));
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_done->setDefault(true);

    // All or nothing: a single record that isn't a map leaves the list of templates empty.
    const QVariant stored = JVUser::shared().object(SettingsKey::templates);
    if (stored.typeId() == QMetaType::QVariantList) {
        const QVariantList all = stored.toList();
        if (std::all_of(all.begin(), all.end(), [](const QVariant &record) {
                return record.typeId() == QMetaType::QVariantMap;
            }))
            m_templates = all;
    }
    if (const std::optional<QStringList> chosen =
            SettingsValue::textList(JVUser::shared().object(SettingsKey::todayTemplates));
        chosen && !chosen->isEmpty()) {
        // Two templates with the same title are both selected, since only the title was saved.
        for (int i = 0; i < m_templates.size(); ++i)
            if (const std::optional<QString> title = titleOf(m_templates.at(i));
                title && chosen->contains(*title))
                m_selectedIndexes.append(i);
    }
    // A record without a text title still gets a row, with empty text; skipping it would shift the
    // later rows away from their templates.
    for (const QVariant &record : std::as_const(m_templates))
        m_table->addItem(titleOf(record).value_or(QString()));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);
    resize(300, 320);

    // Every change counts, also the delayed first selection.
    connect(m_table, &QListWidget::itemSelectionChanged, this, [this] { m_hasChanged = true; });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_done, &QPushButton::clicked, this, &SelectTemplateDialog::doneButtonAction);
    // With the dialog as context object, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(300, this, &SelectTemplateDialog::selectSelectedItems);
}

void SelectTemplateDialog::selectSelectedItems()
{
    m_table->clearSelection();
    for (const int row : std::as_const(m_selectedIndexes))
        if (QListWidgetItem *item = m_table->item(row))
            item->setSelected(true);
}

void SelectTemplateDialog::doneButtonAction()
{
    // Read afresh from the table, because m_selectedIndexes still holds the rows worked out at
    // construction.
    m_selectedIndexes.clear();
    for (int row = 0; row < m_table->count(); ++row)
        if (m_table->item(row)->isSelected())
            m_selectedIndexes.append(row);
    std::optional<QStringList> titles;
    if (m_hasChanged) {
        // Set even if no row is selected, so clearing the choice stores an empty list, which
        // differs from the unset value sent when nothing changed.
        titles.emplace();
        // Selected rows without a text title are passed over, so there may be fewer titles than
        // rows.
        for (const int row : std::as_const(m_selectedIndexes))
            if (const std::optional<QString> title = titleOf(m_templates.at(row)))
                titles->append(*title);
        JVUser::shared().setValue(SettingsKey::todayTemplates, *titles);
    }
    emit done(titles);
    accept();
}

} // namespace jv
