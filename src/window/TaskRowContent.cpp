// SPDX-License-Identifier: GPL-3.0-or-later

#include "TaskRowContent.h"

#include "RowTexts.h"

#include "model/DateTexts.h"
#include "model/ItemStoreServices.h"
#include "model/ItemTags.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/PerItemData.h"
#include "model/ViewKind.h"
#include "platform/DateConversion.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace jv {

namespace {

// Works out what one row of the task list shows for an item: texts, colours, icons, links and
// spacing. The make method creates the row and passes it by reference through the helpers, which
// each fill a part of it. Tags are split off first because the title, the notes and the detail
// line depend on the result; then the task or event branch fills the row and returns its date
// text. The finishing step comes last, since it reads what the others wrote and clears what the
// list's options hide. Nothing is kept from one row to the next.
bool setting(SettingsKey key)
{
    return JVUser::shared().boolValue(key);
}

// A display option, or `fallback` when the list does not set it.
qint64 option(const QMap<QString, qint64> &appearance, const char *key, qint64 fallback)
{
    return appearance.value(QString::fromLatin1(key), fallback);
}

// Tells an option the list never set from one set to the same value as a fallback, which option()
// alone cannot do.
bool hasOption(const QMap<QString, qint64> &appearance, const char *key)
{
    return appearance.contains(QString::fromLatin1(key));
}

QString joinedLines(const QString &text)
{
    // The two-character break comes first in the pattern, so "\r\n" becomes one space and not two.
    // The expression is built once and reused for all rows.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks).join(QLatin1Char(' '));
}

// The first `length` characters of the text, not ending inside a surrogate pair, and an
// ellipsis when anything was left out.
QString shownPrefix(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // With a length of 5 and the first half of a pair at index 4, only 4 units are kept, so the
    // pair is dropped whole. The ellipsis is added on top, so a cut text can be one character
    // longer than the length asked for.
    if (length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length) + QChar(0x2026);
}

QString localizedToday()
{
    // Looked up in the "DateTexts" context and lowered, so callers must lower the date text as
    // well before they compare the two.
    return QCoreApplication::translate("DateTexts", "Today").toLower();
}

QString linkLabel(const QUrl &url)
{
    // The prefixes are tried in turn on the encoded form, and a link that fits none of them is
    // shown in full, as is one starting with "http" that has no host.
    const QString s = url.toString(QUrl::FullyEncoded);
    if (s.startsWith(QLatin1String("message:")))
        return QCoreApplication::translate("TaskRowContent", "Mail Link");
    if (s.startsWith(QLatin1String("mailto:")))
        return s.mid(7);
    if (s.startsWith(QLatin1String("notes:")))
        return QCoreApplication::translate("TaskRowContent", "Notes");
    // A "tel://" or "sms://" link reaches here as "tel:" or "sms:" (the number is kept as the
    // path, see ItemLinks), so the number is what follows the colon and any "//".
    if (s.startsWith(QLatin1String("tel:")) || s.startsWith(QLatin1String("sms:"))) {
        QString number = s.mid(4);
        if (number.startsWith(QLatin1String("//")))
            number = number.mid(2);
        return QUrl::fromPercentEncoding(number.toUtf8());
    }
    if (s.startsWith(QLatin1String("http")) && !url.host().isEmpty())
        return url.host();
    return s;
}

// "(" duration and subtask count ")" of the detail line.
QString otherTextFor(const JVItem &item, const QMap<QString, qint64> &appearance, QString started)
{
    const bool countShown = option(appearance, "subtasks", 1) != 0;
    const SubtaskProgress progress = subtaskProgress(item);
    // The text handed in has an opening bracket but no closing one, so that the count can still
    // join it. "(2h" with 1 of 3 subtasks done gives "(2h. 1/3)", no duration gives "(1/3)", no
    // subtasks gives "(2h)", and neither gives an empty text.
    QString text = std::move(started);
    if (countShown && progress.hasSubtasks) {
        // A future occurrence has nothing done yet, so its count starts at 0 whatever the item's
        // own progress says.
        const int done = item.isFutureRecurring ? 0 : progress.completed;
        const QString count = QString::number(done) + QLatin1Char('/') +
                              QString::number(progress.total) + QLatin1Char(')');
        text = text.isEmpty() ? QString(QLatin1Char('(') + count)
                              : QString(text + QStringLiteral(". ") + count);
    } else if (!text.isEmpty()) {
        text += QLatin1Char(')');
    }
    return text;
}

QString subtaskLines(const JVItem &item, const QMap<QString, qint64> &appearance,
                     bool showCompleted)
{
    // 0 shows no subtask, 1 the first, 2 up to three, and any other value, like the default 3, all
    // of them.
    const qint64 detail = option(appearance, "subtasksDetail", 3);
    if (detail == 0)
        return {};
    QStringList lines;
    bool cut = false;
    for (const Subtask &subtask : item.subtasks) {
        if (subtask.completed && !showCompleted)
            continue;
        // Tested before adding and after the completed ones were skipped, so the limit counts
        // shown lines only. With a limit of three, the cut is marked only when a fourth line would
        // really follow; exactly three subtasks get no mark.
        if ((detail == 1 && lines.size() == 1) || (detail == 2 && lines.size() == 3)) {
            cut = detail == 2;
            break;
        }
        lines << (subtask.completed ? QStringLiteral("\u25C9 ") : QStringLiteral("\u26AC ")) +
                     subtask.title;
    }
    // A cut happens only once three lines are in the list, so last() has an element to change.
    if (cut)
        lines.last() += QStringLiteral(" .. ");
    return lines.join(QLatin1Char('\n'));
}

using Color = TaskRowContent::Color;
using Icons = TaskRowContent::Icons;
using Metrics = TaskRowContent::Metrics;
using Options = TaskRowContent::Options;
using Place = TaskRowContent::Place;

// The vertical metrics and the colour box in place of the check box.
void setMetrics(TaskRowContent &row, const JVItem &item, const Options &options, bool hideTaskIcon)
{
    Metrics &m = row.metrics;
    // In both densities the last row of a section gets more room below it, 12 instead of 4 or 25
    // instead of 7. The colour box's bottom value follows from that and stays two less: 10 or 2,
    // 23 or 5. Change the numbers together, since the comparisons below repeat them.
    if (options.compact) {
        m = {4, options.isLastInSection ? 12 : 4, 36, hideTaskIcon ? 28 : 45, 2, 0};
        m.colorBoxBottom = m.bottom == 12 ? 10 : 2;
    } else {
        m = {7, options.isLastInSection ? 25 : 7, 44, hideTaskIcon ? 28 : 53, 4, 0};
        m.colorBoxBottom = m.bottom == 25 ? 23 : 5;
    }
    row.colorBox = hideTaskIcon;
    // Without check boxes a hollow box still tells a task from an event, whose box is not hollow.
    row.colorBoxHollow = hideTaskIcon && item.isTask;
}

// The title and the notes with the tags taken out of one of them, and the tags found.
struct TaggedTexts
{
    QString title;
    QString notes;
    QString tags;
};

TaggedTexts tagsOutOfTexts(const JVItem &item, const Options &options)
{
    const QMap<QString, qint64> &appearance = options.appearance;
    qint64 tagsType = option(appearance, "tagsType", 0);
    // Where the view is already sorted or grouped by tag, type 2 overrides the list's own option:
    // the tags are cut out of the text and not shown elsewhere. The sort key counts only outside
    // the board side views.
    if ((!isBoardSideCode(options.currentView) && options.initialSort == QLatin1String("tag")) ||
        isViewCode(options.currentView, ViewKind::BoardByTag))
        tagsType = 2;
    QString titleText = item.title;
    QString notesText = item.realNotes;
    QString tagsText;
    // Type 1 leaves the tags where they were written. Otherwise they are taken from either the
    // notes or the title, depending on the setting, and the other text stays as it is.
    if (tagsType != 1 && !options.tags.isEmpty()) {
        if (setting(SettingsKey::v3TagOnNotes))
            std::tie(notesText, tagsText) = splitTagsFromText(options.tags, item.realNotes);
        else
            std::tie(titleText, tagsText) = splitTagsFromText(options.tags, item.title);
        if (tagsType == 2)
            tagsText.clear();
    }
    // A title made only of tags is empty after the split; the single space keeps the row's title
    // from ever being empty.
    if (titleText.isEmpty())
        titleText = QStringLiteral(" ");
    return {titleText, notesText, tagsText};
}

// What the list's options ask of every row, read once for the row.
struct RowOptions
{
    // The tags split off the title or the notes, or empty when they stay in the text or are
    // hidden; they end up in the detail line.
    QString tagsText;
    qint64 dateFormat = 0;
    // For a task, 1 puts the time from start to due in the brackets and 2 the absolute date; an
    // event has brackets with 2 only.
    qint64 duration = 0;
    bool listNameLeftOut = false;
};

// The notes rule: the notes the row shows (their start, joined into one line unless the list
// keeps the line breaks), or the notes icon instead.
struct NotesRule
{
    // The list's raw "notes" option, with -1 when it is not set; finishRow reads it again to
    // choose visibility and line count.
    qint64 notesOption = -1;
    bool notesIconWanted = false;
    bool notesShown = false;
};

NotesRule applyNotesRule(TaskRowContent &row, const QString &notesText,
                         const QMap<QString, qint64> &appearance)
{
    NotesRule rule;
    rule.notesOption = option(appearance, "notes", -1);
    // Only 0 swaps the text for the icon. An unset option (-1) still fills in the text here, and
    // finishRow then keeps it hidden.
    if (rule.notesOption == 0) {
        rule.notesIconWanted = !notesText.isEmpty();
    } else if (!notesText.isEmpty()) {
        // The notes of a task may be megabytes long; the row lays out at most a screenful of
        // them, so only their start is taken (and joined into one line).
        const QString start = shownPrefix(notesText, TaskRowContent::kMaxShownNotesLength);
        row.notes = option(appearance, "notesLineBreak", 0) == 1 ? start : joinedLines(start);
        rule.notesShown = true;
    }
    return rule;
}

// An event's row; returns its date text.
QString fillEventRow(TaskRowContent &row, const JVItem &item, const Options &options,
                     const RowOptions &parts)
{
    const QDateTime now = options.now;
    const qint64 duration = parts.duration;
    Icons &icons = row.icons;
    if (item.tentative) {
        row.prefix = QStringLiteral("? ");
        row.prefixColor = Color::Red;
    }
    row.birthday = item.isBirthday;
    const QDateTime start = fromReferenceSeconds(item.startDateInt);
    // An all-day event's due value is taken as the moment after its last day. If it is midnight at
    // the start of the 3rd, one second less falls on the 2nd, so the event does not seem to reach
    // into the 3rd.
    const QDateTime end =
        fromReferenceSeconds(item.isAllDay ? item.dueDateInt - 1 : item.dueDateInt);
    row.checkImage = calendarEventImage();
    const QString datePart = rowDateText(item, {.dateFormat = int(parts.dateFormat),
                                                .sortKey = options.initialSort,
                                                .currentView = options.currentView,
                                                .eventStart = start,
                                                .eventEnd = end,
                                                .duration = int(duration),
                                                .sectionSubtitle = options.subtitle,
                                                .overdueDays = options.overdueDays});
    if (duration == 2)
        row.otherText = QLatin1Char('(') + rowAbsoluteDateText(item, start, end) + QLatin1Char(')');
    // Three cases: an event that has ended is dimmed throughout, one still to come uses the label
    // colour, and one under way takes the list's colour for its date and details. An event under
    // way whose date text is just the word for today keeps the label colour.
    if (end < now) {
        row.notesColor = row.dateColor = row.detailColor = row.otherColor = Color::Secondary;
        row.titleColor = row.iconTint = Color::Secondary;
    } else {
        row.notesColor = Color::Secondary;
        row.titleColor = Color::Label;
        row.iconTint = Color::List;
        Color texts = Color::Label;
        if (start < now && datePart.toLower() != localizedToday())
            texts = Color::List;
        row.dateColor = row.detailColor = row.otherColor = texts;
    }
    icons.repeat = !item.isBirthday && item.hasRecurrenceRules;
    icons.alarm = !setting(SettingsKey::dateTypeSimple) && item.hasTimeAlarm;
    // This has to follow the two icon lines above, because it takes back what they set: an all-day
    // event never shows the alarm icon, and with recurrence frequency 3 not the repeat icon
    // either.
    if (item.isAllDay) {
        if (item.recurrenceFrequency == 3)
            icons.repeat = false;
        icons.alarm = false;
    }
    QString location;
    if (!item.locationTitle.isEmpty()) {
        location = joinedLines(item.locationTitle);
        icons.location = true;
    }
    row.detailText = location;
    // Location and tags share the detail text with one space between them, and no stray space when
    // either is missing.
    if (!parts.tagsText.isEmpty())
        row.detailText = location.isEmpty() ? parts.tagsText
                                            : QString(location + QLatin1Char(' ') + parts.tagsText);
    return datePart;
}

// A task's priority mark, check image and colours (dimmed when done or a future occurrence).
void setTaskMarkAndColors(TaskRowContent &row, const JVItem &item)
{
    // 1 to 4 give three red marks, 5 two orange ones and 6 to 9 a single one. For Exchange items
    // the orange marks are left out, and 0 or a value above 9 has no mark.
    if (item.priority >= 1 && item.priority <= 4) {
        row.prefix = QStringLiteral("!!! ");
        row.prefixColor = Color::Red;
    } else if (item.priority >= 5 && item.priority <= 9 && !isExchange(item)) {
        row.prefix = item.priority == 5 ? QStringLiteral("!! ") : QStringLiteral("! ");
        row.prefixColor = Color::Orange;
    }
    const bool done = item.isCompleted;
    // Completion wins over a future occurrence, so a completed task's check image is never faded
    // to 0.2.
    const bool future = !done && item.isFutureRecurring;
    // A task waiting to be completed already shows the checked image, but its texts are not dimmed
    // until it counts as completed.
    row.checkImage = (done || item.pendingComplete) ? checkOnImage() : checkOffImage();
    row.checkOpacity = future ? 0.2 : 1.0;
    if (done)
        row.checkAccessibleValue = QCoreApplication::translate("TaskRowContent", "Completed");
    const bool dim = done || future;
    row.detailColor = dim ? Color::Secondary : Color::List;
    row.notesColor = row.subtasksColor = Color::Secondary;
    row.dateColor = row.otherColor = row.titleColor = dim ? Color::Secondary : Color::Label;
    row.iconTint = dim ? Color::Secondary : Color::List;
    // Must come after the priority's red or orange has been set, which it replaces.
    if (dim)
        row.prefixColor = Color::Secondary;
}

// An open task due before now is overdue unless its date text still says today.
void markOverdue(TaskRowContent &row, const JVItem &item, const QString &datePart,
                 const QDateTime &now)
{
    // A due value of 0 means no due date, so such a task is never overdue. The caller passes only
    // tasks that are not completed.
    if (item.dueDateInt != 0 && fromReferenceSeconds(item.dueDateInt) < now) {
        bool overdue = true;
        const QString today = localizedToday();
        const QString lowered = datePart.toLower();
        // With no date text to go by, local calendar days decide: at 15:00, a task due at 09:00
        // the same day is not overdue, while one due at 23:00 the day before is.
        if (datePart.isEmpty()) {
            overdue = fromReferenceSeconds(item.dueDateInt).toLocalTime().date() !=
                      now.toLocalTime().date();
        } else if (setting(SettingsKey::v3UseStartDate)) {
            // With start dates in use, the text may hold more than the due day, so only its end is
            // looked at. Without them the whole text must be the word for today.
            overdue = !(lowered.endsWith(today) || datePart.endsWith(QStringLiteral("~ ")));
        } else {
            overdue = lowered != today;
        }
        if (overdue) {
            row.overdue = true;
            // Replaces colours that setTaskMarkAndColors chose, so the two calls cannot change
            // places.
            row.dateColor = row.otherColor = Color::List;
            if (setting(SettingsKey::highlightOverdueTitle))
                row.titleColor = Color::HighlightTitle;
        }
    }
}

// The "(...)" of the detail line (duration and subtask count) and, for an open task, its
// subtask lines.
void setTaskOtherText(TaskRowContent &row, const JVItem &item, const Options &options,
                      qint64 duration)
{
    const QMap<QString, qint64> &appearance = options.appearance;
    const bool done = item.isCompleted;
    const bool future = !done && item.isFutureRecurring;
    if (!done) {
        QString started;
        if (item.dueDateInt != 0) {
            // The length needs both a start and a due date that differ; otherwise the brackets
            // hold only the subtask count, if there is one.
            if (duration == 1 && item.startDateInt != 0 && item.startDateInt != item.dueDateInt)
                started =
                    QLatin1Char('(') + shortDurationText(fromReferenceSeconds(item.startDateInt),
                                                         fromReferenceSeconds(item.dueDateInt));
            else if (duration == 2)
                started = QLatin1Char('(') + rowAbsoluteDateText(item, std::nullopt, std::nullopt);
        }
        row.otherText = otherTextFor(item, appearance, started);
        // A future occurrence shows the count alone, without the subtask lines, and so does a
        // completed task.
        if (!future)
            row.subtasks = subtaskLines(item, appearance, options.showCompleted);
    } else {
        // For a completed task the length (1) adds nothing, and the absolute date (2) is asked for
        // without looking at the due date first.
        const QString started =
            duration == 2
                ? QString(QLatin1Char('(') + rowAbsoluteDateText(item, std::nullopt, std::nullopt))
                : QString();
        row.otherText = otherTextFor(item, appearance, started);
    }
}

// A task's state icons, its attachment preview and its link strip.
void setTaskIconsAndLinks(TaskRowContent &row, const JVItem &item, const Options &options)
{
    const QMap<QString, qint64> &appearance = options.appearance;
    const bool future = !item.isCompleted && item.isFutureRecurring;
    Icons &icons = row.icons;
    icons.repeat = item.hasRecurrenceRules;
    icons.repeatAfter = PerItemData::repeatAfter(item) == 1;
    // A future occurrence hides its location and alarm icons but keeps the repeat icons.
    icons.location = item.hasLocation && !future;
    icons.alarm = !setting(SettingsKey::dateTypeSimple) && item.hasTimeAlarm && !future;
    // The two values are compared even when the alarm icon is off, so this flag alone does not
    // mean that the task has an alarm.
    icons.alarmDiff = item.alertInt != item.dueDateInt;
    if (!options.isSearchResult && hasAttachments(item)) {
        // The preview replaces the icon unless the list asks for the icon alone.
        if (option(appearance, "attachment", 0) == 10)
            icons.attachments = true;
        else
            row.attachmentPaths =
                ItemStoreServices::shared().attachmentsData().value(item.externalIdentifier);
    }

    // Search results get neither previews nor links. For other rows the value 10 leaves the link
    // strip out, as it leaves out the preview for attachments.
    if (!options.isSearchResult && option(appearance, "link", 0) != 10) {
        row.links = URLsCache(item);
        if (!row.links.isEmpty()) {
            // The index is taken only from a list that is not empty, so it always fits: with three
            // links it is 2 when the setting prefers the last one, and 0 otherwise.
            row.shownLink = setting(SettingsKey::urlFromNotesLast) ? int(row.links.size()) - 1 : 0;
            row.linkText = linkLabel(row.links.at(row.shownLink).url);
        }
    }
}

// A task's row; returns its date text.
QString fillTaskRow(TaskRowContent &row, const JVItem &item, const Options &options,
                    const RowOptions &parts)
{
    const QString datePart = rowDateText(item, {.dateFormat = int(parts.dateFormat),
                                                .sortKey = options.initialSort,
                                                .currentView = options.currentView,
                                                .duration = int(parts.duration),
                                                .sectionSubtitle = options.subtitle,
                                                .overdueDays = options.overdueDays});
    // The order matters: the date text comes first because the overdue check reads it, and the
    // base colours come before that check because it overwrites some of them.
    setTaskMarkAndColors(row, item);
    if (!item.isCompleted)
        markOverdue(row, item, datePart, options.now);
    setTaskOtherText(row, item, options, parts.duration);
    setTaskIconsAndLinks(row, item, options);
    const QString listName = parts.listNameLeftOut ? QString() : item.calendarTitle;
    row.detailText = listName;
    if (!parts.tagsText.isEmpty())
        row.detailText = listName.isEmpty() ? parts.tagsText
                                            : QString(listName + QLatin1Char(' ') + parts.tagsText);
    return datePart;
}

// Completion: which notes, date and icons the row shows where, and whether it has a detail line.
void finishRow(TaskRowContent &row, const NotesRule &notes, const QString &datePart,
               const QMap<QString, qint64> &appearance)
{
    const qint64 notesOption = notes.notesOption;
    const qint64 dateStatus = option(appearance, "dateStatus", 0);
    const qint64 iconStatus = option(appearance, "iconStatus", 0);
    Icons &icons = row.icons;
    // 1 allows one line, 2 three lines and 3 any number, which is written as 0. That 0 also skips
    // the shorter cut below, leaving the notes at the length applyNotesRule gave them.
    if (notesOption >= 1 && notesOption <= 3) {
        row.notesVisible = notes.notesShown;
        row.notesMaxLines = notesOption == 1 ? 1 : notesOption == 2 ? 3 : 0;
    } else if (notesOption == 0) {
        row.notesVisible = false;
    } else {
        // Without a known notes option the notes show like "no limit" when the list set one.
        row.notesVisible = notes.notesShown && hasOption(appearance, "notes");
    }
    // One or three lines of notes hold far fewer characters than a screenful.
    if (row.notesMaxLines > 0)
        row.notes =
            shownPrefix(row.notes, row.notesMaxLines * TaskRowContent::kMaxCharactersPerNotesLine);
    icons.notes = notes.notesIconWanted;
    if (!datePart.isEmpty()) {
        row.dateText = datePart;
        // 0 puts the date in the detail line and 1 at the right. Any other value hides it, and the
        // text is then cleared so that no date is left without a place.
        row.datePlace = dateStatus == 0   ? Place::Bottom
                        : dateStatus == 1 ? Place::Right
                                          : Place::None;
        if (row.datePlace == Place::None)
            row.dateText.clear();
    }
    row.iconPlace = iconStatus == 0 ? Place::Bottom : iconStatus == 1 ? Place::Right : Place::None;
    // Resets every icon at once, including the notes icon set above, so no icon may be set after
    // this.
    if (row.iconPlace == Place::None)
        icons = {};
    // Decided last, from the final texts and places. A date or icons at the right do not open a
    // detail line by themselves, but any detail text or bracketed text does.
    row.detailLineVisible = !row.detailText.isEmpty() || row.datePlace == Place::Bottom ||
                            (row.iconPlace == Place::Bottom && icons.any()) ||
                            !row.otherText.isEmpty();
}

} // namespace

TaskRowContent TaskRowContent::make(const JVItem &item, const Options &options)
{
    TaskRowContent row;
    const QMap<QString, qint64> &appearance = options.appearance;
    const bool hideTaskIcon = setting(SettingsKey::hideTaskIcon);
    row.isTask = item.isTask;

    // The icon setting is read once and handed on, so the spacing and the colour box agree for the
    // row.
    setMetrics(row, item, options, hideTaskIcon);

    // Tags out of the title or the notes.
    const TaggedTexts texts = tagsOutOfTexts(item, options);
    row.title = texts.title;

    RowOptions parts;
    parts.tagsText = texts.tags;
    parts.dateFormat = option(appearance, "dateFormat", 0);
    parts.duration = option(appearance, "duration", 0);
    // The list's name would tell nothing new when one list is shown or the rows are already sorted
    // or grouped by list; the list can also hide it with the value 1. Only task rows use this,
    // since events show their location there.
    parts.listNameLeftOut = options.isSingleList ||
                            (!isBoardSideCode(options.currentView) &&
                             options.initialSort == QLatin1String("listOrder")) ||
                            isViewCode(options.currentView, ViewKind::BoardByList) ||
                            option(appearance, "listNameHidden", 0) == 1;

    const qint64 titleLines = option(appearance, "title", -1);
    // 0 gives one line, 1 gives three, and anything else, unset included, the maximum. The line
    // count also sets how many characters are kept below.
    row.titleMaxLines = titleLines == 0 ? 1 : titleLines == 1 ? 3 : kMaxTitleLines;
    // A title of megabytes another program wrote is laid out only as far as the row shows it.
    row.title = shownPrefix(row.title, row.titleMaxLines * kMaxCharactersPerTitleLine);

    // Works on the notes left after the tags were split off and not on the item's own notes, so
    // hidden tags do not come back here.
    const NotesRule notes = applyNotesRule(row, texts.notes, appearance);

    const QString datePart = item.isTask ? fillTaskRow(row, item, options, parts)
                                         : fillEventRow(row, item, options, parts);

    // Needs the date text and the filled row, so it cannot move before the branch above.
    finishRow(row, notes, datePart, appearance);
    return row;
}

} // namespace jv
