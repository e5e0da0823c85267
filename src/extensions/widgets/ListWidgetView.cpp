// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/ListWidgetView.h"

#include "extensions/widgets/data/JVWidgetManager.h"
#include "extensions/widgets/data/MonthCalendar.h"
#include "extensions/widgets/data/WidgetFonts.h"
#include "extensions/widgets/data/WidgetFormatter.h"
#include "extensions/widgets/data/WidgetLinks.h"
#include "extensions/widgets/data/WidgetRowFitting.h"
#include "model/ColorUtils.h"
#include "model/ItemTags.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"

#include <QCoreApplication>
#include <QVariantList>

namespace jv {

// Turns one list widget entry into a nested map of plain values: texts, colours as strings,
// addresses and rows. layout() gathers theme, locale and colours in a Context, writes the values
// common to all sizes and passes the map to the small, medium or large layout. Those have
// WidgetRowFitting choose the rows that fit the height, and rows() turns that result into task and
// event rows. The user's settings arrive with the input as a snapshot, which current() takes from
// the shared user, so one drawing uses the same settings throughout.
ListWidgetSettings ListWidgetSettings::current()
{
    const JVUser &user = JVUser::shared();
    ListWidgetSettings settings;
    settings.hideTaskIcon = user.boolValue(SettingsKey::hideTaskIcon);
    settings.taskIcon = int(user.integer(SettingsKey::taskIcon));
    settings.eventIcon2 = user.boolValue(SettingsKey::v3JV2EventIcon);
    settings.next5Weeks = user.boolValue(SettingsKey::next5Weeks);
    settings.firstWeekday = MonthCalendar::firstWeekdaySetting();
    settings.widgetAction = int(user.integer(SettingsKey::widgetAction));
    settings.highlightOverdueTitle = user.boolValue(SettingsKey::highlightOverdueTitle);
    return settings;
}

namespace {

// The alpha is written first, as in "#80ff0000", so translucent theme colours keep their
// transparency.
QString colorText(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

// Everything one drawing needs, looked up once.
struct Context
{
    // This is a reference, so a Context must not outlive the input it was made from.
    const ListWidgetView::Input &input;
    WidgetTheme theme;
    QString locale;
    QString fontName;
    QColor text;
    QColor subText;
    bool small = false;
    int listView = 1;
    bool isShortSize = false;

    // Rows are measured with the same mode and locale that the row builders below use. If the two
    // differed, the fitted rows could take more or less height than was counted for them.
    WidgetRowFitting::Context fitting() const
    {
        WidgetRowFitting::Context context;
        context.mode = input.entry.mode;
        context.locale = locale;
        context.metrics = input.metrics;
        return context;
    }
};

// Priority 0 has no mark, 1 to 4 give a red "!!!", 5 an orange "!!" and other values an orange
// "!". Exchange items show only the high mark: priority 3 still gives "!!!", while 5 or 9 give
// nothing. When no mark is returned, `color` is left untouched, so callers should use it only
// together with a non-empty mark.
QString priorityMark(const JVItem &item, QColor *color)
{
    if (item.priority == 0)
        return {};
    if (item.priority >= 1 && item.priority <= 4) {
        *color = QColor(Qt::red);
        return QStringLiteral("!!!");
    }
    if (isExchange(item))
        return {};
    *color = QColor(255, 149, 0);
    return item.priority == 5 ? QStringLiteral("!!") : QStringLiteral("!");
}

// The cases are tested in order: hidden icons give a bar for tasks and events alike, then events
// get a calendar image, clickable tasks a check image, and the remaining tasks a plain drawn mark.
// `showDate` and `count` must be the values the row itself was built with, since they decide where
// the mark sits.
QVariantMap marker(const Context &c, const JVItem &item, bool showDate, int count, bool clickable)
{
    const ListWidgetSettings &settings = c.input.settings;
    const int mode = c.input.entry.mode;
    // A row is a single line in mode 2, or when it has neither a date line nor details. Its mark
    // then gets a larger top value, for example 10 instead of 2 for a check image.
    const bool singleLine = mode == 2 || (!showDate && count == 0);
    // The list's colour, made to stand out from the widget as a mark needs.
    const QColor color = withContrast(
        calendarColor(item), WidgetThemes::backgroundColor(c.theme, c.input.scheme), kIconContrast);
    QVariantMap m{{QStringLiteral("color"), colorText(color)}};
    if (settings.hideTaskIcon) {
        m.insert(QStringLiteral("kind"), QStringLiteral("bar"));
        // Bars are used for both kinds of item, and the dot is set only for tasks.
        m.insert(QStringLiteral("dot"), item.isTask);
        m.insert(QStringLiteral("dotColor"),
                 colorText(WidgetThemes::backgroundColor(c.theme, c.input.scheme)));
        return m;
    }
    if (!item.isTask) {
        const QString image = settings.eventIcon2 ? QStringLiteral("CalEvent2Small")
                                                  : QStringLiteral("CalEventSmall");
        m.insert(QStringLiteral("kind"), QStringLiteral("image"));
        m.insert(QStringLiteral("image"), image);
        m.insert(QStringLiteral("top"), singleLine ? (settings.eventIcon2 ? 12 : 10) : 3);
        return m;
    }
    if (clickable) {
        // A task listed in `completing` is drawn as checked, whatever the entry itself says.
        const bool on = c.input.completing.contains(item.identifier);
        const QString state = on ? QStringLiteral("On") : QStringLiteral("Off");
        const QString style = settings.taskIcon == 2   ? QStringLiteral("Box")
                              : settings.taskIcon == 1 ? QStringLiteral("Thick")
                                                       : QString();
        m.insert(QStringLiteral("kind"), QStringLiteral("image"));
        // The name is put together from state and style: a checked task with taskIcon 2 gives
        // "CheckOnBoxSmall", an open one with taskIcon 0 gives "CheckOffSmall". Image files have
        // to be named to match.
        m.insert(QStringLiteral("image"),
                 QString(QStringLiteral("Check") + state + style + QStringLiteral("Small")));
        m.insert(QStringLiteral("top"), singleLine ? 10 : 2);
        m.insert(QStringLiteral("on"), on);
        return m;
    }
    m.insert(QStringLiteral("kind"), QStringLiteral("plain"));
    m.insert(QStringLiteral("box"), settings.taskIcon == 2);
    m.insert(QStringLiteral("lineWidth"), settings.taskIcon == 1 ? 1.5 : 1.0);
    m.insert(QStringLiteral("top"), singleLine ? 10 : 5);
    return m;
}

// Builds the map for one task with the same basic keys as eventRow(), so both kinds can stand in
// one list. `showDate` and `count` come from the row fitting and say how much text there is room
// for, and going beyond them would make the row taller than the height reserved for it.
QVariantMap taskRow(const Context &c, const JVItem &item, bool showDate, int count)
{
    const ListWidgetEntry &entry = c.input.entry;
    const ListWidgetSettings &settings = c.input.settings;
    const int mode = entry.mode;
    // A task can be ticked only if its icon is shown and widgetAction is not 1. The marker gets
    // the same flag, so a row that cannot be ticked shows the plain mark and not the check image.
    const bool clickable = !settings.hideTaskIcon && settings.widgetAction != 1;
    QVariantMap row;
    row.insert(QStringLiteral("isTask"), true);
    row.insert(QStringLiteral("identifier"), item.identifier);
    row.insert(QStringLiteral("clickable"), clickable);
    row.insert(QStringLiteral("url"),
               WidgetLinks::taskRowUrl(item.identifier, entry.currentListIdentifier, c.listView)
                   .toString(QUrl::FullyEncoded));
    row.insert(QStringLiteral("indent"), settings.hideTaskIcon ? 10 : 13);
    // An empty title becomes a single space, so the row's text is never an empty string.
    row.insert(QStringLiteral("title"), item.title.isEmpty() ? QStringLiteral(" ") : item.title);
    // The date text for this check is made with an empty locale and not the theme's, so the
    // outcome does not change with the language a theme sets.
    const bool overdue =
        item.isTask &&
        WidgetThemes::isOverdue(settings.highlightOverdueTitle, item.dueDateInt, item.isAllDay,
                                WidgetItemTexts::dateText(item, {}), entry.date);
    // Future occurrences of a recurring item take the secondary colour even when the overdue test
    // holds.
    row.insert(QStringLiteral("titleColor"),
               colorText(item.isFutureRecurring
                             ? c.subText
                             : WidgetThemes::titleColor(c.theme, overdue, c.input.scheme)));
    QColor markColor;
    const QString mark = priorityMark(item, &markColor);
    row.insert(QStringLiteral("priority"), mark);
    row.insert(QStringLiteral("priorityColor"), colorText(markColor));
    row.insert(QStringLiteral("repeat"), item.hasRecurrenceRules);

    // The mode decides which texts are filled. Mode 2 has only the compact date, and not even that
    // on the small widget; mode 4 has only the date line; the other modes have a date line and
    // details. Texts that are not used stay empty, but their keys are still written.
    QString dateLine;
    QString compactDate;
    QStringList details;
    if (mode == 2) {
        if (!c.small)
            compactDate = WidgetItemTexts::dateText(item, c.locale);
    } else if (mode == 4) {
        if (showDate)
            dateLine = WidgetItemTexts::dateSubtaskText(item, c.locale);
    } else {
        const QStringList lines = WidgetItemTexts::substrings(item);
        if (showDate) {
            // Counts the detail lines that did not fit, to choose the date text. One hidden line
            // is not counted when the item has notes. With three lines and room for two, an item
            // with notes comes to 0 and gets the plain date, while one without notes stays at 1
            // and gets the text that covers subtasks.
            qsizetype hidden = lines.size() - count;
            if (!item.realNotes.isEmpty() && hidden > 0)
                --hidden;
            dateLine = hidden == 0 ? WidgetItemTexts::dateText(item, c.locale)
                                   : WidgetItemTexts::dateSubtaskText(item, c.locale);
        }
        for (int i = 0; i < count && i < lines.size(); ++i)
            details.append(lines.at(i));
    }
    row.insert(QStringLiteral("compactDate"), compactDate);
    row.insert(QStringLiteral("dateLine"), dateLine);
    row.insert(QStringLiteral("details"), details);
    // The link is offered only in modes 1 and 3 and not on the small widget. The key is missing
    // when there is no link, so its presence has to be tested. Of several links, the first is
    // used.
    if (!c.small && (mode == 1 || mode == 3) && !item.identifier.isEmpty()) {
        const QList<QUrl> links = WidgetLinks::webLinks(item);
        if (!links.isEmpty())
            row.insert(QStringLiteral("webUrl"), links.first().toString(QUrl::FullyEncoded));
    }
    row.insert(QStringLiteral("marker"), marker(c, item, showDate, count, clickable));
    return row;
}

// The event counterpart of taskRow(). Events cannot be ticked, have no priority, repeat or web
// link keys, and carry a birthday flag instead.
QVariantMap eventRow(const Context &c, const JVItem &item, bool showDate, int count)
{
    const int mode = c.input.entry.mode;
    QVariantMap row;
    row.insert(QStringLiteral("isTask"), false);
    row.insert(QStringLiteral("identifier"), item.identifier);
    row.insert(QStringLiteral("clickable"), false);
    row.insert(QStringLiteral("url"),
               WidgetLinks::eventRowUrl(item.identifier).toString(QUrl::FullyEncoded));
    row.insert(QStringLiteral("indent"), c.input.settings.hideTaskIcon ? 10 : 13);
    row.insert(QStringLiteral("title"), item.title.isEmpty() ? QStringLiteral(" ") : item.title);
    row.insert(QStringLiteral("titleColor"),
               colorText(item.isFutureRecurring ? c.subText : c.text));
    row.insert(QStringLiteral("birthday"), item.isBirthday);
    QString compactDate;
    QString dateLine;
    QStringList details;
    if (mode == 2) {
        // In the one-line mode birthdays go without a date.
        if (!c.small && !item.isBirthday)
            compactDate = WidgetItemTexts::shortDateText(item, c.locale);
    } else if (mode == 4) {
        if (showDate)
            dateLine = WidgetItemTexts::shortDateText(item, c.locale);
    } else {
        // Short rows, meaning the small widget or any layout not set to one column, take the short
        // form of the date.
        if (showDate)
            dateLine = c.isShortSize ? WidgetItemTexts::shortDateText(item, c.locale)
                                     : WidgetItemTexts::dateText(item, c.locale);
        const QStringList lines = WidgetItemTexts::substrings(item);
        // An event shows at most one detail line, even if the fitting allowed more, and an empty
        // first line is left out.
        if (count >= 1 && !lines.isEmpty() && !lines.first().isEmpty())
            details.append(lines.first());
    }
    row.insert(QStringLiteral("compactDate"), compactDate);
    row.insert(QStringLiteral("dateLine"), dateLine);
    row.insert(QStringLiteral("details"), details);
    row.insert(QStringLiteral("marker"), marker(c, item, showDate, count, false));
    return row;
}

QVariantList rows(const Context &c, const WidgetRowFit &fit)
{
    QVariantList list;
    // The three arrays run in parallel, one value per row. Taking the shortest length means that
    // uneven arrays drop rows at the end instead of being read past their bounds.
    const qsizetype n = std::min(
        {fit.itemsArray.size(), fit.showDateArray.size(), fit.substringsCountArray.size()});
    for (qsizetype i = 0; i < n; ++i) {
        const JVItem &item = fit.itemsArray.at(i);
        const bool showDate = fit.showDateArray.at(i);
        const int count = fit.substringsCountArray.at(i);
        list.append(item.isTask ? taskRow(c, item, showDate, count)
                                : eventRow(c, item, showDate, count));
    }
    return list;
}

QVariantMap column(const Context &c, const WidgetRowFit &fit, qreal width)
{
    return {{QStringLiteral("width"), width}, {QStringLiteral("rows"), rows(c, fit)}};
}

QVariantMap dayHeader(const Context &c)
{
    const std::array<QString, 3> texts =
        WidgetFormatter::dayCalendarDateTexts(c.theme, c.input.entry.date);
    return {{QStringLiteral("weekday"), texts[0]},
            {QStringLiteral("month"), texts[1]},
            {QStringLiteral("day"), texts[2]},
            {QStringLiteral("textColor"), colorText(c.text)},
            {QStringLiteral("subTextColor"), colorText(c.subText)}};
}

// Builds the month grid: cells, weekday names, colours and the height of the box.
// `availableHeight` decides only whether the weekday line is shown; the number of weeks depends on
// the month or on the five-week setting. `targetWidth` is passed on unchanged.
QVariantMap monthCalendar(const Context &c, qreal targetWidth, qreal availableHeight,
                          bool showMonthString)
{
    const ListWidgetEntry &entry = c.input.entry;
    const ListWidgetSettings &settings = c.input.settings;
    // The five-week range needs both the setting and view 3; other views show the month whatever
    // the setting says.
    const bool fiveWeeks = entry.currentView == 3 && settings.next5Weeks;
    // The normalised value is used for the first day, the weekday names and the weekday colours
    // alike. Using the raw setting for one of them could shift names against dates.
    const int firstWeekday = MonthCalendar::normalisedFirstWeekday(settings.firstWeekday);
    // The day is taken in local time, since an entry date held in UTC could otherwise mark the
    // wrong day as today around midnight.
    const QDate today = entry.date.toLocalTime().date();
    const QDate firstDay = MonthCalendar::firstWeekdayDay(today, firstWeekday, fiveWeeks);
    int weeks = 5;
    bool showWeekday = availableHeight > 100;
    if (!fiveWeeks) {
        weeks = int(MonthCalendar::dayNumberStrings(firstDay).size() / 7);
        // The weekday line appears only if there is height to spare. Five weeks need more than 6 *
        // 14 + 20 = 104 and six weeks more than 118, so at a height of 110 a five-week month shows
        // the names and a six-week month does not.
        showWeekday = (weeks + 1) * 14 + 20 < availableHeight;
    }
    MonthCalendar::DaysRequest request;
    request.firstDay = firstDay;
    // The grid gets the entry's whole item list, not just the items that were fitted as rows.
    request.items = entry.itemsArray;
    request.holidayItems = entry.holidayItemsArray;
    request.specialItems = entry.specialItemsArray;
    request.showHeatmap = entry.showHeatmap;
    request.theme = c.theme;
    request.scheme = c.input.scheme;
    request.backgroundType = entry.calendarBackgroundType;
    request.today = today;
    request.fiveWeeks = fiveWeeks;
    const MonthCalendarDaysData data = MonthCalendar::daysData(request);
    const std::array<QColor, 6> colors = WidgetThemes::calendarColors(c.theme, c.input.scheme);

    QVariantList cells;
    for (qsizetype k = 0; k < qsizetype(weeks) * 7; ++k) {
        // Cells past the end of the data are added with an empty text and no other keys, so the
        // grid always has full weeks of seven.
        if (k >= data.size()) {
            cells.append(QVariantMap{{QStringLiteral("text"), QString()}});
            continue;
        }
        cells.append(QVariantMap{
            {QStringLiteral("text"), data.dayNumberStrings.at(k)},
            {QStringLiteral("today"), data.isToday.at(k)},
            {QStringLiteral("special"), data.isSpecial.at(k)},
            {QStringLiteral("color"), colorText(data.textColors.at(k))},
            {QStringLiteral("heat"), colorText(data.heatMapColors.at(k))},
        });
    }
    QVariantList weekdays;
    const QStringList names = MonthCalendar::weekdayStrings(firstWeekday, c.locale);
    for (int column = 0; column < 7; ++column) {
        weekdays.append(QVariantMap{
            {QStringLiteral("text"), names.value(column)},
            {QStringLiteral("color"),
             colorText(WidgetThemes::weekdayColor(
                 c.theme, MonthCalendar::weekdayOfColumn(firstWeekday, column), c.input.scheme))},
        });
    }
    // The height follows the lines shown. With title and weekday names, the five-week range takes
    // 18 + 18 + 90 = 126. A month of fewer than 42 days in the grid uses 18 per line, so five
    // weeks also come to 126, while six weeks use 16 per line and come to 8 * 16 = 128. The
    // tighter lines keep a long month nearly as low as a short one.
    qreal boxHeight = 0;
    if (fiveWeeks) {
        boxHeight = (showMonthString ? 18 : 0) + (showWeekday ? 18 : 0) + 90;
    } else {
        const qreal r = data.size() < 42 ? 18 : 16;
        boxHeight = (showMonthString ? r : 0) + (showWeekday ? r : 0) + r * weeks;
    }
    return {
        {QStringLiteral("width"), targetWidth},
        {QStringLiteral("weeks"), weeks},
        {QStringLiteral("spacing"), weeks >= 6 ? 2 : 4},
        {QStringLiteral("showTitle"), showMonthString},
        {QStringLiteral("title"), MonthCalendar::titleText(c.locale, today, firstDay, fiveWeeks)},
        {QStringLiteral("showWeekday"), showWeekday},
        {QStringLiteral("weekdays"), weekdays},
        {QStringLiteral("cells"), cells},
        {QStringLiteral("heatmap"), entry.showHeatmap},
        {QStringLiteral("backgroundType"), entry.calendarBackgroundType},
        {QStringLiteral("boxHeight"), boxHeight},
        {QStringLiteral("bandColor"), colorText(colors[0])},
        {QStringLiteral("textColor"), colorText(colors[1])},
        {QStringLiteral("specialColor"), colorText(colors[2])},
        {QStringLiteral("todayCircleColor"), colorText(colors[3])},
        {QStringLiteral("todayNumberColor"), colorText(colors[4])},
    };
}

// At most three dots are drawn, however many colours are given, while the text gives the full
// count. The dots get the same contrast treatment as the row markers, so a list keeps a similar
// colour in both places.
QVariantMap moreItems(const Context &c, const QList<QColor> &colors, int moreCount)
{
    QVariantList dots;
    for (qsizetype i = 0; i < std::min<qsizetype>(colors.size(), 3); ++i)
        dots.append(colorText(withContrast(
            colors.at(i), WidgetThemes::backgroundColor(c.theme, c.input.scheme), kIconContrast)));
    // A theme with its own locale gets the wordless "+5", because the translated "5 More" would
    // follow the application's language and not the theme's.
    const QString count = c.locale.isEmpty()
                              ? QCoreApplication::translate("ListWidget", "%i More")
                                    .replace(QStringLiteral("%i"), QString::number(moreCount))
                              : QStringLiteral("+") + QString::number(moreCount);
    return {{QStringLiteral("dots"), dots}, {QStringLiteral("text"), count}};
}

// `todayLabel` is put before the list title with a bullet between them. Layouts that already show
// a calendar or day header pass an empty label and get the title alone.
QVariantMap footer(const Context &c, const QString &todayLabel, const QList<QColor> &colors,
                   int moreCount)
{
    const QString &title = c.input.entry.listTitle;
    QVariantMap map{
        {QStringLiteral("title"),
         todayLabel.isEmpty() ? title : QString(todayLabel + QStringLiteral(" \u2022 ") + title)},
        {QStringLiteral("plusUrl"), WidgetLinks::openAddUrl().toString()},
    };
    // The colours, not `moreCount`, decide whether the "more" entry exists, so readers of the map
    // have to allow for it being absent.
    if (!colors.isEmpty())
        map.insert(QStringLiteral("more"), moreItems(c, colors, moreCount));
    return map;
}

// The small widget has room for either a month or rows. Calendar type 0 gives the day header with
// a month and no rows; otherwise there is one column of rows below the day header, or below the
// list title when the calendar is off.
void smallLayout(const Context &c, QVariantMap &map)
{
    const ListWidgetEntry &entry = c.input.entry;
    const qreal w = c.input.widgetSize.width();
    const qreal h = c.input.widgetSize.height();
    if (entry.showCalendar && entry.calendarType == 0) {
        map.insert(QStringLiteral("layout"), QStringLiteral("calendarOnly"));
        map.insert(QStringLiteral("dayHeader"), dayHeader(c));
        QVariantMap month = monthCalendar(c, w - 24, h - 44, false);
        // A low widget moves the month up a little: at a height of 148 the month has 104 and
        // starts at 40, at 155 it has 111 and starts at 44.
        month.insert(QStringLiteral("top"), h - 44 < 105 ? 40 : 44);
        map.insert(QStringLiteral("month"), month);
        return;
    }
    map.insert(QStringLiteral("layout"), QStringLiteral("list"));
    if (entry.showCalendar)
        map.insert(QStringLiteral("dayHeader"), dayHeader(c));
    else
        map.insert(QStringLiteral("titleHeader"), entry.listTitle);
    // The rows run from below the day header (40) or the list's title (a 14-point line and 3
    // below it) down to the dots and the refresh button, which reach 8 below the padding.
    const qreal reserve = entry.showCalendar ? 40 : 20;
    // At a height of 155 this leaves 99 less twice the padding below a day header, and 119 less
    // twice the padding below a title. Too large a value here would let the last row run into the
    // dots and the button.
    const qreal available = h - reserve - 2 * ListWidgetView::kPadding + 8 - 24;
    const WidgetRowFit fit =
        WidgetRowFitting::fitSmallWidgetRows(entry.itemsArray, c.fitting(), available);
    map.insert(QStringLiteral("columns"),
               QVariantList{column(c, fit, w - 2 * ListWidgetView::kPadding)});
    if (!fit.moreItemColors.isEmpty())
        map.insert(QStringLiteral("more"), moreItems(c, fit.moreItemColors, fit.moreCount));
}

// When everything fits into the first column, it is given the full width instead of leaving the
// right half blank. The fit was still made for two columns, so the number of rows stays the same.
void twoColumnLayout(const Context &c, QVariantMap &map, const WidgetColumnsRowFit &fit, qreal half)
{
    if (fit.second.itemsArray.isEmpty()) {
        map.insert(QStringLiteral("columns"), QVariantList{column(c, fit.first, 2 * half)});
    } else {
        map.insert(QStringLiteral("columns"),
                   QVariantList{column(c, fit.first, half), column(c, fit.second, half)});
    }
}

// Chooses among four layouts: month beside rows, day header above the second column, one column,
// or two columns. The calendar setting is tested first, so `oneColumn` has an effect only when the
// calendar is off.
void mediumLayout(const Context &c, QVariantMap &map)
{
    const ListWidgetEntry &entry = c.input.entry;
    // Two halves and the padding on both sides add up to the widget's width, which is why a
    // full-width column is 2 * half.
    const qreal half = c.input.widgetSize.width() * 0.5 - ListWidgetView::kPadding;
    // The rows band ends where the footer begins: rows are fitted into it, not past it.
    const qreal rowsHeight = c.input.widgetSize.height() - 24 - 2 * ListWidgetView::kPadding;
    const qreal fitting = rowsHeight;
    map.insert(QStringLiteral("rowsHeight"), rowsHeight);
    const QString date = WidgetFormatter::widgetHeaderDateText(c.theme, entry.date);
    if (entry.showCalendar && entry.calendarType == 0) {
        map.insert(QStringLiteral("layout"), QStringLiteral("month"));
        // The month fills the right half, so the rows are fitted to a single column.
        const WidgetRowFit fit =
            WidgetRowFitting::fitWidgetRows(entry.itemsArray, c.fitting(), fitting);
        map.insert(QStringLiteral("columns"), QVariantList{column(c, fit, half)});
        map.insert(
            QStringLiteral("side"),
            QVariantMap{{QStringLiteral("width"), half},
                        {QStringLiteral("month"), monthCalendar(c, half - 10, rowsHeight, true)}});
        map.insert(QStringLiteral("footer"), footer(c, {}, fit.moreItemColors, fit.moreCount));
        return;
    }
    if (entry.showCalendar) {
        map.insert(QStringLiteral("layout"), QStringLiteral("day"));
        // The last argument is the height kept free in the second column, here 48 for the day
        // header above its rows. It has to change together with the height of that header.
        const WidgetColumnsRowFit fit = WidgetRowFitting::fitWidgetRowsTwoColumns(
            entry.itemsArray, true, c.fitting(), fitting, 48);
        map.insert(QStringLiteral("columns"), QVariantList{column(c, fit.first, half)});
        map.insert(QStringLiteral("side"),
                   QVariantMap{{QStringLiteral("width"), half},
                               {QStringLiteral("dayHeader"), dayHeader(c)},
                               {QStringLiteral("rows"), rows(c, fit.second)}});
        map.insert(QStringLiteral("footer"), footer(c, {}, fit.moreItemColors, fit.moreCount));
        return;
    }
    if (entry.oneColumn) {
        map.insert(QStringLiteral("layout"), QStringLiteral("oneColumn"));
        const WidgetRowFit fit =
            WidgetRowFitting::fitWidgetRows(entry.itemsArray, c.fitting(), fitting);
        map.insert(QStringLiteral("columns"), QVariantList{column(c, fit, 2 * half)});
        // No calendar is shown here, so the footer carries the date.
        map.insert(QStringLiteral("footer"), footer(c, date, fit.moreItemColors, fit.moreCount));
        return;
    }
    map.insert(QStringLiteral("layout"), QStringLiteral("twoColumns"));
    // Nothing stands above the second column, so no height is kept free and both columns can be
    // filled from the top.
    const WidgetColumnsRowFit fit =
        WidgetRowFitting::fitWidgetRowsTwoColumns(entry.itemsArray, false, c.fitting(), fitting, 0);
    twoColumnLayout(c, map, fit, half);
    map.insert(QStringLiteral("footer"), footer(c, date, fit.moreItemColors, fit.moreCount));
}

// Unlike the medium layout, the month here leaves room for rows below it, so every case but the
// single column uses the two-column fit. The rows in `side` are those of the second column, placed
// under the calendar.
void largeLayout(const Context &c, QVariantMap &map)
{
    const ListWidgetEntry &entry = c.input.entry;
    const qreal half = c.input.widgetSize.width() * 0.5 - ListWidgetView::kPadding;
    const qreal rowsHeight = c.input.widgetSize.height() - 24 - 2 * ListWidgetView::kPadding;
    map.insert(QStringLiteral("rowsHeight"), rowsHeight);
    const QString date = WidgetFormatter::widgetHeaderDateText(c.theme, entry.date);
    if (!entry.showCalendar && entry.oneColumn) {
        map.insert(QStringLiteral("layout"), QStringLiteral("oneColumn"));
        const WidgetRowFit fit =
            WidgetRowFitting::fitWidgetRows(entry.itemsArray, c.fitting(), rowsHeight);
        map.insert(QStringLiteral("columns"), QVariantList{column(c, fit, 2 * half)});
        map.insert(QStringLiteral("footer"), footer(c, date, fit.moreItemColors, fit.moreCount));
        return;
    }
    // The heights leave room for the month box in its tallest form. With title and weekday names
    // it takes up to 128 of the 130. Below a day header the title is dropped, so the box takes up
    // to 7 * 16 = 112 and leaves 58 of the 170 for the header.
    const qreal calendarHeight = entry.calendarType == 1 ? 170 : 130;
    const WidgetColumnsRowFit fit = WidgetRowFitting::fitWidgetRowsTwoColumns(
        entry.itemsArray, entry.showCalendar, c.fitting(), rowsHeight, calendarHeight);
    if (!entry.showCalendar) {
        map.insert(QStringLiteral("layout"), QStringLiteral("twoColumns"));
        twoColumnLayout(c, map, fit, half);
        map.insert(QStringLiteral("footer"), footer(c, date, fit.moreItemColors, fit.moreCount));
        return;
    }
    map.insert(QStringLiteral("layout"),
               entry.calendarType == 1 ? QStringLiteral("dayMonth") : QStringLiteral("month"));
    map.insert(QStringLiteral("columns"), QVariantList{column(c, fit.first, half)});
    QVariantMap side{
        {QStringLiteral("width"), half},
        {QStringLiteral("month"), monthCalendar(c, half - 10, rowsHeight, entry.calendarType != 1)},
        {QStringLiteral("rows"), rows(c, fit.second)}};
    if (entry.calendarType == 1)
        side.insert(QStringLiteral("dayHeader"), dayHeader(c));
    map.insert(QStringLiteral("side"), side);
    map.insert(QStringLiteral("footer"), footer(c, {}, fit.moreItemColors, fit.moreCount));
}

// Looks up theme, locale and colours once for a whole layout. The theme has to be resolved first,
// since the locale, font and colours are all read from it.
Context makeContext(const ListWidgetView::Input &input)
{
    const ListWidgetEntry &entry = input.entry;
    // The values follow the order of the members in Context, so a member added there needs its
    // place here too.
    Context c{input, {}, {}, {}, {}, {}, false, 1, false};
    c.theme = JVWidgetManager::shared().themeDictionary(entry.theme, entry.themeDark, input.scheme);
    c.locale = WidgetThemes::localeName(c.theme);
    c.fontName = WidgetThemes::fontFamily(c.theme);
    c.text = WidgetThemes::textColor(c.theme, input.scheme);
    c.subText = WidgetThemes::subTextColor(c.theme, input.scheme);
    c.small = input.size == ListWidgetSize::small;
    // Row addresses use the view number counted from one, while the widget's own link in layout()
    // takes `openView` as it is. The two must not be swapped.
    c.listView = entry.openView + 1;
    // The small widget's rows are always short; the others' follow the one-column setting.
    c.isShortSize = c.small || !entry.oneColumn;
    return c;
}

} // namespace

QVariantList ListWidgetView::rows(const Input &input, const WidgetRowFit &fit)
{
    // The qualified name is needed: a plain rows() would find this function's own name first and
    // not the helper above. The temporary Context lasts until the call returns, which is long
    // enough for its reference to the input.
    return jv::rows(makeContext(input), fit);
}

QVariantMap ListWidgetView::layout(const Input &input)
{
    const ListWidgetEntry &entry = input.entry;
    const Context c = makeContext(input);

    QVariantMap map;
    map.insert(QStringLiteral("size"), input.size == ListWidgetSize::small ? QStringLiteral("small")
                                       : input.size == ListWidgetSize::medium
                                           ? QStringLiteral("medium")
                                           : QStringLiteral("large"));
    map.insert(QStringLiteral("backgroundColor"),
               colorText(WidgetThemes::backgroundColor(c.theme, input.scheme)));
    map.insert(QStringLiteral("textColor"), colorText(c.text));
    map.insert(QStringLiteral("subTextColor"), colorText(c.subText));
    // Only the family of the resolved font is passed on; the size and weight given here do not
    // reach the map.
    map.insert(QStringLiteral("fontFamily"),
               WidgetFonts::themeFont(c.fontName, 14, QFont::Medium).family());
    map.insert(QStringLiteral("link"),
               WidgetLinks::viewUrl(entry.currentListIdentifier, entry.openView)
                   .toString(QUrl::FullyEncoded));
    map.insert(QStringLiteral("padding"), kPadding);
    map.insert(QStringLiteral("refreshing"), input.refreshing);
    // The empty state ends here, after the common values and before any fitting. Its map has no
    // columns, side or footer, so the layout name must be checked before those are read.
    if (entry.emptyState) {
        map.insert(QStringLiteral("layout"), QStringLiteral("empty"));
        map.insert(QStringLiteral("emptyText"),
                   QCoreApplication::translate("ListWidget", "Open Jorvane to load your tasks."));
        return map;
    }
    switch (input.size) {
    case ListWidgetSize::small:
        smallLayout(c, map);
        break;
    case ListWidgetSize::medium:
        mediumLayout(c, map);
        break;
    case ListWidgetSize::large:
        largeLayout(c, map);
        break;
    }
    return map;
}

} // namespace jv
