// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PrefReorder.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace jv {

class List;

// The favourites editor's rules without widgets: the eight kinds with their default titles and
// icons, what picking a kind does to the title and icon, the view pop-up, the records Add and
// Edit write, the rows' subtitles and the drag reordering shared by the preference tables.
namespace FavouriteEditing {

QStringList kindTitles();
// The icon a special kind (2 to 7) starts with; none for the others.
std::optional<int> defaultIcon(int kind);

struct TitleAndIcon
{
    QString title;
    int icon = 1;
    friend bool operator==(const TitleAndIcon &, const TitleAndIcon &) = default;
};
// A kind was picked: a special kind takes its title over an empty or another special default
// title, and its icon over 1 or another special default icon; the other kinds clear a special
// default title.
TitleAndIcon applyTypeDefaults(int kind, const TitleAndIcon &current);

QStringList viewTitles();
constexpr int kNoViewItem = 8;
// The "view" of a view item (0-3 as they are, 4-7 the boards 10-13); none for "None".
std::optional<int> viewOfItem(int item);
// The item of a stored "view"; none to leave the pop-up as it is.
std::optional<int> itemOfView(const QVariant &view);

// The input modes of a new-task favourite: "Default", "Camera", "Audio", "Scan", "Clipboard".
QStringList actionTitles();
QString actionType(int item); // "" for "Default"
int actionItem(const QVariantMap &inputParameters);

// What Add and Edit write.
struct Form
{
    QString title;
    int kind = 0;
    QString listIdentifier;      // open list
    int viewItem = kNoViewItem;  // open list
    int icon = 1;                // new task, special
    QColor color;                // new task, special
    QVariantMap inputParameters; // new task
};
// The record; an open-list record takes its icon and colour from `list` (when there is one).
QVariantMap record(const Form &form, const List *list, const QString &favID);

// The second line of a row: the kind's name, or the list's title with its view.
QString subtitle(const QVariantMap &favourite, const QString &listTitle);

// The rows dropped at `dropRow`, in the order dragged, by the preference tables' one reorder
// rule (`PrefReorder::move`).
template<typename T>
void moveRows(QList<T> &rows, const QList<int> &sources, int dropRow)
{
    PrefReorder::move(rows, sources, dropRow);
}

} // namespace FavouriteEditing
} // namespace jv
