// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/WidgetCommandLine.h"

#include "extensions/widgets/BoardWidgetCommandLine.h"
#include "extensions/widgets/FavoritesWidgetView.h"
#include "extensions/widgets/ListWidgetProvider.h"
#include "extensions/widgets/WidgetBundle.h"
#include "extensions/widgets/WidgetRender.h"
#include "extensions/widgets/data/JVWidgetDB.h"
#include "extensions/widgets/data/JVWidgetManager.h"
#include "extensions/widgets/data/WidgetAppIntents.h"
#include "extensions/widgets/data/WidgetLinks.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace jv::WidgetCommandLine {

namespace {

// Runs the widget program's headless modes, writing text through out and ending with an exit code
// through finished. run() picks the mode in a fixed order: gallery, the view modes, item dump,
// then actions. A view mode is offered to runBoardOrNextView() first, and runView() takes the
// kinds it declines. Results may arrive after run() has returned, so callbacks hold copies of what
// they need. Exit code 0 means done, 1 that the work failed, 2 an unsupported kind or action, and
// 64 wrong arguments.
QString option(const QStringList &arguments, const QString &name)
{
    const qsizetype at = arguments.indexOf(name);
    // The first occurrence counts, and the next word is returned whatever it is, even another
    // option. A missing name, or one at the very end, gives an empty string.
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

std::optional<int> number(const QStringList &arguments, const QString &name)
{
    const QString text = option(arguments, name);
    bool ok = false;
    const int value = text.toInt(&ok);
    // Missing, unreadable and negative values all become nullopt, so "--wait-ms -5" ends in the
    // caller's default just as no option does. Zero is accepted.
    return ok && value >= 0 ? std::optional(value) : std::nullopt;
}

const char *outcomeText(WidgetAppIntents::CompleteOutcome outcome)
{
    switch (outcome) {
    case WidgetAppIntents::CompleteOutcome::completed:
        return "completed";
    case WidgetAppIntents::CompleteOutcome::subtaskCompleted:
        return "subtask completed";
    case WidgetAppIntents::CompleteOutcome::undone:
        return "undone";
    case WidgetAppIntents::CompleteOutcome::notFound:
        return "not found";
    case WidgetAppIntents::CompleteOutcome::noIdentifier:
        return "no identifier";
    case WidgetAppIntents::CompleteOutcome::notWritten:
        return "not written";
    }
    // Reached only by a value outside the enumerators above. As the switch has no default label, a
    // compiler can point out a new outcome that lacks a text.
    return "";
}

// The widget a view run draws: its kind (the word after the mode, or "--kind"), its family
// and its configured intent from "--config" (a widget file or the intent alone).
std::optional<WidgetConfig> viewConfig(const QStringList &arguments, const QString &mode,
                                       QByteArray *error)
{
    WidgetConfig config;
    config.id = QStringLiteral("headless");
    const QString after = option(arguments, mode);
    // In "--render --kind K" the word after the mode is itself an option, so it is passed over and
    // the kind is read from "--kind".
    config.kind = !after.isEmpty() && !after.startsWith(QLatin1String("--"))
                      ? after
                      : option(arguments, QStringLiteral("--kind"));
    if (config.kind.isEmpty())
        config.kind = QStringLiteral("com.lumbrook.jorvane.JVWidget");
    // The kind is checked before its default family is asked for, so a mistyped kind ends the run
    // with a message instead of drawing something else.
    if (!WidgetBundle::find(config.kind)) {
        *error = "unknown widget kind " + config.kind.toUtf8() + '\n';
        return std::nullopt;
    }
    config.family = WidgetConfigs::defaultFamily(config.kind);
    if (const QString family = option(arguments, QStringLiteral("--family")); !family.isEmpty()) {
        const std::optional<WidgetFamily> named = WidgetConfigs::familyFromName(family);
        if (!named) {
            *error = "unknown family " + family.toUtf8() + '\n';
            return std::nullopt;
        }
        config.family = *named;
    }
    if (const QString path = option(arguments, QStringLiteral("--config")); !path.isEmpty()) {
        const std::optional<FileContent> content = AtomicFile::read(path);
        QJsonParseError parse;
        const QJsonDocument document =
            content ? QJsonDocument::fromJson(content->data, &parse) : QJsonDocument();
        // A file that cannot be read, broken JSON and JSON that is not an object, such as an
        // array, all end here with the same message.
        if (!content || !document.isObject()) {
            *error = "cannot read the configuration " + path.toUtf8() + '\n';
            return std::nullopt;
        }
        const QJsonObject object = document.object();
        // Both {"intent": {"list": "L"}} and {"list": "L"} configure the same list. An "intent"
        // that is not an object is read as an empty one.
        config.intent = object.contains(QLatin1String("intent"))
                            ? object.value(QLatin1String("intent")).toObject()
                            : object;
    }
    return config;
}

// "--now 2026-05-01T23:00" sets the clock of the run.
bool applyNow(const QStringList &arguments, QByteArray *error)
{
    const QString text = option(arguments, QStringLiteral("--now"));
    // Without the option the clock is left as it is, which counts as success.
    if (text.isEmpty())
        return true;
    // A text without an offset is read as local time; one ending in "Z" is read as UTC.
    QDateTime now = QDateTime::fromString(text, Qt::ISODate);
    if (!now.isValid()) {
        *error = "unreadable --now " + text.toUtf8() + '\n';
        return false;
    }
    // The clock is replaced for the whole process, so this has to run before a provider asks for
    // the time.
    Clock::install(std::make_shared<ManualClock>(now));
    return true;
}

// Writes local time without an offset, the form "--now" reads back as the same moment, down to the
// second.
QByteArray timeText(const QDateTime &date)
{
    return date.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8();
}

void runView(const QString &mode, const QStringList &arguments,
             std::function<void(const QByteArray &)> out, std::function<void(int)> finished)
{
    QByteArray error;
    std::optional<WidgetConfig> config = viewConfig(arguments, mode, &error);
    // When the configuration fails, applyNow() is not called, so error holds exactly the message
    // of the step that failed.
    if (!config || !applyNow(arguments, &error)) {
        out(error);
        finished(64);
        return;
    }
    // The favourites kinds have a runner of their own and leave here. The missing output path is
    // caught first, before any work starts.
    if (FavoritesWidgetProvider::sizeForKind(config->kind)) {
        if (mode == QLatin1String("--render") &&
            option(arguments, QStringLiteral("--out")).isEmpty()) {
            out("usage: jorvane-widgets --render KIND --family F [--config c.json] --out f.png\n");
            finished(64);
            return;
        }
        FavoritesWidgetView::runView(
            {.mode = mode,
             .config = *config,
             .scheme = option(arguments, QStringLiteral("--scheme")) == QLatin1String("dark")
                           ? WidgetColorScheme::dark
                           : WidgetColorScheme::light,
             .outPath = option(arguments, QStringLiteral("--out"))},
            out, finished);
        return;
    }
    // A kind can be in the bundle's table and still have no list size; it is answered with exit
    // code 2 rather than as a usage error.
    if (!ListWidgetProvider::sizeForKind(config->kind)) {
        out("no timeline for " + config->kind.toUtf8() + " yet\n");
        finished(2);
        return;
    }
    const WidgetColorScheme scheme =
        option(arguments, QStringLiteral("--scheme")) == QLatin1String("dark")
            ? WidgetColorScheme::dark
            : WidgetColorScheme::light;
    const QString outPath = option(arguments, QStringLiteral("--out"));
    if (mode == QLatin1String("--render") && outPath.isEmpty()) {
        out("usage: jorvane-widgets --render KIND --family F --config c.json [--now T] "
            "[--scheme light|dark] --out f.png\n");
        finished(64);
        return;
    }
    // The timeline is delivered to the callback, so the configuration, scheme and path are
    // captured by value and outlive this call.
    ListWidgetProvider::timeline(
        *config,
        [mode, config = *config, scheme, outPath, out,
         finished](Timeline<ListWidgetEntry> timeline) {
            const QDateTime now = Clock::currentDateTime();
            if (mode == QLatin1String("--dump-timeline")) {
                QByteArray text;
                // Each entry becomes one line of date, item count and identifiers. An entry with
                // items a and b reads "entry 2026-05-01T23:00:00 2 a b"; an empty-state one ends
                // in "empty-state".
                for (const ListWidgetEntry &entry : timeline.entries) {
                    const QList<JVItem> shown = ListWidgetTimeline::shownItems(entry);
                    text +=
                        "entry " + timeText(entry.date) + ' ' + QByteArray::number(shown.size());
                    for (const JVItem &item : shown)
                        text += ' ' + item.identifier.toUtf8();
                    text += entry.emptyState ? " empty-state\n" : "\n";
                }
                // The last line gives the reload time, or "policy never" when the timeline sets
                // none.
                text += timeline.reloadAfter ? "policy after " + timeText(*timeline.reloadAfter)
                                             : QByteArray("policy never");
                out(text + '\n');
                finished(0);
                return;
            }
            const qsizetype index = timeline.currentIndex(now);
            // A negative index means that no entry applies at this time; a default entry is used
            // instead of reading outside the list.
            const ListWidgetEntry entry =
                index >= 0 ? timeline.entries.at(index) : ListWidgetEntry();
            if (mode == QLatin1String("--dump-links")) {
                QByteArray text = "widget " +
                                  WidgetLinks::viewUrl(entry.currentListIdentifier, entry.openView)
                                      .toString(QUrl::FullyEncoded)
                                      .toUtf8() +
                                  '\n';
                for (const JVItem &item : ListWidgetTimeline::shownItems(entry)) {
                    const QUrl url =
                        item.isTask
                            ? WidgetLinks::taskRowUrl(item.identifier, entry.currentListIdentifier,
                                                      entry.openView + 1)
                            : WidgetLinks::eventRowUrl(item.identifier);
                    text += "row " + url.toString(QUrl::FullyEncoded).toUtf8() + '\n';
                    for (const QUrl &web : WidgetLinks::webLinks(item))
                        text += "web " + web.toString(QUrl::FullyEncoded).toUtf8() + '\n';
                }
                text += "add " + WidgetLinks::openAddUrl().toString().toUtf8() + '\n';
                out(text);
                finished(0);
                return;
            }
            const QImage image = WidgetRender::render(config, entry, scheme);
            // A null image and a failed save, for instance into a missing directory, are reported
            // alike with exit code 1. The format is fixed to PNG whatever the file's extension.
            if (image.isNull() || !image.save(outPath, "PNG")) {
                out("cannot write " + outPath.toUtf8() + '\n');
                finished(1);
                return;
            }
            out("rendered " + outPath.toUtf8() + '\n');
            finished(0);
        },
        number(arguments, QStringLiteral("--wait-ms")).value_or(JVWidgetDB::kCacheWaitMs));
}

// The board and Next widgets' views; false for the other kinds.
bool runBoardOrNextView(const QString &mode, const QStringList &arguments,
                        std::function<void(const QByteArray &)> out,
                        std::function<void(int)> finished)
{
    QByteArray error;
    const std::optional<WidgetConfig> config = viewConfig(arguments, mode, &error);
    // A configuration error is not reported here. Returning false makes run() go on to runView(),
    // which reads the same arguments again and prints the message, so it appears once.
    if (!config || !BoardWidgetCommandLine::handles(config->kind))
        return false;
    const QString target = option(arguments, QStringLiteral("--out"));
    // applyNow() is tried first and fills error when the time is unreadable. If just the output
    // path is missing, error stays empty, and that is how the next step knows to print the usage
    // text.
    if (!applyNow(arguments, &error) || (mode == QLatin1String("--render") && target.isEmpty())) {
        out(error.isEmpty() ? QByteArray("usage: jorvane-widgets --render KIND --family F "
                                         "[--config c.json] [--now T] --out f.png\n")
                            : error);
        finished(64);
        // True means that the request was dealt with, even by an error; false here would make
        // runView() answer a second time.
        return true;
    }
    BoardWidgetCommandLine::run(
        {.mode = mode,
         .config = *config,
         .scheme = option(arguments, QStringLiteral("--scheme")) == QLatin1String("dark")
                       ? WidgetColorScheme::dark
                       : WidgetColorScheme::light,
         .outPath = target,
         .waitMs =
             number(arguments, QStringLiteral("--wait-ms")).value_or(JVWidgetDB::kCacheWaitMs)},
        out, finished);
    return true;
}

} // namespace

// Looks for the mode anywhere among the arguments, not just in first place. A new mode has to be
// added to this list as well as to run().
bool isHeadless(const QStringList &arguments)
{
    for (const char *mode : {"--dump-items", "--perform", "--dump-timeline", "--dump-links",
                             "--render", "--gallery"}) {
        if (arguments.contains(QString::fromLatin1(mode)))
            return true;
    }
    return false;
}

// Names the modes that draw or may need fonts and a gui application; "--dump-items" and
// "--perform" are left out. Qt fixes its platform plugin when the gui application is constructed,
// so the answer is useful only before that.
bool needsOffscreen(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--render")) ||
           arguments.contains(QStringLiteral("--dump-timeline")) ||
           arguments.contains(QStringLiteral("--dump-links")) ||
           arguments.contains(QStringLiteral("--gallery"));
}

void run(const QStringList &arguments, std::function<void(const QByteArray &)> out,
         std::function<void(int)> finished)
{
    // The gallery needs neither a configuration nor items, so it is answered from the bundle's
    // table: kind, families joined by commas and translated name, separated by tabs.
    if (arguments.contains(QStringLiteral("--gallery"))) {
        QByteArray text;
        for (const WidgetKindInfo &info : WidgetBundle::kinds()) {
            QStringList families;
            for (WidgetFamily family : info.families)
                families.append(WidgetConfigs::familyName(family));
            text += info.kind.toUtf8() + '\t' + families.join(QLatin1Char(',')).toUtf8() + '\t' +
                    WidgetBundle::displayName(info).toUtf8() + '\n';
        }
        // After the event loop started, so that its end is not lost.
        QTimer::singleShot(0, [out, finished, text] {
            out(text);
            finished(0);
        });
        return;
    }
    // The order of this list decides when several modes are given: with both "--dump-timeline" and
    // "--render" the timeline is written and no image is drawn.
    for (const char *mode : {"--dump-timeline", "--dump-links", "--render"}) {
        if (arguments.contains(QString::fromLatin1(mode))) {
            if (runBoardOrNextView(QString::fromLatin1(mode), arguments, out, finished))
                return;
            runView(QString::fromLatin1(mode), arguments, out, finished);
            return;
        }
    }
    if (arguments.contains(QStringLiteral("--dump-items"))) {
        const std::optional<int> view = number(arguments, QStringLiteral("--view"));
        // number() has already turned negative values away, so the upper bound is all that is left
        // to check. The view is required; leaving it out also prints the usage text.
        if (!view || *view > 3) {
            out("usage: jorvane-widgets --dump-items --list L --view 0-3\n");
            finished(64);
            return;
        }
        const auto none = [](const QString &value) {
            // "z" is the configuration's word for no choice; it becomes an empty string, the same
            // as a missing option.
            return value == QLatin1String("z") ? QString() : value;
        };
        JVWidgetDB::listItems(
            {.listIdentifier = option(arguments, QStringLiteral("--list")),
             .view = *view,
             .holiday = none(option(arguments, QStringLiteral("--holiday"))),
             .special = none(option(arguments, QStringLiteral("--special")))},
            [out, finished](std::optional<WidgetListItems> items) {
                // No items is a valid answer here, so the run still ends with 0 and prints the
                // reload delay.
                if (!items) {
                    out("empty-state reload-after " +
                        QByteArray::number(JVWidgetDB::kEmptyStateReloadSeconds) + '\n');
                    finished(0);
                    return;
                }
                QByteArray text = "list " + items->title.toUtf8() + '\n';
                // This position runs on across the sections: with counts 2 and 3 the first section
                // takes items 0 and 1, the second 2 to 4. The size test in the loop stops the
                // reading if the counts add up to more than there are items.
                qsizetype at = 0;
                for (const auto &[section, count] : items->sections) {
                    text += "section " + section.toUtf8() + '\n';
                    for (int i = 0; i < count && at < items->items.size(); ++i, ++at) {
                        const JVItem &item = items->items.at(at);
                        text += QByteArray(item.isTask ? "  task " : "  event ") +
                                item.identifier.toUtf8() + ' ' + item.title.toUtf8() + '\n';
                    }
                }
                for (const JVItem &item : items->holidayItems)
                    text += "holiday " + item.identifier.toUtf8() + '\n';
                for (const JVItem &item : items->specialItems)
                    text += "special " + item.identifier.toUtf8() + '\n';
                out(text);
                finished(0);
            },
            number(arguments, QStringLiteral("--wait-ms")).value_or(JVWidgetDB::kCacheWaitMs));
        return;
    }
    WidgetAppIntents::Timing timing;
    // A step of 0 is raised to 1, so the timing never holds a zero step from the command line.
    if (const std::optional<int> step = number(arguments, QStringLiteral("--step-ms")))
        timing.stepMs = std::max(1, *step);
    // The setup window keeps its current value. The refresh delay is the smaller of the step and
    // the default delay, so a short step speeds up the refresh too, while a long one does not slow
    // it beyond the default.
    JVWidgetManager::shared().setTiming(
        {JVWidgetManager::shared().timing().setupWindowMs,
         std::min(timing.stepMs, JVWidgetManager::Timing().refreshFinishDelayMs)});
    const QString action = option(arguments, QStringLiteral("--perform"));
    if (action == QLatin1String("RefreshData")) {
        WidgetAppIntents::performRefreshData(
            [out, finished] {
                out("refreshed\n");
                finished(0);
            },
            timing);
        return;
    }
    if (action == QLatin1String("CompleteTask")) {
        const QString item = option(arguments, QStringLiteral("--item"));
        // The process's own caches first, as a widget's tap finds them.
        JVWidgetManager::shared().runInitialSetup();
        WidgetAppIntents::performCompleteTask(
            item,
            [out, finished](WidgetAppIntents::CompleteOutcome outcome) {
                out(QByteArray(outcomeText(outcome)) + '\n');
                // Completing a task or subtask and undoing both count as success. The three
                // outcomes that changed nothing end with 1, so a script can tell them apart from
                // the exit code alone.
                finished(outcome == WidgetAppIntents::CompleteOutcome::notFound ||
                                 outcome == WidgetAppIntents::CompleteOutcome::noIdentifier ||
                                 outcome == WidgetAppIntents::CompleteOutcome::notWritten
                             ? 1
                             : 0);
            },
            timing);
        return;
    }
    // Also reached when "--perform" has no word after it; the action is then empty in the message.
    out("unknown action " + action.toUtf8() + '\n');
    finished(2);
}

} // namespace jv::WidgetCommandLine
