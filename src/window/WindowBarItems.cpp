// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowBarItems.h"

#include "LinkifiedText.h"

#include <algorithm>

namespace jv {

// Decides, without holding any state, which items the bar offers, what they are called, what a
// link opens and where a popover lands. Each result follows from the arguments alone, so callers
// pass in the selection or the geometry afresh. The list is built in display order, so the order
// of the appends matters. An open new-task window overrides the selection, and the early return on
// an empty selection is what makes the later calls to first() valid.
QList<WindowBarItems::Item> WindowBarItems::items(const QList<SelectedItem> &selection,
                                                  bool newTaskWindowVisible)
{
    QList<Item> shown{Item::AddButton};
    if (newTaskWindowVisible)
        return shown;
    if (selection.isEmpty()) {
        shown << Item::Favs;
        return shown;
    }
    const bool one = selection.size() == 1;
    const bool oneTask = one && selection.first().isTask;
    const bool anyTask = std::any_of(selection.cbegin(), selection.cend(),
                                     [](const SelectedItem &item) { return item.isTask; });
    shown << Item::FavButton;
    // Looks at the first item only: an event followed by a task gives no check button, yet still
    // the quick action button.
    if (selection.first().isTask)
        shown << Item::CheckButton;
    if (oneTask)
        shown << Item::EditTitleButton;
    if (anyTask)
        shown << Item::QuickActionButton;
    if (oneTask)
        shown << Item::AddSubtaskButton;
    if (one && selection.first().hasLink)
        shown << Item::OpenURLButton;
    if (oneTask)
        shown << Item::AddNotesButton;
    return shown;
}

QString WindowBarItems::name(Item item)
{
    switch (item) {
    case Item::AddButton:
        return QStringLiteral("addButton");
    case Item::Favs:
        return QStringLiteral("favs");
    case Item::FavButton:
        return QStringLiteral("favButton");
    case Item::CheckButton:
        return QStringLiteral("checkButton");
    case Item::EditTitleButton:
        return QStringLiteral("editTitleButton");
    case Item::QuickActionButton:
        return QStringLiteral("quickActionButton");
    case Item::AddSubtaskButton:
        return QStringLiteral("addSubtaskButton");
    case Item::OpenURLButton:
        return QStringLiteral("openURLButton");
    case Item::AddNotesButton:
        return QStringLiteral("addNotesButton");
    }
    return {};
}

QString WindowBarItems::identifier(Item item)
{
    return QStringLiteral("com.lumbrook.Jorvane3Mac.TouchBarItem.") + name(item);
}

std::optional<QUrl> WindowBarItems::linkToOpen(const QString &link)
{
    if (link.contains(QLatin1Char(':')) && !link.toLower().startsWith(QLatin1String("http")))
        return QUrl(link);
    const QList<LinkifiedText::Match> found = LinkifiedText::matches(link);
    for (const LinkifiedText::Match &match : found) {
        // The detector also finds phone numbers; the first address is what opens.
        if (!match.link.startsWith(QLatin1String("tel:")))
            return QUrl(match.link);
    }
    return std::nullopt;
}

QPoint WindowBarItems::popoverPosition(const QRect &anchor, const QSize &size,
                                       const QRect &available)
{
    int x = anchor.left();
    int y = anchor.bottom() + 1;
    // QRect::bottom() is top + height - 1, hence the + 1. With a button at top 1040, 30 high, and
    // a popover 50 high on a 1080 screen, 1070 + 50 passes 1080, so y becomes 990.
    if (y + size.height() > available.bottom() + 1 &&
        anchor.top() - size.height() >= available.top())
        y = anchor.top() - size.height();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires; an oversized popover therefore starts at the left edge.
    x = std::clamp(x, available.left(),
                   std::max(available.left(), available.right() + 1 - size.width()));
    y = std::clamp(y, available.top(),
                   std::max(available.top(), available.bottom() + 1 - size.height()));
    return {x, y};
}

} // namespace jv
