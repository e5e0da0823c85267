// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/widgets/data/NextWidgetText.h"

#include "extensions/widgets/data/WidgetFormatter.h"
#include "extensions/widgets/data/WidgetItemTexts.h"
#include "model/ItemTags.h"
#include "platform/DateFormatter.h"

#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

#include <memory>
#include <vector>

namespace jv::NextWidgetText {

// The colour is written only together with a mark; when the result is empty, *color keeps what the
// caller had there.
QString priorityMark(const JVItem &item, QColor *color)
{
    if (item.priority == 0)
        return {};
    // Tested before the Exchange check, so an Exchange task still shows its red mark while the
    // lower marks are dropped.
    if (item.priority >= 1 && item.priority <= 4) {
        *color = QColor(Qt::red);
        return QStringLiteral("!!!");
    }
    if (isExchange(item))
        return {};
    *color = QColor(255, 149, 0);
    return item.priority == 5 ? QStringLiteral("!!") : QStringLiteral("!");
}

TaskText taskText(const JVItem &item, const QString &locale)
{
    TaskText text;
    text.priority = priorityMark(item, &text.priorityColor);
    text.title = item.title.isEmpty() ? QStringLiteral(" ") : item.title;
    text.notes = item.realNotes;
    // Trimmed so that a text of mere spaces counts as empty in the repeat and placeholder tests
    // below.
    text.date = WidgetItemTexts::dueDateSubtaskText(item, locale).trimmed();
    // The repeat flag goes with the date text and stays off when there is none.
    text.repeat = item.hasRecurrenceRules && !text.date.isEmpty();
    for (const Subtask &subtask : item.subtasks) {
        if (!subtask.completed) {
            text.subtask = QStringLiteral("\u2022 ") + subtask.title;
            break;
        }
    }
    text.placeholderLine = text.subtask.isEmpty() && text.notes.isEmpty() && text.date.isEmpty();
    return text;
}

QString relativeTimeText(const QDateTime &from, const QDateTime &now, const QString &locale)
{
    const qint64 seconds = from.secsTo(now);
    if (seconds < 0)
        return {};
    // Days are not wrapped, the smaller units are: 3900 seconds become 0 days, 1 hour, 5 minutes,
    // 0 seconds.
    const qint64 parts[] = {seconds / 86400, (seconds / 3600) % 24, (seconds / 60) % 60,
                            seconds % 60};
    UErrorCode status = U_ZERO_ERROR;
    const icu::MeasureUnit units[] = {icu::MeasureUnit::getDay(), icu::MeasureUnit::getHour(),
                                      icu::MeasureUnit::getMinute(), icu::MeasureUnit::getSecond()};
    qsizetype first = 0;
    // Stops at the seconds even if they are zero, so equal times still give a measure of 0
    // seconds.
    while (first < 3 && parts[first] == 0)
        ++first;
    std::vector<icu::Measure> measures;
    // icu::Measure takes ownership of the unit it is given, hence the clone of the array's
    // element.
    measures.emplace_back(icu::Formattable(int64_t(parts[first])), units[first].clone(), status);
    // Only the directly following unit is considered: 3605 seconds show one hour, and the 5
    // seconds are dropped because the minutes are zero.
    if (first < 3 && parts[first + 1] != 0)
        measures.emplace_back(icu::Formattable(int64_t(parts[first + 1])), units[first + 1].clone(),
                              status);
    const QByteArray name = WidgetFormatter::effectiveLocale(locale).toUtf8();
    icu::MeasureFormat format(icu::Locale(name.constData()), UMEASFMT_WIDTH_SHORT, status);
    // ICU calls leave a failed status in place, so this one check also covers the measures built
    // above.
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString out;
    icu::FieldPosition position;
    format.formatMeasures(measures.data(), int32_t(measures.size()), out, position, status);
    if (U_FAILURE(status))
        return {};
    // The length is passed along because the ICU buffer need not end in a null character.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(out.getBuffer()), out.length());
}

QString clockTimeText(const QDateTime &date, const QString &locale)
{
    DateFormatter formatter =
        DateFormatter::withStyles(DateFormatter::Style::None, DateFormatter::Style::Short);
    // With an empty locale the formatter keeps the one it was created with.
    if (!locale.isEmpty())
        formatter.setLocale(WidgetFormatter::effectiveLocale(locale));
    return formatter.string(date);
}

} // namespace jv::NextWidgetText
