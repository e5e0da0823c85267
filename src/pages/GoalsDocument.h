// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace jv {

// One section of the goals table: a header row and a goal row. `goals` maps goal keys to texts;
// in the month, year and all-time views it holds the one entry "string".
struct GoalSection
{
    QString header;
    QHash<QString, QString> goals;
};

// The goals file "Goals.json": {"all": {key: text}, "yyyy": {"year": {key: text}, "1".."12":
// {key: text}}}, a key being "overview" or a category name. One copy lies in the local
// documents folder, one in "Documents" of the sync folder; both are written whole, atomically,
// after every edit, and the sync copy wins when the window loads. A copy that exists but is not
// a JSON object is never overwritten: while one is found the document refuses to save.
class GoalsDocument
{
public:
    enum class View { Categories = 0, Month = 1, Year = 2, AllTime = 3 };

    static QString localPath();
    // "Documents/Goals.json" of the sync folder; none without a sync folder.
    static std::optional<QString> syncPath();
    // The sync copy to read: none when the sync folder has no "Documents" folder.
    static std::optional<QString> syncReadPath();
    static QString yearKey(const QDateTime &date);
    static QString monthKey(const QDateTime &date);

    // --- loading
    // A real goals file is a few kilobytes; a copy larger than this is not read.
    static constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;
    // Reads a copy: none when it is missing; `unreadable` when it exists but holds no object,
    // is larger than kMaxFileSize or is no regular file (a link, a FIFO, a device: the sync
    // folder is written by other computers), told once in the log.
    static std::optional<QVariantMap> readCopy(const QString &path, bool *unreadable);
    void clear();
    // Takes a copy's content in place of the current one (the sync copy after the local one).
    void takeCopy(const QString &path);
    // The example goals when nothing was loaded.
    void finishLoading(const QDateTime &selectedDate);

    const QVariantMap &data() const { return m_data; }
    void setData(const QVariantMap &data) { m_data = data; }
    bool isExample() const { return m_isExample; }
    // The copy that exists but could not be read; none when both read.
    const std::optional<QString> &unreadableCopy() const { return m_unreadable; }

    // --- saving
    // Writes both copies; false (nothing written) while an unreadable copy exists.
    bool save() const;

    // --- the rows
    static QList<GoalSection> buildRows(const QVariantMap &data, View view,
                                        const QDateTime &selectedDate,
                                        const QStringList &categories);
    // The text of a section's goal row; `categoryIndex` -1 is the overview.
    static QString goalText(const GoalSection &section, View view, int categoryIndex,
                            const QStringList &categories);
    // The header row's text: empty for "all", the month's name for a month key in the
    // categories view, else the header itself.
    static QString sectionTitle(const GoalSection &section, View view);

    // Where an edited text was written: the section of the view shown, the category chosen
    // there (-1 for the overview) among the user's categories, and the date shown.
    struct EditedPlace
    {
        const GoalSection &section;
        View view = View::Categories;
        int categoryIndex = -1;
        const QStringList &categories;
        QDateTime selectedDate = {};
    };
    // Stores the edited text of `place.section` in the document; the first edit of the example
    // goals starts an empty document and files the text under the edited key.
    void applyEditedText(const QString &text, const EditedPlace &place);

    // The document with every goal filed under `oldName` moved to `newName`, in "all", in every
    // "year" and every month; other entries are copied unchanged.
    static QVariantMap renamedCategory(const QVariantMap &data, const QString &oldName,
                                       const QString &newName);

private:
    QVariantMap m_data;
    bool m_isExample = false;
    std::optional<QString> m_unreadable;
};

} // namespace jv
