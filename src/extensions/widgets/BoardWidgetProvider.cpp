// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/BoardWidgetProvider.h"

#include "platform/Clock.h"

namespace jv::BoardWidgetProvider {

namespace {

// An enumeration parameter is stored as its raw value; anything else reads as unset.
qint64 rawValue(const WidgetConfig &config, const char *name)
{
    // A missing key gives an undefined value, which fails the isDouble test below and so takes the
    // same path as a value of the wrong type.
    const QJsonValue value = config.intent.value(QLatin1String(name));
    // The cast drops a fraction, so 2.7 reads as 2, while the string "3" is not a number and reads
    // as 0.
    return value.isDouble() ? qint64(value.toDouble()) : 0;
}

} // namespace

BoardWidgetConfiguration decode(const WidgetConfig &config)
{
    BoardWidgetConfiguration decoded;
    decoded.list = config.identifier(QStringLiteral("list")).value_or(QString());
    // The raw numbers pass through the FromRaw functions, so the unset value 0 is mapped there and
    // not here.
    decoded.boardView = BoardWidgetTimeline::boardViewFromRaw(rawValue(config, "view"));
    decoded.mode = BoardWidgetTimeline::modeFromRaw(rawValue(config, "mode"));
    decoded.theme = config.identifier(QStringLiteral("themeId")).value_or(QStringLiteral("z"));
    decoded.themeDark =
        config.identifier(QStringLiteral("themeDarkId")).value_or(QStringLiteral("z"));
    return decoded;
}

// The configuration is decoded before the request is made, and the callback holds copies of the
// result and of done. It never touches config, which may be gone by then.
void timeline(const WidgetConfig &config, Done done, int waitMs)
{
    const BoardWidgetConfiguration decoded = decode(config);
    JVWidgetDB::boardItems(
        decoded.list, decoded.boardView,
        [decoded, done](std::optional<WidgetBoardItems> board) {
            // Read inside the callback, so the entry is dated when the items arrive, not when they
            // were asked for. With a wait in between, the two can differ.
            const QDateTime now = Clock::currentDateTime();
            BoardWidgetEntry first;
            first.date = now;
            first.mode = decoded.mode;
            first.theme = decoded.theme;
            first.themeDark = decoded.themeDark;
            first.currentListIdentifier = decoded.list;
            first.currentView = decoded.boardView;
            first.openView = decoded.boardView;
            // The theme, list and view are already set at this point, so the empty state still
            // gets its colours and its link. The title, count and columns are left at their
            // defaults.
            if (!board) {
                first.emptyState = true;
                Timeline<BoardWidgetEntry> empty;
                empty.entries.append(first);
                empty.reloadAfter = now.addSecs(JVWidgetDB::kEmptyStateReloadSeconds);
                done(empty);
                return;
            }
            first.listTitle = board->title;
            first.totalItemsCount = board->count;
            // Must come before build, which derives the day's entries from this first one.
            BoardWidgetTimeline::setColumns(first, board->columns);
            Timeline<BoardWidgetEntry> built = BoardWidgetTimeline::build(first, now);
            built.sort();
            done(built);
        },
        waitMs);
}

} // namespace jv::BoardWidgetProvider
