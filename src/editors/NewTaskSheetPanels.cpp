// SPDX-License-Identifier: GPL-3.0-or-later

// The new-task sheet's quick-action menu and the panels it opens for the task being entered:
// repeat, location alarm and attachments.

#include "editors/NewTaskSheet.h"

#include "actions/TaskEdits.h"
#include "editors/CustomRepeatEditor.h"
#include "editors/ItemRepeat.h"
#include "editors/LocationEditor.h"
#include "editors/LocationPanel.h"
#include "editors/MapTileSource.h"
#include "editors/NewTaskQuickActions.h"
#include "editors/PanelPlacement.h"
#include "editors/RepeatPanel.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "model/PerItemData.h"

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

namespace jv {

void NewTaskSheet::menuNeedsUpdate()
{
    m_quickActionMenu->clear();
    if ((m_attachmentsPanel && m_attachmentsPanel->isVisible()) || !m_currentItem)
        return;
    JVItem &item = *m_currentItem;
    edits().changeSubtasks(item, m_subtasks);
    const auto addPanelEntry = [this](const QString &title, const char *name,
                                      void (NewTaskSheet::*open)()) {
        QAction *entry = m_quickActionMenu->addAction(title);
        entry->setObjectName(QString::fromLatin1(name));
        connect(entry, &QAction::triggered, this, open);
    };
    bool panels = false;
    if (item.dueDateInt != 0) {
        addPanelEntry(tr("Repeat"), "openRepeatPanel", &NewTaskSheet::openRepeatPanel);
        panels = true;
    }
    if (!isExchangeList()) {
        addPanelEntry(tr("Location"), "openLocationPanel", &NewTaskSheet::openLocationPanel);
        addPanelEntry(tr("Attachments"), "openAttachmentsPanel",
                      &NewTaskSheet::openAttachmentsPanel);
        panels = true;
    }
    if (panels)
        m_quickActionMenu->addSeparator();
    const QList<NewTaskQuickActions::Entry> entries = NewTaskQuickActions::shared().entries();
    if (entries.isEmpty()) {
        m_quickActionMenu->addAction(tr("No Quick Actions"))->setEnabled(false);
        return;
    }
    for (const NewTaskQuickActions::Entry &entry : entries) {
        QAction *action = m_quickActionMenu->addAction(entry.title);
        action->setData(entry.identifier);
    }
}

RepeatPanel *NewTaskSheet::repeatPanel() const
{
    return m_repeatPanel;
}

LocationPanel *NewTaskSheet::locationPanel() const
{
    return m_locationPanel;
}

QFileDialog *NewTaskSheet::attachmentsPanel() const
{
    return m_attachmentsPanel;
}

QPoint NewTaskSheet::panelAnchor() const
{
    return PanelPlacement::besideControl(
        QRect(m_quickAction->mapToGlobal(QPoint(0, 0)), m_quickAction->size()));
}

void NewTaskSheet::openRepeatPanel()
{
    if (m_repeatPanel) {
        m_repeatPanel->hide();
        m_repeatPanel->deleteLater();
    }
    if (!m_currentItem)
        return;
    auto *panel = new RepeatPanel(this);
    panel->setObjectName(QStringLiteral("repeatPanel"));
    m_repeatPanel = panel;
    connect(panel, &RepeatPanel::repeatSelected, this, &NewTaskSheet::repeatDidSelectRule);
    connect(panel, &RepeatPanel::cancelled, this, &NewTaskSheet::repeatDidCancel);
    connect(panel, &QDialog::finished, panel, &QObject::deleteLater);
    panel->showAsChildWindow(window(), ItemRepeat::choiceFor(*m_currentItem), panelAnchor());
}

void NewTaskSheet::openLocationPanel()
{
    if (m_locationPanel) {
        m_locationPanel->dismissPanel();
        m_locationPanel->deleteLater();
    }
    auto *panel = new LocationPanel(this);
    m_locationPanel = panel;
    panel->setTileSource(&MapTileSource::shared());
    connect(panel, &LocationPanel::locationSelected, this, &NewTaskSheet::locationDidSelectAlarm);
    connect(panel, &LocationPanel::cancelled, this, &NewTaskSheet::locationDidCancel);
    connect(panel->editor(), &LocationEditor::closeRequested, panel, &QObject::deleteLater);
    panel->showAsChildWindow(window(), panelAnchor());
}

void NewTaskSheet::openAttachmentsPanel()
{
    if (m_attachmentsPanel && m_attachmentsPanel->isVisible())
        return;
    auto *dialog = new QFileDialog(window(), tr("Add Attachment"));
    dialog->setObjectName(QStringLiteral("addAttachmentDialog"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_attachmentsPanel = dialog;
    connect(dialog, &QFileDialog::fileSelected, this,
            [this](const QString &file) { addAttachment(file); });
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    dialog->open();
}

void NewTaskSheet::repeatDidSelectRule(const RepeatChoice &choice)
{
    if (m_currentItem)
        ItemRepeat::apply(edits(), *m_currentItem, choice);
}

void NewTaskSheet::locationDidSelectAlarm(const calstore::Alarm &alarm)
{
    if (m_currentItem)
        edits().changeLocation(*m_currentItem, alarm);
}

bool NewTaskSheet::addAttachment(const QString &file)
{
    if (!m_currentItem || file.isEmpty())
        return false;
    const QString identifier = m_currentItem->externalIdentifier;
    QString error;
    if (!m_attachmentFolders.add(identifier, file, &error)) {
        auto *alert = new QMessageBox(QMessageBox::Warning, tr("Attachments"), error,
                                      QMessageBox::Ok, window());
        alert->setObjectName(QStringLiteral("attachmentFailedAlert"));
        alert->setWindowModality(Qt::WindowModal);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
        return false;
    }
    m_attachmentFolders.publish(m_data, identifier);
    return true;
}

void NewTaskSheet::dismissPanels()
{
    if (m_repeatPanel) {
        m_repeatPanel->hide();
        m_repeatPanel->deleteLater();
    }
    if (m_locationPanel) {
        m_locationPanel->dismissPanel();
        m_locationPanel->deleteLater();
    }
    if (m_attachmentsPanel) {
        m_attachmentsPanel->disconnect(this);
        m_attachmentsPanel->close();
    }
}

void NewTaskSheet::dropPendingData(const QString &temporaryIdentifier)
{
    if (temporaryIdentifier.isEmpty())
        return;
    if (!m_data.attachmentsData().value(temporaryIdentifier).isEmpty()) {
        m_attachmentFolders.removeAll(temporaryIdentifier);
        m_attachmentFolders.publish(m_data, temporaryIdentifier);
    }
    const SettingsKey key = PerItemData::kKey;
    const QVariant stored = JVUser::shared().object(key);
    if (stored.typeId() != QMetaType::QVariantMap)
        return;
    QVariantMap data = stored.toMap();
    if (data.remove(temporaryIdentifier) > 0)
        JVUser::shared().setValue(key, data);
}

} // namespace jv
