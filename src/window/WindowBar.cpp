// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowBar.h"

#include "MainWindow.h"
#include "MainWindowServices.h"
#include "SplitView.h"
#include "WindowBarPopover.h"
#include "WindowBarServices.h"
#include "WindowBarStrip.h"
#include "WindowNotifications.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/Favourites.h"
#include "model/SettingsKeys.h"
#include "platform/NotificationCenter.h"
#include "window/SymbolIcons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace jv {

// Shows a row of buttons, or the favourites strip, chosen from the current selection and the state
// of the new-task window. rebuild() is the centre: showing the bar, a selection announcement and
// the window gaining or losing activation lead to it, and it replaces the whole row. Clicks go to
// the split view, the shared services or the notification centre. Strips report only an index, so
// the lists they were made from are kept as members and must not change while a strip is in use.
const QString WindowBar::kShownKey = settingsKeyName(SettingsKey::showWindowBar);

namespace {

using Item = WindowBarItems::Item;

// A task's link is worked out by the data, an event's is its own URL text. Both the choice of
// buttons and the opening use this, so they agree on what counts as a link.
std::optional<QUrl> linkOf(const JVData &data, const JVItem &item)
{
    if (item.isTask)
        return data.urlForItem(&item);
    const QUrl url(item.urlString);
    if (item.urlString.isEmpty() || !url.isValid())
        return std::nullopt;
    return url;
}

QIcon tinted(const QIcon &icon, const QColor &color)
{
    QPixmap pixmap = icon.pixmap(18, 18);
    // An icon without an 18 by 18 image gives nothing to paint on and is returned as it is.
    if (pixmap.isNull())
        return icon;
    QPainter painter(&pixmap);
    // This mode keeps the transparency of the icon and replaces only its colour, so the fill takes
    // the icon's shape.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    // Painting has to end before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

// A favourite's image: the icon of the list it opens, in the list's colour (icons 19 and 20
// keep their own colours); a favourite of no list shows the basic icon.
QIcon favouriteIcon(const QVariantMap &favourite)
{
    const QVariant identifierValue = favourite.value(QStringLiteral("identifier"));
    const QString identifier =
        identifierValue.typeId() == QMetaType::QString ? identifierValue.toString() : QString();
    for (const List &list : JVDB::shared().listsArray()) {
        // The empty test comes first because a list without an identifier also reads as empty and
        // would otherwise match a favourite that names no list.
        if (identifier.isEmpty() || list.identifier.value_or(QString()) != identifier)
            continue;
        const int number = list.icon.value_or(0);
        const QIcon icon = SymbolIcons::icon(SymbolIcons::listIconName(number));
        if (number != 19 && number != 20 && list.color)
            return tinted(icon, *list.color);
        return icon;
    }
    return SymbolIcons::icon(SymbolIcons::listIconName(0));
}

QString favouriteTitle(const QVariantMap &favourite)
{
    const QVariant title = favourite.value(QStringLiteral("title"));
    // A title that is not text, or is empty, falls back to the placeholder.
    if (title.typeId() == QMetaType::QString && !title.toString().isEmpty())
        return title.toString();
    return QObject::tr("Untitled");
}

QList<JVItem> selection(const JVData &data)
{
    return data.viewState().currentSelectedItems();
}

} // namespace

WindowBar::WindowBar(JVData &viewState, MainWindow *window)
    : QWidget(window)
    , m_viewState(viewState)
    , m_window(window)
    , m_layout(new QHBoxLayout(this))
{
    setObjectName(QStringLiteral("windowBar"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_layout->setContentsMargins(8, 3, 8, 3);
    // One height whatever the items, so the panes below do not move with the selection.
    setFixedHeight(WindowBarStrip::stripHeight(style()) + 6);
    m_layout->setSpacing(6);
    // Announcements are ignored while the bar is hidden; showEvent() rebuilds, so it never appears
    // with an old selection.
    connect(&m_viewState.viewState(), &ViewState::selectedItemsAnnounced, this, [this] {
        if (isVisible())
            rebuild();
    });
    // The activation events arrive at the window, not at this child, so they have to be watched
    // there.
    if (window)
        window->installEventFilter(this);
}

void WindowBar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    rebuild();
}

bool WindowBar::eventFilter(QObject *watched, QEvent *event)
{
    // The new-task window opening or closing moves the focus away from or back to the window:
    // while it is visible the bar offers only the add button. Leaving the window rebuilds once
    // the focus has moved on: no widget is made while the application switches windows.
    if (event->type() == QEvent::WindowActivate && isVisible())
        rebuild();
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The call runs later from the event loop, and the bar may have been hidden by
                // then.
                if (isVisible())
                    rebuild();
            },
            Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void WindowBar::rebuild()
{
    // The popover is anchored to a button that is about to go.
    if (m_popover)
        m_popover->close();
    // A strip may be rebuilt from inside its own click (a favourite that changes the selection):
    // the old items go once that is over.
    for (QWidget *widget : std::as_const(m_widgets)) {
        // Deferred deletion leaves the widget alive for a while, so it is hidden at once.
        widget->hide();
        widget->deleteLater();
    }
    m_widgets.clear();
    // Taking an item passes its ownership to the caller. Deleting it frees only the layout's
    // entry, not the widget, which is already marked for deletion.
    while (QLayoutItem *item = m_layout->takeAt(0))
        delete item;

    QList<WindowBarItems::SelectedItem> selected;
    // The choice of buttons needs two facts about each selected item: whether it is a task and
    // whether it has a link.
    for (const JVItem &item : selection(m_viewState))
        selected.append({item.isTask, linkOf(m_viewState, item).has_value()});
    m_shown = WindowBarItems::items(selected, WindowBarServices::shared().newTaskWindowVisible());
    // Without a runner for quick actions the button goes before any widget is made, so the shown
    // items and the widgets keep the same indexes.
    if (!WindowBarServices::shared().runsQuickActions())
        m_shown.removeAll(Item::QuickActionButton);
    for (Item item : std::as_const(m_shown)) {
        QWidget *widget = makeItem(item);
        widget->setObjectName(WindowBarItems::name(item));
        // One widget is added for each shown item in the same order; itemWidget() relies on that
        // to find a widget by its item's index.
        m_widgets << widget;
        // The favourites strip takes all the spare width. Without it the stretch added at the end
        // does so and keeps the buttons together at the leading edge.
        m_layout->addWidget(widget, item == Item::Favs ? 1 : 0);
        widget->show();
    }
    if (!m_shown.contains(Item::Favs))
        m_layout->addStretch(1);
}

WindowBarPopover *WindowBar::openPopover() const
{
    return m_popover;
}

// Gives null for an item not shown at present, which the popover methods take as a reason not to
// open.
QWidget *WindowBar::itemWidget(Item item) const
{
    const qsizetype index = m_shown.indexOf(item);
    return index < 0 ? nullptr : m_widgets.value(index);
}

// Makes the widget for one item and wires its click; rebuild() names it and places it in the
// layout.
QWidget *WindowBar::makeItem(Item item)
{
    if (item == Item::Favs)
        return makeFavouritesStrip(this);
    auto *button = new QToolButton(this);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    const auto set = [button](const QString &text, const char *icon) {
        button->setText(text);
        button->setToolTip(text);
        // A null icon name leaves the button with its text alone, as for Edit and Add New Subtask.
        if (icon)
            button->setIcon(SymbolIcons::icon(QString::fromLatin1(icon)));
    };
    const auto onSplit = [this, button](void (SplitView::*command)()) {
        connect(button, &QToolButton::clicked, this, [this, command] {
            // The split view is looked up at the click, not when the button is made, so a click
            // without one does nothing.
            if (m_window && m_window->splitView())
                (m_window->splitView()->*command)();
        });
    };
    switch (item) {
    case Item::AddButton:
        set(tr("Add"), "list-add");
        // Only the icon shows here; the text remains as the tool tip.
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        connect(button, &QToolButton::clicked, this,
                [] { MainWindowServices::shared().openNewTaskWindow(); });
        break;
    case Item::FavButton:
        set(tr("Favorites"), "starred-symbolic");
        connect(button, &QToolButton::clicked, this, &WindowBar::showFavouritesPopover);
        break;
    case Item::CheckButton:
        set(tr("Completed"), "checkmark");
        onSplit(&SplitView::completeSelectedTasks);
        break;
    case Item::EditTitleButton:
        set(tr("Edit"), nullptr);
        onSplit(&SplitView::editSelectedTaskTitle);
        break;
    case Item::QuickActionButton:
        set(tr("Quick Actions"), "run-build");
        connect(button, &QToolButton::clicked, this, &WindowBar::showQuickActionsPopover);
        break;
    case Item::AddSubtaskButton:
        set(tr("Add New Subtask"), nullptr);
        onSplit(&SplitView::addSubtaskAction);
        break;
    case Item::OpenURLButton:
        set(tr("Open URL"), "internet-web-browser");
        connect(button, &QToolButton::clicked, this, &WindowBar::openURLForItem);
        break;
    case Item::AddNotesButton:
        set(tr("Notes"), "note");
        onSplit(&SplitView::addNotes);
        break;
    // The strip was already returned above; the case is here to complete the switch.
    case Item::Favs:
        break;
    }
    return button;
}

WindowBarStrip *WindowBar::makeFavouritesStrip(QWidget *parent)
{
    // The favourites are kept as they were shown, so the index reported by the strip picks the
    // entry the user saw even if the stored favourites have changed since.
    m_favourites = Favourites::favoriteItems();
    QList<WindowBarStrip::Entry> entries;
    for (const QVariantMap &favourite : std::as_const(m_favourites))
        entries.append({favouriteTitle(favourite), favouriteIcon(favourite)});
    auto *strip = new WindowBarStrip(parent);
    strip->setEntries(entries);
    connect(strip, &WindowBarStrip::chosen, this, &WindowBar::chooseFavourite);
    return strip;
}

WindowBarStrip *WindowBar::makeQuickActionsStrip(QWidget *parent)
{
    // Kept for the same reason as the favourites: chooseQuickAction() looks the strip's index up
    // in this list.
    m_quickActions = JVDB::shared().quickActions();
    // The titles are those for the first selected task of this moment.
    std::optional<JVItem> first;
    for (const JVItem &item : selection(m_viewState)) {
        if (item.isTask) {
            first = item;
            break;
        }
    }
    QList<WindowBarStrip::Entry> entries;
    for (const QVariantMap &quickAction : std::as_const(m_quickActions)) {
        // With no task selected the title is asked for with a null task.
        QString title =
            WindowBarServices::shared().quickActionTitle(quickAction, first ? &*first : nullptr);
        // Line breaks become spaces, which keeps each title on one line.
        title.replace(QLatin1Char('\n'), QLatin1Char(' '));
        entries.append({title, {}});
    }
    auto *strip = new WindowBarStrip(parent);
    strip->setEntries(entries);
    connect(strip, &WindowBarStrip::chosen, this, &WindowBar::chooseQuickAction);
    return strip;
}

void WindowBar::showFavouritesPopover()
{
    QWidget *anchor = itemWidget(Item::FavButton);
    if (!anchor)
        return;
    // The strip is made without a parent and handed to the popover. Its choices still reach the
    // bar, because the connection is made to the bar and not through the parent.
    m_popover = new WindowBarPopover(makeFavouritesStrip(nullptr), this);
    m_popover->popUp(anchor);
}

void WindowBar::showQuickActionsPopover()
{
    QWidget *anchor = itemWidget(Item::QuickActionButton);
    if (!anchor)
        return;
    m_popover = new WindowBarPopover(makeQuickActionsStrip(nullptr), this);
    m_popover->popUp(anchor);
}

void WindowBar::chooseFavourite(int index)
{
    // An index outside the kept list is ignored, so nothing is posted.
    if (index < 0 || index >= m_favourites.size())
        return;
    NotificationCenter::defaultCenter().post(WindowNotifications::FavSelected, nullptr,
                                             m_favourites.at(index));
}

void WindowBar::chooseQuickAction(int index)
{
    // The window is passed on with the action, so without one nothing runs.
    if (!m_window || index < 0 || index >= m_quickActions.size())
        return;
    // The quick action acts on the tasks selected at the moment of the choice; events among
    // them are left alone.
    QList<JVItem> tasks;
    // The selection is read again here, since it may differ from the one the titles were made for.
    // With a task, an event and another task selected, the two tasks are passed in that order;
    // with events alone the list is empty and the action is still run.
    for (const JVItem &item : selection(m_viewState))
        if (item.isTask)
            tasks << item;
    WindowBarServices::shared().runQuickAction(m_quickActions.at(index), tasks, m_window);
}

void WindowBar::openURLForItem()
{
    const QList<JVItem> selected = selection(m_viewState);
    if (selected.isEmpty())
        return;
    // Only the first selected item counts, and its link is worked out anew because the selection
    // may have changed since the button was made.
    const std::optional<QUrl> link = linkOf(m_viewState, selected.first());
    if (!link)
        return;
    // The link passes through one more conversion that may yield nothing, and then nothing is
    // opened.
    if (const std::optional<QUrl> url = WindowBarItems::linkToOpen(link->toString()))
        MainWindowServices::shared().openLink(*url);
}

} // namespace jv
