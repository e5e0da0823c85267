// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SidebarDropRules.h"

#include "window/SidebarRows.h"

#include <QCoreApplication>

namespace jv::SidebarDropRules {

namespace {

// Decides from a drag's type names and the target list's filter rules whether the sidebar takes a
// drop, and works out what the drop changes. ruleType() and isTrue() read the rule maps strictly:
// a value of another type counts as absent and is not converted. validate() and listDropValues()
// both rest on rule types 6 and 7, yet a list accepted for its rules can still give empty values,
// for example when its only such rule is a negated text rule. No state is kept, and the caller's
// lists stay as they were.
std::optional<int> ruleType(const QVariantMap &rule)
{
    const QVariant type = rule.value(QStringLiteral("type"));
    switch (type.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return type.toInt();
    default:
        return std::nullopt;
    }
}

bool isTrue(const QVariant &value)
{
    return value.typeId() == QMetaType::Bool && value.toBool();
}

} // namespace

bool hasTextOrPriorityRule(const List &list)
{
    for (const QVariantMap &rule : list.filters) {
        const std::optional<int> type = ruleType(rule);
        if (type == 6 || type == 7)
            return true;
    }
    return false;
}

Operation validate(const QStringList &types, const List *target, bool subtaskDropsOff)
{
    // The whole list is compared, so a task drag that carries one more format counts as neither
    // kind and gets the row-drag answer below.
    const bool onTask = types == QStringList{QString::fromLatin1(kTaskMimeType)};
    const bool onSubtask = types == QStringList{QString::fromLatin1(kSubtaskMimeType)};
    if (!onTask && !onSubtask)
        return target ? Operation::None : Operation::Move;
    if (!target || SidebarRows::kindOf(*target) != SidebarRowKind::List)
        return Operation::None;
    const bool takesTasks = target->type == ListType::Single || hasTextOrPriorityRule(*target);
    if (!takesTasks)
        return Operation::None;
    if (onTask)
        return Operation::Generic;
    return subtaskDropsOff ? Operation::None : Operation::Link;
}

DropValues listDropValues(const List &list)
{
    DropValues values;
    for (const QVariantMap &rule : list.filters) {
        const std::optional<int> type = ruleType(rule);
        if (type == 7) {
            static const std::pair<const char *, int> levels[] = {
                {"high", 1}, {"mid", 5}, {"low", 9}, {"normal", 0}};
            // Within one rule the first true level in this order wins, so "high" and "low" both
            // true give 1. Across rules a later one overwrites the priority, while one with no
            // true level leaves it alone.
            for (const auto &[key, priority] : levels) {
                if (isTrue(rule.value(QString::fromLatin1(key)))) {
                    values.priority = priority;
                    break;
                }
            }
        } else if (type == 6 && !isTrue(rule.value(QStringLiteral("not")))) {
            const QVariant text = rule.value(QStringLiteral("text"));
            if (text.typeId() == QMetaType::QString && !text.toString().isEmpty())
                values.tagText += text.toString() + QLatin1Char(' ');
        }
    }
    return values;
}

QList<Subtask> remainingSubtasks(const QList<Subtask> &subtasks, const QStringList &titles)
{
    QList<Subtask> remaining = subtasks;
    for (const QString &title : titles) {
        for (qsizetype i = 0; i < remaining.size(); ++i) {
            if (remaining.at(i).title == title) {
                // One removal for each title given: "Milk" twice against three subtasks named
                // "Milk" leaves one. A title with no match takes nothing out.
                remaining.removeAt(i);
                break;
            }
        }
    }
    return remaining;
}

QString subtaskPromptText(const QStringList &titles)
{
    const QString arrow = QStringLiteral(" \u2192 ");
    const QString task = QCoreApplication::translate("Sidebar", "Task");
    if (titles.size() == 1)
        return titles.first() + arrow + task;
    return QString::number(titles.size()) + QLatin1Char(' ') +
           QCoreApplication::translate("Sidebar", "Subtasks") + arrow + task;
}

} // namespace jv::SidebarDropRules
