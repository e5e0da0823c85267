// SPDX-License-Identifier: GPL-3.0-or-later

#include "GoalsDocument.h"

#include "itemstore/JsonFiles.h"
#include "model/JVFormatter.h"
#include "platform/DateFormatter.h"
#include "platform/Paths.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

namespace jv {

namespace {

// Holds the goals as one nested map, loads and saves it as JSON, and turns it into rows for the
// views. The top level has "all" and one entry per year; a year holds "year" and its months, and
// each of these maps a category or "overview" to a text. Loading goes through clear, takeCopy for
// a path and then finishLoading, which fills in an example when nothing was found. Edits change
// the map in memory until save writes it, and m_isExample and m_unreadable both block that write.
Q_LOGGING_CATEGORY(lcGoals, "jorvane.pages.goals")

const QString kAll = QStringLiteral("all");
const QString kYear = QStringLiteral("year");
const QString kOverview = QStringLiteral("overview");
// The key of the single text in a section of the month, year and all-time views; it is not written
// to the file.
const QString kString = QStringLiteral("string");

// The texts are looked up under the context of the goals page, so they must be listed there to be
// found.
QString tr(const char *text)
{
    return QCoreApplication::translate("jv::GoalsPage", text);
}

// The entry as a map of texts; none when it is missing or holds anything else.
std::optional<QHash<QString, QString>> textMap(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    QHash<QString, QString> texts;
    const QVariantMap map = value.toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QString)
            return std::nullopt;
        texts.insert(it.key(), it.value().toString());
    }
    return texts;
}

QVariantMap mapOf(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

QVariantMap variantMap(const QHash<QString, QString> &texts)
{
    QVariantMap map;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        map.insert(it.key(), it.value());
    return map;
}

// Gives the overview and each category an empty text, so a period without goals still has an entry
// for all of them.
QHash<QString, QString> emptyCategoryDictionary(const QStringList &categories)
{
    QHash<QString, QString> empty{{kOverview, QString()}};
    for (const QString &category : categories)
        empty.insert(category, QString());
    return empty;
}

// One entry that is not a text makes the whole period read as empty, because textMap refuses it as
// a whole.
QString lookUp(const QVariant &value, const QString &key)
{
    const auto texts = textMap(value);
    return texts ? texts->value(key) : QString();
}

// The text moves to the new key, replacing an entry already there. A period without the old name
// comes back unchanged.
QVariantMap rekeyed(const QVariantMap &period, const QString &oldName, const QString &newName)
{
    QVariantMap copy = period;
    const auto found = copy.constFind(oldName);
    if (found == copy.cend() || oldName == newName)
        return copy;
    // Copied out first, because remove ends the life of the entry the iterator points to.
    const QVariant moved = *found;
    copy.remove(oldName);
    copy.insert(newName, moved);
    return copy;
}

} // namespace

QString GoalsDocument::localPath()
{
    return Paths::localDocumentsFolder() + QStringLiteral("/Goals.json");
}

// Writing needs just the sync folder itself, while syncReadPath also wants its "Documents" folder
// to exist.
std::optional<QString> GoalsDocument::syncPath()
{
    const QString sync = Paths::syncFolder();
    if (!QFileInfo(sync).isDir())
        return std::nullopt;
    return sync + QStringLiteral("/Documents/Goals.json");
}

std::optional<QString> GoalsDocument::syncReadPath()
{
    const QString sync = Paths::syncFolder();
    if (!QFileInfo(sync + QStringLiteral("/Documents")).isDir())
        return std::nullopt;
    return sync + QStringLiteral("/Documents/Goals.json");
}

// Reading and filing both build their keys here and in monthKey. Another format would leave goals
// already stored under the old keys out of sight.
QString GoalsDocument::yearKey(const QDateTime &date)
{
    return JVFormatter::shared().yearNumberDateFormatter().string(date);
}

QString GoalsDocument::monthKey(const QDateTime &date)
{
    return JVFormatter::shared().monthNumberDateFormatter().string(date);
}

// There are three outcomes: a map for a good file, none with the flag false for a missing one, and
// none with the flag true for a file that exists but cannot be used. Callers need the flag to tell
// the last two apart, as a missing file may be created but an unreadable one must not be replaced.
std::optional<QVariantMap> GoalsDocument::readCopy(const QString &path, bool *unreadable)
{
    if (unreadable)
        *unreadable = false;
    // Never more than the bound whatever the file says of its size, never through a link and
    // never waiting on a FIFO.
    const RegularFile::Content content = RegularFile::read(path, kMaxFileSize);
    if (content.missing)
        return std::nullopt;
    const auto refuse = [&](const QString &why) -> std::optional<QVariantMap> {
        // This condition limits the log line alone; the flag below is set on every refusal.
        if (RegularFile::firstTelling(path, why))
            qCWarning(lcGoals, "the goals file %s is not read: %s; left as it is",
                      qUtf8Printable(path), qUtf8Printable(why));
        if (unreadable)
            *unreadable = true;
        return std::nullopt;
    };
    if (!content.data)
        return refuse(content.error);
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(*content.data, &error);
    // Also catches broken JSON, for which fromJson returns a null document. An empty object passes
    // and gives an empty map.
    if (!json.isObject())
        return refuse(QStringLiteral("it is not a JSON object"));
    RegularFile::firstTelling(path, QString());
    return json.object().toVariantMap();
}

void GoalsDocument::clear()
{
    m_data.clear();
    m_isExample = false;
    m_unreadable.reset();
}

// Copies are not merged: a later good one replaces the earlier one whole, and a missing one
// changes nothing. An unreadable path stays noted even when another copy loads well, and that
// blocks save until clear is called.
void GoalsDocument::takeCopy(const QString &path)
{
    bool unreadable = false;
    const std::optional<QVariantMap> copy = readCopy(path, &unreadable);
    if (unreadable)
        m_unreadable = path;
    else if (copy)
        m_data = *copy;
}

void GoalsDocument::finishLoading(const QDateTime &selectedDate)
{
    // An unreadable file also leaves the map empty, but there the user has goals, so no example is
    // shown in their place.
    m_isExample = m_data.isEmpty() && !m_unreadable;
    if (!m_isExample)
        return;
    const QStringList overview = {
        tr("This page is made to bring top-down approach to your goals while getting things "
           "done. It consists of 'Overview' and categories that can be fully edited by clicking "
           "the button at bottom right. Each category can have 'All-time', Year and Month goals."),
        tr("Current goals are example and will be removed as you type in your own. Click an empty "
           "area to fill in your goals."),
        tr("Clicking the arrows will let you rotate through categories or previous/next date."),
        tr("Clicking the circle button between the arrows will bring you back to overview or "
           "current "
           "date."),
        tr("Use this page to reflect your goals as frequently as possible to make them real. "
           "Coffee time would be a great moment to take a look. :)"),
        tr("Click anywhere to start writing your all-time overview goal.")};
    // The year and month goals are filed under the selected date, so they appear in the period
    // being viewed. Category names stay untranslated because they are keys; just the texts are
    // translated.
    m_data = {{kAll, QVariantMap{{kOverview, overview.join(QStringLiteral("\n\n"))},
                                 {QStringLiteral("Health"), tr("Become Healthy")},
                                 {QStringLiteral("Wealth"), tr("Be Rich")},
                                 {QStringLiteral("Career"), tr("Make Great Company")}}},
              {yearKey(selectedDate),
               QVariantMap{{kYear, QVariantMap{{kOverview, tr("Overview Goal for This Year")},
                                               {QStringLiteral("Career"), tr("IPO")},
                                               {QStringLiteral("Growth"), tr("Write a book")},
                                               {QStringLiteral("Relationship"),
                                                tr("Family trip every quarter")}}},
                           {monthKey(selectedDate),
                            QVariantMap{{kOverview, tr("Get it done.")},
                                        {QStringLiteral("Relationship"), tr("Call mom")},
                                        {QStringLiteral("Growth"), tr("Learn guitar")}}}}}};
}

// Works in two passes: all targets are checked before the first is written, so one unreadable copy
// leaves both files untouched.
bool GoalsDocument::save() const
{
    if (m_isExample)
        return false;
    QStringList paths;
    if (const auto sync = syncPath())
        paths << *sync;
    paths << localPath();
    // A copy that became unreadable since the load is never replaced either.
    for (const QString &path : std::as_const(paths)) {
        bool unreadable = false;
        readCopy(path, &unreadable);
        // m_unreadable covers what the load found, the local flag what has happened since.
        if (unreadable || m_unreadable)
            return false;
    }
    bool saved = true;
    // A failed write does not stop the other one, so one good copy can exist although the result
    // is false.
    for (const QString &path : std::as_const(paths)) {
        if (const auto error = JsonFiles::writeObject(path, m_data)) {
            qCWarning(lcGoals, "the goals file %s was not written: %s", qUtf8Printable(path),
                      qUtf8Printable(*error));
            saved = false;
        }
    }
    return saved;
}

// With a year key of "2024" and a month key of "3", the month view reads data["2024"]["3"]. Its
// first section is headed "all" but holds the overview text of that month, followed by one section
// per category in the given order.
QList<GoalSection> GoalsDocument::buildRows(const QVariantMap &data, View view,
                                            const QDateTime &selectedDate,
                                            const QStringList &categories)
{
    const QString year = yearKey(selectedDate);
    const QString month = monthKey(selectedDate);
    const QVariantMap yearObject = mapOf(data.value(year));
    QList<GoalSection> sections;
    const auto text = [&](const QString &key) -> QString {
        switch (view) {
        case View::Month:
            return lookUp(yearObject.value(month), key);
        case View::Year:
            return lookUp(yearObject.value(kYear), key);
        case View::AllTime:
            return lookUp(data.value(kAll), key);
        case View::Categories:
            break;
        }
        return {};
    };
    // Here a section is a period instead of a category: all time, the year, then the month, each
    // with its full map of texts. A stored period is passed on as it is and may lack some
    // categories; goalText reads those as empty.
    if (view == View::Categories) {
        const QHash<QString, QString> empty = emptyCategoryDictionary(categories);
        sections << GoalSection{kAll, textMap(data.value(kAll)).value_or(empty)};
        sections << GoalSection{year, textMap(yearObject.value(kYear)).value_or(empty)};
        sections << GoalSection{month, textMap(yearObject.value(month)).value_or(empty)};
        return sections;
    }
    sections << GoalSection{kAll, {{kString, text(kOverview)}}};
    for (const QString &category : categories)
        sections << GoalSection{category, {{kString, text(category)}}};
    return sections;
}

// In the categories view the index picks the text: -1 is the overview, 0 the first category, and
// an index past the end gives an empty text. The other views ignore it, as their sections hold one
// text.
QString GoalsDocument::goalText(const GoalSection &section, View view, int categoryIndex,
                                const QStringList &categories)
{
    if (view != View::Categories)
        return section.goals.value(kString);
    if (categoryIndex == -1)
        return section.goals.value(kOverview);
    if (categoryIndex < 0 || categoryIndex >= categories.size())
        return {};
    return section.goals.value(categories.at(categoryIndex));
}

QString GoalsDocument::sectionTitle(const GoalSection &section, View view)
{
    if (section.header == kAll)
        return {};
    // Headers are periods in this view alone. Elsewhere a category named "3" must keep its name
    // and not become a month.
    if (view == View::Categories) {
        bool number = false;
        const int month = section.header.toInt(&number);
        // Converting back rejects other spellings of a number: "3" becomes a month name, "03"
        // stays as it is, and "2024" fails the range.
        if (number && month >= 1 && month <= 12 && section.header == QString::number(month))
            return JVFormatter::shared().monthOnlyDateFormatter().string(
                QDateTime(QDate(2001, month, 1), QTime(12, 0)));
    }
    return section.header;
}

// Changes the map in memory; the caller has to save. The place carries the view, date and
// categories of the moment of writing, so the text is filed there even if the page has moved on.
void GoalsDocument::applyEditedText(const QString &text, const EditedPlace &place)
{
    const View view = place.view;
    const int categoryIndex = place.categoryIndex;
    const QStringList &categories = place.categories;
    GoalSection edited = place.section;
    if (m_isExample) {
        // The first text of the user's own replaces the example, filed where it was written.
        m_data.clear();
        m_isExample = false;
        // The section still carries example texts, and the categories view would file them along
        // with the new one.
        edited.goals = emptyCategoryDictionary(categories);
    }
    const QString year = yearKey(place.selectedDate);
    const QString month = monthKey(place.selectedDate);
    QVariantMap yearObject = mapOf(m_data.value(year));
    // The row headed "all" in the month, year and all-time views is the overview, so its text
    // belongs under "overview".
    const QString key = edited.header == kAll ? kOverview : edited.header;
    switch (view) {
    case View::Categories: {
        QString goalKey;
        if (categoryIndex == -1)
            goalKey = kOverview;
        else if (categoryIndex >= 0 && categoryIndex < categories.size())
            goalKey = categories.at(categoryIndex);
        else
            return;
        // Starts from the texts of the edited section, because the period is replaced as a whole
        // below and its other categories would otherwise be lost.
        QHash<QString, QString> goals = edited.goals;
        goals.insert(goalKey, text);
        // Emptied texts are dropped: {"overview": "", "Health": "Run"} is stored as {"Health":
        // "Run"}. erase returns the next position, so the loop advances by itself only when it
        // keeps an entry.
        for (auto it = goals.begin(); it != goals.end();) {
            if (it.value().isEmpty())
                it = goals.erase(it);
            else
                ++it;
        }
        if (edited.header == kAll) {
            m_data.insert(kAll, variantMap(goals));
            return;
        }
        // buildRows heads the year section with the year itself, but the file keeps it under
        // "year". So "2024" within 2024 becomes "year", while a month such as "3" is used
        // unchanged.
        const QString period =
            edited.header == kYear || edited.header == year ? kYear : edited.header;
        yearObject.insert(period, variantMap(goals));
        m_data.insert(year, yearObject);
        return;
    }
    // One text is put into the stored period and the rest of it stays. Writing "Run" in the
    // "Health" row of the month view sets ["2024"]["3"]["Health"]. Unlike in the categories view,
    // an emptied text stays as an empty entry.
    case View::Month:
    case View::Year: {
        const QString period = view == View::Month ? month : kYear;
        QVariantMap goals = mapOf(yearObject.value(period));
        goals.insert(key, text);
        yearObject.insert(period, goals);
        m_data.insert(year, yearObject);
        return;
    }
    case View::AllTime: {
        QVariantMap all;
        if (const auto texts = textMap(m_data.value(kAll)))
            all = variantMap(*texts);
        all.insert(key, text);
        m_data.insert(kAll, all);
        return;
    }
    }
}

// Covers all years and months, not just the selected date, and returns a new map, leaving `data`
// unchanged.
QVariantMap GoalsDocument::renamedCategory(const QVariantMap &data, const QString &oldName,
                                           const QString &newName)
{
    QVariantMap result;
    for (auto it = data.cbegin(); it != data.cend(); ++it) {
        if (it.value().typeId() != QMetaType::QVariantMap) {
            // Nothing of ours, kept as it was.
            result.insert(it.key(), it.value());
            continue;
        }
        if (it.key() == kAll) {
            result.insert(kAll, rekeyed(it.value().toMap(), oldName, newName));
            continue;
        }
        QVariantMap yearObject;
        const QVariantMap source = it.value().toMap();
        for (auto period = source.cbegin(); period != source.cend(); ++period) {
            // The period key is copied as it is and the rename applies one level below, so a
            // category named "year" cannot be confused with the period "year".
            yearObject.insert(period.key(),
                              period.value().typeId() == QMetaType::QVariantMap
                                  ? QVariant(rekeyed(period.value().toMap(), oldName, newName))
                                  : period.value());
        }
        result.insert(it.key(), yearObject);
    }
    return result;
}

} // namespace jv
