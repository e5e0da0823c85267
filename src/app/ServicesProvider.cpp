// SPDX-License-Identifier: GPL-3.0-or-later

#include "ServicesProvider.h"

#include "AppLog.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/JVEvent.h"
#include "itemstore/NewTaskDefaults.h"
#include "itemstore/StoreDates.h"
#include "model/NotificationNames.h"
#include "model/ViewKind.h"
#include "platform/NotificationCenter.h"
#include "storewriter/StoreWriter.h"
#include "storewriter/UrlSchemeTasks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QRegularExpression>

namespace jv::ServicesProvider {

QString firstLink(const QString &text)
{
    // Links written with their scheme, "www." addresses and mail addresses, whichever comes
    // first; the last two are completed as a web and a mail link.
    static const QRegularExpression link(QStringLiteral(R"((?:https?://|mailto:|message:)[^\s<>"]+)"
                                                        R"(|\bwww\.[^\s<>"]+)"
                                                        R"(|[\w.%+-]+@[\w-]+(?:\.[\w-]+)+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = link.match(text);
    if (!match.hasMatch())
        return {};
    QString found = match.captured(0);
    // Sentence punctuation after a link is not part of it; a closing bracket is, when the link
    // opened it ("https://en.wikipedia.org/wiki/Mercury_(planet)").
    while (!found.isEmpty()) {
        const QChar last = found.back();
        if (QStringLiteral(".,;:!?'").contains(last) ||
            (last == u')' && found.count(u'(') < found.count(u')')) ||
            (last == u']' && found.count(u'[') < found.count(u']')))
            found.chop(1);
        else
            break;
    }
    if (found.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        return QStringLiteral("http://") + found;
    if (!found.contains(u':'))
        return QStringLiteral("mailto:") + found;
    return found;
}

QString titleFromText(const QString &text)
{
    return UrlSchemeTasks::cutAtCharacterBoundary(text, UrlSchemeTasks::kMaxTitleLength);
}

bool currentListShows(const std::optional<List> &current,
                      const std::optional<QString> &listIdentifier)
{
    if (!current || !listIdentifier)
        return false;
    if (current->type == ListType::Single)
        return current->identifier == *listIdentifier;
    if (!current->reminderCalendars)
        return false;
    if (current->reminderCalendars->isEmpty())
        return true;
    return current->reminderCalendars->contains(*listIdentifier) != current->excludeLists;
}

bool addTaskFromText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return false;
    JVDB &store = JVDB::shared();
    StoreWriter &writer = StoreWriter::shared();
    const std::optional<calstore::Calendar> list = store.defaultCalendarForNewTasks();
    if (!list)
        return false;
    std::optional<calstore::Reminder> reminder = writer.newReminderInDefaultList();
    if (!reminder)
        return false;
    qCInfo(lcApp, "new task from text");
    reminder->calendarIdentifier = list->calendarIdentifier;
    reminder->title = titleFromText(text);
    if (const QString link = firstLink(text); !link.isEmpty())
        reminder->notes = link;

    const NewTaskDefaults defaults = NewTaskDefaults::read();
    const std::optional<QDateTime> today = JVData::shared().today();
    if (defaults.dueDate != NewTaskDefaults::kNone && defaults.dueTime && today) {
        const QDateTime due =
            StoreDates::addingTimeOfDay(*today, *defaults.dueTime).addDays(defaults.dueDate);
        if (due.isValid()) {
            // Exchange accounts keep a midnight due date timed.
            const bool exchange = list->source.sourceType == calstore::SourceType::Exchange;
            reminder->dueDateComponents =
                exchange ? StoreDates::allComponents(due) : StoreDates::underDateOnlyRule(due);
            writer.applyDefaultStartDate(&*reminder);
            JVEvent::shared().adjustAlarmsToDueDate(true, &*reminder, true);
        }
    }
    store.markDeviceWrite();
    writer.saveReminder(*reminder);

    JVData &view = JVData::shared();
    if (currentListShows(view.currentList(),
                         store.listIdentifierForCalendarIdentifier(reminder->calendarIdentifier)))
        return true;
    const QVariant defaultList = NewTaskDefaults::read().list;
    if (defaultList.typeId() == QMetaType::QString) {
        NotificationCenter::defaultCenter().post(
            NotificationNames::SelectCertainList, nullptr,
            {{QStringLiteral("listIdentifier"), defaultList.toString()}});
        view.viewState().announceCurrentView(ViewKind::List);
    }
    return true;
}

bool addTaskFromSelection()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    QString text =
        clipboard->supportsSelection() ? clipboard->text(QClipboard::Selection) : QString();
    if (text.trimmed().isEmpty())
        text = clipboard->text(QClipboard::Clipboard);
    return addTaskFromText(text);
}

} // namespace jv::ServicesProvider
