// SPDX-License-Identifier: GPL-3.0-or-later

#include "NewTaskContext.h"

#include "model/DateTexts.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "model/ViewKind.h"
#include "platform/Defaults.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace jv::NewTaskContext {

namespace {

// Works out which preset values a new task gets from the section it is added in, and leaves them
// as one map in the standard defaults. The section function builds a fresh map and overwrites the
// stored one; the due-date function reads that map back, changes its date and stores it again.
// Call them in that order, since the reverse would lose the default date.
const QString kContext = settingsKeyName(SettingsKey::URLOpenAddDict);

// Section titles are compared in their translated form, so a title matches only if it was made
// with the same translation context and language.
QString sectionWord(const char *text)
{
    return QCoreApplication::translate("SectionKeys", text);
}

} // namespace

void setNewTaskContextForSection(int view, const QString &title,
                                 const std::optional<QDateTime> &today)
{
    QVariantMap context;
    switch (viewKindFromCode(view)) {
    case ViewKind::BoardByDate:
        // Without a today the day columns add no date, but loadList is still stored.
        if (today) {
            if (title == sectionWord("Today")) {
                context.insert(QStringLiteral("dateValue"), *today);
            } else if (title == sectionWord("Tomorrow")) {
                context.insert(QStringLiteral("dateValue"), today->addDays(1));
            } else if (title == sectionWord("Later")) {
                // The configured number of days is used from 2 up: 5 gives today plus five days,
                // while 0 or 1 gives tomorrow.
                const qint64 days = JVUser::shared().integer(SettingsKey::boardDateDays);
                context.insert(QStringLiteral("dateValue"), today->addDays(days >= 2 ? days : 1));
            } else {
                // The title of a middle column is turned back into a date by formatting each
                // candidate day, from two to nine days ahead, and taking the first whose text is
                // equal. A title that matches none adds no date.
                for (int n = 2; n <= 9; ++n) {
                    if (relativeDateText(today->addDays(n)) == title) {
                        context.insert(QStringLiteral("dateValue"), today->addDays(n));
                        break;
                    }
                }
            }
        }
        context.insert(QStringLiteral("loadList"), true);
        break;
    case ViewKind::BoardByPriority:
        // Any other title stores no priority.
        if (title == sectionWord("High Priority"))
            context.insert(QStringLiteral("priority"), QStringLiteral("1"));
        else if (title == sectionWord("Mid Priority"))
            context.insert(QStringLiteral("priority"), QStringLiteral("5"));
        else if (title == sectionWord("Low Priority"))
            context.insert(QStringLiteral("priority"), QStringLiteral("9"));
        context.insert(QStringLiteral("loadList"), true);
        break;
    case ViewKind::BoardByList:
        context.insert(QStringLiteral("list"), title);
        context.insert(QStringLiteral("loadSmartList"), true);
        break;
    case ViewKind::BoardByTag:
        if (title != sectionWord("No Tags")) {
            QString text;
            // The column title joins its tags with a comma and a space, so "home, work" becomes
            // "home work " here. As notes the trailing space is trimmed; as a task title it stays.
            for (const QString &tag : title.split(QStringLiteral(", ")))
                text += tag + QLatin1Char(' ');
            if (JVUser::shared().boolValue(SettingsKey::v3TagOnNotes))
                context.insert(QStringLiteral("notes"), text.trimmed());
            else
                context.insert(QStringLiteral("taskTitle"), text);
        }
        context.insert(QStringLiteral("loadList"), true);
        break;
    default:
        break;
    }
    // Stored even when empty, so values from an earlier section don't carry over to the next task.
    Defaults::standard().setValue(kContext, context);
}

void addDefaultDueDateToNewTaskContext(const std::optional<QDateTime> &today)
{
    const QVariantMap defaults = JVUser::shared().dictionary(SettingsKey::jvNewTaskDefault);
    const QVariant dueDate = defaults.value(QStringLiteral("dueDate"));
    const QVariant dueTime = defaults.value(QStringLiteral("dueTime"));
    // Both the day offset and the time must be present, and an offset of -100 counts as no default
    // date.
    if (!dueDate.isValid() || !dueTime.isValid() || dueDate.toLongLong() == -100)
        return;
    const std::optional<QTime> time = JVFormatter::timeFromHourString(dueTime.toString());
    if (!time || !today)
        return;
    // The offset counts calendar days from today's date, and today's own time is dropped: an
    // offset of 1 with a time of 09:00 gives tomorrow at 09:00.
    const QDateTime date = QDateTime(today->date().addDays(dueDate.toLongLong()), *time);
    // The stored map is read first so that its other entries survive; a date chosen by the section
    // is replaced.
    QVariantMap context = Defaults::standard().dictionaryForKey(kContext);
    context.insert(QStringLiteral("dateValue"), date);
    Defaults::standard().setValue(kContext, context);
}

} // namespace jv::NewTaskContext
