// SPDX-License-Identifier: GPL-3.0-or-later

#include "ListEditorOptions.h"

#include "model/ColorStrings.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace jv {

namespace {

// Translates between the values the list editors store and what their pop-ups show: titles,
// indexes and descriptions. Nothing is cached here: recent colours, recent sort orders and
// task-display presets are read from the JVUser settings on each call, and recording one reads the
// stored list, moves the entry to the front, trims the list and writes it back. Pop-up indexes are
// positions in the title lists, so titles, presets and codes must keep matching orders. Stored
// entries of an unexpected type are dropped or make their list unreadable, without an error.
QString text(const char *source)
{
    return QCoreApplication::translate("Jorvane", source);
}

constexpr SettingsKey kPrevColors = SettingsKey::prevColors;
constexpr SettingsKey kPrevSortOptions = SettingsKey::prevSortOptions;
constexpr SettingsKey kTaskDisplayOptions = SettingsKey::userTaskDisplayOptions;

// A list of texts, or none when the value is anything else.
std::optional<QStringList> textList(const QVariant &value)
{
    // Both list types are accepted, but a single entry that isn't text rejects the whole list:
    // ("a", 1) gives none, not ("a").
    if (value.typeId() != QMetaType::QVariantList && value.typeId() != QMetaType::QStringList)
        return std::nullopt;
    QStringList texts;
    for (const QVariant &entry : value.toList()) {
        if (entry.typeId() != QMetaType::QString)
            return std::nullopt;
        texts.append(entry.toString());
    }
    return texts;
}

// Builds a list of plain text variants, a form that textList() reads back.
QVariantList textsValue(const QStringList &texts)
{
    QVariantList value;
    for (const QString &t : texts)
        value.append(t);
    return value;
}

QString sortKeyTitle(const QString &key)
{
    const std::pair<const char *, const char *> keys[] = {{"dateA", "Due Date"},
                                                          {"dateB", "Due Date"},
                                                          {"priority", "Priority"},
                                                          {"sort", "Manual sort"},
                                                          {"listOrder", "List Order"},
                                                          {"createdTimeA", "Created Time"},
                                                          {"createdTimeB", "Created Time"},
                                                          {"alphabetA", "Alphabet"},
                                                          {"alphabetB", "Alphabet"},
                                                          {"alertA", "Alert"},
                                                          {"alertB", "Alert"},
                                                          {"tag", "Tag"}};
    for (const auto &[name, title] : keys) {
        if (key == QLatin1String(name)) {
            QString shown = text(title);
            // A key ending in B is the reversed order of its A twin: "dateB" is shown as "Due
            // Date(R)".
            if (key.endsWith(QLatin1Char('B')))
                shown += QStringLiteral("(R)");
            return shown;
        }
    }
    return {};
}

QList<QVariantMap> taskDisplayOptions()
{
    QList<QVariantMap> options;
    for (const QVariant &entry : JVUser::shared().array(kTaskDisplayOptions)) {
        if (entry.typeId() == QMetaType::QVariantMap)
            options.append(entry.toMap());
    }
    return options;
}

const QString kArrow = QStringLiteral(" \u2192 ");

} // namespace

QStringList ListEditorOptions::withRecentColor(QStringList colors, const QString &color)
{
    // Removing before prepending moves a colour used again to the front instead of doubling it:
    // (a, b, c) with c becomes (c, a, b).
    colors.removeOne(color);
    colors.prepend(color);
    return colors.mid(0, keptColors);
}

QStringList ListEditorOptions::previousColors()
{
    return textList(JVUser::shared().object(kPrevColors)).value_or(QStringList());
}

void ListEditorOptions::recordPreviousColor(const QColor &color)
{
    // toRgb() brings a colour held as HSV or CMYK to RGB before it becomes text; repeats are found
    // by comparing that text.
    const QStringList colors =
        withRecentColor(previousColors(), ColorStrings::colorString(color.toRgb()));
    JVUser::shared().setValue(kPrevColors, textsValue(colors));
}

QList<QStringList> ListEditorOptions::withRecentSortOption(QList<QStringList> options,
                                                           const QStringList &keys)
{
    options.removeOne(keys);
    // Makes room for the new order: five others are cut to four, so five remain after the prepend.
    // An order that was already among the five has just been removed, so nothing else is lost.
    if (options.size() >= keptSortOptions)
        options = options.mid(0, keptSortOptions - 1);
    options.prepend(keys);
    return options;
}

QList<QStringList> ListEditorOptions::previousSortOptions()
{
    QList<QStringList> options;
    const QVariant value = JVUser::shared().object(kPrevSortOptions);
    if (value.typeId() != QMetaType::QVariantList)
        return options;
    // Unlike a bad entry inside one order, a bad order is skipped alone and the others are kept.
    for (const QVariant &entry : value.toList()) {
        if (const std::optional<QStringList> keys = textList(entry))
            options.append(*keys);
    }
    return options;
}

void ListEditorOptions::recordPreviousSortOption(const QStringList &keys)
{
    QVariantList value;
    // Each order is wrapped in a QVariant because appending a QVariantList directly would splice
    // its keys into the outer list, and previousSortOptions() would find no nested lists.
    for (const QStringList &option : withRecentSortOption(previousSortOptions(), keys))
        value.append(QVariant(textsValue(option)));
    JVUser::shared().setValue(kPrevSortOptions, value);
}

QStringList ListEditorOptions::sortOptionTitles()
{
    return {text("Default"),    text("Due Date"), text("Priority"),
            text("List Order"), text("Tag"),      text("Custom")};
}

QStringList ListEditorOptions::sortPreset(int index)
{
    // The presets share these last keys; the chosen key leads and the others break ties.
    const QString tail[] = {QStringLiteral("sort"), QStringLiteral("createdTimeA")};
    switch (index) {
    case 1:
        return {QStringLiteral("dateA"), QStringLiteral("priority"), QStringLiteral("listOrder"),
                tail[0], tail[1]};
    case 2:
        return {QStringLiteral("priority"), QStringLiteral("dateA"), QStringLiteral("listOrder"),
                tail[0], tail[1]};
    case 3:
        return {QStringLiteral("listOrder"), QStringLiteral("dateA"), QStringLiteral("priority"),
                tail[0], tail[1]};
    case 4:
        return {QStringLiteral("tag"), QStringLiteral("dateA"), QStringLiteral("priority"), tail[0],
                tail[1]};
    // Default (0) and Custom (5) have no fixed keys.
    default:
        return {};
    }
}

QString ListEditorOptions::sortKeysDescription(const QStringList &keys)
{
    QString description;
    for (const QString &key : keys) {
        if (!description.isEmpty())
            description += kArrow;
        description += sortKeyTitle(key);
    }
    return description;
}

// Finds the preset by exact comparison, key order included. The keys of preset 2 give 2, but the
// same keys with "dateB" for "dateA" give 5, Custom, as does an empty list.
int ListEditorOptions::sortOptionIndex(const std::optional<QStringList> &sorts)
{
    if (!sorts)
        return 0;
    for (int index = 1; index <= 4; ++index) {
        if (*sorts == sortPreset(index))
            return index;
    }
    return 5;
}

std::optional<QString>
ListEditorOptions::sortOptionDescription(int index, const std::optional<QStringList> &sorts)
{
    // Every word gets an arrow in front, the first too, so the line reads as a continuation of the
    // selected option's title.
    const auto tieBreaks = [](std::initializer_list<const char *> words) {
        QString line;
        for (const char *word : words)
            line += kArrow + text(word);
        return line;
    };
    switch (index) {
    case 1:
        return tieBreaks({"Priority", "List Order", "Manual sort"});
    case 2:
        return tieBreaks({"Due Date", "List Order", "Manual sort"});
    // Presets 3 and 4 differ only in their leading key, so their tie-breaks are the same.
    case 3:
    case 4:
        return tieBreaks({"Due Date", "Priority", "Manual sort"});
    case 5:
        if (!sorts)
            return std::nullopt;
        return sortKeysDescription(*sorts);
    // An empty text, as for Default, isn't the same as none: none leaves the shown text as it is.
    default:
        return QString();
    }
}

// The number of items returned (6, 2, 1 or 0) is what sectionOrderChoice() goes by, and an item's
// position plus 10 is its code, so adding or moving an item changes what stored codes mean.
QStringList ListEditorOptions::sectionOrderItems(const std::optional<QStringList> &sorts,
                                                 bool separateEvents)
{
    if (!sorts || sorts->isEmpty())
        return {text("None")};
    const QString first = sorts->constFirst();
    const QString events = text("Calendar Events");
    const auto joined = [](const QStringList &words) { return words.join(kArrow); };
    if (first == QLatin1String("dateA") || first == QLatin1String("dateB")) {
        const QString due = text("Due Date");
        const QString undated = text("Undated");
        if (!separateEvents)
            return {joined({due, undated}), joined({undated, due})};
        return {joined({due, undated, events}), joined({events, due, undated}),
                joined({undated, due, events}), joined({undated, events, due}),
                joined({due, events, undated}), joined({events, undated, due})};
    }
    QString word;
    if (first == QLatin1String("priority"))
        word = text("Priorities");
    else if (first == QLatin1String("listOrder"))
        word = text("List Order");
    else if (first == QLatin1String("tag"))
        word = text("Tag");
    else
        return {};
    // Without a separate events section there is only one block, hence nothing to order.
    if (!separateEvents)
        return {text("None")};
    return {joined({word, events}), joined({events, word})};
}

ListEditorOptions::SectionOrderChoice ListEditorOptions::sectionOrderChoice(qsizetype itemCount,
                                                                            int code)
{
    // With six items, code 13 selects item 3. A code outside 10 to 15 selects nothing but is kept.
    if (itemCount == 6) {
        if (code >= 10 && code <= 15)
            return {code - 10, code};
        return {std::nullopt, code};
    }
    // With two items, every code but 11 falls back to 10, so a 14 chosen among six items becomes
    // item 0 with code 10.
    if (itemCount == 2) {
        if (code == 11)
            return {1, 11};
        return {0, 10};
    }
    return {std::nullopt, code};
}

QStringList ListEditorOptions::defaultViewTitles()
{
    const QString board = text("Board") + QStringLiteral(" - ");
    return {text("None"),
            text("List"),
            text("Day"),
            text("Week"),
            text("Month"),
            board + text("Date"),
            board + text("Priority"),
            board + text("List"),
            board + text("Tag")};
}

int ListEditorOptions::defaultViewCode(int index)
{
    // Parallel to defaultViewTitles(): index 5, the date board, is code 20. A new view needs an
    // entry in both, and the bound of 8 here and in defaultViewIndex() raised.
    static const int codes[] = {0, 10, 11, 12, 13, 20, 21, 22, 23};
    if (index < 0 || index > 8)
        return -1;
    return codes[index];
}

int ListEditorOptions::defaultViewIndex(int code)
{
    for (int index = 0; index <= 8; ++index) {
        if (defaultViewCode(index) == code)
            return index;
    }
    return 0;
}

// Turns ticked views into the list of hidden ones: day and month without week gives (2). None
// stands for nothing hidden.
std::optional<QList<int>> ListEditorOptions::hiddenFromShown(bool day, bool week, bool month)
{
    if (day && week && month)
        return std::nullopt;
    if (!day && !week && !month)
        return QList<int>{1, 2, 3};
    QList<int> hidden;
    if (!day)
        hidden.append(1);
    if (!week)
        hidden.append(2);
    if (!month)
        hidden.append(3);
    return hidden;
}

std::array<bool, 3> ListEditorOptions::shownFromHidden(const std::optional<QList<int>> &hidden)
{
    // Nothing hidden and everything hidden both come back as three false values;
    // undatedOptionIndex() tells them apart. In between, (2) gives true, false, true.
    if (!hidden || hidden->isEmpty() || (hidden->size() == 3 && !hidden->contains(0)))
        return {false, false, false};
    return {!hidden->contains(1), !hidden->contains(2), !hidden->contains(3)};
}

int ListEditorOptions::undatedOptionIndex(const std::optional<QList<int>> &hidden)
{
    if (!hidden || hidden->isEmpty())
        return 0;
    if (hidden->size() == 3 && !hidden->contains(0))
        return 1;
    return 2;
}

QString ListEditorOptions::undatedStatus(const std::optional<QList<int>> &hidden)
{
    // Index 2 is returned only for a list that exists and isn't empty, so hidden can be
    // dereferenced below.
    if (undatedOptionIndex(hidden) != 2)
        return {};
    QStringList shown;
    if (!hidden->contains(1))
        shown.append(text("Day"));
    if (!hidden->contains(2))
        shown.append(text("Week"));
    if (!hidden->contains(3))
        shown.append(text("Month"));
    // The list view can't be hidden, so it is named whenever another view is: (2) gives "Day,
    // Month, List".
    if (!shown.isEmpty())
        shown.append(text("List"));
    return shown.join(QStringLiteral(", "));
}

QStringList ListEditorOptions::taskDisplayNames()
{
    QStringList names;
    for (const QVariantMap &option : taskDisplayOptions()) {
        // A preset without a text name is left out, so a position in this list may differ from the
        // stored position. Look presets up by name or uuid instead.
        const QVariant name = option.value(QStringLiteral("name"));
        if (name.typeId() == QMetaType::QString)
            names.append(name.toString());
    }
    return names;
}

std::optional<QString> ListEditorOptions::taskDisplayUuid(const QString &name)
{
    for (const QVariantMap &option : taskDisplayOptions()) {
        const QVariant uuid = option.value(QStringLiteral("uuid"));
        // A preset with the right name but no text uuid doesn't end the search; a later one of
        // that name can still match.
        if (option.value(QStringLiteral("name")) == name && uuid.typeId() == QMetaType::QString)
            return uuid.toString();
    }
    return std::nullopt;
}

std::optional<QString> ListEditorOptions::taskDisplayName(const QString &uuid)
{
    // The reverse lookup, with the same rule: a match whose name isn't text is passed over.
    for (const QVariantMap &option : taskDisplayOptions()) {
        const QVariant name = option.value(QStringLiteral("name"));
        if (option.value(QStringLiteral("uuid")) == uuid && name.typeId() == QMetaType::QString)
            return name.toString();
    }
    return std::nullopt;
}

} // namespace jv
