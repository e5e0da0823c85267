// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/WidgetCommandLine.h"

#include "extensions/widgets/data/JVWidgetDB.h"
#include "extensions/widgets/data/JVWidgetManager.h"
#include "extensions/widgets/data/WidgetAppIntents.h"

#include <QByteArray>

namespace jv::WidgetCommandLine {

namespace {

QString option(const QStringList &arguments, const QString &name)
{
    const qsizetype at = arguments.indexOf(name);
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

std::optional<int> number(const QStringList &arguments, const QString &name)
{
    const QString text = option(arguments, name);
    bool ok = false;
    const int value = text.toInt(&ok);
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
    }
    return "";
}

} // namespace

bool isHeadless(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--dump-items")) ||
           arguments.contains(QStringLiteral("--perform"));
}

void run(const QStringList &arguments, std::function<void(const QByteArray &)> out,
         std::function<void(int)> finished)
{
    if (arguments.contains(QStringLiteral("--dump-items"))) {
        const std::optional<int> view = number(arguments, QStringLiteral("--view"));
        if (!view || *view > 3) {
            out("usage: jorvane-widgets --dump-items --list L --view 0-3\n");
            finished(64);
            return;
        }
        const auto none = [](const QString &value) {
            return value == QLatin1String("z") ? QString() : value;
        };
        JVWidgetDB::listItems(
            option(arguments, QStringLiteral("--list")), *view,
            none(option(arguments, QStringLiteral("--holiday"))),
            none(option(arguments, QStringLiteral("--special"))),
            [out, finished](std::optional<WidgetListItems> items) {
                if (!items) {
                    out("empty-state reload-after " +
                        QByteArray::number(JVWidgetDB::kEmptyStateReloadSeconds) + '\n');
                    finished(0);
                    return;
                }
                QByteArray text = "list " + items->title.toUtf8() + '\n';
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
    if (const std::optional<int> step = number(arguments, QStringLiteral("--step-ms")))
        timing.stepMs = std::max(1, *step);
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
                finished(outcome == WidgetAppIntents::CompleteOutcome::notFound ||
                                 outcome == WidgetAppIntents::CompleteOutcome::noIdentifier
                             ? 1
                             : 0);
            },
            timing);
        return;
    }
    out("unknown action " + action.toUtf8() + '\n');
    finished(2);
}

} // namespace jv::WidgetCommandLine
