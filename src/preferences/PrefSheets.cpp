// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefSheets.h"

#include "PrefRows.h"

#include "itemstore/ViewState.h"

#include <QCoreApplication>

namespace jv::PrefSheets {

namespace {

// Builds option sheets as data: rows that map a choice's index to the values it stores, and
// callbacks for what follows closing. A row pairs captions and values by position, and a show
// function, where set, turns stored values back into an index. Nothing is written to the settings
// while a definition is built; the callbacks run later, from the sheet. Those of the board and
// list sheets hold the ViewState by reference, so it must outlive each copy of the definition,
// while a refresh function is held by copy.
QString tr(const char *text)
{
    // Free functions have no class to lend a translation context, so it is named here. A text
    // absent from that context in the loaded translations comes back as it was passed in.
    return QCoreApplication::translate("PrefSheets", text);
}

// The refresh is requested before the selection is announced, for the board and list sheets alike.
void postRedraw(ViewState &viewState)
{
    viewState.requestItemsRefresh();
    viewState.announceSelectedItems();
}

// A check box whose box is on while the key is true, titled with its own text.
PrefRow box(const char *name, const QString &title, SettingsKey key)
{
    PrefRow row;
    row.name = QLatin1String(name);
    row.control = PrefControl::CheckBox;
    row.boxTitle = title;
    // The second part of the key stays empty when the setting itself is the value; the widget rows
    // fill it to name one entry of v3Widget.
    row.keys = {{key, {}}};
    // One inner list per choice, with one value per key: index 0 is the unchecked box, index 1 the
    // checked one.
    row.values = {{false}, {true}};
    return row;
}

// The same for a key that hides what the box shows: on while the key is false.
PrefRow showBox(const char *name, const QString &title, SettingsKey key)
{
    PrefRow row = box(name, title, key);
    // Only the order of the values turns. A hide key that holds true matches index 0, so the box
    // is off; checking the box picks index 1 and writes false.
    row.values = {{true}, {false}};
    return row;
}

QString showTitle(const QString &what)
{
    return tr("Show") + QStringLiteral(": ") + what;
}

} // namespace

PrefSheetDefinition boardView(ViewState &viewState)
{
    PrefSheetDefinition definition;
    definition.name = QStringLiteral("PrefBoardViewController");
    definition.title = tr("Board View");

    PrefRow memo =
        showBox("showListMemoButton", showTitle(tr("List Memo")), SettingsKey::boardHideListMemo);
    PrefRow days;
    days.name = QStringLiteral("dateDaysButton");
    days.caption = tr("Days");
    days.section = tr("Date");
    // Caption and value are added together, so day n sits at index n - 1. The show function below
    // counts on that.
    for (int day = 1; day <= 10; ++day) {
        days.items << QString::number(day);
        days.values << QVariantList{day};
    }
    days.keys = {{SettingsKey::boardDateDays, {}}};
    // A stored number of day columns outside 1 to 10 shows (and saves) the nearest.
    days.show = [](const QVariantList &stored) {
        // The clamp runs on 64 bits before the cast to int, so a huge number cannot wrap. A stored
        // 5 gives index 4, 14 gives 9, and 0, a negative or an absent value gives 0.
        return int(std::clamp<qint64>(stored.value(0).toLongLong(), 1, 10)) - 1;
    };
    PrefRow dateEmpty = showBox("dateEmptyBoardCheck", showTitle(tr("Empty Boards")),
                                SettingsKey::boardDateHideEmpty);
    dateEmpty.section = days.section;

    PrefRow order;
    order.name = QStringLiteral("priorityOrderButton");
    order.caption = tr("Order");
    order.section = tr("Priority");
    // The position of an entry is the number stored for it: the first order is 0, the last 2.
    // Moving an entry without its value would change the meaning of what users have stored.
    order.items = {QStringLiteral("!!! → !! → ! → •"), QStringLiteral("• → ! → !! → !!!"),
                   QStringLiteral("• → !!! → !! → !")};
    order.keys = {{SettingsKey::boardPriorityType, {}}};
    order.values = {{0}, {1}, {2}};
    PrefRow priorityEmpty = showBox("priorityEmptyBoardCheck", showTitle(tr("Empty Boards")),
                                    SettingsKey::boardPriorityHideEmpty);
    priorityEmpty.section = order.section;

    PrefRow listEmpty = showBox("listEmptyBoardCheck", showTitle(tr("Empty Boards")),
                                SettingsKey::boardListHideEmpty);
    listEmpty.section = tr("List");

    PrefRow noTags;
    noTags.name = QStringLiteral("tagNoTagsButton");
    noTags.caption = tr("No Tags");
    noTags.section = tr("Tag");
    // "Last" stands first because the key asks whether the untagged board comes first, and index 0
    // writes false.
    noTags.items = {tr("Last"), tr("First")};
    noTags.keys = {{SettingsKey::boardNoTagsFirst, {}}};
    noTags.values = {{false}, {true}};
    PrefRow tagEmpty = showBox("tagEmptyBoardCheck", showTitle(tr("Empty Boards")),
                               SettingsKey::boardTagHideEmpty);
    tagEmpty.section = noTags.section;

    // Rows that carry the same section title stand next to each other here.
    definition.rows = {memo, days, dateEmpty, order, priorityEmpty, listEmpty, noTags, tagEmpty};
    // The board settings belong to no settings-sync category.
    definition.done = [&viewState](bool) { postRedraw(viewState); };
    return definition;
}

PrefSheetDefinition listView(ViewState &viewState)
{
    PrefSheetDefinition definition;
    definition.name = QStringLiteral("PrefListViewController");
    definition.title = tr("List View");
    PrefRow add;
    add.name = QStringLiteral("addButtonButton");
    add.caption = tr("Add Button");
    add.items = {tr("Show"), tr("Hide"), tr("Off")};
    add.keys = {{SettingsKey::listViewAddButton, {}}};
    // The stored number equals the index: 0 for Show, 1 for Hide, 2 for Off.
    add.values = {{0}, {1}, {2}};
    // The two boxes say "Show" over keys that hide, so they take the inverted values of showBox;
    // the add button row stores its number directly.
    definition.rows = {showBox("showEmptySectionsButton", showTitle(tr("Empty Sections")),
                               SettingsKey::listViewHideEmptySections),
                       showBox("showRelativeDateButton", showTitle(tr("Relative Date")),
                               SettingsKey::listViewHideRelativeDate),
                       add};
    // Unlike the board sheet, an unchanged Done ends here, with neither upload nor redraw.
    definition.done = [&viewState](bool changed) {
        if (!changed)
            return;
        PrefRows::uploadOthers();
        postRedraw(viewState);
    };
    return definition;
}

PrefSheetDefinition recurringTasks()
{
    PrefSheetDefinition definition;
    definition.name = QStringLiteral("PrefRecurringTasksViewController");
    definition.title = tr("Recurring Tasks");
    // These keys say what their boxes say, so plain box rows serve: checked writes true.
    definition.rows = {box("firstCheck", tr("Clear Notes"), SettingsKey::recurringTasksClearNotes),
                       box("secondCheck", tr("Always match Alert and Due Date"),
                           SettingsKey::recurringTasksMatchAlert)};
    // The callback captures nothing, so this definition depends on no object's lifetime.
    definition.done = [](bool changed) {
        if (changed)
            PrefRows::uploadOthers();
    };
    return definition;
}

PrefSheetDefinition subtasks()
{
    PrefSheetDefinition definition;
    definition.name = QStringLiteral("PrefSubtasksViewController");
    definition.title = tr("Subtasks");
    // Each box has its own key, so all combinations can be stored.
    definition.rows = {box("firstCheck", tr("Complete task when all subtasks are completed"),
                           SettingsKey::v3SubtasksCompleteTask),
                       box("secondCheck", tr("Complete subtasks when task is completed"),
                           SettingsKey::v3SubtasksCompleteSubtasks),
                       box("thirdCheck", tr("Incomplete subtasks when task becomes incomplete"),
                           SettingsKey::v3SubtasksIncompleteSubtasks),
                       box("fourthCheck",
                           tr("Incomplete subtasks when recurring task is completed"),
                           SettingsKey::v3SubtasksIncompleteSubtasksRecurrence)};
    // The callback runs once per Done, so changing all four boxes still asks for one upload.
    definition.done = [](bool changed) {
        if (changed)
            PrefRows::uploadOthers();
    };
    return definition;
}

PrefSheetDefinition soundEffects(std::function<void()> refresh)
{
    PrefSheetDefinition definition;
    definition.name = QStringLiteral("PrefSoundsViewController");
    definition.title = tr("Sound Effects");
    definition.rows = {box("firstCheck", tr("Check"), SettingsKey::sound1),
                       box("secondCheck", tr("Add"), SettingsKey::sound2),
                       box("thirdCheck", tr("Others"), SettingsKey::sound3)};
    // The function is copied into the callback, since the parameter is gone by the time Done is
    // pressed. It may be empty, and calling an empty std::function throws, hence the test before
    // the call.
    definition.done = [refresh](bool changed) {
        if (!changed)
            return;
        PrefRows::uploadOthers();
        if (refresh)
            refresh();
    };
    return definition;
}

int widgetSegment(const QVariant &currentView, const QVariant &moreDays)
{
    // Only integer variants count as extra days; a text "1" or a double 1.0 is passed over and the
    // stored view decides.
    const bool extra =
        moreDays.typeId() == QMetaType::Int || moreDays.typeId() == QMetaType::LongLong;
    // Extra days win over whatever view is stored: view 3 with moreDays 1 gives 4, view 1 with
    // moreDays 2 gives 5, and view 1 with moreDays 0 stays 1.
    if (extra && moreDays.toLongLong() == 1)
        return 4;
    if (extra && moreDays.toLongLong() == 2)
        return 5;
    return int(currentView.toLongLong());
}

PrefSheetDefinition todayWidget(const QList<List> &lists, std::function<void()> refresh)
{
    PrefSheetDefinition definition;
    definition.name = QStringLiteral("PrefWidgetViewController");
    definition.title = tr("Today Widget");
    definition.description =
        tr("Today Widget follows one of your list settings. Pick one list and a "
           "view. All filters and other settings will follow from that list");

    PrefRow list;
    list.name = QStringLiteral("listButton");
    list.caption = tr("List");
    list.keys = {{SettingsKey::v3Widget, QStringLiteral("listIdentifier")}};
    // A list without an identifier could not be stored as the choice. It is skipped before either
    // append, so captions and values keep the same positions.
    for (const List &candidate : lists) {
        if (!candidate.identifier)
            continue;
        // A list without a title still gets an entry, shown as a single space; leaving it out
        // would shift the captions against the values.
        list.items << candidate.title.value_or(QStringLiteral(" "));
        list.values << QVariantList{*candidate.identifier};
    }
    // The last list of the identifier; the first list when none has it, which Done then stores.
    list.storesShownChoice = true;
    // The lambda takes a copy of the values, because the local row is gone when the sheet asks.
    // The loop runs on after a match: with identifiers A, B, A and A stored, it ends on index 2.
    list.show = [values = list.values](const QVariantList &stored) {
        int shown = 0;
        for (int i = 0; i < values.size(); ++i) {
            if (PrefRows::sameValue(stored.value(0), values.at(i).value(0)))
                shown = i;
        }
        // With no lists there is no index to show, and -1 says so; 0 would point at a missing
        // entry.
        return values.isEmpty() ? -1 : shown;
    };

    PrefRow view;
    view.name = QStringLiteral("viewSegmentedControl");
    view.control = PrefControl::Segments;
    view.items = {tr("List"),
                  tr("Day"),
                  tr("Week"),
                  tr("Month"),
                  tr("Today") + QStringLiteral(" + ") + tr("Tomorrow"),
                  tr("Today") + QStringLiteral(" + 2 ") + tr("Days")};
    view.keys = {{SettingsKey::v3Widget, QStringLiteral("currentView")},
                 {SettingsKey::v3Widget, QStringLiteral("moreDays")}};
    // Each pair is the view and the extra days, in the order of the keys. The first four write
    // moreDays 0 on purpose: going from "Today + 2 Days" to "Week" while leaving moreDays at 2
    // would make widgetSegment answer 5 again.
    view.values = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 1}, {1, 2}};
    // A stored pair need not be in the table: view 3 with moreDays 1 matches no entry, yet shows
    // segment 4.
    view.show = [](const QVariantList &stored) {
        return widgetSegment(stored.value(0), stored.value(1));
    };

    PrefRow darkness;
    darkness.name = QStringLiteral("listDarknessCheck");
    darkness.control = PrefControl::CheckBox;
    darkness.boxTitle = tr("Darken List Color");
    darkness.keys = {{SettingsKey::v3Widget, QStringLiteral("listColorDarkness")}};
    // Checked stores 2, not 1.
    darkness.values = {{0}, {2}};
    darkness.show = [](const QVariantList &stored) {
        const QVariant value = stored.value(0);
        const bool number =
            value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong;
        // Any integer from 1 up shows as checked, though the box itself writes 0 or 2. A stored 1
        // therefore stays 1 when the box is left alone, since Done skips a row whose shown index
        // has not moved.
        return number && value.toLongLong() >= 1 ? 1 : 0;
    };

    definition.rows = {list, view, darkness};
    // The refresh runs with or without a change, after the upload has been asked for.
    definition.done = [refresh](bool changed) {
        if (changed)
            PrefRows::uploadOthers();
        if (refresh)
            refresh();
    };
    // Cancel shares the same function; it may be empty, which PrefSheet tests before calling.
    definition.cancelled = refresh;
    return definition;
}

} // namespace jv::PrefSheets
