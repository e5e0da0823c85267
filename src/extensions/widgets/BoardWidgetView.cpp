// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/BoardWidgetView.h"

#include "extensions/widgets/WidgetConfig.h"
#include "extensions/widgets/data/JVWidgetManager.h"
#include "extensions/widgets/data/WidgetFonts.h"
#include "extensions/widgets/data/WidgetFormatter.h"
#include "extensions/widgets/data/WidgetLinks.h"
#include "extensions/widgets/data/WidgetRowFitting.h"

#include <QCoreApplication>
#include <QVariantList>

namespace jv {

namespace {

// Turns a board entry into a nested map of plain values for the QML side, with colours as text and
// links as encoded strings. The input step gathers the entry, size, settings and font measures;
// the layout step resolves the theme, measures a column, fits each column's items to the row
// height and lets the list widgets' code describe the rows that fit. The height used for fitting
// is the one put in the map, so the two must keep coming from the same geometry. An empty-state
// entry leaves early with only the common keys and a message.
QString colorText(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

// The list widgets' row drawing for the board's rows: a one-column large widget's rows with
// the board's mode, theme, list and open view.
ListWidgetView::Input rowInput(const BoardWidgetView::Input &input)
{
    // No items are set here: the rows of each column reach ListWidgetView::rows through the fit,
    // which lets one input serve all columns.
    ListWidgetView::Input rows;
    rows.entry.date = input.entry.date;
    rows.entry.mode = input.entry.mode;
    rows.entry.theme = input.entry.theme;
    rows.entry.themeDark = input.entry.themeDark;
    rows.entry.currentListIdentifier = input.entry.currentListIdentifier;
    rows.entry.currentView = input.entry.currentView;
    rows.entry.openView = input.entry.openView;
    rows.entry.oneColumn = true;
    rows.size = ListWidgetSize::large;
    rows.widgetSize = input.widgetSize;
    rows.scheme = input.scheme;
    rows.settings = input.settings;
    rows.metrics = input.metrics;
    rows.completing = input.completing;
    rows.refreshing = input.refreshing;
    return rows;
}

} // namespace

// For 800 by 380 with a padding of 12, columnHeight is 380 - 24 - 24 - 6 = 326, rowsHeight 326 -
// 18 = 308, columnWidth (800 - 24 - 2) / 3 = 258 and rowWidth about 234.7. Rows stay narrower than
// their column by the same 23.3 or so at any width, since both take a third of it.
BoardWidgetView::Geometry BoardWidgetView::geometry(const QSizeF &widgetSize)
{
    Geometry g;
    const qreal w = widgetSize.width();
    const qreal h = widgetSize.height();
    g.columnHeight = h - 24 - 2 * kPadding - 6;
    g.rowWidth = w / 3 - kPadding - 20;
    // Derived from columnHeight, which must be set first. A change to the 18 taken off for the
    // header changes how many rows fit.
    g.rowsHeight = g.columnHeight - 18;
    g.columnWidth = (w - 2 * kPadding - 2) / 3;
    return g;
}

// The size is that of the extra-large family whatever the entry holds. The completing set and the
// refreshing flag keep their defaults, so a caller that wants them sets them on the result before
// calling layout.
BoardWidgetView::Input BoardWidgetView::input(const BoardWidgetEntry &entry,
                                              WidgetColorScheme scheme)
{
    Input in;
    in.entry = entry;
    in.widgetSize = QSizeF(WidgetConfigs::familySize(WidgetFamily::extraLarge));
    in.scheme = scheme;
    in.settings = ListWidgetSettings::current();
    in.metrics = WidgetItemTexts::RowMetrics::system();
    return in;
}

QVariantMap BoardWidgetView::layout(const Input &input)
{
    // A later entry of the day leaves out the events that ended by its time.
    const BoardWidgetEntry entry = BoardWidgetTimeline::shownEntry(input.entry);
    // Takes both theme identifiers along with the scheme; the result supplies every colour, the
    // font and the locale used below.
    const WidgetTheme theme =
        JVWidgetManager::shared().themeDictionary(entry.theme, entry.themeDark, input.scheme);
    const QString locale = WidgetThemes::localeName(theme);
    const QColor text = WidgetThemes::textColor(theme, input.scheme);
    const QColor subText = WidgetThemes::subTextColor(theme, input.scheme);
    const Geometry g = geometry(input.widgetSize);

    QVariantMap map;
    map.insert(QStringLiteral("backgroundColor"),
               colorText(WidgetThemes::backgroundColor(theme, input.scheme)));
    map.insert(QStringLiteral("textColor"), colorText(text));
    map.insert(QStringLiteral("subTextColor"), colorText(subText));
    map.insert(QStringLiteral("fontFamily"),
               WidgetFonts::themeFont(WidgetThemes::fontFamily(theme), 14, QFont::Medium).family());
    // Built from openView, the view the widget currently opens, while the footer further down
    // decides by currentView.
    map.insert(QStringLiteral("link"),
               WidgetLinks::viewUrl(entry.currentListIdentifier, entry.openView)
                   .toString(QUrl::FullyEncoded));
    map.insert(QStringLiteral("padding"), kPadding);
    map.insert(QStringLiteral("refreshing"), input.refreshing);
    // Everything inserted so far also applies to the empty widget, so keys that both layouts need
    // belong above this test. Column measures, columns and footer are absent from the empty map.
    if (entry.emptyState) {
        map.insert(QStringLiteral("layout"), QStringLiteral("empty"));
        map.insert(QStringLiteral("emptyText"),
                   QCoreApplication::translate("ListWidget", "Open Jorvane to load your tasks."));
        return map;
    }
    map.insert(QStringLiteral("layout"), QStringLiteral("board"));
    map.insert(QStringLiteral("columnHeight"), g.columnHeight);
    map.insert(QStringLiteral("rowsHeight"), g.rowsHeight);
    map.insert(QStringLiteral("columnWidth"), g.columnWidth);
    map.insert(QStringLiteral("outlineColor"),
               colorText(WidgetThemes::calendarColors(theme, input.scheme)[0]));

    const ListWidgetView::Input rows = rowInput(input);
    // Fitting depends on the mode, locale and font measures, none of which differ between columns,
    // so the context is filled once before the loop.
    WidgetRowFitting::Context fitting;
    fitting.mode = entry.mode;
    fitting.locale = locale;
    fitting.metrics = input.metrics;
    QVariantList columns;
    for (const BoardWidgetColumn &column : entry.columns) {
        // Fits against rowsHeight, not columnHeight, because the header takes its share of the
        // column first.
        const WidgetRowFit fit =
            WidgetRowFitting::fitWidgetRows(column.items, fitting, g.rowsHeight);
        // A column without a title still gets its place in the list but shows no outline and an
        // empty count. A titled column without items shows "0" instead.
        const bool titled = !column.title.isEmpty();
        columns.append(QVariantMap{
            {QStringLiteral("title"), column.title},
            {QStringLiteral("subtitle"), column.subtitle},
            // Every item counts, not only the rows that fit.
            {QStringLiteral("count"), titled ? QString::number(column.items.size()) : QString()},
            {QStringLiteral("outline"), titled},
            {QStringLiteral("width"), g.rowWidth},
            {QStringLiteral("rows"), ListWidgetView::rows(rows, fit)},
        });
    }
    map.insert(QStringLiteral("columns"), columns);

    // View 10 leaves the date out, and an empty label makes the footer below use the list's title
    // alone. Otherwise the two are joined by a bullet, as in "Monday • Work".
    const QString todayLabel = entry.currentView == 10
                                   ? QString()
                                   : WidgetFormatter::widgetHeaderDateText(theme, entry.date);
    map.insert(QStringLiteral("footer"),
               QVariantMap{
                   {QStringLiteral("title"),
                    todayLabel.isEmpty()
                        ? entry.listTitle
                        : QString(todayLabel + QStringLiteral(" \u2022 ") + entry.listTitle)},
                   {QStringLiteral("totalCount"), QString::number(entry.totalItemsCount)},
                   {QStringLiteral("plusUrl"), WidgetLinks::openAddUrl().toString()},
               });
    return map;
}

} // namespace jv
