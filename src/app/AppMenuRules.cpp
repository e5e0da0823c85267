// SPDX-License-Identifier: GPL-3.0-or-later

#include "AppMenuRules.h"

namespace jv::AppMenuRules {

QKeySequence favouriteShortcut(int index)
{
    if (index < 0 || index > 8)
        return {};
    return QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + index));
}

QList<calstore::Calendar> orderedLists(const std::optional<CalendarSelection> &selected,
                                       const std::optional<QList<calstore::Calendar>> &every,
                                       const QStringList &listOrder,
                                       const QMap<QString, QString> &calendarIdentifiers)
{
    if (!selected)
        return {};
    QList<calstore::Calendar> calendars = selected->calendars();
    if (selected->isAll() || calendars.isEmpty())
        calendars = every.value_or(QList<calstore::Calendar>());
    QList<calstore::Calendar> ordered;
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
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toLower();
    }
    return std::nullopt;
}

QString withMnemonic(const QString &text, QSet<QChar> &used)
{
    if (const std::optional<QChar> own = mnemonicOf(text)) {
        used.insert(*own);
        return text;
    }
    // Word starts first, then any letter; an ampersand of the text ("&&") is no letter.
    QList<qsizetype> starts;
    QList<qsizetype> others;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (!text.at(i).isLetterOrNumber())
            continue;
        const bool start = i == 0 || !text.at(i - 1).isLetterOrNumber();
        (start ? starts : others).append(i);
    }
    for (const QList<qsizetype> &candidates : {starts, others}) {
        for (const qsizetype at : candidates) {
            const QChar letter = text.at(at).toLower();
            if (used.contains(letter))
                continue;
            used.insert(letter);
            return text.left(at) + QLatin1Char('&') + text.mid(at);
        }
    }
    return text;
}

} // namespace jv::AppMenuRules
