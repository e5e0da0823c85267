// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/BoardWidgetCommandLine.h"

#include "extensions/widgets/BoardWidgetProvider.h"
#include "extensions/widgets/BoardWidgetView.h"
#include "extensions/widgets/NextWidgetProvider.h"
#include "extensions/widgets/NextWidgetView.h"
#include "extensions/widgets/WidgetRender.h"
#include "extensions/widgets/data/WidgetLinks.h"
#include "platform/Clock.h"

#include <QImage>

namespace jv::BoardWidgetCommandLine {

namespace {

// Answers command-line requests to dump or draw two widget kinds. The entry point picks a runner
// by kind; the runner asks its provider for a timeline and does the rest in the callback it hands
// over, so output comes only when the provider calls back. The callback either prints the whole
// timeline, or picks the entry current at the clock's time and prints its links or draws it to a
// PNG. Each path through it writes once and then reports an exit code once: 0, or 1 when the image
// cannot be written.
QByteArray timeText(const QDateTime &date)
{
    return date.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8();
}

// Full encoding percent-encodes spaces and non-ASCII characters, so a link stays one unbroken word
// on its output line.
QByteArray encoded(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded).toUtf8();
}

// Reads nothing but reloadAfter, which is why one template serves the timelines of both widgets.
// An unset time prints as "policy never".
template<typename Entry>
QByteArray policyLine(const Timeline<Entry> &timeline)
{
    // The explicit QByteArray gives both branches one type, and the parentheses let the newline
    // follow whichever is chosen.
    return (timeline.reloadAfter ? "policy after " + timeText(*timeline.reloadAfter)
                                 : QByteArray("policy never")) +
           '\n';
}

// Ends a render run. A null image and a failed save are reported alike, with a message and exit
// code 1, so a caller can tell failure from the code alone.
void writeImage(const QImage &image, const QString &outPath, const Out &out,
                const Finished &finished)
{
    // The null test comes first, so save is tried only on a real image. Naming the format means
    // the extension of outPath does not decide it.
    if (image.isNull() || !image.save(outPath, "PNG")) {
        out("cannot write " + outPath.toUtf8() + '\n');
        finished(1);
        return;
    }
    out("rendered " + outPath.toUtf8() + '\n');
    finished(0);
}

// "entry T | Today: a b | Tomorrow: | Later: c" for each entry of the board.
void runBoard(const DumpRequest &request, Out out, Finished finished)
{
    // These are references into the request, but the [=] lambda below captures the objects they
    // refer to by copy. The callback can therefore run after the request is gone; capturing by
    // reference would break that.
    const QString &mode = request.mode;
    const WidgetConfig &config = request.config;
    const WidgetColorScheme scheme = request.scheme;
    const QString &outPath = request.outPath;
    BoardWidgetProvider::timeline(
        config,
        [=](Timeline<BoardWidgetEntry> timeline) {
            if (mode == QLatin1String("--dump-timeline")) {
                QByteArray text;
                for (const BoardWidgetEntry &kept : timeline.entries) {
                    // Entries are printed in their shown form, the one the layout draws, so the
                    // dump matches what the widget displays at each entry's time.
                    const BoardWidgetEntry entry = BoardWidgetTimeline::shownEntry(kept);
                    text += "entry " + timeText(entry.date);
                    for (const BoardWidgetColumn &column : entry.columns) {
                        text += " | " + column.title.toUtf8() + ':';
                        for (const JVItem &item : column.items)
                            text += ' ' + item.identifier.toUtf8();
                    }
                    text += entry.emptyState ? " empty-state\n" : "\n";
                }
                out(text + policyLine(timeline));
                finished(0);
                return;
            }
            // A negative index means that no entry is current. A default entry then stands in,
            // because at() must not be called with an index outside the list.
            const qsizetype index = timeline.currentIndex(Clock::currentDateTime());
            const BoardWidgetEntry entry =
                index >= 0 ? BoardWidgetTimeline::shownEntry(timeline.entries.at(index))
                           : BoardWidgetEntry();
            if (mode == QLatin1String("--dump-links")) {
                QByteArray text =
                    "widget " +
                    encoded(WidgetLinks::viewUrl(entry.currentListIdentifier, entry.openView)) +
                    '\n';
                for (const BoardWidgetColumn &column : entry.columns) {
                    for (const JVItem &item : column.items) {
                        // Only task rows carry the list and a view, and that view is one higher
                        // than the one in the widget's own link: an openView of 0 goes out as 1.
                        const QUrl url = item.isTask
                                             ? WidgetLinks::taskRowUrl(item.identifier,
                                                                       entry.currentListIdentifier,
                                                                       entry.openView + 1)
                                             : WidgetLinks::eventRowUrl(item.identifier);
                        text += "row " + encoded(url) + '\n';
                        // Web links follow the row they belong to, so an item with two of them
                        // prints one "row" line and then two "web" lines.
                        for (const QUrl &web : WidgetLinks::webLinks(item))
                            text += "web " + encoded(web) + '\n';
                    }
                }
                // Printed once, after all columns, and also when no column has an item.
                text += "add " + WidgetLinks::openAddUrl().toString().toUtf8() + '\n';
                out(text);
                finished(0);
                return;
            }
            // Reached by any mode that is not one of the two dumps, not just by "--render". The
            // input step adds the settings and font measures that the layout needs to fit rows.
            writeImage(WidgetRender::renderLayout(
                           config, BoardWidgetView::layout(BoardWidgetView::input(entry, scheme))),
                       outPath, out, finished);
        },
        request.waitMs);
}

// "entry T list=L view=V item=I focus=F" for each entry of the Next widget.
void runNext(const DumpRequest &request, Out out, Finished finished)
{
    // As in runBoard, the lambda copies what these references name and so does not depend on the
    // request's lifetime.
    const QString &mode = request.mode;
    const WidgetConfig &config = request.config;
    const WidgetColorScheme scheme = request.scheme;
    const QString &outPath = request.outPath;
    NextWidgetProvider::timeline(
        config,
        [=](Timeline<NextWidgetEntry> timeline) {
            if (mode == QLatin1String("--dump-timeline")) {
                QByteArray text;
                for (const NextWidgetEntry &entry : timeline.entries) {
                    // Missing values print as "-", so each line keeps the same fields in the same
                    // order; an entry without item and focus date ends in "item=- focus=-".
                    text += "entry " + timeText(entry.date) +
                            " list=" + entry.currentListIdentifier.toUtf8() +
                            " view=" + QByteArray::number(entry.currentView) + " item=" +
                            (entry.item.identifier.isEmpty() ? QByteArray("-")
                                                             : entry.item.identifier.toUtf8()) +
                            " focus=" +
                            (entry.focusDate ? timeText(*entry.focusDate) : QByteArray("-"));
                    text += entry.emptyState ? " empty-state\n" : "\n";
                }
                out(text + policyLine(timeline));
                finished(0);
                return;
            }
            const qsizetype index = timeline.currentIndex(Clock::currentDateTime());
            const NextWidgetEntry entry =
                index >= 0 ? timeline.entries.at(index) : NextWidgetEntry();
            // Built before the mode is looked at because both remaining modes use it: the links
            // dumped below are read from the very map that a render would draw.
            const QVariantMap layout =
                NextWidgetView::layout(NextWidgetView::input(config.family, entry, scheme));
            if (mode == QLatin1String("--dump-links")) {
                QByteArray text =
                    "widget " + layout.value(QStringLiteral("link")).toString().toUtf8() + '\n';
                const QVariantMap task = layout.value(QStringLiteral("task")).toMap();
                const QVariantMap bar = layout.value(QStringLiteral("bar")).toMap();
                // A task in toggle mode has its identifier printed instead of a URL. Any other
                // non-empty task prints its URL, and an empty map prints no line at all.
                if (task.value(QStringLiteral("mode")) == QLatin1String("toggle"))
                    text += "toggle " +
                            task.value(QStringLiteral("identifier")).toString().toUtf8() + '\n';
                else if (!task.isEmpty())
                    text += "task " + task.value(QStringLiteral("url")).toString().toUtf8() + '\n';
                // The bar's two links are optional and independent, so each is printed only if its
                // key is present.
                if (bar.contains(QStringLiteral("webUrl")))
                    text += "web " + bar.value(QStringLiteral("webUrl")).toString().toUtf8() + '\n';
                if (bar.contains(QStringLiteral("forwardUrl")))
                    text += "forward " +
                            bar.value(QStringLiteral("forwardUrl")).toString().toUtf8() + '\n';
                out(text);
                finished(0);
                return;
            }
            writeImage(WidgetRender::renderLayout(config, layout), outPath, out, finished);
        },
        request.waitMs);
}

} // namespace

// Callers need this check before run, which does not repeat it.
bool handles(const QString &kind)
{
    return kind == BoardWidgetProvider::kKind || kind == NextWidgetProvider::kKind;
}

// Every kind other than the board's goes to the Next runner, so a kind that handles rejects must
// not be passed in. The two callbacks are taken by value and moved on to the runner.
void run(const DumpRequest &request, Out out, Finished finished)
{
    if (request.config.kind == BoardWidgetProvider::kKind)
        runBoard(request, std::move(out), std::move(finished));
    else
        runNext(request, std::move(out), std::move(finished));
}

} // namespace jv::BoardWidgetCommandLine
