// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/NextWidgetView.h"

#include "extensions/widgets/data/JVWidgetManager.h"
#include "extensions/widgets/data/NextWidgetText.h"
#include "extensions/widgets/data/WidgetFonts.h"
#include "extensions/widgets/data/WidgetItemTexts.h"
#include "extensions/widgets/data/WidgetLinks.h"
#include "model/AppLinks.h"
#include "model/ColorUtils.h"
#include "model/ItemTags.h"
#include "model/ListIcons.h"
#include "platform/Clock.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Turns one timeline entry into the map of keys the QML draws from. input() gathers the entry,
// settings, size and current time, and layout() reads just that input and the theme it looks up,
// returning as soon as there is nothing further to draw. isToggleMode() decides once whether the
// task is a check or a link; layout() passes the answer to marker(), so that the icon and the
// row's behaviour agree. Colours leave as text with alpha, through one helper.
QString colorText(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

// The task's icon: the check image of a toggle, the outlined shape beside a link, or the
// colour bar with its notch when "hideTaskIcon" is on.
QVariantMap marker(const NextWidgetView::Input &input, const WidgetTheme &theme, bool toggle)
{
    const ListWidgetSettings &settings = input.settings;
    const JVItem &item = input.entry.item;
    // The list's colour, made to stand out from the widget as a mark needs.
    const QColor color = withContrast(
        calendarColor(item), WidgetThemes::backgroundColor(theme, input.scheme), kIconContrast);
    QVariantMap m{{QStringLiteral("color"), colorText(color)}};
    // The bar wins over both other kinds, so the toggle flag is not looked at here. The notch
    // takes the background colour, which makes it look cut out of the bar.
    if (settings.hideTaskIcon) {
        m.insert(QStringLiteral("kind"), QStringLiteral("bar"));
        m.insert(QStringLiteral("dotColor"),
                 colorText(WidgetThemes::backgroundColor(theme, input.scheme)));
        return m;
    }
    if (toggle) {
        // The check shows "on" while the task is in the completing set; the item's own state is
        // not consulted.
        const bool on = input.completing.contains(item.identifier);
        // The image name is put together from parts: taskIcon 1 with a running completion gives
        // "CheckOnThickSmall", taskIcon 2 at rest "CheckOffBoxSmall", and another value such as 0
        // "CheckOffSmall". A changed part needs an image of the new name.
        const QString style = settings.taskIcon == 2   ? QStringLiteral("Box")
                              : settings.taskIcon == 1 ? QStringLiteral("Thick")
                                                       : QString();
        m.insert(QStringLiteral("kind"), QStringLiteral("image"));
        m.insert(QStringLiteral("image"),
                 QString(QStringLiteral("Check") +
                         (on ? QStringLiteral("On") : QStringLiteral("Off")) + style +
                         QStringLiteral("Small")));
        m.insert(QStringLiteral("on"), on);
        return m;
    }
    m.insert(QStringLiteral("kind"), QStringLiteral("plain"));
    // The outlined shape follows the same setting without an image: taskIcon 2 asks for a box,
    // taskIcon 1 for a line of 1.5 instead of 1.
    m.insert(QStringLiteral("box"), settings.taskIcon == 2);
    m.insert(QStringLiteral("lineWidth"), settings.taskIcon == 1 ? 1.5 : 1.0);
    return m;
}

} // namespace

// Either setting alone turns the task into a link: hidden icons leave no check to press, and
// widgetAction 1 selects the link even with icons shown.
bool NextWidgetView::isToggleMode(const ListWidgetSettings &settings)
{
    return !settings.hideTaskIcon && settings.widgetAction != 1;
}

// A family other than medium is laid out as small, while the size still comes from the family
// passed in. The completing set and the refreshing flag stay at their defaults, so a caller that
// needs them sets them on the result.
NextWidgetView::Input NextWidgetView::input(WidgetFamily family, const NextWidgetEntry &entry,
                                            WidgetColorScheme scheme)
{
    Input in;
    in.entry = entry;
    in.family = family == WidgetFamily::medium ? Family::medium : Family::small;
    in.widgetSize = QSizeF(WidgetConfigs::familySize(family));
    in.scheme = scheme;
    in.settings = ListWidgetSettings::current();
    in.now = Clock::currentDateTime();
    return in;
}

// Fills the map in stages: keys common to the layouts first, then list colour and header, then
// task and bar. "empty" returns after the first stage and "noTask" after the second, so the view
// must not expect the later keys there.
QVariantMap NextWidgetView::layout(const Input &input)
{
    const NextWidgetEntry &entry = input.entry;
    const WidgetTheme theme =
        JVWidgetManager::shared().themeDictionary(entry.theme, entry.themeDark, input.scheme);
    const QString locale = WidgetThemes::localeName(theme);
    const QColor text = WidgetThemes::textColor(theme, input.scheme);
    const QColor subText = WidgetThemes::subTextColor(theme, input.scheme);
    const bool medium = input.family == Family::medium;

    QVariantMap map;
    map.insert(QStringLiteral("family"),
               medium ? QStringLiteral("medium") : QStringLiteral("small"));
    map.insert(QStringLiteral("backgroundColor"),
               colorText(WidgetThemes::backgroundColor(theme, input.scheme)));
    map.insert(QStringLiteral("textColor"), colorText(text));
    map.insert(QStringLiteral("subTextColor"), colorText(subText));
    // Only the family name is kept from this font; the size 14 and the weight serve to ask for it.
    map.insert(QStringLiteral("fontFamily"),
               WidgetFonts::themeFont(WidgetThemes::fontFamily(theme), 14, QFont::Medium).family());
    map.insert(QStringLiteral("padding"), kPadding);
    map.insert(QStringLiteral("refreshing"), input.refreshing);
    const QString openNext = AppLinks::make(QStringLiteral("opennext")).toString();
    map.insert(QStringLiteral("link"), openNext);
    if (entry.emptyState) {
        map.insert(QStringLiteral("layout"), QStringLiteral("empty"));
        map.insert(QStringLiteral("emptyText"),
                   QCoreApplication::translate("ListWidget", "Open Jorvane to load your tasks."));
        return map;
    }
    // An entry may come without a valid list colour; this orange then stands in, so that the view
    // gets a drawable colour.
    const QColor listColor = entry.listColor.isValid() ? entry.listColor : QColor(255, 149, 0);
    map.insert(QStringLiteral("listColor"), colorText(listColor));
    map.insert(
        QStringLiteral("header"),
        QVariantMap{{QStringLiteral("title"), entry.listTitle},
                    {QStringLiteral("icon"),
                     QString(QStringLiteral("theme-") + listIconThemeName(entry.listIconString))}});
    // An empty identifier means that no open task was found. The header is already in the map, so
    // the list's title and icon still show.
    if (entry.item.identifier.isEmpty()) {
        map.insert(QStringLiteral("layout"), QStringLiteral("noTask"));
        return map;
    }
    map.insert(QStringLiteral("layout"), QStringLiteral("task"));

    const JVItem &item = entry.item;
    const bool toggle = isToggleMode(input.settings);
    const NextWidgetText::TaskText texts = NextWidgetText::taskText(item, locale);
    // Overdue is measured against the entry's own date, not the drawing time, so an entry gives
    // the same title colour however late it is drawn.
    const bool overdue =
        WidgetThemes::isOverdue(input.settings.highlightOverdueTitle, item.dueDateInt,
                                item.isAllDay, WidgetItemTexts::dateText(item, {}), entry.date);
    QVariantMap task{
        {QStringLiteral("mode"), toggle ? QStringLiteral("toggle") : QStringLiteral("link")},
        {QStringLiteral("identifier"), item.identifier},
        {QStringLiteral("title"), texts.title},
        {QStringLiteral("titleColor"),
         colorText(WidgetThemes::titleColor(theme, overdue, input.scheme))},
        {QStringLiteral("priority"), texts.priority},
        {QStringLiteral("priorityColor"), colorText(texts.priorityColor)},
        {QStringLiteral("notes"), texts.notes},
        {QStringLiteral("date"), texts.date},
        {QStringLiteral("repeat"), texts.repeat},
        {QStringLiteral("subtask"), texts.subtask},
        {QStringLiteral("placeholderLine"), texts.placeholderLine},
        {QStringLiteral("marker"), marker(input, theme, toggle)},
    };
    // The url key exists in link mode only. The link counts views from 1 while the entry counts
    // from 0, so currentView 2 goes out as 3.
    if (!toggle)
        task.insert(QStringLiteral("url"),
                    WidgetLinks::taskRowUrl(item.identifier, entry.currentListIdentifier,
                                            entry.currentView + 1)
                        .toString(QUrl::FullyEncoded));
    map.insert(QStringLiteral("task"), task);

    QVariantMap bar{{QStringLiteral("forwardUrl"), openNext},
                    {QStringLiteral("showRefresh"), medium}};
    // Without a focus date the bar has no "focus" key at all. With one, the elapsed time counts to
    // input.now and falls back to the entry's date when no valid time was given; the clock time is
    // added in the medium family alone.
    if (entry.focusDate) {
        QVariantMap focus{
            {QStringLiteral("relative"),
             NextWidgetText::relativeTimeText(
                 *entry.focusDate, input.now.isValid() ? input.now : entry.date, locale)}};
        if (medium)
            focus.insert(QStringLiteral("time"),
                         NextWidgetText::clockTimeText(*entry.focusDate, locale));
        bar.insert(QStringLiteral("focus"), focus);
    }
    if (medium) {
        // Only the task's own web, mail and phone links.
        const QList<QUrl> links = WidgetLinks::webLinks(item);
        // The bar has room for a single link, so the first one is taken and the key is left out
        // when the item has none.
        if (!links.isEmpty())
            bar.insert(QStringLiteral("webUrl"), links.first().toString(QUrl::FullyEncoded));
    }
    map.insert(QStringLiteral("bar"), bar);
    return map;
}

} // namespace jv
