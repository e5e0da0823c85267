// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace jv {

class JVItem;
class List;

// The ordered list of the tags the system knows. Tags have no store of their own: they are
// gathered from quick-action steps that add tags, smart-list text rules, lists sorted by tag,
// the user's explicit order "v3Tags" and, when "readRemindersTags" is on, the tags the calendar
// store keeps on reminders (which `JVData::remindersTags` collects during the conversion).
// The list lives in `JVData`'s tag cache; any thread.
class TagOrder
{
public:
    // Rebuilds the tag list and copies it under "currentTags" in the standard defaults.
    static void refreshTagsArray();
    // The tag list, rebuilt first when empty.
    static QStringList tagsArray();
    // The user's "v3Tags" when it is a non-empty list of texts, else `tagsArray()`.
    static QStringList sortedTags();
    // The list's own tags when it has some, else `sortedTags()`.
    static QStringList tagsForList(const List *list);

    // -1 when a has the first tag of the list's tag order that b lacks, 1 the other way round,
    // 0 when no tag tells them apart. "Has" is `itemMentionsTag`: the tag sort looks for the tag
    // as a plain text, so "#work" also sorts a task with "#workshop".
    static int compareItemsByTag(const JVItem &a, const JVItem &b, const List *list);

    // The test of the tag sort: the notes or the title contain the tag as a case-sensitive
    // substring, or the reminder tags hold it exactly when those are read.
    static bool itemMentionsTag(const JVItem &item, const QString &tag, bool readRemindersTags);

    // Whether an item carries a tag: as a whole word of its notes or title, or among its
    // reminder tags when those are read.
    static bool itemHasTag(const JVItem &item, const QString &tag, bool readRemindersTags);

    // Whether "tagType" accepts a text as a tag: 0 every text, 1 "#..", 2 "@..", 3 both, any
    // other value none.
    static bool tagTypeAccepts(qint64 tagType, const QString &candidate);

    // The members of the folder titled `title`: the positions after the first folder of that
    // title up to the next reminder list, folder or separator. {-1, -1} without such a folder.
    static std::pair<qsizetype, qsizetype> folderSection(const QList<List> &lists,
                                                         const QString &title);
};

} // namespace jv
