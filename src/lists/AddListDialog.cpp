// SPDX-License-Identifier: GPL-3.0-or-later

#include "AddListDialog.h"

#include "ListEditorOptions.h"
#include "itemstore/AppLifecycleServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/ListOptions.h"
#include "itemstore/TagOrder.h"
#include "itemstore/ViewState.h"
#include "model/JVUser.h"
#include "model/SettingsKeys.h"
#include "storewriter/StoreWriter.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

namespace {

// Drives the sheet that adds a plain list to a source or edits the calendar and options behind an
// existing one. The constructor sets the starting values, builds the options panel from them, then
// the controls, then the source row, and each step reads members the earlier ones set. The panel
// holds the option values while the sheet is open; Done copies them into a ListOptions and passes
// it to StoreWriter with the title and colour. Done ends in finish(), which refreshes the tags and
// the store before accepting, while Cancel and deleting completed tasks end in reject().
ListOptionsState initialOptions(const std::optional<List> &list, const std::optional<QColor> &color)
{
    ListOptionsState state;
    state.currentIcon = 0;
    state.currentColor = color;
    if (!list)
        return state;
    if (list->icon)
        state.currentIcon = *list->icon;
    state.currentHideUndatedTasks = list->hideUndatedTasks;
    // Fields that the list leaves unset must not overwrite the state's own defaults, so they are
    // copied only when they hold a value. The fields without a check are taken over as they are.
    if (list->eventCalendars)
        state.currentEventCalendars = *list->eventCalendars;
    if (list->showCalendars)
        state.showCalendars = *list->showCalendars;
    if (list->sorts)
        state.currentSorts = list->sorts;
    if (list->tags)
        state.currentTags = list->tags;
    state.currentDefaultView = list->defaultView;
    state.currentSortOrder = list->sortOrder;
    state.currentTaskDisplay = list->taskDisplay;
    state.currentTaskDisplayBoard = list->taskDisplayBoard;
    return state;
}

// The way back from initialOptions(). The colour is left out because doneButtonAction() hands it
// to StoreWriter as a separate argument.
ListOptions listOptions(const ListOptionsState &state)
{
    ListOptions options;
    options.eventCalendars = state.currentEventCalendars;
    options.showCalendars = state.showCalendars;
    options.hideUndatedTasks = state.currentHideUndatedTasks;
    options.sorts = state.currentSorts;
    options.defaultView = state.currentDefaultView;
    options.taskDisplay = state.currentTaskDisplay;
    options.taskDisplayBoard = state.currentTaskDisplayBoard;
    options.sortOrder = state.currentSortOrder;
    options.tags = state.currentTags;
    options.icon = state.currentIcon;
    return options;
}

} // namespace

AddListDialog::AddListDialog(ViewState &viewState, const std::optional<List> &editingList,
                             QWidget *parent)
    : QDialog(parent)
    , m_viewState(viewState)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(editingList ? tr("Edit List") : tr("New List"));
    if (editingList) {
        m_isEditingList = true;
        if (editingList->identifier) {
            // The lookup may find no calendar. The title then starts empty, and Done has nothing
            // to update. No source is set when editing, which keeps the source row hidden.
            m_editingCalendar = JVDB::shared().calendarForListIdentifier(*editingList->identifier);
            if (m_editingCalendar) {
                m_currentTitle = m_editingCalendar->title;
                if (m_editingCalendar->color)
                    m_currentColor = QColor(*m_editingCalendar->color);
            }
        }
    } else {
        m_currentSource = JVDB::shared().defaultSourceForNewList();
        m_currentColor = AppLifecycleServices::shared().appColor();
    }
    // Must come after the colour is known and before buildControls(), which puts its own rows into
    // this panel's form.
    m_options = new ListOptionsPanel(viewState, initialOptions(editingList, m_currentColor), this);
    buildControls();
    setupSources();
    // What is typed first is the list's title.
    m_titleField->setFocus();
}

// open() returns at once and the sheet deletes itself when it closes, so a caller may use the
// returned pointer only while the sheet is open.
AddListDialog *AddListDialog::openNewRemindersList(ViewState &viewState, QWidget *parent)
{
    auto *sheet = new AddListDialog(viewState, std::nullopt, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

AddListDialog *AddListDialog::openEditRemindersList(ViewState &viewState, const List &list,
                                                    QWidget *parent)
{
    auto *sheet = new AddListDialog(viewState, list, parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

void AddListDialog::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    QFormLayout *form = m_options->formLayout();
    m_titleField = new QLineEdit(this);
    m_titleField->setText(m_currentTitle);
    form->insertRow(0, tr("Title") + QLatin1Char(':'), m_titleField);
    m_sourcesLabel = new QLabel(tr("Source") + QLatin1Char(':'), this);
    m_sourcesPopUp = new QComboBox(this);
    // Row 2 is counted with the title already in row 0: a panel form with rows A and B becomes
    // Title, A, Source, B. Swapping the two insertions would change the order.
    form->insertRow(2, m_sourcesLabel, m_sourcesPopUp);
    // activated fires only on a choice by the user, so the setCurrentIndex() call in
    // setupSources() does not come back through this slot.
    connect(m_sourcesPopUp, &QComboBox::activated, this, &AddListDialog::sourcesPopUpButtonAction);
    layout->addWidget(m_options);

    m_deleteCompletedButton = new QPushButton(tr("Delete All Completed Tasks"), this);
    m_deleteCompletedButton->setFlat(true);
    QPalette palette = m_deleteCompletedButton->palette();
    palette.setColor(QPalette::ButtonText, Qt::red);
    m_deleteCompletedButton->setPalette(palette);
    m_deleteCompletedButton->setVisible(m_isEditingList);
    layout->addWidget(m_deleteCompletedButton, 0, Qt::AlignHCenter);
    connect(m_deleteCompletedButton, &QPushButton::clicked, this,
            &AddListDialog::deleteCompletedButtonAction);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_doneButton =
        buttons->addButton(m_isEditingList ? tr("Done") : tr("Add"), QDialogButtonBox::AcceptRole);
    m_doneButton->setDefault(true);
    layout->addWidget(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_doneButton, &QPushButton::clicked, this, &AddListDialog::doneButtonAction);
    resize(460, 480);
}

// Loads the writable sources and decides whether the user gets to choose one. It needs the label
// and combo box from buildControls(), and for a new list the default source set in the
// constructor.
void AddListDialog::setupSources()
{
    JVDB &store = JVDB::shared();
    m_sources = store.writableSources();
    // No account that can take a new list: nothing here can be saved.
    if (!m_sources || (!m_isEditingList && (m_sources->isEmpty() || !m_currentSource))) {
        m_sourcesAlert = new QMessageBox(QMessageBox::Warning, tr("Jorvane"), tr("Jorvane"),
                                         QMessageBox::Ok, this);
        m_sourcesAlert->setInformativeText(
            tr("No account in your calendar folder can take a new list. Check that the folder "
               "exists and that you may write to it, then try again."));
        m_sourcesAlert->setAttribute(Qt::WA_DeleteOnClose);
        m_sourcesAlert->setWindowModality(Qt::WindowModal);
        // The alert deletes itself on close, so the pointer is cleared before the sheet is
        // rejected; sourcesAlert() then returns null and not a dangling pointer.
        connect(m_sourcesAlert, &QMessageBox::finished, this, [this] {
            m_sourcesAlert = nullptr;
            reject();
        });
        // This runs inside the constructor, before an opener has shown the sheet. Queuing the call
        // lets the sheet open first, so that the alert appears on top of it.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_sourcesAlert)
                    m_sourcesAlert->open();
            },
            Qt::QueuedConnection);
    }
    if (m_currentSource && m_sources) {
        const std::optional<calstore::Calendar> defaultCalendar =
            store.defaultCalendarForNewTasks();
        // One source is normally no choice, so the row needs two or more. It also appears for a
        // single source when the default calendar for new tasks lies elsewhere: with only source A
        // writable and that calendar in B, the user sees that the list goes to A.
        m_showSources = m_sources->size() >= 2 ||
                        (defaultCalendar && defaultCalendar->source.sourceIdentifier !=
                                                m_currentSource->sourceIdentifier);
    }
    m_sourcesLabel->setVisible(m_showSources);
    m_sourcesPopUp->setVisible(m_showSources);
    // m_showSources becomes true only where both m_sources and m_currentSource hold a value, which
    // is what lets the loop below dereference them.
    if (!m_showSources)
        return;
    m_sourcesPopUp->clear();
    for (const calstore::Source &source : *m_sources) {
        m_sourcesPopUp->addItem(source.title);
        if (source.sourceIdentifier == m_currentSource->sourceIdentifier)
            m_sourcesPopUp->setCurrentIndex(m_sourcesPopUp->count() - 1);
    }
}

// The combo box is filled in the order of m_sources, so its index is also the index in that list.
// An index of -1, meaning no selection, leaves the source unchanged.
void AddListDialog::sourcesPopUpButtonAction(int index)
{
    if (m_sources && index >= 0 && index < m_sources->size())
        m_currentSource = m_sources->at(index);
}

void AddListDialog::doneButtonAction()
{
    const QString title = m_titleField->text();
    const QColor color = m_options->wellColor().toRgb();
    // toRgb() leaves an invalid colour invalid, so the check still works after the conversion.
    // Nothing is written in this case but the sheet is accepted all the same, so an accepted
    // result does not prove that a list was saved.
    if (title.isEmpty() || !color.isValid()) {
        finish();
        return;
    }
    ListEditorOptions::recordPreviousColor(color);
    const ListOptions options = listOptions(m_options->state());
    if (m_isEditingList) {
        // The calendar is missing if the constructor's lookup failed; the sheet then closes
        // without a write.
        if (m_editingCalendar) {
            StoreWriter::shared().updateList(*m_editingCalendar, title, color, options);
            m_viewState.announceItemsRefresh();
        }
    } else if (m_currentSource) {
        StoreWriter::shared().addList(title, color, *m_currentSource, options);
    }
    finish();
}

void AddListDialog::deleteCompletedButtonAction()
{
    if (!m_editingCalendar) {
        reject();
        return;
    }
    if (JVUser::shared().boolValue(SettingsKey::v3DeleteNoPopUp)) {
        deleteCompletedTasks();
        return;
    }
    auto *confirm = new QMessageBox(QMessageBox::Question, tr("Jorvane"), tr("Are you sure?"),
                                    QMessageBox::NoButton, this);
    confirm->setInformativeText(tr("Delete All Completed Tasks"));
    QPushButton *remove = confirm->addButton(tr("Delete"), QMessageBox::DestructiveRole);
    confirm->addButton(tr("Cancel"), QMessageBox::RejectRole);
    confirm->setAttribute(Qt::WA_DeleteOnClose);
    confirm->setWindowModality(Qt::WindowModal);
    // Closing the box by other means than the Delete button gives a different clicked button or
    // none, so only an explicit Delete goes on.
    connect(confirm, &QMessageBox::finished, this, [this, confirm, remove] {
        if (confirm->clickedButton() == remove)
            deleteCompletedTasks();
    });
    confirm->open();
}

// Both callers run after deleteCompletedButtonAction() has checked that m_editingCalendar is set.
// Ending in reject() drops title, colour and option changes not yet confirmed with Done.
void AddListDialog::deleteCompletedTasks()
{
    StoreWriter::shared().deleteCompletedTasksInList(*m_editingCalendar);
    reject();
}

void AddListDialog::finish()
{
    JVDB &store = JVDB::shared();
    TagOrder::refreshTagsArray();
    // The caches go before the refresh, so that it does not work from calendars cached before the
    // write.
    store.clearCalendarCaches();
    store.refreshData();
    accept();
}

} // namespace jv
