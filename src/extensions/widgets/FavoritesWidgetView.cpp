// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/FavoritesWidgetView.h"

#include "extensions/widgets/FavouriteIconProvider.h"
#include "extensions/widgets/WidgetWindow.h"
#include "extensions/widgets/data/FavouriteHelpers.h"
#include "extensions/widgets/data/WidgetFonts.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QTimer>
#include <QVariantList>

namespace jv::FavoritesWidgetView {

namespace {

// Lays out favourites as rows of button cells, and also draws or dumps them for the command line.
// Input and layout do the deciding: the theme is looked up, the grid is sized by the number of
// favourites, and each favourite becomes a cell with its colours, measures and link. Rendering
// passes that map to an off-screen use of the widget window and grabs an image. The command-line
// path makes a fresh timeline, takes its current entry and prints or renders it, reporting an exit
// code once at the end.
QString colorText(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

// The sizes of one button: the small widget's single button fills the widget, the medium
// widget's are smaller and keep their titles to one line.
struct ButtonMetrics
{
    // Symbols and asset pictures have separate sizes, and assets are the larger in both tables: 80
    // against 60 in the small widget, 32 against 30 in the medium one.
    int symbolIcon;
    int assetIcon;
    int titleSize;
    QFont::Weight titleWeight;
    // The most lines a title may take: two on the small widget's single button, one on the medium
    // widget's.
    int titleLines;
    // The space above the title, kept apart for symbols and asset pictures as their icon sizes
    // differ.
    int symbolTitleTop;
    int assetTitleTop;
    int fillAssetTitleTop; // the Fill style puts an asset picture's title closer
};
// Values follow the field order of the struct, so a field inserted there must be inserted in both
// tables. Fill closes the gap over an asset's title from 10 to 0 here, while the medium table has
// 6 for both and does not change.
constexpr ButtonMetrics kSmall{60, 80, 14, QFont::Bold, 2, 15, 10, 0};
constexpr ButtonMetrics kMedium{30, 32, 10, QFont::DemiBold, 1, 8, 6, 6};
constexpr int kTitleSide = 12;

// Describes one cell for either size; the metrics and width passed in make the difference. The
// style is settled first, because the icon's source below is built with the final icon colour.
QVariantMap button(const QVariantMap &favourite, const FavoritesEntry &entry,
                   const WidgetTheme &theme, WidgetColorScheme scheme, const ButtonMetrics &metrics,
                   qreal width)
{
    const FavouriteHelpers::DisplayValues values =
        FavouriteHelpers::favoriteDisplayValues(favourite);
    // The style: 3 Fill, 2 Mono, every other value Default.
    QColor iconColor = values.color;
    // The starting colours are the Default style: the icon in the favourite's own colour and the
    // title in the theme's text colour. The branches below replace both.
    QColor titleColor = WidgetThemes::textColor(theme, scheme);
    // Stays empty unless the style is Fill, so an empty text tells the drawing side that there is
    // no filled background.
    QString fill;
    // Fill swaps the roles: the favourite's colour moves to the background, and icon and title
    // take the theme's background colour to stand out against it.
    if (entry.color == 3) {
        iconColor = titleColor = WidgetThemes::backgroundColor(theme, scheme);
        fill = colorText(values.color);
    } else if (entry.color == 2) {
        // Mono takes its colour from the named asset and the scheme, so neither the theme nor the
        // favourite affects it.
        iconColor = titleColor = WidgetThemes::assetColor(QStringLiteral("AccentColor"), scheme);
    }
    // A symbol uses its own gap in every style; only an asset picture depends on Fill. In the
    // small widget that gives 15 for a symbol, 0 for an asset in Fill and 10 for an asset
    // otherwise.
    const int titleTop = !values.assetIcon  ? metrics.symbolTitleTop
                         : entry.color == 3 ? metrics.fillAssetTitleTop
                                            : metrics.assetTitleTop;
    // The title is passed on even in icon-only mode, where showTitle is false, so the text remains
    // available without being drawn.
    return {
        {QStringLiteral("title"), values.title},
        {QStringLiteral("showTitle"), entry.mode != 2},
        {QStringLiteral("imageName"), values.iconName},
        {QStringLiteral("asset"), values.assetIcon},
        {QStringLiteral("icon"), FavouriteIconProvider::source(values.iconName, iconColor)},
        {QStringLiteral("iconSize"), values.assetIcon ? metrics.assetIcon : metrics.symbolIcon},
        {QStringLiteral("iconColor"), colorText(iconColor)},
        {QStringLiteral("titleColor"), colorText(titleColor)},
        {QStringLiteral("titleSize"), metrics.titleSize},
        {QStringLiteral("titleWeight"), int(metrics.titleWeight)},
        {QStringLiteral("titleLines"), metrics.titleLines},
        {QStringLiteral("titleTop"), titleTop},
        {QStringLiteral("titleSide"), kTitleSide},
        {QStringLiteral("fill"), fill},
        {QStringLiteral("width"), width},
        {QStringLiteral("url"),
         FavouriteHelpers::favoriteURL(favourite).toString(QUrl::FullyEncoded)},
    };
}

} // namespace

// Up to four favourites share one row; more are split over two, with the odd one in the first. So
// 4 gives 4 by 1, 5 gives 3 by 2 and 8 gives 4 by 2.
FavoritesGrid grid(qsizetype count)
{
    // The lower bound keeps columns at 1 or more even for an empty list, and layout divides by
    // that number.
    const int n = int(std::clamp<qsizetype>(count, 1, 8));
    if (n <= 4)
        return {n, 1};
    // Adding 1 before the integer division rounds up: 7 gives 4 columns, leaving one place over in
    // the second row.
    return {(n + 1) / 2, 2};
}

// The theme table is read from the shared user settings on each call, so a changed table shows in
// the next layout.
WidgetTheme theme(const FavoritesEntry &entry, WidgetColorScheme scheme)
{
    return WidgetThemes::themeDictionary(
        WidgetThemes::themeTable(JVUser::shared().object(SettingsKey::widgetThemes)), entry.theme,
        entry.themeDark, scheme);
}

// The size class comes from the kind but the measures come from the family, so a configuration
// needs both to agree for the buttons to fit the widget.
Input input(const WidgetConfig &config, const FavoritesEntry &entry, WidgetColorScheme scheme)
{
    Input in;
    in.entry = entry;
    in.size =
        FavoritesWidgetProvider::sizeForKind(config.kind).value_or(FavoritesWidgetSize::small);
    in.widgetSize = QSizeF(WidgetConfigs::familySize(config.family));
    in.scheme = scheme;
    return in;
}

// Both sizes produce the same shape, rows of cells, so the drawing side can treat them alike. The
// small widget adds a height to its cell and a URL for the widget as a whole.
QVariantMap layout(const Input &input)
{
    const FavoritesEntry &entry = input.entry;
    const WidgetTheme current = theme(entry, input.scheme);
    const bool small = input.size == FavoritesWidgetSize::small;
    const qreal width = input.widgetSize.width();
    QVariantMap map;
    map.insert(QStringLiteral("size"), small ? QStringLiteral("small") : QStringLiteral("medium"));
    map.insert(QStringLiteral("backgroundColor"),
               colorText(WidgetThemes::backgroundColor(current, input.scheme)));
    map.insert(QStringLiteral("fontFamily"),
               WidgetFonts::themeFont(WidgetThemes::fontFamily(current), small ? 14 : 10,
                                      small ? QFont::Bold : QFont::DemiBold)
                   .family());
    QVariantList rows;
    if (small) {
        // The first favourite fills the widget; the provider never leaves the list empty.
        const QVariantMap favourite = entry.favsArray.isEmpty()
                                          ? FavouriteHelpers::defaultFavorites().first()
                                          : entry.favsArray.first();
        QVariantMap cell = button(favourite, entry, current, input.scheme, kSmall, width);
        // Only this cell gets a height, since it alone fills the widget from top to bottom.
        cell.insert(QStringLiteral("height"), input.widgetSize.height());
        rows.append(QVariantMap{{QStringLiteral("cells"), QVariantList{cell}}});
        // The cell's link is repeated at the top level, making the whole small widget lead where
        // its button does. The medium layout has no such key, and links stay with the buttons.
        map.insert(QStringLiteral("url"), cell.value(QStringLiteral("url")));
        map.insert(QStringLiteral("columns"), 1);
    } else {
        const FavoritesGrid g = grid(entry.favsArray.size());
        // Columns divide the full width evenly, so three columns on a width of 300 would give
        // buttons 100 wide.
        const qreal buttonWidth = width / g.columns;
        const qsizetype n = entry.favsArray.size();
        for (int r = 0; r < g.rows; ++r) {
            QVariantList cells;
            for (int c = 0; c < g.columns; ++c) {
                // Cells are numbered row by row: with 3 columns, row 1 and column 2 is index 5.
                // The cast makes the product use the list's own index type.
                const qsizetype index = qsizetype(r) * g.columns + c;
                // Past the last favourite a spacer of button width fills the row. With 5
                // favourites in a 3 by 2 grid, index 5 is a spacer, which keeps the two buttons
                // above it in line with the first row.
                if (index >= n) {
                    cells.append(QVariantMap{{QStringLiteral("spacer"), true},
                                             {QStringLiteral("width"), buttonWidth}});
                    continue;
                }
                cells.append(button(entry.favsArray.at(index), entry, current, input.scheme,
                                    kMedium, buttonWidth));
            }
            rows.append(QVariantMap{{QStringLiteral("cells"), cells}});
        }
        map.insert(QStringLiteral("columns"), g.columns);
    }
    map.insert(QStringLiteral("rows"), rows);
    return map;
}

// The order matters: the layout is set before the window is shown, and events are processed before
// the grab, as pictures that have not arrived by then would be absent from the image.
QImage render(const WidgetConfig &config, const FavoritesEntry &entry, WidgetColorScheme scheme)
{
    WidgetWindow window(config);
    window.showLayout(layout(input(config, entry, scheme)));
    window.show();
    // Images come from the provider on the first frames.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    return window.render();
}

// Does the work in one go, so finished is called before this returns. Any mode other than the two
// dumps ends in a render.
static void runViewNow(const DumpRequest &request,
                       const std::function<void(const QByteArray &)> &out,
                       const std::function<void(int)> &finished)
{
    const QString &mode = request.mode;
    const WidgetConfig &config = request.config;
    const QDateTime now = Clock::currentDateTime();
    // One reading of the clock serves both the timeline and the lookup below, so the entry is
    // dated exactly at the time it is looked up for.
    const Timeline<FavoritesEntry> timeline = FavoritesWidgetProvider::timeline(config, now);
    // value() returns a default entry for an index outside the list, a negative one included, so
    // no separate check is needed here.
    const FavoritesEntry entry = timeline.entries.value(timeline.currentIndex(now));
    if (mode == QLatin1String("--dump-timeline")) {
        QByteArray text;
        for (const FavoritesEntry &e : timeline.entries) {
            // A line holds the time, the number of favourites, their identifiers and then mode and
            // colour. A favourite without an identifier prints as "-", so the identifiers still
            // add up to the number before them.
            text += "entry " +
                    e.date.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8() +
                    ' ' + QByteArray::number(e.favsArray.size());
            for (const QVariantMap &favourite : e.favsArray) {
                const QString favID = favourite.value(QStringLiteral("favID")).toString();
                text += ' ' + (favID.isEmpty() ? QByteArray("-") : favID.toUtf8());
            }
            text += " mode " + QByteArray::number(e.mode) + " color " +
                    QByteArray::number(e.color) + '\n';
        }
        // States only whether a reload time is set, not the time itself.
        text += timeline.reloadAfter ? QByteArray("policy after") : QByteArray("policy never");
        out(text + '\n');
        finished(0);
        return;
    }
    if (mode == QLatin1String("--dump-links")) {
        const bool small =
            FavoritesWidgetProvider::sizeForKind(config.kind) == FavoritesWidgetSize::small;
        QByteArray text;
        // The small widget draws just its first favourite, so just that link is listed. mid(0, 1)
        // copes with an empty list by returning an empty one.
        const QList<QVariantMap> shown = small ? entry.favsArray.mid(0, 1) : entry.favsArray;
        for (const QVariantMap &favourite : shown)
            text += (small ? "widget " : "button ") +
                    FavouriteHelpers::favoriteURL(favourite).toString(QUrl::FullyEncoded).toUtf8() +
                    '\n';
        out(text);
        finished(0);
        return;
    }
    const QImage image = render(config, entry, request.scheme);
    // The test for null comes before the save, and either failure gives the same message and exit
    // code 1.
    if (image.isNull() || !image.save(request.outPath, "PNG")) {
        out("cannot write " + request.outPath.toUtf8() + '\n');
        finished(1);
        return;
    }
    out("rendered " + request.outPath.toUtf8() + '\n');
    finished(0);
}

// Returns before any output is made. The lambda captures the request and both callbacks by copy,
// because the caller's arguments may no longer exist when the timer fires.
void runView(const DumpRequest &request, const std::function<void(const QByteArray &)> &out,
             const std::function<void(int)> &finished)
{
    // After the event loop started, so that its end is not lost.
    QTimer::singleShot(0, [request, out, finished] { runViewNow(request, out, finished); });
}

} // namespace jv::FavoritesWidgetView
