// SPDX-License-Identifier: GPL-3.0-or-later

// The detail editor's link row and bottom bar: the shown link and its menu, the attachments
// strip, and the More menu's commands.

#include "DetailEditor.h"
#include "DetailEditorParts.h"

#include "actions/TaskEdits.h"
#include "editors/CustomRepeatEditor.h"
#include "editors/DetailMoreMenu.h"
#include "editors/DetailSections.h"
#include "editors/EditorLinks.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "model/JVUser.h"
#include "model/PerformNames.h"
#include "rendering/TaskRendering.h"
#include "storewriter/StoreWriter.h"
#include "window/PaneOperations.h"
#include "window/WindowNotifications.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLayoutItem>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace jv {

using namespace detaileditor;

// --- links

void DetailEditor::updateActionView()
{
    if (!m_item)
        return;
    m_itemLinks.clear();
    // An item without an identifier is not looked up, so it ends with no links and a hidden row.
    if (!m_item->identifier.isEmpty()) {
        for (const QUrl &url : viewData().cachedURLsForItem(m_item->identifier, *m_item))
            m_itemLinks << itemLink(url);
    }
    if (m_itemLinks.isEmpty()) {
        m_linkRow->hide();
        return;
    }
    m_linkRow->show();
    // With a single link there is nothing further to choose from, so the menu button appears from
    // two links on.
    m_linkMoreButton->setVisible(m_itemLinks.size() >= 2);
    // openShownLink picks its link with the same expression. The two must stay alike, or a click
    // would open a different link from the one displayed.
    const QUrl url =
        m_itemLinks
            .at(EditorLinks::shownIndex(int(m_itemLinks.size()),
                                        user().boolValue(SettingsKey::urlFromNotesLast)))
            .url;
    if (const std::optional<QString> caption = EditorLinks::caption(url))
        m_linkButton->setText(*caption);
    const QString icon = EditorLinks::iconName(url);
    m_linkIcon->setPixmap(rowIcon(icon).pixmap(16, 16));
    m_linkIcon->setProperty("iconName", icon);
}

void DetailEditor::openShownLink()
{
    if (m_itemLinks.isEmpty())
        return;
    post(WindowNotifications::BeforeAction);
    const QUrl url =
        m_itemLinks
            .at(EditorLinks::shownIndex(int(m_itemLinks.size()),
                                        user().boolValue(SettingsKey::urlFromNotesLast)))
            .url;
    // The link passes through linkToOpen here and in linkMenu, so the button and the menu open the
    // same link in the same way.
    emit openLinkRequested(EditorLinks::linkToOpen(url));
}

// Runs each time the menu is about to show and rebuilds it from m_itemLinks. The menu object
// itself lives on, so without the clear its entries would be added again at each opening.
void DetailEditor::linkMenu()
{
    QMenu *menu = m_linkMoreButton->menu();
    menu->clear();
    post(WindowNotifications::BeforeAction);
    for (const ItemLink &link : std::as_const(m_itemLinks)) {
        QAction *action = menu->addAction(EditorLinks::menuTitle(link.url));
        // The action carries its own copy of the link, so the handler does not depend on
        // m_itemLinks staying unchanged.
        action->setData(link.url);
        connect(action, &QAction::triggered, this, [this, action] {
            const QUrl url = action->data().toUrl();
            if (url.isValid())
                emit openLinkRequested(EditorLinks::linkToOpen(url));
        });
    }
}

// --- More menu

// The link row: the shown link and the menu of the others.
QWidget *DetailEditor::buildLinkRow(QWidget *content)
{
    auto *link = new DetailLinkSection(content);
    // These members point at widgets held by the section, so they are valid only as long as the
    // section exists.
    m_linkRow = link;
    m_linkIcon = link->icon;
    m_linkButton = link->button;
    m_linkMoreButton = link->moreButton;
    // Connected once here, since the same menu is reused and just refilled.
    connect(m_linkMoreButton->menu(), &QMenu::aboutToShow, this, &DetailEditor::linkMenu);
    connect(m_linkButton, &QPushButton::clicked, this, &DetailEditor::openShownLink);
    return link;
}

// The bar under the sections: the focus mode switch and the More menu.
QWidget *DetailEditor::buildBottomBar()
{
    auto *bottom = new DetailBottomBar(this);
    m_bottomBar = bottom;
    m_focusButton = bottom->focusButton;
    m_moreButton = bottom->moreButton;
    connect(m_focusButton, &QPushButton::clicked, this, [this] {
        post(WindowNotifications::BeforeAction);
        setItemFocusMode(!m_focusMode);
    });
    connect(m_moreButton, &QPushButton::clicked, this, [this] {
        post(WindowNotifications::BeforeAction);
        QMenu *menu = buildMoreMenu();
        // buildMoreMenu makes a new menu for each click, and this disposes of it once it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The menu opens upwards from the bar: its top is the button's top less the menu's height.
        // With the button at 700 and a menu 180 high, it starts at 520.
        menu->popup(m_moreButton->mapToGlobal(QPoint(0, 0)) - QPoint(0, menu->sizeHint().height()));
    });
    return bottom;
}

QMenu *DetailEditor::buildMoreMenu()
{
    auto *menu = new QMenu(tr("More"), this);
    menu->setObjectName(QStringLiteral("moreMenu"));
    const JVItem *item = m_item ? &*m_item : nullptr;
    // The status stays -1 for a task, a birthday or no item; the store is asked only about other
    // events.
    int status = -1;
    if (item && !item->isTask && !item->isBirthday)
        status = StoreWriter::shared().currentUserParticipantStatus(item->identifier);
    // The handlers below keep this copy, not the `item` pointer, because m_item may be changed
    // while the menu is open.
    const QString identifier = item ? item->identifier : QString();
    for (const DetailMoreMenu::Entry &entry : DetailMoreMenu::entries(item, status)) {
        if (entry.command == DetailMoreMenu::Command::Separator) {
            menu->addSeparator();
            continue;
        }
        // Share becomes a submenu with its own handler, so it does not go through moreCommand.
        if (entry.command == DetailMoreMenu::Command::Share) {
            QMenu *share = menu->addMenu(entry.title);
            QAction *copy = share->addAction(tr("Copy"));
            copy->setObjectName(QStringLiteral("shareCopy"));
            connect(copy, &QAction::triggered, this, [this, identifier] {
                if (m_item && m_item->identifier == identifier)
                    QGuiApplication::clipboard()->setText(shareText());
            });
            continue;
        }
        QAction *action = menu->addAction(entry.title);
        action->setData(int(entry.command));
        // Entries that are not checked are left uncheckable instead of showing an empty box.
        if (entry.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        connect(action, &QAction::triggered, this, [this, identifier, command = entry.command] {
            // The command acts on the item the menu was made for, and only while it is shown.
            if (!m_item || m_item->identifier != identifier)
                return;
            moreCommand(int(command));
        });
    }
    return menu;
}

void DetailEditor::moreCommand(int command)
{
    using Command = DetailMoreMenu::Command;
    if (!m_item)
        return;
    // A reference into m_item, not a copy. The cases finish with it before asking for a refresh,
    // so one that replaces m_item does not affect them.
    JVItem &item = *m_item;
    switch (Command(command)) {
    case Command::Accept:
    case Command::Maybe:
    case Command::Decline:
        StoreWriter::shared().setCurrentUserParticipantStatus(
            item.identifier, DetailMoreMenu::replyStatus(Command(command)));
        requestItemsRefresh();
        break;
    case Command::Duplicate:
        // The event is looked up as a stored occurrence first; if none is found, nothing is
        // duplicated and no refresh is asked for.
        if (const auto event = JVDB::shared().eventOccurrenceForItem(item.identifier, &item)) {
            StoreWriter::shared().duplicateEvent(*event);
            requestItemsRefresh();
        }
        break;
    case Command::DuplicateAsTask: {
        const ItemPtr copy = m_edits.duplicateTask(item, true);
        // Two steps: duplicateTask yields the copy, or null, and addNewTask then adds it under the
        // copy's own title.
        if (copy) {
            m_edits.addNewTask(*copy, copy->title);
            requestItemsRefresh();
        }
        break;
    }
    case Command::DuplicateAsEvent:
        StoreWriter::shared().addEventFromItem(item);
        requestItemsRefresh();
        break;
    case Command::CopyLink:
        QGuiApplication::clipboard()->setText(DetailMoreMenu::taskLink(item));
        break;
    case Command::TaskToList: {
        const QString list = StoreWriter::shared().makeListFromSubtasks(item);
        // An empty identifier means there is no list to open.
        if (!list.isEmpty()) {
            // The selection is posted later, so the lambda holds the identifier by value; the
            // local is gone by then.
            PerformScheduler::shared().perform(this, PerformNames::openFavWithList, 2.0, [list] {
                post(WindowNotifications::FavSelected,
                     {{QStringLiteral("identifier"), list}, {QStringLiteral("view"), 0}});
            });
        }
        break;
    }
    case Command::Delete:
        deleteShownItem();
        break;
    // buildMoreMenu handles these two itself, as a submenu and a dividing line, so there is
    // nothing to do for them here.
    case Command::Share:
    case Command::Separator:
        break;
    }
}

void DetailEditor::deleteShownItem()
{
    if (!m_item)
        return;
    PaneOperations(m_edits).deleteItems({*m_item}, window(), nullptr);
}

QString DetailEditor::shareText() const
{
    if (!m_item)
        return {};
    return TaskRendering::sharePlainText({*m_item});
}

void DetailEditor::setAttachmentsStrip(QWidget *strip)
{
    // takeAt returns null once the layout is empty, which ends the loop. Deleting a layout item
    // does not delete its widget, so the previous strip still exists and remains its owner's
    // concern.
    while (QLayoutItem *item = m_attachmentsLayout->takeAt(0))
        delete item;
    // A null strip just empties the layout; showSectionsAndRowsFor then finds a count of 0 and
    // keeps the holder hidden.
    if (strip)
        m_attachmentsLayout->addWidget(strip);
}

} // namespace jv
