// SPDX-License-Identifier: GPL-3.0-or-later

#include "extensions/todaywidget/TodayWidgetSettings.h"

#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"

#include <QGuiApplication>

namespace jv {

namespace {

// Reads the widget's settings from the user's defaults into one shared object. load overwrites the
// fields in place and hands the list chosen so far to chooseList, so a reload that finds no named
// list keeps the earlier one. The lists come from the caller; with none passed and none chosen
// before, no list is chosen.
const QString kListIdentifier = QStringLiteral("listIdentifier");
const QString kCurrentView = QStringLiteral("currentView");
const QString kMoreDays = QStringLiteral("moreDays");

// The application font at a stored size; a size no font can take keeps `fallback`.
QFont fontOfSize(qint64 size, int fallback)
{
    QFont font = QGuiApplication::font();
    // The range is checked on the 64-bit value before it is narrowed, so a huge number cannot wrap
    // into a valid size. A stored 14 gives 14; 0 or 201 gives the fallback.
    font.setPointSize(size >= 1 && size <= 200 ? int(size) : fallback);
    return font;
}

} // namespace

TodayWidgetSettings &TodayWidgetSettings::shared()
{
    static TodayWidgetSettings settings;
    return settings;
}

std::optional<List> TodayWidgetSettings::chooseList(const QList<List> &lists,
                                                    const QString &identifier,
                                                    const std::optional<List> &current)
{
    if (!identifier.isEmpty()) {
        for (const List &list : lists) {
            if (list.identifier && *list.identifier == identifier)
                return list;
        }
    }
    // The kept list is returned even when `lists` does not hold it: an unknown identifier with
    // current A and lists B and C still gives A.
    if (current)
        return current;
    // A list without a type is passed over as well.
    for (const List &list : lists) {
        if (list.type && *list.type != ListType::Folder && *list.type != ListType::Blank)
            return list;
    }
    return std::nullopt;
}

void TodayWidgetSettings::load(const QList<List> &lists)
{
    JVUser &user = JVUser::shared();
    user.registerDefaults();
    m_titleFont = fontOfSize(user.integer(SettingsKey::v3TitleFontSizeMac), 15);
    m_detailFont = fontOfSize(user.integer(SettingsKey::v3DetailFontSizeMac), 11);
    // A wrongly typed entry reads as absent: no list named, the day view, the days kept.
    const QVariantMap widget = user.dictionary(SettingsKey::v3Widget);
    const QVariant identifier = widget.value(kListIdentifier);
    const QString listIdentifier =
        SettingsValue::isText(identifier) ? identifier.toString() : QString();
    m_currentView = int(SettingsValue::integer(widget.value(kCurrentView)).value_or(1));
    if (const auto days = SettingsValue::integer(widget.value(kMoreDays)))
        m_moreDays = int(*days);
    m_currentList = chooseList(lists, listIdentifier, m_currentList);
}

} // namespace jv
