// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace jv {

class KeyedArchiver;
class KeyedUnarchiver;

// What an entry of the lists sidebar is. The raw values are stored; never renumber.
enum class ListType : int {
    Default = 0,
    Single = 1, // one reminders list of the store; the list's identifier is that list's
    All = 2,
    Overdue = 3,
    Recurring = 4,
    Undated = 5,
    Scheduled = 6,
    Location = 7,
    Recent = 8,
    Alert = 9,
    NewFilter = 10, // smart list defined by its rules
    Folder = 11,    // heading; its members follow it up to the next folder or separator
    Blank = 12,     // separator
};

// The type of a raw value; none for anything outside 0-12.
std::optional<ListType> listTypeFromRaw(qint64 raw);
inline int listTypeRaw(ListType type)
{
    return static_cast<int>(type);
}

enum class ListError : int {
    CantMakeList = 0,
};

struct ListPasteboardRead;

// What `List::make` sets: the fields a new list is made from.
struct ListFields
{
    QString identifier{};
    QString title{};
    int icon = 0;
    std::optional<QColor> color{};
    std::optional<QStringList> reminderCalendars{};
    std::optional<QStringList> eventCalendars{};
    std::optional<ListType> type{};
    std::optional<QStringList> includedStringArray{};
    std::optional<QStringList> excludedStringArray{};
    std::optional<QList<int>> hideUndatedTasks{};
    std::optional<QStringList> priorityStringArray{};
    bool showCalendars = false;
    bool isOr = false;
    bool excludeLists = false;
    int defaultView = 0;
    QString taskDisplay{};
    QString taskDisplayBoard{};
    QList<QVariantMap> filters{};
    QList<QVariantMap> calFilters{};
};

// One entry of the lists sidebar: a reminders list, the list of all reminders, a smart list,
// a folder or a separator, with its look, view, display and sort settings and its rules.
class List
{
public:
    std::optional<QString> identifier;
    std::optional<QString> title;
    std::optional<int> icon; // ListIcons.h
    std::optional<QColor> color;
    std::optional<ListType> type;
    std::optional<QStringList> sorts; // the list's own sort keys
    int sortOrder = 0;
    std::optional<QStringList> reminderCalendars; // taken, or left out when excludeLists
    std::optional<QStringList> eventCalendars;
    bool excludeLists = false;
    std::optional<bool> showCalendars;
    int defaultView = 0;
    QString taskDisplay;      // "uuid" of a saved display option set; empty: the general one
    QString taskDisplayBoard; // the same for board view
    std::optional<int> count; // filled at run time, never stored
    std::optional<int> completedCount;          // filled at run time, never stored
    std::optional<QList<int>> hideUndatedTasks; // calendar views hiding undated tasks
    QList<QVariantMap> filters;                 // task rules of a smart list
    QList<QVariantMap> calFilters;              // event rules of a smart list
    QString memo;
    std::optional<QStringList> tags;
    std::optional<QStringList> priorityStringArray; // older filters, turned into rules
    std::optional<QStringList> includedStringArray;
    std::optional<QStringList> excludedStringArray;
    std::optional<bool> isOr = false; // rules combined by OR

    List() = default;

    static List blank();
    static List folder(const QString &title);
    // The full initialiser: every field of `ListFields` is set, even when left at its
    // initial value; sorts, sortOrder, memo, tags and the counts keep their initial values.
    static List make(const ListFields &options);

    friend bool operator==(const List &a, const List &b);

    // The keyed archive: every field but the two counts. Decoding never fails: a missing or
    // wrongly typed value leaves the initial value; "type", "icon", "defaultView" and
    // "sortOrder" read 0 and "showCalendars", "isOr" and "excludeLists" false when missing, so
    // those are always set after reading.
    static constexpr const char *archiveClassName = "List";
    void encode(KeyedArchiver &archiver) const;
    static List decode(const KeyedUnarchiver &unarchiver);

    // Drag and drop of a list between the program's views: the archive under
    // "com.lumbrook.jorvane.list". Empty data for any other type.
    QByteArray pasteboardData(const QString &type) const;
    // A new list made from such data. Refused (CantMakeList) for another type (letter case
    // counts), data that is no list archive, a folder without title, an entry of another kind
    // without identifier, and a list that lacks its title, colour, calendars or type. The own
    // sorts, sort order, memo and tags do not travel.
    static ListPasteboardRead fromPasteboardData(const QByteArray &data, const QString &type);
};

struct ListPasteboardRead
{
    std::optional<List> list;
    std::optional<ListError> error;
};

inline constexpr const char *kListPasteboardType = "com.lumbrook.jorvane.list";
QStringList listPasteboardTypes();

} // namespace jv
