// SPDX-License-Identifier: GPL-3.0-or-later

#include "itemstore/QuickActionMigration.h"

#include "model/DefaultQuickActions.h"
#include "model/JVUserValues.h"

#include <QSet>

namespace jv {

namespace {

using Step = QVariantMap;
using Steps = QList<Step>;

// Converts flat quick-action records into lists of steps, where a step is a map with a "type",
// often a "detailType", and a payload such as "text", "number" or "textArray".
// migrateQuickActionRecords() first asks currentAllowsMigration() whether the current value may be
// replaced, then runs each record through convert(), which builds its steps with the small
// helpers. The typed readers give none for a value of the wrong kind, and convert() decides for
// each field whether that drops the record or takes a default.
std::optional<qint64> integerOf(const QVariant &value)
{
    return SettingsValue::integer(value);
}

std::optional<QString> textOf(const QVariant &value)
{
    if (!SettingsValue::isText(value))
        return std::nullopt;
    return value.toString();
}

std::optional<bool> boolOf(const QVariant &value)
{
    // Strict on the type: a stored number 1 is no bool here, although QVariant would convert it.
    if (value.typeId() != QMetaType::Bool)
        return std::nullopt;
    return value.toBool();
}

// A step without "detailType"; the overload below adds that key, so an absent detail stays
// distinct from detail 0.
Step step(qint64 type)
{
    return {{QStringLiteral("type"), qlonglong(type)}};
}

Step step(qint64 type, qint64 detailType)
{
    Step result = step(type);
    result.insert(QStringLiteral("detailType"), qlonglong(detailType));
    return result;
}

// Takes the step by value, as the other with... helpers do, so calls can be nested and the
// caller's step stays unchanged.
Step withText(Step s, const QString &text)
{
    s.insert(QStringLiteral("text"), text);
    return s;
}

Step withNumber(Step s, qint64 number)
{
    s.insert(QStringLiteral("number"), qlonglong(number));
    return s;
}

// Lists of texts are kept as property lists hold them, so a quick action in memory equals the
// one read back from the settings.
Step withTexts(Step s, const QStringList &texts)
{
    QVariantList list;
    for (const QString &text : texts)
        list.append(text);
    s.insert(QStringLiteral("textArray"), list);
    return s;
}

// Maps a stored priority to the detail of a type 4 step. A missing priority gives 0 while a stored
// 0 gives 2, so the two must not be merged. For example 5 gives 4, 9 gives 3 and 1 gives 5.
qint64 priorityDetail(const std::optional<qint64> &priority)
{
    if (!priority)
        return 0;
    if (*priority == 0)
        return 2;
    if (*priority == 5)
        return 4;
    if (*priority >= 6)
        return 3;
    return 5;
}

// The date steps of a day offset: -9 to -1 name fixed days, 0 today, any other a number of
// days after today.
Steps dayOffsetSteps(const std::optional<qint64> &number)
{
    static const QHash<qint64, qint64> fixedDays = {{-9, 13}, {-8, 12}, {-7, 10}, {-6, 9}, {-5, 8},
                                                    {-4, 7},  {-3, 6},  {-2, 5},  {-1, 4}};
    // A missing number counts as today.
    if (!number || *number == 0)
        return {step(21, 0)};
    if (const auto it = fixedDays.constFind(*number); it != fixedDays.cend())
        return {step(21, *it)};
    // The base step for today comes before the offset: 3 gives (21, 0) and then (21, 105) with
    // number 3. An offset below -9 also ends here, since the table does not hold it.
    return {step(21, 0), withNumber(step(21, 105), *number)};
}

// A date and time of the new-task preset as steps of `type` (21 due, 22 start, 23 alert).
Steps presetDateSteps(const QVariantMap &record, qint64 type, const QString &dateKey,
                      const QString &timeKey)
{
    const std::optional<qint64> date = integerOf(record.value(dateKey));
    // Without a date the time is dropped too.
    if (!date)
        return {};
    // -100 is the value for no date, as in NewTaskDefaults, and it becomes the single detail -1.
    if (*date == -100)
        return {step(type, -1)};
    // Offsets are not looked up as fixed days here. A dueDate of 2 with dueTime "09:30" gives (21,
    // 0), (21, 105) with number 2, and (21, 1) with the text.
    Steps steps = {step(type, 0), withNumber(step(type, 105), *date)};
    if (const auto time = textOf(record.value(timeKey)))
        steps.append(withText(step(type, 1), *time));
    return steps;
}

// What one record turns into. Only kind 21 can set the title; an empty one means that the quick
// action gets no "title" entry.
struct Converted
{
    Steps steps;
    QString title;
};

// The steps of one record of kind 0 to 26; none when a required field is missing.
std::optional<Converted> convert(qint64 kind, const QVariantMap &record)
{
    const auto field = [&record](const char *key) {
        return record.value(QString::fromLatin1(key));
    };
    // Record kinds and step types are separate numberings: kind 0 gives a step of type 16, while
    // kind 16 gives one of type 0.
    switch (kind) {
    case 0:
        return Converted{{step(16)}, {}};
    case 1:
        return Converted{{step(4, priorityDetail(integerOf(field("priority"))))}, {}};
    case 2: {
        const auto tag = textOf(field("tag"));
        if (!tag)
            return std::nullopt;
        return Converted{{withText(step(5), *tag)}, {}};
    }
    case 3:
        return Converted{{step(21, 0)}, {}};
    case 4:
        return Converted{{step(21, 2)}, {}};
    case 5: {
        const auto lists = SettingsValue::textList(field("lists"));
        if (!lists)
            return std::nullopt;
        // An empty list of lists is valid and has its own detail 0, whereas an unreadable one
        // drops the record.
        if (lists->isEmpty())
            return Converted{{step(8, 0)}, {}};
        return Converted{{withTexts(step(8, 1), *lists)}, {}};
    }
    case 16:
        return Converted{{step(0, 0)}, {}};
    case 17: {
        const auto texts = SettingsValue::textList(field("array"));
        if (!texts)
            return std::nullopt;
        return Converted{{withTexts(step(6), *texts)}, {}};
    }
    case 18: {
        const auto time = textOf(field("time"));
        if (!time)
            return std::nullopt;
        Step s = withText(step(21, 1), *time);
        // Written only when true; the date kinds at the end also keep a stored false.
        if (boolOf(field("simple")).value_or(false))
            s.insert(QStringLiteral("simple"), true);
        return Converted{{s}, {}};
    }
    case 19: {
        Steps steps = dayOffsetSteps(integerOf(field("number")));
        if (const auto time = textOf(field("time")))
            steps.append(withText(step(21, 1), *time));
        return Converted{steps, {}};
    }
    case 20: {
        const std::optional<qint64> option = integerOf(field("option"));
        // Any option other than 1 or 2, or none at all, falls back to 0.
        const qint64 detail = option && (*option == 1 || *option == 2) ? *option : 0;
        return Converted{{step(20, detail)}, {}};
    }
    case 21: {
        // Every field of a preset is optional, so this kind never drops its record; the steps keep
        // the order in which they are appended here.
        Converted preset;
        if (const auto list = textOf(field("list")))
            preset.steps.append(withTexts(step(8, 1), {*list}));
        preset.steps +=
            presetDateSteps(record, 21, QStringLiteral("dueDate"), QStringLiteral("dueTime"));
        preset.steps +=
            presetDateSteps(record, 22, QStringLiteral("startDate"), QStringLiteral("startTime"));
        preset.steps +=
            presetDateSteps(record, 23, QStringLiteral("alertDate"), QStringLiteral("alertTime"));
        if (const auto title = textOf(field("title")); title && !title->isEmpty())
            preset.steps.append(withText(step(1), *title));
        if (const auto notes = textOf(field("notes")); notes && !notes->isEmpty())
            preset.steps.append(withText(step(2), *notes));
        if (const auto subtasks = SettingsValue::textList(field("subtasks"));
            subtasks && !subtasks->isEmpty())
            preset.steps.append(withTexts(step(3), *subtasks));
        if (const auto title = textOf(field("presetTitle")); title && !title->isEmpty())
            preset.title = *title;
        return preset;
    }
    case 22: {
        const QVariant rule = field("recurrenceRuleDict");
        if (!SettingsValue::isMap(rule))
            return std::nullopt;
        Step s = step(9);
        s.insert(QStringLiteral("recurrenceRuleDict"), rule);
        return Converted{{s}, {}};
    }
    case 23:
        return Converted{{step(19)}, {}};
    case 24: {
        const auto title = textOf(field("title"));
        if (!title)
            return std::nullopt;
        return Converted{{withText(step(10), *title)}, {}};
    }
    case 25:
        return Converted{{step(14)}, {}};
    case 26:
        return Converted{{step(7)}, {}};
    // The caller admits only 0 to 26, so just 6 to 15 arrive here. Adding 95 gives the detail:
    // kind 6 becomes 101 and kind 15 becomes 110. A missing number counts as 1.
    default:
        break;
    }
    // Kinds 6 to 15: a date some days, weeks or months on.
    Step s = withNumber(step(21, 95 + kind), integerOf(field("number")).value_or(1));
    if (const auto simple = boolOf(field("simple")))
        s.insert(QStringLiteral("simple"), *simple);
    return Converted{{s}, {}};
}

// Whether a stored quick action is a built-in one as it came: the same steps and the same
// "deselect" (its title is left out: it carries the language of the launch that made it).
bool isUntouchedBuiltIn(const QVariantMap &stored, const QVariantMap &builtIn)
{
    // A missing "deselect" converts to false, so it equals a stored false.
    return stored.value(QStringLiteral("actions")) == builtIn.value(QStringLiteral("actions")) &&
           stored.value(QStringLiteral("deselect")).toBool() ==
               builtIn.value(QStringLiteral("deselect")).toBool();
}

// Whether the value read under "jvQuickActions2" lets the conversion run: nothing usable, or
// the untouched built-in list of an earlier version: 27 entries ending in "Default24" whose
// other 26 are built-in ones, in the built-in order, unchanged. A list the user made or changed
// is never replaced.
bool currentAllowsMigration(const QVariant &current)
{
    const std::optional<QList<QVariantMap>> actions = SettingsValue::mapList(current);
    if (!actions)
        return true;
    // Also guards the fixed indexes used below.
    if (actions->size() != 27)
        return false;
    const auto identifierOf = [](const QVariantMap &quickAction) -> QString {
        const QVariant identifier = quickAction.value(QStringLiteral("identifier"));
        return SettingsValue::isText(identifier) ? identifier.toString() : QString();
    };
    if (identifierOf(actions->at(26)) != QLatin1String("Default24"))
        return false;
    const QVariantList builtIns = defaultQuickActions();
    qsizetype next = 0; // the built-in list is walked once, so the order must match
    for (qsizetype i = 0; i < 26; ++i) {
        const QString identifier = identifierOf(actions->at(i));
        // Skips built-ins that the stored list lacks. The position never goes back: stored B, A
        // against built-in A, B finds B, then runs off the end looking for A and refuses.
        while (next < builtIns.size() && identifierOf(builtIns.at(next).toMap()) != identifier)
            ++next;
        // The end test must stand before the comparison, which reads the built-in at this
        // position.
        if (identifier.isEmpty() || identifier == QLatin1String("Default24") ||
            next == builtIns.size() ||
            !isUntouchedBuiltIn(actions->at(i), builtIns.at(next).toMap()))
            return false;
        // Moves past the match, so a repeated entry cannot match the same built-in twice.
        ++next;
    }
    return true;
}

QSet<qint64> favouritePositions(const QVariant &value)
{
    QSet<qint64> positions;
    if (!SettingsValue::isList(value))
        return positions;
    const QVariantList elements = value.toList();
    for (const QVariant &element : elements) {
        const std::optional<qint64> position = integerOf(element);
        // One unreadable element discards all the positions, including those already collected.
        if (!position)
            return {};
        positions.insert(*position);
    }
    return positions;
}

} // namespace

std::optional<QuickActionMigration>
migrateQuickActionRecords(const QVariant &current, const QVariant &oldRecords,
                          const QVariant &oldFavourites,
                          const std::function<QString()> &newIdentifier)
{
    if (!currentAllowsMigration(current))
        return std::nullopt;
    const std::optional<QList<QVariantMap>> records = SettingsValue::mapList(oldRecords);
    if (!records)
        return std::nullopt;
    const QSet<qint64> favourites = favouritePositions(oldFavourites);

    QuickActionMigration result;
    // The index counts skipped records as well, because the favourites refer to positions in the
    // old array. If record 0 is skipped, favourite 1 still means record 1.
    for (qsizetype i = 0; i < records->size(); ++i) {
        const QVariantMap &record = records->at(i);
        const std::optional<qint64> kind = integerOf(record.value(QStringLiteral("type")));
        // Skipped before an identifier is made, so such a record leaves no favourite either.
        if (record.isEmpty() || !kind || *kind < 0 || *kind > 26)
            continue;
        const QString identifier = newIdentifier();
        if (favourites.contains(i))
            result.favourites.append(identifier);
        const std::optional<Converted> converted = convert(*kind, record);
        if (!converted)
            continue;
        QVariantList actions;
        for (const Step &s : converted->steps)
            actions.append(s);
        QVariantMap quickAction{{QStringLiteral("identifier"), identifier},
                                {QStringLiteral("actions"), actions}};
        if (!converted->title.isEmpty())
            quickAction.insert(QStringLiteral("title"), converted->title);
        result.quickActions.append(quickAction);
    }
    return result;
}

} // namespace jv
