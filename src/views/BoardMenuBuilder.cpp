// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardMenuBuilder.h"

#include <QCoreApplication>

namespace jv {

namespace {

// Decides which entries a row menu offers and in which order, and supplies their wording.
// entries() yields identifiers, with "-" as separator, which title() translates one at a time;
// keeping the two apart lets entries be compared and run without depending on the language.
// qualifiesForTodayPage() is a separate test of one task against the today page's data.
QString tr(const char *text)
{
    return QCoreApplication::translate("BoardView", text);
}

} // namespace

QStringList BoardMenuBuilder::entries(const Input &input)
{
    if (input.memoColumn)
        return {QStringLiteral("listMemo")};
    QStringList menu;
    // Tasks take precedence: when both tasks and events are given, the events add nothing to the
    // menu.
    if (!input.tasks.isEmpty()) {
        const JVItem &first = input.tasks.first();
        const bool one = input.tasks.size() == 1;
        // The first task decides for the whole selection: if it is completed, the entry is
        // "incomplete" even when later tasks are open.
        menu << (first.isCompleted ? QStringLiteral("incomplete") : QStringLiteral("complete"));
        if (one) {
            if (!first.isCompleted && first.hasRecurrenceRules)
                menu << QStringLiteral("skip");
            if (input.todayPageItem)
                menu << QStringLiteral("todayPage");
        }
        menu << QStringLiteral("-") << QStringLiteral("lists");
        // The index travels inside the identifier, so two quick actions give "quickAction:0" and
        // "quickAction:1".
        for (int i = 0; i < input.quickActionCount; ++i)
            menu << QStringLiteral("quickAction:%1").arg(i);
        if (one) {
            menu << QStringLiteral("-") << QStringLiteral("copyLink") << QStringLiteral("copy")
                 << QStringLiteral("taskToList") << QStringLiteral("duplicateAsEvent");
            if (input.canShare)
                menu << QStringLiteral("share");
        }
        menu << QStringLiteral("-") << QStringLiteral("delete");
        return menu;
    }
    if (input.events.isEmpty())
        return menu;
    if (input.events.size() == 1) {
        // A negative status leaves out the three answers together with their separator, so the
        // menu then starts with "hide".
        if (input.participantStatus >= 0)
            menu << QStringLiteral("accept") << QStringLiteral("maybe") << QStringLiteral("decline")
                 << QStringLiteral("-");
        menu << QStringLiteral("hide") << QStringLiteral("-");
    }
    menu << QStringLiteral("duplicate") << QStringLiteral("duplicateAsTask");
    return menu;
}

bool BoardMenuBuilder::qualifiesForTodayPage(const JVItem &task, qint64 startOfTomorrow,
                                             const QVariantMap &todayData)
{
    // The bound is exclusive: a due value equal to startOfTomorrow is refused, one less passes.
    if (task.dueDateInt >= startOfTomorrow)
        return false;
    const QVariant state = todayData.value(QStringLiteral("currentViewState"));
    const QVariant tasks = todayData.value(QStringLiteral("tasksArray"));
    bool ok = false;
    // The string test comes first because toLongLong() would also convert the text "100"; only a
    // value not stored as a string may match.
    if (!state.isValid() || state.typeId() == QMetaType::QString || state.toLongLong(&ok) != 100 ||
        !ok)
        return false;
    // A missing or differently typed array refuses the task, while an empty list passes. Without
    // this test toStringList() would turn a missing value into an empty list and let the task
    // through.
    if (tasks.typeId() != QMetaType::QVariantList && tasks.typeId() != QMetaType::QStringList)
        return false;
    // The comparison uses externalIdentifier, not identifier; a task already in the array is not
    // offered again.
    return !tasks.toStringList().contains(task.externalIdentifier);
}

QString BoardMenuBuilder::title(const QString &identifier)
{
    if (identifier == QLatin1String("complete"))
        return tr("Complete");
    if (identifier == QLatin1String("incomplete"))
        return tr("Incomplete");
    if (identifier == QLatin1String("skip"))
        return tr("Skip");
    if (identifier == QLatin1String("todayPage"))
        return tr("Add to Today Page");
    if (identifier == QLatin1String("lists"))
        return tr("Lists");
    if (identifier == QLatin1String("copyLink"))
        return tr("Copy Link");
    if (identifier == QLatin1String("copy"))
        return tr("Copy as Text");
    if (identifier == QLatin1String("taskToList"))
        return tr("Make List from Subtasks");
    if (identifier == QLatin1String("duplicateAsEvent"))
        return tr("Duplicate as Event");
    if (identifier == QLatin1String("share"))
        return tr("Share");
    if (identifier == QLatin1String("delete"))
        return tr("Delete");
    if (identifier == QLatin1String("accept"))
        return tr("Accept");
    if (identifier == QLatin1String("maybe"))
        return tr("Maybe");
    if (identifier == QLatin1String("decline"))
        return tr("Decline");
    if (identifier == QLatin1String("hide"))
        return tr("Hide");
    if (identifier == QLatin1String("duplicate"))
        return tr("Duplicate");
    if (identifier == QLatin1String("duplicateAsTask"))
        return tr("Duplicate as Task");
    if (identifier == QLatin1String("listMemo"))
        return tr("List Memo");
    // Identifiers without a fixed title, such as "-" and "quickAction:0", end here with an empty
    // string, so their text must come from the caller.
    return {};
}

} // namespace jv
