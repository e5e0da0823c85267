// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefGeneralRows.h"

#include "PrefRows.h"

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>

namespace jv::PrefGeneralRows {

namespace {

// These are free functions without a QObject's tr, so the translation context is named here.
// Changing "PrefGeneralRows" would detach the texts from their translations, and they would then
// show untranslated.
QString tr(const char *text)
{
    return QCoreApplication::translate("PrefGeneralRows", text);
}

void post(QLatin1StringView name)
{
    NotificationCenter::defaultCenter().post(QString(name));
}

void synchronise()
{
    JVUser::shared().defaults().synchronize();
}

void moveToToday()
{
    post(NotificationNames::MoveToToday);
}

// Today again: the start dates of this week and this month follow the new settings.
void todayReset(JVData &data)
{
    // The date is taken after the change to local time, so near midnight it is the user's day and
    // not the UTC one. The time is dropped: 15:40 on 12 May becomes the start of 12 May.
    data.setToday(Clock::currentDateTime().toLocalTime().date().startOfDay());
}

void refreshData()
{
    JVDB::shared().refreshData();
}

// A check box shows index 0 unchecked and 1 checked, so the order of `values` matters: false has
// to come first.
PrefRow onOff(const char *name, const QString &caption, SettingsKey key)
{
    PrefRow row;
    row.name = QLatin1String(name);
    row.caption = caption;
    row.control = PrefControl::CheckBox;
    row.keys = {{key, {}}};
    row.values = {{false}, {true}};
    return row;
}

// `items` and `values` run in parallel: the item at index i stores values[i], so both need the
// same length and order. Each value is wrapped in a list of its own because a row holds one value
// per key, and there is a single key here.
PrefRow popUp(const char *name, const QString &caption, const QStringList &items, SettingsKey key,
              const QVariantList &values)
{
    PrefRow row;
    row.name = QLatin1String(name);
    row.caption = caption;
    row.items = items;
    row.keys = {{key, {}}};
    for (const QVariant &value : values)
        row.values.append(QVariantList{value});
    return row;
}

QString caption2(const QString &first, const QString &second)
{
    return first + QStringLiteral(" - ") + second;
}

} // namespace

// The `name` of a row is its handle: PrefGeneralPane finds the date type, sound effects and delay
// controls by it, so a rename has to be made there too. Several callbacks capture `data` by
// reference, so it must outlive the returned rows.
QList<PrefRow> rows(JVData &data)
{
    PrefRow dateType;
    dateType.name = QStringLiteral("dateTypePopUpButton");
    dateType.caption = caption2(tr("Type"), tr("Date"));
    dateType.items = {tr("Simple"), tr("General"), tr("Advanced")};
    dateType.keys = {{SettingsKey::dateTypeSimple, {}},
                     {SettingsKey::v3UseStartDate, {}},
                     {SettingsKey::alertMatchDueDate, {}}};
    // Each inner list follows the order of `keys`. Simple sets alertMatchDueDate to true, while
    // General and Advanced carry an empty QVariant in that place.
    dateType.values = {{true, false, true}, {false, false, QVariant()}, {false, true, QVariant()}};
    // The first key wins: stored {true, true} still shows Simple. Otherwise the second key
    // decides, so {false, true} gives 2, Advanced, and {false, false} gives 1, General. The third
    // key plays no part.
    dateType.show = [](const QVariantList &stored) {
        if (stored.value(0).toBool())
            return 0;
        return stored.value(1).toBool() ? 2 : 1;
    };
    dateType.afterWrite = [] {
        synchronise();
        moveToToday();
        refreshData();
        PrefRows::uploadOthers();
    };

    // Stored days run from 1 for Sunday to 7 for Saturday, which is not the numbering of
    // QDate::dayOfWeek, where Monday is 1 and Sunday 7.
    PrefRow startWeek = popUp("startWeekOnButton", tr("Start Week on"),
                              {tr("Sunday"), tr("Monday"), tr("Tuesday"), tr("Wednesday"),
                               tr("Thursday"), tr("Friday"), tr("Saturday")},
                              SettingsKey::v3StartWeek, {1, 2, 3, 4, 5, 6, 7});
    startWeek.afterWrite = [&data] {
        // The dates are set again before the notification is posted, so that whoever acts on it
        // finds the new week in `data`.
        todayReset(data);
        moveToToday();
        PrefRows::uploadOthers();
    };

    // The stored number names a choice and is not a count: 2 is "Next 3" and 3 is "This Week".
    // From 1 up it equals the index of the item, which `show` relies on.
    PrefRow future =
        popUp("futureRecurringTasksButton", tr("Future Recurring Tasks"),
              {tr("Off"), tr("Next") + QStringLiteral(" 1"), tr("Next") + QStringLiteral(" 3"),
               tr("This Week"), tr("Next Week"), tr("This Month"), tr("Next Month")},
              SettingsKey::recurringTasksFuture, {-1, 1, 2, 3, 4, 5, 6});
    // 0 and -1 are both off; a value the pane never stores shows off too.
    future.show = [](const QVariantList &stored) {
        // A stored 4 shows item 4, "Next Week", while 7 or a text that is no number shows item 0.
        // The upper bound 6 is the last index, so it has to grow with the items.
        const qint64 value = stored.value(0).toLongLong();
        return value < 1 || value > 6 ? 0 : int(value);
    };
    future.afterWrite = [&data] {
        data.viewState().announceSelectedItems();
        refreshData();
        PrefRows::uploadOthers();
    };

    PrefRow next7 = onOff("nextSevenDaysButton", caption2(tr("Week View"), tr("Next 7 Days")),
                          SettingsKey::v3Next7Days);
    next7.afterWrite = [&data] {
        todayReset(data);
        moveToToday();
        PrefRows::uploadOthers();
    };
    PrefRow next5 = onOff("nextFiveWeeksButton", caption2(tr("Month View"), tr("Next 5 Weeks")),
                          SettingsKey::next5Weeks);
    next5.afterWrite = [&data] {
        todayReset(data);
        moveToToday();
        PrefRows::uploadOthers();
        // Only this row also marks the widget status as changed.
        data.viewState().setWidgetStatusChanged(true);
    };

    const QString board = tr("Board") + QStringLiteral(" - ");
    // Index and stored value differ here: "Board - Date" is index 5 and stores 20. The plain views
    // are numbered from 10 and the boards from 20, in the order of the items.
    PrefRow defaultView =
        popUp("defaultViewButton", tr("Default View"),
              {QStringLiteral("-"), tr("List"), tr("Day"), tr("Week"), tr("Month"),
               board + tr("Date"), board + tr("Priority"), board + tr("List"), board + tr("Tag")},
              SettingsKey::defaultView, {0, 10, 11, 12, 13, 20, 21, 22, 23});
    defaultView.afterWrite = [] { PrefRows::uploadOthers(); };

    // The first item stores true, the reverse of a check box row: index 0, Notes, is true and
    // index 1, Title, is false. The overdue row is built the same way.
    PrefRow tag = popUp("tagOnButton", tr("Tag on"), {tr("Notes"), tr("Title")},
                        SettingsKey::v3TagOnNotes, {true, false});
    tag.afterWrite = [] {
        synchronise();
        PrefRows::uploadOthers();
    };

    PrefRow overdue =
        popUp("overdueTasksOnButton", tr("Overdue tasks on"), {tr("Current Date"), tr("Due Date")},
              SettingsKey::v3OverdueNow, {true, false});
    overdue.afterWrite = [] {
        synchronise();
        moveToToday();
        PrefRows::uploadOthers();
    };

    PrefRow sounds;
    sounds.name = QStringLiteral("soundEffectsButton");
    sounds.caption = tr("Sound Effects");
    sounds.control = PrefControl::CheckBox;
    sounds.keys = {{SettingsKey::sound1, {}}, {SettingsKey::sound2, {}}, {SettingsKey::sound3, {}}};
    // Only all off and all on can be written. A mixed state such as {false, true, false} equals
    // neither, which is why the row has its own `show`. The box is then checked, and unchecking it
    // turns all three sounds off.
    sounds.values = {{false, false, false}, {true, true, true}};
    // On while any of the three is on.
    sounds.show = [](const QVariantList &stored) {
        for (const QVariant &value : stored) {
            if (value.toBool())
                return 1;
        }
        return 0;
    };
    sounds.afterWrite = [] {
        synchronise();
        PrefRows::uploadOthers();
    };

    PrefRow delay;
    delay.name = QStringLiteral("delayAfterCompletionSegmentedControl");
    delay.caption = tr("Delay Time After Completion");
    delay.control = PrefControl::Segments;
    delay.items = {tr("None"), QStringLiteral("1 ") + tr("Second"),
                   QStringLiteral("3 ") + tr("Seconds")};
    delay.keys = {{SettingsKey::v3DelayTimeAfterCompletion, {}}};
    delay.values = {{0}, {1}, {3}};
    // The segments stand for 0, 1 and 3 seconds, and other stored values are mapped to one of
    // them: 2 or 10 shows "3 Seconds", a negative number shows "1 Second", and a missing value
    // counts as 0, "None".
    delay.show = [](const QVariantList &stored) {
        const qint64 value = stored.value(0).toLongLong();
        if (value == 0)
            return 0;
        return value > 1 ? 2 : 1;
    };
    delay.afterWrite = [] {
        synchronise();
        PrefRows::uploadOthers();
    };

    return {dateType, startWeek, future, next7, next5, defaultView, tag, overdue, sounds, delay};
}

// For a list titled Work, currentView 1 and moreDays 2 this gives "Work (Today + 2 Days)". A
// missing currentView converts to 0 and reads as List.
QString widgetDescription(const QVariantMap &widget, const QList<List> &lists)
{
    const QString identifier = widget.value(QStringLiteral("listIdentifier")).toString();
    QString title;
    for (const List &list : lists) {
        // A list that matches but has no title is passed over, so the title stays empty as it does
        // for an unknown identifier.
        if (list.identifier == identifier && list.title) {
            title = *list.title;
            break;
        }
    }
    // Only a whole number type counts. Without this check QVariant would also convert a text "1"
    // and show it as Tomorrow. With moreDays 0, 3 or of another type the view stays "Day".
    const QVariant moreDays = widget.value(QStringLiteral("moreDays"));
    const bool hasMoreDays =
        moreDays.typeId() == QMetaType::Int || moreDays.typeId() == QMetaType::LongLong;
    QString view;
    switch (widget.value(QStringLiteral("currentView")).toLongLong()) {
    case 0:
        view = tr("List");
        break;
    case 1:
        view = tr("Day");
        if (hasMoreDays && moreDays.toLongLong() == 1)
            view = tr("Today") + QStringLiteral(" + ") + tr("Tomorrow");
        else if (hasMoreDays && moreDays.toLongLong() == 2)
            view = tr("Today") + QStringLiteral(" + 2 ") + tr("Days");
        break;
    case 2:
        view = tr("Week");
        break;
    // Month is not only the view after 2: any number other than 0, 1 and 2 ends here.
    default:
        view = tr("Month");
        break;
    }
    return title + QStringLiteral(" (") + view + QLatin1Char(')');
}

// The first line reads "Simple: Due Date = Alert (Like Reminders)". The three names are those of
// the date type items in rows(), in the same order, so change them together.
QString dateTypeDescription()
{
    const QString colon = QStringLiteral(": ");
    return tr("Simple") + colon + tr("Due Date") + QStringLiteral(" = ") + tr("Alert") +
           QStringLiteral(" (") + tr("Like Reminders") + QStringLiteral(")\n") + tr("General") +
           colon + tr("Due Date") + QStringLiteral(" & ") + tr("Alert") + QLatin1Char('\n') +
           tr("Advanced") + colon + tr("Start Date") + QStringLiteral(", ") + tr("Due Date") +
           QStringLiteral(" & ") + tr("Alert");
}

} // namespace jv::PrefGeneralRows
