// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/todaywidget/TodayRowContent.h"

#include "itemstore/JVData.h"
#include "model/DateTexts.h"
#include "model/ItemTags.h"
#include "model/JVFormatter.h"
#include "model/JVItem.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/PerItemData.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Turns one item and a snapshot of the settings into the plain values a widget row draws: texts,
// colour roles, icon flags and image names. TodayRowOptions::fromSettings reads settings, view
// dates and the clock once, and configureTodayRow then works from that snapshot. It settles the
// title and notes limits, hands tasks to configureTask and events to configureEvent, and these
// pass the date text on to helpers that write into the same row. Order matters, because later
// steps overwrite colours that earlier ones set.
const QString kListColorDarkness = QStringLiteral("listColorDarkness");
const QString kRange = QStringLiteral(" ~ ");
const QString kComma = QStringLiteral(", ");

QString text(const char *english)
{
    return QCoreApplication::translate("TodayWidget", english);
}

// An option of "v3Appearance"; `absent` when the key is not there.
qint64 option(const TodayRowOptions &options, const char *key, qint64 absent)
{
    // A stored 0 is returned as 0, so callers can tell an option switched off from one never set,
    // which takes the caller's default.
    return options.appearance.value(QString::fromLatin1(key), absent);
}

QString timeText(const QDateTime &date)
{
    return JVFormatter::shared().timeFormatter().string(date);
}

QString dayText(const QDateTime &date)
{
    return JVFormatter::shared().dateOnlyRelativeFormatter().string(date);
}

QString dayTimeText(const QDateTime &date)
{
    return JVFormatter::shared().dateTimeRelativeFormatter().string(date);
}

// The subtask count "completed/all", or none without subtasks or with "subtasks" 0.
std::optional<QString> subtaskCount(const JVItem &item, const TodayRowOptions &options)
{
    // Counts show by default, since a missing "subtasks" key reads as 1.
    if (option(options, "subtasks", 1) == 0)
        return std::nullopt;
    const SubtaskProgress progress = subtaskProgress(item);
    if (!progress.hasSubtasks)
        return std::nullopt;
    return QString::number(progress.completed) + QLatin1Char('/') + QString::number(progress.total);
}

void completedDateLine(const JVItem &item, const TodayRowOptions &options, TodayWidgetRow &row)
{
    // The date here is the completion moment, not the due date, with a count such as " (3/3)"
    // added when the item has subtasks.
    QString date = dayTimeText(fromReferenceSeconds(item.completionDateInt));
    if (const auto count = subtaskCount(item, options))
        date += QStringLiteral(" (") + *count + QLatin1Char(')');
    row.date = date;
    row.dateShown = !date.isEmpty();
}

// Builds the date in three steps: the due text, an optional duration and an optional subtask
// count. The last two share one pair of brackets, so the flag `open` carries the unclosed bracket
// from one step to the next. It may also overwrite row.dateColor and row.titleColor, so the caller
// has to set their defaults first.
void openDateLine(const JVItem &item, const TodayRowOptions &options, TodayWidgetRow &row)
{
    QString date;
    bool open = false;
    if (item.dueDateInt != 0) {
        const QDateTime due = fromReferenceSeconds(item.dueDateInt);
        // Without an anchor neither the due text nor the overdue colours are set, yet the duration
        // and the count can still appear.
        if (options.anchor) {
            // The "Overdue" wording compares with the start of the shown period, while the colour
            // below compares with today or now. A task due at 09:00 today, seen at 10:00 in a
            // period that began at midnight, keeps its normal date text but gets the overdue
            // colour.
            if (*options.anchor > due) {
                date = text("Overdue") + QStringLiteral(": ") + relativeDateText(due);
            } else if (option(options, "dateFormat", 0) == 1) {
                date = item.isAllDay ? relativeDateText(due)
                                     : QString(relativeDateText(due) + kComma + timeText(due));
            } else {
                date = item.isAllDay ? dayText(due) : dayTimeText(due);
            }
            // Past its due day (all-day) or its due moment (timed), by the dates themselves.
            const bool overdue = item.isAllDay
                                     ? options.today && due.toLocalTime().date() < *options.today
                                     : due < options.now;
            if (overdue) {
                row.dateColor = TodayColor::List;
                if (options.highlightOverdueTitle)
                    row.titleColor = TodayColor::HighlightRed;
            }
        }
        // A duration needs two different, non-zero dates. Its bracket stays open so that a count
        // can join it, as in " (<duration>. 1/3)"; with no count, the final branch closes it.
        if (option(options, "duration", 1) != 0 && item.startDateInt != 0 &&
            item.startDateInt != item.dueDateInt) {
            date += QStringLiteral(" (") +
                    shortDurationText(fromReferenceSeconds(item.startDateInt), due);
            open = true;
        }
    }
    if (const auto count = subtaskCount(item, options))
        date += (open ? QStringLiteral(". ") : QStringLiteral(" (")) + *count + QLatin1Char(')');
    else if (open)
        date += QLatin1Char(')');
    row.date = date;
    row.dateShown = !date.isEmpty();
}

void eventDateLine(const JVItem &item, const TodayRowOptions &options, const QDateTime &start,
                   const QDateTime &last, TodayWidgetRow &row)
{
    // Days are compared by their formatted text, so two moments count as the same day exactly when
    // dayText writes them alike.
    const QString s1 = dayText(start);
    const QString s2 = dayText(last);
    const bool sameDay = s1 == s2;
    // "dateFormat" 1 affects only events within one day; a span over several days uses the dayText
    // or dayTimeText form at both ends.
    const bool relative = option(options, "dateFormat", 0) == 1;
    if (!item.isAllDay) {
        if (sameDay && relative)
            row.date = relativeDateText(start) + kComma + timeText(start) + kRange + timeText(last);
        else if (sameDay)
            row.date = dayTimeText(start) + kRange + timeText(last);
        else
            row.date = dayTimeText(start) + kRange + dayTimeText(last);
    } else if (sameDay) {
        row.date = relative ? relativeDateText(start) : s1;
    } else {
        row.date = s1 + kRange + s2;
    }
    row.dateShown = true;
}

// Fills the parts of a row that are particular to tasks. The marker comes first because the
// completed branch then greys its colour, and the date helpers run last in their branch because
// they build on the colours set there.
void configureTask(const JVItem &item, const TodayRowOptions &options, TodayWidgetRow &row)
{
    // Exchange items get a marker for priorities below 5 only, so priority 5 gives none here but
    // "!! " on other items. "!!! " keeps the row's default red in both cases.
    if (isExchange(item)) {
        if (item.priority != 0 && item.priority < 5)
            row.marker = QStringLiteral("!!! ");
    } else if (item.priority == 5) {
        row.marker = QStringLiteral("!! ");
        row.markerColor = TodayColor::Orange;
    } else if (item.priority > 5) {
        // A larger number means a lower priority: 7 gives "! ", 5 gives "!! " and 3 gives "!!! ".
        row.marker = QStringLiteral("! ");
        row.markerColor = TodayColor::Orange;
    } else if (item.priority != 0) {
        row.marker = QStringLiteral("!!! ");
    }

    if (item.isCompleted) {
        row.checkImage = todayCheckOnImage(options.taskIcon);
        row.detailColor = TodayColor::Secondary;
        row.dateColor = TodayColor::Secondary;
        row.iconColor = TodayColor::Secondary;
        row.markerColor = TodayColor::Secondary;
        row.titleColor = TodayColor::Secondary;
        completedDateLine(item, options, row);
        row.isCompleted = true;
    } else {
        row.isCompleted = false;
        // A task waiting to be completed already shows the ticked image, but isCompleted stays
        // false and it keeps the colours and date line of an open task.
        row.checkImage = item.pendingComplete ? todayCheckOnImage(options.taskIcon)
                                              : todayCheckOffImage(options.taskIcon);
        row.detailColor = TodayColor::List;
        row.dateColor = TodayColor::Secondary;
        row.iconColor = TodayColor::List;
        row.titleColor = TodayColor::Label;
        // Must follow the colour assignments above, since an overdue task replaces dateColor and
        // perhaps titleColor.
        openDateLine(item, options, row);
    }

    if (item.hasRecurrenceRules) {
        // The two repeat icons exclude each other: one stands for repeating after completion, the
        // other for every other rule.
        const bool afterCompletion = PerItemData::repeatAfter(item) == 1;
        row.repeatIcon = !afterCompletion;
        row.repeatAfterIcon = afterCompletion;
    }
    row.locationIcon = item.hasLocation;
    if (!options.dateTypeSimple && item.hasTimeAlarm) {
        // An alarm set exactly at the due moment gets the plain icon, one at any other time the
        // second icon. The simple date type hides both.
        row.alarmIcon = item.alertInt == item.dueDateInt;
        row.alarmDiffIcon = !row.alarmIcon;
    }
    row.attachmentsIcon = hasAttachments(item);
    row.detail = item.calendarTitle;
}

void configureEvent(const JVItem &item, const TodayRowOptions &options, TodayWidgetRow &row)
{
    if (item.tentative)
        row.marker = QStringLiteral("? ");
    const QDateTime start = fromReferenceSeconds(item.startDateInt);
    const QDateTime end = fromReferenceSeconds(item.dueDateInt);
    // An all-day end is pulled back by one second so that a midnight end counts to the day before.
    // From 3 June 00:00 to 4 June 00:00, `last` is 3 June 23:59:59, and the row shows one day
    // instead of two.
    const QDateTime last = item.isAllDay ? end.addSecs(-1) : end;
    // Uses the adjusted end, so an all-day event turns grey once its last second has passed.
    const bool ended = last < options.now;
    row.detailColor = TodayColor::Secondary;
    row.dateColor = TodayColor::Secondary;
    row.iconColor = TodayColor::Secondary;
    row.titleColor = ended ? TodayColor::Secondary : TodayColor::Label;
    row.checkImage = options.eventIcon2 ? QStringLiteral("CalEvent2") : QStringLiteral("CalEvent");
    eventDateLine(item, options, start, last, row);
    // A birthday shows its own icon in place of the repeat icon, even when the item has recurrence
    // rules.
    if (item.isBirthday)
        row.birthdayIcon = true;
    else
        row.repeatIcon = item.hasRecurrenceRules;
    row.alarmIcon = !options.dateTypeSimple && item.hasTimeAlarm;
    // For events the location text drives both the detail line and the icon, whereas tasks use
    // hasLocation for the icon and the list title for the detail.
    if (item.locationTitle.isEmpty()) {
        row.detail.clear();
        row.locationIcon = false;
    } else {
        row.detail = todayOneLine(item.locationTitle);
        row.locationIcon = true;
    }
}

} // namespace

QColor widgetListColor(const QColor &color, const QVariant &darkness)
{
    const std::optional<qint64> value = SettingsValue::integer(darkness);
    if (!value || *value == 0)
        return color;
    // Colours kept in another model, such as HSV, are converted first so that the factor applies
    // to real red, green and blue parts. An invalid colour stays invalid and is handed back as it
    // came.
    const QColor rgb = color.toRgb();
    if (!rgb.isValid())
        return color;
    return QColor::fromRgbF(float(rgb.redF() * 0.6), float(rgb.greenF() * 0.6),
                            float(rgb.blueF() * 0.6), 1.0f);
}

// Reads the setting on each call. Rows use the other overload with the value held in
// TodayRowOptions, so a whole set of rows needs one read.
QColor widgetListColor(const QColor &color)
{
    return widgetListColor(
        color, JVUser::shared().dictionary(SettingsKey::v3Widget).value(kListColorDarkness));
}

QString todayCheckOnImage(qint64 taskIcon)
{
    return taskIcon == 1   ? QStringLiteral("CheckOnThick")
           : taskIcon == 2 ? QStringLiteral("CheckOnBox")
                           : QStringLiteral("CheckOn");
}

QString todayCheckOffImage(qint64 taskIcon)
{
    return taskIcon == 1   ? QStringLiteral("CheckOffThick")
           : taskIcon == 2 ? QStringLiteral("CheckOffBox")
                           : QStringLiteral("CheckOff");
}

QString todayOneLine(const QString &text)
{
    // Works on a copy, so the caller's text is untouched. Characters are replaced one for one and
    // the length stays the same, which means that CR LF becomes two blanks.
    QString line = text;
    for (QChar &c : line) {
        const char16_t u = c.unicode();
        if ((u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029)
            c = QLatin1Char(' ');
    }
    return line;
}

TodayRowOptions TodayRowOptions::fromSettings(int currentView)
{
    JVUser &user = JVUser::shared();
    TodayRowOptions options;
    const QVariant appearance = user.object(SettingsKey::v3Appearance);
    // Anything but a map leaves `appearance` empty, and every option then falls back to the
    // default given at its point of use.
    if (SettingsValue::isMap(appearance))
        options.appearance = SettingsValue::integerEntries(appearance.toMap());
    options.highlightOverdueTitle = user.boolValue(SettingsKey::highlightOverdueTitle);
    options.dateTypeSimple = user.boolValue(SettingsKey::dateTypeSimple);
    options.taskIcon = user.integer(SettingsKey::taskIcon);
    options.eventIcon2 = user.boolValue(SettingsKey::v3JV2EventIcon);
    options.listColorDarkness = user.dictionary(SettingsKey::v3Widget).value(kListColorDarkness);
    options.currentView = currentView;
    const JVData &data = JVData::shared();
    // The anchor depends on the view, so options built for one view must not be reused for
    // another.
    options.anchor = data.rangeStartDate(viewKindFromCode(currentView));
    // `today` stays empty while the store has no date for it, and all-day tasks are then not
    // coloured as overdue.
    if (data.today())
        options.today = data.today()->toLocalTime().date();
    // Taken once, so rows built from the same options agree on what is past. It goes through
    // Clock, which lets an installed manual clock decide the moment.
    options.now = Clock::currentDateTime();
    return options;
}

TodayWidgetRow configureTodayRow(const JVItem &item, const TodayRowOptions &options)
{
    TodayWidgetRow row;
    row.calendarColor = widgetListColor(calendarColor(item), options.listColorDarkness);
    // A missing "title" reads as 2 and allows ten lines; 0 and 1 both mean a single line.
    const qint64 title = option(options, "title", 2);
    row.titleMaxLines = (title == 0 || title == 1) ? 1 : TodayWidgetRow::kMaxTitleLines;
    row.currentIdentifier = item.isTask ? item.identifier : QString();

    const bool notesLine = option(options, "notes", 1) != 0;
    const bool notesIconOff = option(options, "notesIcon", 1) == 0;
    // Both flags start as hidden, so an item without notes shows neither line nor icon. With
    // notes, the line follows "notes" and the icon follows "notesIcon", and both can appear
    // together.
    bool hideLine = true;
    bool hideIcon = true;
    if (!notesLine) {
        hideIcon = notesIconOff || item.realNotes.isEmpty();
    } else if (!item.realNotes.isEmpty()) {
        // Line breaks survive only when "notesLineBreak" is 1; the delegate still flattens the
        // text when it draws.
        row.notes = option(options, "notesLineBreak", 0) == 1 ? item.realNotes
                                                              : todayOneLine(item.realNotes);
        hideLine = false;
        hideIcon = notesIconOff;
    }

    if (item.isTask)
        configureTask(item, options, row);
    else
        configureEvent(item, options, row);

    row.notesShown = notesLine && !hideLine;
    row.notesIcon = !hideIcon;
    if (!item.isTask)
        row.attachmentsIcon = false;
    row.title = item.title;
    // The limit grows with the permitted lines: 500 characters for one line, 5000 for ten. A title
    // of exactly 500 characters stays whole, while one of 501 is cut to 500 plus the ellipsis.
    if (qsizetype shown = row.titleMaxLines * TodayWidgetRow::kMaxTitleCharactersPerLine;
        row.title.size() > shown) {
        // If the cut would fall inside a surrogate pair, one unit less is kept, so that no half
        // character stands before the ellipsis.
        if (row.title.at(shown - 1).isHighSurrogate())
            --shown;
        row.title = row.title.left(shown) + QChar(0x2026);
    }
    return row;
}

} // namespace jv
