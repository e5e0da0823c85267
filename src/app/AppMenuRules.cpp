// SPDX-License-Identifier: GPL-3.0-or-later

#include "AppMenuRules.h"

#include "window/Mnemonics.h"
#include "window/ShortcutTable.h"

namespace jv::AppMenuRules {

// Decides what the dynamic menus show and enable, purely from the values handed in; it keeps no
// state and touches no widget. Shortcut and mnemonic questions are passed on to ShortcutTable and
// Mnemonics. The link rule builds on the task-selection rule, so the two agree on when there is a
// task.
QKeySequence favouriteShortcut(int index)
{
    return ShortcutTable::favouriteKey(index);
}

QList<calstore::Calendar> orderedLists(const std::optional<CalendarSelection> &selected,
                                       const std::optional<QList<calstore::Calendar>> &every,
                                       const QStringList &listOrder,
                                       const QMap<QString, QString> &calendarIdentifiers)
{
    if (!selected)
        return {};
    QList<calstore::Calendar> calendars = selected->calendars();
    // An empty selection counts as all lists; if the full set is unknown too, the result is empty.
    if (selected->isAll() || calendars.isEmpty())
        calendars = every.value_or(QList<calstore::Calendar>());
    QList<calstore::Calendar> ordered;
    // The order drives the outer loop: order A, B, C with A mapped to 1 and C to 3 turns calendars
    // 3, 1, 9 into 1, 3.
    for (const QString &listIdentifier : listOrder) {
        const auto mapped = calendarIdentifiers.constFind(listIdentifier);
        if (mapped == calendarIdentifiers.constEnd())
            continue;
        for (const calstore::Calendar &calendar : std::as_const(calendars)) {
            if (calendar.calendarIdentifier == *mapped) {
                ordered.append(calendar);
                break;
            }
        }
    }
    return ordered;
}

bool needsTaskSelectionEnabled(const QList<JVItem> &selected)
{
    // The empty test comes first because first() needs an element.
    return !selected.isEmpty() && selected.first().isTask;
}

bool generalRuleEnabled(bool hasMainWindow, bool datePanelOpen)
{
    return !hasMainWindow || !datePanelOpen;
}

std::optional<QString> taskLink(const QList<JVItem> &selected)
{
    if (!needsTaskSelectionEnabled(selected))
        return std::nullopt;
    return QStringLiteral("jorvane3://task?identifier=") + selected.first().externalIdentifier;
}

std::optional<QChar> mnemonicOf(const QString &text)
{
    return Mnemonics::of(text);
}

QString withMnemonic(const QString &text, QSet<QChar> &used)
{
    return Mnemonics::with(text, used);
}

} // namespace jv::AppMenuRules
