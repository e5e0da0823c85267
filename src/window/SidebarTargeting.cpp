// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SidebarTargeting.h"

#include "window/SidebarRows.h"

#include <limits>

namespace jv::SidebarTargeting {

// Turns descriptions of a target into sidebar rows and view states, working on its arguments
// alone. The row searches scan the list array from the top and return the first match;
// targetForDictionary picks one of them by the keys it finds. viewChoice weighs a list's own code
// against the shared setting and compares the result with the current view, to tell whether that
// view is to be remembered.
std::optional<int> viewForCode(int code)
{
    if (code >= 10 && code <= 13)
        return code - 10;
    if (code >= 20 && code <= 23)
        return code - 10;
    return std::nullopt;
}

ViewChoice viewChoice(int listDefaultView, qint64 settingDefaultView, int currentView)
{
    ViewChoice choice;
    // Code 21 gives view 11; the current view goes into previousView when it lies on the other
    // side of the board test.
    if (const std::optional<int> view = viewForCode(listDefaultView)) {
        if (isBoardState(*view) != isBoardState(currentView))
            choice.previousView = currentView;
        choice.view = view;
        return choice;
    }
    if (settingDefaultView == 0)
        return choice;
    const bool settingIsBoard = settingDefaultView >= 20;
    if (settingIsBoard != isBoardState(currentView))
        choice.previousView = currentView;
    // Tested before narrowing to int: a 64-bit value outside the range leaves the view empty,
    // while previousView may already be set.
    if (settingDefaultView >= std::numeric_limits<int>::min() &&
        settingDefaultView <= std::numeric_limits<int>::max())
        choice.view = viewForCode(int(settingDefaultView));
    return choice;
}

std::optional<int> rowWithIdentifier(const QList<List> &lists, const QString &identifier,
                                     bool remindersListOnly)
{
    for (int row = 0; row < lists.size(); ++row) {
        const List &list = lists.at(row);
        if (remindersListOnly && list.type != ListType::Single)
            continue;
        // An absent identifier compares unequal to every string, the empty one included.
        if (list.identifier == identifier)
            return row;
    }
    return std::nullopt;
}

std::optional<int> rowWithTitle(const QList<List> &lists, const QString &title)
{
    for (int row = 0; row < lists.size(); ++row) {
        if (lists.at(row).title == title)
            return row;
    }
    return std::nullopt;
}

int rowForSection(const QList<List> &lists, int section, int row)
{
    if (lists.isEmpty())
        return 0;
    int currentSection = lists.first().type ? 1 : 0;
    int counted = 0;
    // For group, list A, list B, space, list C the count starts in section 1: A is row 1 and B row
    // 2 of section 1, the space opens section 2, and C is its row 1. Filler rows neither count nor
    // open a section.
    for (int index = 0; index < lists.size(); ++index) {
        const SidebarRowKind kind = SidebarRows::kindOf(lists.at(index));
        if (index > 0 && (kind == SidebarRowKind::Group || kind == SidebarRowKind::Space)) {
            ++currentSection;
            counted = 0;
            continue;
        }
        if (kind != SidebarRowKind::List)
            continue;
        ++counted;
        if (currentSection == section && counted == row)
            return index;
    }
    return 0;
}

namespace {

std::optional<int> integerValue(const QVariantMap &dictionary, const QString &key)
{
    const QVariant value = dictionary.value(key);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toInt();
    default:
        return std::nullopt;
    }
}

std::optional<QString> textValue(const QVariantMap &dictionary, const QString &key)
{
    const QVariant value = dictionary.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

DictionaryTarget targetForDictionary(const QList<List> &lists, const QVariantMap &dictionary)
{
    DictionaryTarget target;
    const std::optional<int> section = integerValue(dictionary, QStringLiteral("section"));
    const std::optional<int> row = integerValue(dictionary, QStringLiteral("row"));
    // The first form present decides: a title that matches no row leaves the target empty, and the
    // other keys are not tried.
    if (const std::optional<QString> title = textValue(dictionary, QStringLiteral("title")))
        target.row = rowWithTitle(lists, *title);
    else if (section && row)
        target.row = rowForSection(lists, *section, *row);
    else if (const auto identifier = textValue(dictionary, QStringLiteral("listIdentifier")))
        target.row = rowWithIdentifier(lists, *identifier, false);
    target.openTaskIdentifier = textValue(dictionary, QStringLiteral("identifier"));
    return target;
}

} // namespace jv::SidebarTargeting
