// SPDX-License-Identifier: GPL-3.0-or-later

// The widget host's Configure dialog of the medium list widget, filled from the suite of the
// fixture store (the answers `jorvane-widgetintents` gives, computed in this process), and the
// list widgets in their layouts.

#include "ScreenSet.h"
#include "extensions/widgetintents/IntentHandler.h"
#include "extensions/widgets/ListWidgetView.h"
#include "extensions/widgets/WidgetConfigureDialog.h"
#include "extensions/widgets/WidgetRender.h"
#include "extensions/widgets/WidgetWindow.h"
#include "itemstore/JVDB.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"

namespace {

// Tasks and events of today and of this month: times, subtasks, a location, an all-day event
// over three days, a repeating task, and enough of them that some are left over.
QList<jv::JVItem> widgetScreenItems()
{
    // Every date below is an offset from this one day, so the set looks the same relative to today
    // whenever it is rendered.
    const QDate today = jv::Clock::today();
    // Turns a day offset and a local time of day into reference seconds: at(1, 9) is 09:00
    // tomorrow, at(0, 0) the midnight that began today.
    const auto at = [&today](int days, int hour, int minute = 0) {
        return jv::toReferenceSeconds(QDateTime(today.addDays(days), QTime(hour, minute)));
    };
    QList<jv::JVItem> items;
    // Appends a task and hands back a reference to it inside the list, so the caller can fill in
    // the rest. The next append may move the list's storage, so each reference must be finished
    // with before another item is added.
    const auto task = [&items](const char *id, const char *title, qint64 due) -> jv::JVItem & {
        jv::JVItem item;
        item.identifier = QString::fromLatin1(id);
        item.title = QString::fromUtf8(title);
        item.isTask = true;
        item.dueDateInt = due;
        items.append(item);
        return items.last();
    };
    jv::JVItem &call = task("s-call", "Call the plumber", at(0, 15));
    call.priority = 1;
    jv::JVItem &trip = task("s-trip", "Pack for the trip", at(1, 9));
    trip.subtasks = {jv::Subtask(QStringLiteral("Passport"), true),
                     jv::Subtask(QStringLiteral("Tickets"), false),
                     jv::Subtask(QStringLiteral("Charger"), false)};
    jv::JVItem meeting;
    meeting.identifier = QStringLiteral("s-meeting");
    meeting.title = QStringLiteral("Team meeting");
    meeting.startDateInt = at(0, 10);
    meeting.dueDateInt = at(0, 11);
    meeting.locationTitle = QStringLiteral("Room 4\nSecond floor");
    items.append(meeting);
    jv::JVItem &plants = task("s-plants", "Water the plants", at(0, 0));
    plants.isAllDay = true;
    plants.hasRecurrenceRules = true;
    jv::JVItem &report = task("s-report", "Send the report", 0);
    report.realNotes = QStringLiteral("Figures from March");
    // i % 4 + 2 runs 2, 3, 4, 5 and starts over, so nine tasks fall on four days: three on day 2
    // and two on each of days 3, 4 and 5, from 07:00 to 08:00.
    for (int i = 0; i < 9; ++i) {
        jv::JVItem &spread = task("s-spread", "Read a chapter", at(i % 4 + 2, 8));
        // The lambda gave all nine the same identifier; the number makes them s-spread0 to
        // s-spread8.
        spread.identifier += QString::number(i);
        spread.startDateInt = at(i % 4 + 2, 7);
    }
    jv::JVItem festival;
    festival.identifier = QStringLiteral("s-festival");
    festival.title = QStringLiteral("Summer festival");
    festival.isAllDay = true;
    // Midnight of day 3 to midnight of day 6 covers days 3, 4 and 5: the due date is the end, not
    // a fourth day.
    festival.startDateInt = at(3, 0);
    festival.dueDateInt = at(6, 0);
    // The festival has to stay last, because renderWidgetScreens takes items.last() as the special
    // item. The order of the others matters too, since one screen shows only the first eight.
    items.append(festival);
    return items;
}

bool renderWidgetScreens(screenshots::Shooter &shooter)
{
    const std::optional<jv::WidgetIntentHandler> handler =
        jv::IntentHandler::handlerForIntent(QStringLiteral("ConfigurationMacMediumIntent"));
    // Without the handler the whole set fails here, before any picture is written.
    if (!handler)
        return false;
    // Both callbacks ignore their first argument, as the handler for the intent is already chosen.
    // They hold it by reference, so it must outlive the dialog, which it does by being declared
    // first.
    jv::WidgetOptionSource source;
    source.options = [&handler](const QString &, const QString &parameter) {
        return handler->options(parameter, &jv::JVUser::shared().defaults());
    };
    // The handler's answer is an optional around an optional; value_or flattens it, so a parameter
    // it has no answer for and one whose default is empty both come out as nullopt.
    source.defaultValue = [&handler](const QString &, const QString &parameter) {
        return handler->defaultValue(parameter).value_or(std::nullopt);
    };
    jv::WidgetConfigureDialog dialog(handler->intent(), {}, source);
    // Results are gathered with &=, so one failed picture does not keep the later ones from being
    // rendered.
    bool ok = shooter.save(dialog, QStringLiteral("widget-configure-medium-list"));

    // The small, medium and large list widgets laid out as `jorvane-widgets --render` draws
    // them, light and dark: rows, the day header, the month calendar with its heat map and the
    // footers.
    const QList<jv::JVItem> items = widgetScreenItems();
    // One row of the table below: a widget kind and size with the settings that pick its layout.
    // Each row is saved twice, light and dark, so seven rows give fourteen pictures.
    struct Screen
    {
        const char *name;
        const char *kind;
        jv::WidgetFamily family;
        bool showCalendar;
        int calendarType;
        bool oneColumn;
        int itemCount; // the first items only, when not 0
    };
    const Screen screens[] = {
        {"widget-small-list", "com.lumbrook.jorvane.JVWidget", jv::WidgetFamily::small, true, 1,
         true, 0},
        {"widget-small-month", "com.lumbrook.jorvane.JVWidget", jv::WidgetFamily::small, true, 0,
         true, 0},
        {"widget-medium-month", "com.lumbrook.jorvane.JVWidget.medium", jv::WidgetFamily::medium,
         true, 0, false, 0},
        {"widget-medium-day", "com.lumbrook.jorvane.JVWidget.medium", jv::WidgetFamily::medium,
         true, 1, false, 0},
        {"widget-medium-list", "com.lumbrook.jorvane.JVWidget.medium", jv::WidgetFamily::medium,
         false, 0, false, 8},
        {"widget-large-day-month", "com.lumbrook.jorvane.JVWidget.large", jv::WidgetFamily::large,
         true, 1, false, 0},
        {"widget-large-list", "com.lumbrook.jorvane.JVWidget.large", jv::WidgetFamily::large, false,
         0, false, 0},
    };
    for (const Screen &screen : screens) {
        jv::WidgetConfig config;
        config.id = QStringLiteral("screens");
        config.kind = QString::fromLatin1(screen.kind);
        config.family = screen.family;
        jv::ListWidgetEntry entry;
        // The entry's time comes from the same jv::Clock as the items' dates, so "today" in the
        // layout and in the items agree.
        entry.date = jv::Clock::currentDateTime();
        entry.showCalendar = screen.showCalendar;
        entry.calendarType = screen.calendarType;
        entry.oneColumn = screen.oneColumn;
        entry.listTitle = QStringLiteral("Inbox");
        entry.currentListIdentifier = QStringLiteral("L-inbox");
        // With a count of 8 the list ends at s-spread2: the five items added one by one, then
        // three chapters.
        entry.itemsArray = screen.itemCount > 0 ? items.mid(0, screen.itemCount) : items;
        // The festival goes in here whatever itemCount says, so it reaches even the screen whose
        // itemsArray stops before it.
        entry.specialItemsArray = {items.last()};
        entry.showHeatmap = true;
        entry.calendarBackgroundType = 2;
        // The scheme is part of the render input, so both variants come out of one run without a
        // call to shooter.setTheme. Each gets a fresh window, and nothing of the light layout
        // carries over into the dark one.
        for (const auto scheme : {jv::WidgetColorScheme::light, jv::WidgetColorScheme::dark}) {
            jv::WidgetWindow window(config);
            window.showLayout(
                jv::ListWidgetView::layout(jv::WidgetRender::input(config, entry, scheme)));
            const QString suffix =
                scheme == jv::WidgetColorScheme::dark ? QStringLiteral("-dark") : QString();
            ok &= shooter.save(window, QString::fromLatin1(screen.name) + suffix);
        }
    }
    return ok;
}

} // namespace

JV_SCREEN_SET(renderWidgetScreens);
