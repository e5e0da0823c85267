// SPDX-License-Identifier: GPL-3.0-or-later

#include "FavouriteEditing.h"

#include "model/ColorUtils.h"
#include "model/JVUserValues.h"
#include "model/List.h"

#include <QCoreApplication>

namespace jv::FavouriteEditing {

namespace {

// Translates between the favourites form's pop-up positions and the values stored in a favourite
// record, without touching any widget. Kinds, view items and input modes are plain indexes into
// the title lists, so the order of those lists, the icon table and the range checks have to change
// together. The functions keep no state between calls: the caller passes the values in and stores
// or shows the result.
QString tr(const char *text)
{
    return QCoreApplication::translate("FavouriteEditing", text);
}

// Indexed by kind minus 2: kind 2 gets 295 and kind 7 gets 381. Widening isSpecial needs an entry
// here too, or the lookup runs past the end.
constexpr int kSpecialIcons[] = {295, 235, 243, 271, 238, 381};

bool isSpecial(int kind)
{
    return kind >= 2 && kind <= 7;
}

} // namespace

// For kinds 1 to 7 the position is the number stored under "type", so reordering the titles would
// change what saved favourites are shown as.
QStringList kindTitles()
{
    return {tr("Open List"), tr("New Task"),           tr("Goals"), tr("Reports"), tr("Today Page"),
            tr("Next Page"), tr("New Calendar Event"), tr("Search")};
}

std::optional<int> defaultIcon(int kind)
{
    if (!isSpecial(kind))
        return std::nullopt;
    return kSpecialIcons[kind - 2];
}

TitleAndIcon applyTypeDefaults(int kind, const TitleAndIcon &current)
{
    TitleAndIcon result = current;
    const QStringList titles = kindTitles();
    bool specialTitle = false;
    bool specialIcon = false;
    // Only a title or icon that matches another kind's default counts as untouched. Going from
    // kind 2 to 3 with "Goals" and 295 gives "Reports" and 235, while a title the user typed
    // stays.
    for (int other = 2; other <= 7; ++other) {
        if (other == kind)
            continue;
        specialTitle |= current.title == titles.at(other);
        specialIcon |= current.icon == kSpecialIcons[other - 2];
    }
    if (isSpecial(kind)) {
        if (current.title.isEmpty() || specialTitle)
            result.title = titles.at(kind);
        if (current.icon == 1 || specialIcon)
            result.icon = kSpecialIcons[kind - 2];
    } else if (titles.mid(2).contains(current.title)) {
        // Just the title is cleared; the icon stays as it was. mid(2) leaves out "Open List" and
        // "New Task", so a title equal to one of these is kept.
        result.title.clear();
    }
    return result;
}

QStringList viewTitles()
{
    const QString board = QStringLiteral(" (") + tr("Board") + QStringLiteral(")");
    return {tr("List"),         tr("Day"),          tr("Week"),
            tr("Month"),        tr("Date") + board, tr("Priority") + board,
            tr("List") + board, tr("Tag") + board,  tr("None")};
}

std::optional<int> viewOfItem(int item)
{
    if (item >= 0 && item <= 3)
        return item;
    if (item >= 4 && item <= 7)
        return item + 6;
    return std::nullopt;
}

std::optional<int> itemOfView(const QVariant &view)
{
    // A value that reads as no integer is treated like -1 and selects "None"; an integer outside
    // both ranges, such as 5, gives no item.
    const std::optional<qint64> value = SettingsValue::integer(view);
    if (!value || *value == -1)
        return kNoViewItem;
    if (*value >= 0 && *value <= 3)
        return int(*value);
    if (*value >= 10 && *value <= 13)
        return int(*value) - 6;
    return std::nullopt;
}

QStringList actionTitles()
{
    const QString ios = QStringLiteral(" (iOS)");
    return {tr("Default"), tr("Camera") + ios, tr("Audio") + ios, tr("Scan") + ios,
            tr("Clipboard")};
}

QString actionType(int item)
{
    static const char *const types[] = {"", "camera", "audio", "scan", "clipboard"};
    return item > 0 && item <= 4 ? QString::fromLatin1(types[item]) : QString();
}

// Searches through actionType, so both directions share one table. A missing or unknown "type"
// gives item 0, "Default".
int actionItem(const QVariantMap &inputParameters)
{
    const QString type = inputParameters.value(QStringLiteral("type")).toString();
    for (int item = 1; item <= 4; ++item) {
        if (!type.isEmpty() && type == actionType(item))
            return item;
    }
    return 0;
}

QVariantMap record(const Form &form, const List *list, const QString &favID)
{
    QVariantMap result{{QStringLiteral("title"), form.title}, {QStringLiteral("favID"), favID}};
    // A kind outside 1 to 7 is written as an open list, without a "type" key; subtitle() takes the
    // list branch for such a record.
    if (form.kind <= 0 || form.kind > 7) {
        result.insert(QStringLiteral("identifier"), form.listIdentifier);
        // Stands in until the list supplies an icon: the later insert under the same key replaces
        // it.
        result.insert(QStringLiteral("icon"), qint64(1));
        if (const std::optional<int> view = viewOfItem(form.viewItem))
            result.insert(QStringLiteral("view"), qint64(*view));
        if (list) {
            if (list->icon)
                result.insert(QStringLiteral("icon"), qint64(*list->icon));
            if (list->color) {
                const QString hash = hashString(*list->color);
                if (!hash.isEmpty())
                    result.insert(QStringLiteral("colorHash"), hash);
            }
        }
        return result;
    }
    result.insert(QStringLiteral("type"), qint64(form.kind));
    result.insert(QStringLiteral("icon"), qint64(form.icon));
    result.insert(QStringLiteral("identifier"), QString());
    const QString hash = form.color.isValid() ? hashString(form.color) : QString();
    if (!hash.isEmpty())
        result.insert(QStringLiteral("colorHash"), hash);
    if (form.kind == 1)
        result.insert(QStringLiteral("inputParameters"), form.inputParameters);
    return result;
}

QString subtitle(const QVariantMap &favourite, const QString &listTitle)
{
    const std::optional<qint64> kind =
        SettingsValue::integer(favourite.value(QStringLiteral("type")));
    if (kind && *kind >= 1 && *kind <= 7)
        return kindTitles().at(int(*kind));
    // A board view appends its name and the suffix: view 11 picks names[1], so a list "Home" reads
    // "Home - Priority (Board)". Other values leave the bare list title.
    QString text = listTitle;
    const std::optional<qint64> view =
        SettingsValue::integer(favourite.value(QStringLiteral("view")));
    if (view && *view >= 0 && *view <= 3) {
        static const char *const names[] = {"List", "Day", "Week", "Month"};
        text += QStringLiteral(" - ") + tr(names[*view]);
    } else if (view && *view >= 10 && *view <= 13) {
        static const char *const names[] = {"Date", "Priority", "List", "Tag"};
        text += QStringLiteral(" - ") + tr(names[*view - 10]) + QStringLiteral(" (") + tr("Board") +
                QStringLiteral(")");
    }
    return text;
}

} // namespace jv::FavouriteEditing
