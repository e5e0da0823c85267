// SPDX-License-Identifier: GPL-3.0-or-later

#include "SmartListPresets.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Describes the built-in smart lists through lookups by preset number: the rules each one starts
// with, and how it is named and displayed. The functions share no state, only the numbering from
// 0, so a preset must keep the same number in each switch and table. A number outside the range
// gives a fallback value and not an error. Translatable texts are looked up at the time of the
// call, in one fixed Qt translation context.
QString text(const char *source)
{
    return QCoreApplication::translate("Jorvane", source);
}

// Builds a rule from key and value pairs; a key given twice would keep its last value. Callers
// wrap whole numbers in qlonglong, so the QVariant holds a 64-bit integer and not an int.
QVariantMap rule(std::initializer_list<std::pair<const char *, QVariant>> fields)
{
    QVariantMap map;
    for (const auto &[key, value] : fields)
        map.insert(QString::fromLatin1(key), value);
    return map;
}

constexpr qlonglong kScheduled = 1;

} // namespace

// In a preset with several rules the first has neither isAnd nor order. Each later one has its
// position as order, counted from 1, and an isAnd that tells how it is joined: true for AND, false
// for OR.
QList<QVariantMap> SmartListPresets::filters(int preset)
{
    switch (preset) {
    case 0:
        return {rule({{"type", qlonglong(7)}, {"high", true}})};
    case 1:
        return {rule({{"type", kScheduled}, {"not", false}, {"overdue", true}})};
    case 2:
        return {rule({{"type", kScheduled}, {"not", false}, {"today", true}})};
    case 3:
        // Uses a range of one day where preset 2 uses the today flag; the descriptions present the
        // two as with and without overdue tasks.
        return {rule({{"type", kScheduled}, {"not", false}, {"ndays", qlonglong(1)}})};
    case 4:
        // Joined by OR, as the two rules name different days. The due key is the one behind Ignore
        // Start Date in the rule editor.
        return {rule({{"type", kScheduled}, {"not", false}, {"today", true}, {"due", true}}),
                rule({{"type", kScheduled},
                      {"tomorrow", true},
                      {"isAnd", false},
                      {"order", qlonglong(1)}})};
    case 5:
        return {rule({{"type", kScheduled}, {"not", false}, {"ndays", qlonglong(3)}})};
    case 6:
        // Reads in order as within 3 days, and not overdue, or today.
        return {rule({{"type", kScheduled}, {"not", false}, {"ndays", qlonglong(3)}}),
                rule({{"type", kScheduled},
                      {"not", true},
                      {"overdue", true},
                      {"isAnd", true},
                      {"order", qlonglong(1)}}),
                // Today's tasks stay, also those whose time has passed.
                rule({{"type", kScheduled},
                      {"today", true},
                      {"not", false},
                      {"isAnd", false},
                      {"order", qlonglong(2)}})};
    case 7:
        return {rule({{"type", qlonglong(4)}, {"count", qlonglong(10)}})};
    case 8:
        return {rule({{"type", qlonglong(9)}, {"count", qlonglong(10)}})};
    case 9:
        // A negative number of weeks reaches into the past. It lies within the -60 to 60 that the
        // rule editor offers, so the rule can be shown there.
        return {rule({{"type", kScheduled}, {"not", false}, {"nweeks", qlonglong(-2)}})};
    case 10:
        return {rule({{"type", qlonglong(6)}, {"text", QStringLiteral("#Later")}})};
    case 11:
        return {rule({{"type", qlonglong(6)}, {"text", QStringLiteral("#Later")}}),
                rule({{"type", qlonglong(6)},
                      {"text", QStringLiteral("@Home")},
                      {"isAnd", true},
                      {"order", qlonglong(1)}})};
    case 12:
        return {rule({{"type", qlonglong(6)}, {"text", QStringLiteral("#Later")}}),
                rule({{"type", qlonglong(6)},
                      {"text", QStringLiteral("#Hide")},
                      {"not", true},
                      {"isAnd", true},
                      {"order", qlonglong(1)}})};
    case 13:
        return {rule({{"type", kScheduled}, {"not", false}, {"count", qlonglong(5)}})};
    case 14:
        // The window is kept as hour and minute text next to the today flag; the rule editor shows
        // its time row only for Today and Tomorrow.
        return {rule({{"type", kScheduled},
                      {"not", false},
                      {"today", true},
                      {"startTime", QStringLiteral("09:00")},
                      {"endTime", QStringLiteral("12:00")}})};
    default:
        return {};
    }
}

// Puts titles together from separately translated words where it can. The tag titles stay
// untranslated, because they repeat the literal text that the rules of presets 10 to 12 contain.
QString SmartListPresets::title(int preset)
{
    const QString plus = QStringLiteral(" + ");
    switch (preset) {
    case 0:
        return text("High Priorities");
    case 1:
        return text("Overdue");
    case 2:
        return text("Today");
    case 3:
        return text("Today") + plus + text("Overdue");
    case 4:
        return text("Today") + plus + text("Tomorrow");
    case 5:
        // The placeholder is filled in after translation, so a translation has to keep %i. The 3
        // must match ndays in the rules of preset 5.
        return text("Within %i days").replace(QStringLiteral("%i"), QStringLiteral("3"));
    case 6:
        // Reuses the title of preset 5, which gives "Within 3 days & !Overdue" in English.
        return title(5) + QStringLiteral(" & !") + text("Overdue");
    case 7:
        return text("Recent");
    case 8:
        return text("Completed");
    case 9:
        return text("Tasks to rearrange");
    case 10:
        return QStringLiteral("#Later");
    case 11:
        return QStringLiteral("#Later @Home");
    case 12:
        return QStringLiteral("#Later !#Hide");
    case 13:
        return text("5 Scheduled tasks");
    case 14:
        return text("Today") + QStringLiteral(": ") + text("Morning");
    default:
        return {};
    }
}

QString SmartListPresets::description(int preset)
{
    // Holds source strings only, so the static table does not fix the language. It needs one entry
    // per preset, as the check below compares with count and not with the table's length.
    static const char *const descriptions[] = {
        "Tasks with High Priorities Only",
        "Overdue Tasks Only",
        "Tasks due today Only",
        "Tasks due today including overdue",
        "Tasks due today and tomorrow",
        "Tasks within 3 days",
        "Tasks within 3 days excluding overdue",
        "10 Recently Added Tasks",
        "10 Recently Completed Tasks",
        "Tasks with due date more than 2 weeks ago",
        "Tasks including #Later text",
        "Tasks including #Later and @Home text",
        "Tasks with #Later excluding #Hide text",
        "Upcoming 5 scheduled tasks",
        "Tasks during 9 ~ 12 today",
    };
    if (preset < 0 || preset >= count)
        return {};
    return text(descriptions[preset]);
}

// The whole condition is evaluated before the ?: picks a value, so 3 to 8, 13 and 14 give 10.
// Preset 9 gives 0, as does a number outside the range.
int SmartListPresets::defaultView(int preset)
{
    return (preset >= 3 && preset <= 8) || preset == 13 || preset == 14 ? 10 : 0;
}

int SmartListPresets::icon(int preset)
{
    // In preset order, with one entry for each number below count. Numbers outside the range get
    // 1, a value several presets use as well.
    static const int icons[] = {2, 5, 1, 1, 18, 1, 1, 8, 1, 1, 6, 6, 6, 11, 17};
    if (preset < 0 || preset >= count)
        return 1;
    return icons[preset];
}

// An empty result also covers numbers outside the range, so a caller has to check for a value
// before using it.
std::optional<QColor> SmartListPresets::color(int preset)
{
    switch (preset) {
    case 0:
        return QColor(251, 1, 91);
    case 1:
        return QColor(0, 115, 183);
    case 3:
        return QColor(134, 239, 109);
    case 5:
        return QColor(255, 146, 125);
    case 6:
        return QColor(129, 70, 10);
    case 7:
        return QColor(64, 139, 209);
    case 8:
        return QColor(152, 211, 159);
    case 9:
        return QColor(41, 123, 91);
    case 10:
        return QColor(164, 139, 209);
    case 11:
        return QColor(34, 239, 209);
    case 12:
        return QColor(124, 29, 29);
    case 13:
        return QColor(230, 103, 89);
    case 14:
        return QColor(221, 85, 0);
    default:
        return std::nullopt; // 2, 4: the application colour
    }
}

// False for preset 8 alone, the completed tasks; a number outside the range gives true.
bool SmartListPresets::showsCalendars(int preset)
{
    return preset != 8;
}

} // namespace jv
