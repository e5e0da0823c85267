// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/LocaleWords.h"

#include <unicode/ureldatefmt.h>

#include <memory>

namespace jv::LocaleWords {

namespace {

// Asks ICU for the relative word of one unit at a signed offset, and gives nothing on an ICU
// error, an empty text or one with digits. The three public functions after weekdayNames are thin
// wrappers that choose the unit and offset. The formatter is opened anew on each call and closed
// by its unique_ptr on every return path.
std::optional<QString> relative(const QLocale &locale, double offset, URelativeDateTimeUnit unit)
{
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = locale.name().toUtf8();
    std::unique_ptr<URelativeDateTimeFormatter, decltype(&ureldatefmt_close)> formatter(
        ureldatefmt_open(name.constData(), nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE,
                         &status),
        &ureldatefmt_close);
    if (U_FAILURE(status) || !formatter)
        return std::nullopt;
    UChar buffer[128];
    const int32_t length = ureldatefmt_format(formatter.get(), offset, unit, buffer, 128, &status);
    // A text of exactly 128 units has no terminator, which ICU reports as a warning, not a
    // failure; passing the length to fromUtf16 makes that harmless.
    if (U_FAILURE(status) || length <= 0 || length > 128)
        return std::nullopt;
    const QString word =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(buffer), length).toLower();
    for (const QChar c : word) {
        if (c.isDigit())
            return std::nullopt;
    }
    // Runs of white space, no-break spaces included, become one plain space.
    return word.simplified();
}

} // namespace

QStringList weekdayNames(const QLocale &locale, int day)
{
    QStringList names;
    const auto add = [&names](const QString &name) {
        const QString word = name.trimmed().toLower();
        // Comparing after lowering drops a short name equal to the full one. A day outside 1..7
        // has empty names, so the list stays empty.
        if (!word.isEmpty() && !names.contains(word))
            names.append(word);
    };
    add(locale.dayName(day, QLocale::LongFormat));
    const QString shortName = locale.dayName(day, QLocale::ShortFormat);
    add(shortName);
    if (shortName.endsWith(QLatin1Char('.')))
        add(shortName.chopped(1));
    return names;
}

std::optional<QString> relativeDay(const QLocale &locale, int offset)
{
    return relative(locale, offset, UDAT_REL_UNIT_DAY);
}

std::optional<QString> nextWeek(const QLocale &locale)
{
    return relative(locale, 1, UDAT_REL_UNIT_WEEK);
}

std::optional<QString> nextWeekday(const QLocale &locale, int day)
{
    // Qt's weekday order, Monday first.
    static const URelativeDateTimeUnit units[7] = {UDAT_REL_UNIT_MONDAY,    UDAT_REL_UNIT_TUESDAY,
                                                   UDAT_REL_UNIT_WEDNESDAY, UDAT_REL_UNIT_THURSDAY,
                                                   UDAT_REL_UNIT_FRIDAY,    UDAT_REL_UNIT_SATURDAY,
                                                   UDAT_REL_UNIT_SUNDAY};
    if (day < 1 || day > 7)
        return std::nullopt;
    // Offset 1 means the coming one; day 6 picks units[5], Saturday.
    return relative(locale, 1, units[day - 1]);
}

} // namespace jv::LocaleWords
