// SPDX-License-Identifier: GPL-3.0-or-later

#include "AddSmartListDialog.h"

#include "FilterRulesModel.h"
#include "ListEditorOptions.h"
#include "PickerResults.h"
#include "SegmentedControl.h"
#include "SelectListsDialog.h"
#include "SelectRecommendationDialog.h"
#include "SelectTypeDialog.h"
#include "SmartListPresets.h"
#include "SmartListRules.h"
#include "actions/JVAction.h"
#include "itemstore/AppLifecycleServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/SyncWriterServices.h"
#include "itemstore/TagOrder.h"
#include "itemstore/ViewState.h"
#include "model/JVUser.h"
#include "model/ListDictionary.h"
#include "model/SettingsKeys.h"
#include "platform/UndoManager.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace jv {

namespace {

// Drives the sheet that creates or edits a smart list, a List chosen by filter rules. The working
// values live in two places: the options panel holds the shared options, and the m_current members
// hold the lists, the older filter fields and two rule sets, one for lists and one for calendars.
// The table shows one rule set at a time; edits go through shownRules() and are followed by
// reloadRules(). Nothing reaches the store until Done, which builds a whole List from both places,
// puts it into the store's array, announces it, saves it and, if the setting allows, uploads it.
ListOptionsState initialOptions(const std::optional<List> &list)
{
    ListOptionsState state;
    state.currentIcon = 1;
    state.currentColor = AppLifecycleServices::shared().appColor();
    if (!list)
        return state;
    if (list->icon)
        state.currentIcon = *list->icon;
    if (list->eventCalendars)
        state.currentEventCalendars = *list->eventCalendars;
    if (list->showCalendars)
        state.showCalendars = *list->showCalendars;
    if (list->sorts)
        state.currentSorts = list->sorts;
    if (list->tags)
        state.currentTags = list->tags;
    // The app colour set above stays in place for a list without a colour of its own.
    if (list->color)
        state.currentColor = list->color;
    state.currentHideUndatedTasks = list->hideUndatedTasks;
    state.currentDefaultView = list->defaultView;
    state.currentSortOrder = list->sortOrder;
    state.currentTaskDisplay = list->taskDisplay;
    state.currentTaskDisplayBoard = list->taskDisplayBoard;
    return state;
}

} // namespace

AddSmartListDialog::AddSmartListDialog(ViewState &viewState, const std::optional<List> &editingList,
                                       QWidget *parent)
    : QDialog(parent)
    , m_viewState(viewState)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(editingList ? tr("Edit Smart List") : tr("New Smart List"));
    // Must run before buildControls(), which looks at m_editingList to label the button Done or
    // Add.
    if (editingList)
        loadEditingList(*editingList);
    m_options = new ListOptionsPanel(viewState, initialOptions(editingList), this);
    buildControls();
    if (m_editingList) {
        m_titleField->setText(m_currentTitle);
        // A preset replaces the title, rules and look, so it is offered only for a new list.
        m_recommendationButton->hide();
        // The conversion has to come before reloadRules() below, or the table would open without
        // the rules made from the older fields.
        convertOldFieldsToFilters();
    }
    selectCurrentListsOption();
    reloadRules();
}

// The sheet deletes itself on closing, so the returned pointer is good only while it is open.
AddSmartListDialog *AddSmartListDialog::openNewSmartList(ViewState &viewState, QWidget *parent)
{
    auto *sheet = new AddSmartListDialog(viewState, std::nullopt, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

AddSmartListDialog *AddSmartListDialog::openEditSmartList(ViewState &viewState, const List &list,
                                                          QWidget *parent)
{
    auto *sheet = new AddSmartListDialog(viewState, list, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

// Copies the list into working members that the controls may change. m_editingList keeps the list
// as it was, since Done still needs its identifier and memo.
void AddSmartListDialog::loadEditingList(const List &list)
{
    m_editingList = list;
    if (list.title)
        m_currentTitle = *list.title;
    if (list.reminderCalendars)
        m_currentReminderLists = *list.reminderCalendars;
    if (list.type)
        m_currentListType = list.type;
    if (list.isOr)
        m_currentIsOr = *list.isOr;
    m_currentPriorityStringArray = list.priorityStringArray;
    m_currentIncludedStringArray = list.includedStringArray;
    m_currentExcludedStringArray = list.excludedStringArray;
    m_currentExcludeLists = list.excludeLists;
    m_currentFilters = list.filters;
    m_currentCalFilters = list.calFilters;
}

void AddSmartListDialog::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    auto *columns = new QHBoxLayout;
    layout->addLayout(columns);

    // Left: title, look, lists and the shared options.
    QFormLayout *form = m_options->formLayout();
    m_titleField = new QLineEdit(this);
    form->insertRow(0, tr("Title") + QLatin1Char(':'), m_titleField);
    m_listsPopUp = new QComboBox(this);
    m_listsPopUp->addItems({tr("All"), tr("None"), tr("Specific")});
    form->insertRow(2, tr("Lists") + QLatin1Char(':'), m_listsPopUp);
    connect(m_listsPopUp, &QComboBox::activated, this, &AddSmartListDialog::listsPopUpButtonAction);
    columns->addWidget(m_options, 3);

    // Right: the rules.
    auto *rules = new QVBoxLayout;
    auto *rulesHeader = new QHBoxLayout;
    rulesHeader->addWidget(new QLabel(tr("Filters"), this));
    rulesHeader->addStretch(1);
    m_filterChange = new SegmentedControl({tr("Lists"), tr("Calendars")}, false, this);
    m_filterChange->setSelected(0, true);
    rulesHeader->addWidget(m_filterChange);
    rules->addLayout(rulesHeader);
    m_rulesModel = new FilterRulesModel(this);
    m_filterTable = new QListView(this);
    m_filterTable->setModel(m_rulesModel);
    // A view does not take ownership of its delegate, so the table is also made its parent.
    m_filterTable->setItemDelegate(new FilterRuleDelegate(m_filterTable));
    // Editing in place is off because a double click opens the rule editor instead.
    m_filterTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_filterTable->setUniformItemSizes(true);
    m_filterTable->setMinimumWidth(260);
    rules->addWidget(m_filterTable, 1);
    auto *ruleButtons = new QHBoxLayout;
    m_addRule = new QToolButton(this);
    m_addRule->setText(QStringLiteral("+"));
    m_addRule->setToolTip(tr("Add Filter"));
    m_removeRule = new QToolButton(this);
    m_removeRule->setText(QString(QChar(0x2212)));
    m_removeRule->setToolTip(tr("Remove Filter"));
    m_removeRule->setEnabled(false);
    ruleButtons->addWidget(m_addRule);
    ruleButtons->addWidget(m_removeRule);
    ruleButtons->addStretch(1);
    rules->addLayout(ruleButtons);
    columns->addLayout(rules, 2);

    connect(m_filterChange, &SegmentedControl::activated, this,
            [this](int segment) { showEventRules(segment != 0); });
    // A row of -1 asks openRuleEditor() for a new rule.
    connect(m_addRule, &QToolButton::clicked, this, [this] { openRuleEditor(-1); });
    connect(m_removeRule, &QToolButton::clicked, this, &AddSmartListDialog::removeSelectedRule);
    connect(m_filterTable, &QListView::doubleClicked, this,
            [this](const QModelIndex &index) { openRuleEditor(index.row()); });
    // The selection model exists only once setModel() has been called, and another setModel()
    // would replace it and leave this connection behind on the old one.
    connect(m_filterTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_removeRule->setEnabled(m_filterTable->selectionModel()->hasSelection()); });

    // Buttons: the presets at the left, Cancel and Add (Done) at the right.
    auto *buttons = new QHBoxLayout;
    m_recommendationButton = new QPushButton(tr("Recommendations"), this);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    m_doneButton = new QPushButton(m_editingList ? tr("Done") : tr("Add"), this);
    m_doneButton->setDefault(true);
    buttons->addWidget(m_recommendationButton);
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_doneButton);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_doneButton, &QPushButton::clicked, this, &AddSmartListDialog::doneButtonAction);
    connect(m_recommendationButton, &QPushButton::clicked, this, [this] {
        auto *picker = new SelectRecommendationDialog(this);
        picker->setAttribute(Qt::WA_DeleteOnClose);
        connect(picker, &SelectRecommendationDialog::finished, this,
                [this](SelectRecommendationDialog *chosen) {
                    applyPreset(chosen->selectedRecommendationIndex());
                });
        picker->open();
    });
    resize(760, 520);
}

// Passes the older fields through SmartListRules and takes back only the type and the filters. The
// included, excluded and priority arrays and isOr stay as loaded, and Done writes them out again
// unchanged.
void AddSmartListDialog::convertOldFieldsToFilters()
{
    SmartListRules::OlderList older;
    older.type = m_currentListType;
    older.filters = m_currentFilters;
    older.included = m_currentIncludedStringArray;
    older.excluded = m_currentExcludedStringArray;
    older.priorities = m_currentPriorityStringArray;
    older.isOr = m_currentIsOr;
    SmartListRules::convertOlderFields(older);
    m_currentListType = older.type;
    m_currentFilters = older.filters;
}

// Named lists win over the exclude flag: with any identifier present the box shows Specific. With
// none, the flag decides, so an empty array with m_currentExcludeLists true shows None, index 1,
// and with false shows All, index 0.
void AddSmartListDialog::selectCurrentListsOption()
{
    if (!m_currentReminderLists.isEmpty())
        m_listsPopUp->setCurrentIndex(2);
    else
        m_listsPopUp->setCurrentIndex(m_currentExcludeLists ? 1 : 0);
}

// All and None take effect at once, while Specific changes nothing until its picker finishes.
// activated also fires when the current entry is chosen again, so the picker can be reopened from
// Specific.
void AddSmartListDialog::listsPopUpButtonAction(int index)
{
    if (index == 0 || index == 1) {
        m_currentReminderLists.clear();
        m_currentExcludeLists = index == 1;
        return;
    }
    const QMap<QString, QString> &map = JVDB::shared().calendarMaps().calendarIdentifiers;
    // The members hold list identifiers but the picker works with calendar identifiers, so they
    // are translated here and back again when it finishes. An identifier missing from the map
    // yields no value.
    const QStringList calendars =
        PickerResults::translated(m_currentReminderLists, [&](const QString &identifier) {
            const auto found = map.constFind(identifier);
            return found == map.cend() ? std::nullopt : std::optional<QString>(*found);
        });
    auto *picker = new SelectListsDialog(calendars, m_currentExcludeLists, this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    connect(picker, &SelectListsDialog::finished, this, [this](SelectListsDialog *chosen) {
        m_currentReminderLists = PickerResults::translated(
            chosen->currentReminderLists(), [](const QString &identifier) {
                return JVDB::shared().listIdentifierForCalendarIdentifier(identifier);
            });
        m_currentExcludeLists = chosen->isExcludeLists();
        // The picker may come back with no lists at all, in which case the box must move from
        // Specific to All or None.
        selectCurrentListsOption();
    });
    // The box already moved to Specific when the user clicked it. Cancelling leaves the members
    // untouched, so setting the box from them again brings back the earlier entry.
    connect(picker, &SelectListsDialog::cancelled, this,
            &AddSmartListDialog::selectCurrentListsOption);
    picker->open();
}

// Returns a reference to the member itself, so assigning through it changes the rule set on show.
// Ask again after the segment has changed, because an older reference still names the other set.
QList<QVariantMap> &AddSmartListDialog::shownRules()
{
    return m_isEditingCalFilter ? m_currentCalFilters : m_currentFilters;
}

void AddSmartListDialog::reloadRules()
{
    m_rulesModel->setRules(shownRules(), m_isEditingCalFilter);
    // A model reset can clear the selection without sending selectionChanged, so the button is
    // disabled here directly.
    m_removeRule->setEnabled(false);
}

// Both segments are set by hand so that exactly one is on: Lists for m_currentFilters, Calendars
// for m_currentCalFilters.
void AddSmartListDialog::showEventRules(bool eventRules)
{
    m_isEditingCalFilter = eventRules;
    m_filterChange->setSelected(0, !eventRules);
    m_filterChange->setSelected(1, eventRules);
    reloadRules();
}

// Opens the editor on an existing rule, or on a fresh one when row is negative. The total given to
// the editor counts the rule being added: with three rules, adding passes 4 and editing passes 3.
// A row past the end opens nothing and returns null.
SelectTypeDialog *AddSmartListDialog::openRuleEditor(int row)
{
    const QList<QVariantMap> &rules = shownRules();
    // Cleared first so that a new rule does not replace the one edited before it; filterSelected()
    // hands this index to storeEditedRule().
    m_currentEditingFilterIndex = -1;
    QVariantMap rule;
    int total = 0;
    if (row >= 0) {
        if (row >= rules.size())
            return nullptr;
        m_currentEditingFilterIndex = row;
        rule = rules.at(row);
        total = int(rules.size());
    } else {
        rule = SmartListRules::newRule(rules, m_isEditingCalFilter);
        total = int(rules.size()) + 1;
    }
    auto *editor = new SelectTypeDialog(rule, total, m_isEditingCalFilter, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &SelectTypeDialog::filterSelected, this, &AddSmartListDialog::filterSelected);
    editor->open();
    return editor;
}

// The index remembered by openRuleEditor() belongs to the rule set shown at that time, so the same
// set must still be on show when this runs.
void AddSmartListDialog::filterSelected(SelectTypeDialog *editor)
{
    QList<QVariantMap> &rules = shownRules();
    rules =
        SmartListRules::storeEditedRule(rules, m_currentEditingFilterIndex, editor->currentFilter(),
                                        editor->targetOrder(), m_isEditingCalFilter);
    reloadRules();
}

void AddSmartListDialog::removeSelectedRule()
{
    const QModelIndexList selected = m_filterTable->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    QList<QVariantMap> &rules = shownRules();
    // The table rows follow the order of the rules, so the selected row is also the index of the
    // rule to remove.
    rules = SmartListRules::removeRule(rules, selected.constFirst().row());
    reloadRules();
}

// Replaces the filters, title, icon, colour and default view with those of the preset and empties
// the calendar rules and display settings. The choice of lists, the sorts and the tags stay as
// they are.
void AddSmartListDialog::applyPreset(int preset)
{
    if (preset < 0 || preset >= SmartListPresets::count)
        return;
    m_currentFilters = SmartListPresets::filters(preset);
    m_currentCalFilters.clear();
    ListOptionsState &state = m_options->state();
    state.currentDefaultView = SmartListPresets::defaultView(preset);
    state.currentTaskDisplay.clear();
    state.currentTaskDisplayBoard.clear();
    m_currentTitle = SmartListPresets::title(preset);
    m_titleField->setText(m_currentTitle);
    state.currentIcon = SmartListPresets::icon(preset);
    // A preset can only switch calendars on; one that does not ask for them keeps the user's
    // current setting.
    if (SmartListPresets::showsCalendars(preset))
        state.showCalendars = true;
    m_options->setWellColor(
        SmartListPresets::color(preset).value_or(AppLifecycleServices::shared().appColor()));
    // The state was written directly, past the panel's controls, so they have to be reloaded to
    // show it.
    m_options->reloadControls();
    reloadRules();
}

void AddSmartListDialog::doneButtonAction()
{
    const QString title = m_titleField->text();
    const QColor color = m_options->wellColor().toRgb();
    // Without a title or a valid colour the sheet closes with nothing stored and no listSaved
    // signal.
    if (title.isEmpty() || !color.isValid()) {
        finish();
        return;
    }
    ListEditorOptions::recordPreviousColor(color);

    const ListOptionsState &state = m_options->state();
    // An edited list keeps its identifier, by which the loop below finds its place in the array. A
    // new one gets a random UUID in capitals without braces.
    const QString identifier = m_editingList && m_editingList->identifier
                                   ? *m_editingList->identifier
                                   : QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    List list = List::make({.identifier = identifier,
                            .title = title,
                            .icon = state.currentIcon,
                            .color = color,
                            .reminderCalendars = m_currentReminderLists,
                            .eventCalendars = state.currentEventCalendars,
                            .type = m_currentListType,
                            .includedStringArray = m_currentIncludedStringArray,
                            .excludedStringArray = m_currentExcludedStringArray,
                            .hideUndatedTasks = state.currentHideUndatedTasks,
                            .priorityStringArray = m_currentPriorityStringArray,
                            .showCalendars = state.showCalendars,
                            .isOr = m_currentIsOr,
                            .excludeLists = m_currentExcludeLists,
                            .defaultView = state.currentDefaultView,
                            .taskDisplay = state.currentTaskDisplay,
                            .taskDisplayBoard = state.currentTaskDisplayBoard,
                            .filters = m_currentFilters,
                            .calFilters = m_currentCalFilters});
    // Sorts, sort order and tags are set apart from the call above, and only when there is
    // something to store; a sort order of 0 is left at the List's own default.
    if (state.currentSorts)
        list.sorts = state.currentSorts;
    if (state.currentSortOrder != 0)
        list.sortOrder = state.currentSortOrder;
    if (state.currentTags)
        list.tags = state.currentTags;
    // The sheet has no control for the memo, and the new List replaces the old one whole, so the
    // memo must be carried over or it would be lost.
    if (m_editingList && !m_editingList->memo.isEmpty())
        list.memo = m_editingList->memo;

    JVDB &store = JVDB::shared();
    // A working copy: the store sees the change only through setListsArray() below.
    QList<List> lists = store.listsArray();
    if (!m_editingList) {
        // A new list goes to the index found for the folder with the translated title Smart Lists,
        // or to the end of the array when there is none.
        const std::optional<qsizetype> index =
            indexAfterFolder(QCoreApplication::translate("Jorvane", "Smart Lists"), lists);
        lists.insert(index.value_or(lists.size()), list);
    } else {
        for (qsizetype i = 0; i < lists.size(); ++i) {
            if (lists.at(i).identifier == list.identifier) {
                // Replacing in place keeps the list's position among the others.
                lists[i] = list;
                break;
            }
        }
        const std::optional<List> &current = m_viewState.currentList();
        // If the edited list is the one on show, the view gets the new version at once, and the
        // undo history is emptied with it.
        if (current && current->identifier == list.identifier) {
            m_viewState.showCurrentList(list);
            JVAction::shared().undoManager().removeAllActions();
        }
        store.clearListCache();
    }
    // The new array must be in the store before the announcements below, so that anyone who reads
    // it in response finds the changed list.
    store.setListsArray(lists);

    store.postListsRefreshed();
    m_viewState.announceItemsRefresh();
    // The lists are written at once, so an edit survives a crash; only the upload waits for
    // the user's choice of automatic sync.
    store.saveLists();
    if (JVUser::shared().boolValue(SettingsKey::v3AutoSync))
        SyncWriterServices::shared().uploadLists();
    store.scheduleEventStoreRefresh();
    store.refreshData();
    // Sent before the sheet closes and only after a save; for an edited list the identifier is the
    // one it already had, if it had one.
    emit listSaved(identifier);
    finish();
}

// Refreshes only the tags. The store refresh belongs to the saving path in doneButtonAction(), so
// closing with an empty title does not start one.
void AddSmartListDialog::finish()
{
    TagOrder::refreshTagsArray();
    accept();
}

} // namespace jv
