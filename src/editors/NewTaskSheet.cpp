// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/NewTaskSheet.h"
#include "editors/NewTaskSheetParts.h"

#include "actions/TaskEdits.h"
#include "editors/CustomRepeatEditor.h"
#include "editors/DefaultDates.h"
#include "editors/ListColourIcon.h"
#include "editors/LocationPanel.h"
#include "editors/NewTaskContextualRules.h"
#include "editors/NewTaskListBar.h"
#include "editors/NewTaskQuickActions.h"
#include "editors/NewTaskSections.h"
#include "editors/NewTaskSubtasks.h"
#include "editors/RepeatPanel.h"
#include "editors/SmartAddMatch.h"
#include "editors/URLOpenAddPrefill.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/SmartAddServices.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "storewriter/SmartAddApplication.h"
#include "window/MainWindowServices.h"
#include "window/Mnemonics.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace jv {

namespace newtasksheet {

bool setting(SettingsKey key)
{
    return JVUser::shared().boolValue(key);
}

QFont detailFont(const QFont &base)
{
    QFont font = base;
    // There are two sizes only: a setting of 12 or less gives 13 pixels, 13 or more gives 15.
    // Family and weight stay those of the base font.
    font.setPixelSize(JVUser::shared().integer(SettingsKey::v3DetailFontSizeMac) > 12 ? 15 : 13);
    return font;
}

} // namespace newtasksheet

using namespace newtasksheet;

namespace {

// A calendar with no colour, or with a text QColor cannot read, is drawn in gray.
QColor calendarColor(const calstore::Calendar &calendar)
{
    const QColor color(calendar.color.value_or(QString()));
    return color.isValid() ? color : QColor(Qt::gray);
}

} // namespace

// The constructor only builds the controls. There is no current item until setup() has run, so
// handlers that can fire earlier must test m_currentItem.
NewTaskSheet::NewTaskSheet(JVData &data, TaskEdits &edits, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_edits(edits)
{
    m_smartAddOn = setting(SettingsKey::v3SmartAdd);
    m_rulesArray = SmartAddApplication::storedRules();
    buildControls();
}

NewTaskSheet::~NewTaskSheet() = default;

// The sections own their controls through Qt's parent chain. The sheet copies the pointers into
// its own members and works with those from then on, so a control must stay alive as long as its
// section.
void NewTaskSheet::buildControls()
{
    setObjectName(QStringLiteral("newTaskSheet"));
    const QFont font = detailFont(this->font());

    m_colorBar = new QWidget(this);
    m_colorBar->setFixedWidth(4);
    m_colorBar->setAutoFillBackground(true);

    auto *content = new QWidget(this);
    auto *fields = new QVBoxLayout(content);
    fields->setContentsMargins(8, 10, 12, 6);
    fields->setSpacing(4);
    auto *titleSection = new NewTaskTitleSection(font, content);
    m_checkIcon = titleSection->checkIcon;
    m_title = titleSection->title;
    m_urlRow = titleSection->urlRow;
    m_url = titleSection->url;
    fields->addWidget(titleSection);
    auto *notesSection = new NewTaskNotesSection(font, content);
    m_notes = notesSection->notes;
    fields->addWidget(notesSection);
    // The sheet passes itself as the owner of the subtasks model.
    auto *subtasksSection = new NewTaskSubtasksSection(font, this, content);
    m_subtaskLine = subtasksSection->line;
    m_subtasksModel = subtasksSection->model;
    m_table = subtasksSection->table;
    fields->addWidget(subtasksSection);
    auto *dates = new NewTaskDatesSection(font, content);
    m_list = dates->list;
    m_due = dates->due;
    m_clearDue = dates->clearDue;
    m_noDue = dates->noDue;
    m_alarm = dates->alarm;
    m_priority = dates->priority;
    m_quickAction = dates->quickAction;
    m_quickActionMenu = dates->quickActionMenu;
    fields->addWidget(dates);

    auto *buttons = new NewTaskButtonsSection(font, this);
    m_bottomBar = buttons;
    m_notice = buttons->notice;
    m_cancel = buttons->cancel;
    m_addMore = buttons->addMore;
    m_done = buttons->done;

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(m_colorBar);
    top->addWidget(content, 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The fields take any extra height; the button bar and the list bar below keep theirs.
    outer->addLayout(top, 1);
    outer->addWidget(m_bottomBar);
    m_listBar = new NewTaskListBar(this);
    // The setting is read here, as the sheet is built.
    m_listBar->setVisible(JVUser::shared().boolValue(SettingsKey::showWindowBar));
    outer->addWidget(m_listBar);

    // These four text fields pass their events through the sheet's eventFilter() before handling
    // them.
    for (QWidget *field : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_url),
                           static_cast<QWidget *>(m_notes), static_cast<QWidget *>(m_subtaskLine)})
        field->installEventFilter(this);

    // This has to follow the creation of the controls, the list bar included, since the
    // connections use their pointers.
    connectControls();
    // Buttons take no focus from a click, so that the field being edited stays the focused one
    // when Add or Add More is clicked; Tab still reaches them.
    for (QWidget *button :
         {static_cast<QWidget *>(m_cancel), static_cast<QWidget *>(m_addMore),
          static_cast<QWidget *>(m_done), static_cast<QWidget *>(m_noDue),
          static_cast<QWidget *>(m_clearDue), static_cast<QWidget *>(m_alarm),
          static_cast<QWidget *>(m_priority), static_cast<QWidget *>(m_quickAction)})
        button->setFocusPolicy(Qt::TabFocus);
    m_due->hasNoTimeFeature = true;
    m_due->tmbDelegate = this;
    setDueControlsVisible(false);
    resize(initialWindowSize);
}

// The controls' clicks, edits and menus.
void NewTaskSheet::connectControls()
{
    connect(m_done, &QPushButton::clicked, this, &NewTaskSheet::doneButtonAction);
    connect(m_addMore, &QPushButton::clicked, this, &NewTaskSheet::addMoreButtonAction);
    connect(m_cancel, &QPushButton::clicked, this, &NewTaskSheet::closeWindow);
    connect(m_noDue, &QPushButton::clicked, this, &NewTaskSheet::noDueDateButtonAction);
    connect(m_clearDue, &QToolButton::clicked, this, &NewTaskSheet::clearDueDateButtonAction);
    connect(m_priority, &QToolButton::clicked, this, &NewTaskSheet::priorityButtonAction);
    connect(m_alarm, &QToolButton::clicked, this, &NewTaskSheet::alarmButtonAction);
    connect(m_quickAction, &QToolButton::clicked, this, &NewTaskSheet::quickActionButtonAction);
    // `activated` comes only from the user's choice, while `currentIndexChanged` also follows a
    // change made in code. So selectList() can move the pop-up without changing the task's list,
    // and the list bar is still brought up to date.
    connect(m_list, &QComboBox::activated, this, &NewTaskSheet::listSelectionChanged);
    connect(m_list, &QComboBox::currentIndexChanged, this, &NewTaskSheet::rebuildListBar);
    connect(m_listBar, &NewTaskListBar::listPicked, this, &NewTaskSheet::listSelectedFromTouchBar);
    // `textEdited` is not sent for setText(), so a title set in code does not start this handler.
    connect(m_title, &QLineEdit::textEdited, this, [this] { runSmartAdd(false); });
    // The notes grow with their wrapped text, from two lines up to eight.
    connect(m_notes->document()->documentLayout(),
            &QAbstractTextDocumentLayout::documentSizeChanged, this, [this](const QSizeF &size) {
                // The layout of a plain-text document reports its height in lines, not pixels,
                // which is why the height is clamped to 2 and 8 and then multiplied. With a line
                // spacing of 16, five lines give 92 pixels and twelve lines stop at 140.
                const int line = QFontMetrics(m_notes->font()).lineSpacing();
                const int lines = std::clamp(int(size.height()), 2, 8);
                m_notes->setFixedHeight(lines * line + 12);
            });
    // This comes when Return is pressed or the field loses the focus, not at each key.
    connect(m_url, &QLineEdit::editingFinished, this, &NewTaskSheet::checkURLField);
    connect(m_table, &NewTaskSubtaskTableView::leaveRequested, this, [this] {
        m_table->clearSelection();
        focusField(m_subtaskLine, true);
    });
    connect(m_table, &NewTaskSubtaskTableView::deleteRequested, this,
            &NewTaskSheet::deleteSelectedSubtasks);
    connect(m_subtasksModel, &NewTaskSubtasksModel::reordered, this, [this] {
        // The sheet keeps its own copy of the subtasks, so the model's new order is taken over
        // before the table is refreshed.
        m_subtasks = m_subtasksModel->subtasks();
        refreshSubtasksTable();
    });
    connect(m_quickActionMenu, &QMenu::aboutToShow, this, &NewTaskSheet::menuNeedsUpdate);
    // One connection on the menu serves whatever actions it holds, so entries replaced before it
    // opens need no connections of their own.
    connect(m_quickActionMenu, &QMenu::triggered, this, &NewTaskSheet::runQuickAction);
}

// --- set-up

void NewTaskSheet::setup()
{
    if (m_setUp)
        return;
    // The flag is set before the work starts, so a call made from within it, such as from a slot
    // on noListFound, returns at once as well.
    m_setUp = true;
    applyAppearance();
    m_urlRow->setVisible(showsURLField);
    reloadListPopUp();
    setDueDate(std::nullopt, true);
    m_title->setFocus();
    // Alt and a letter presses a button, as in the menus ("Add More" on Alt+M).
    Mnemonics::giveButtons(this);
    if (m_listArray.isEmpty())
        return; // the no-list notice closes the window
    // The item must exist before the steps below, which fill it in: the prefill, the list shown in
    // the main window and the default dates.
    createCurrentItem();
    const bool prefilled = applyURLOpenAddDict();
    refreshIcons();
    // A prefill from a URL takes precedence: neither the list shown in the main window nor the
    // default dates are then applied. Otherwise the first step runs with either setting, the
    // smart-list step only with its own.
    if (!prefilled && (setting(SettingsKey::v3NewTaskContextualList) ||
                       setting(SettingsKey::v3NewTaskContextualListSmart))) {
        applyContextualList();
        if (setting(SettingsKey::v3NewTaskContextualListSmart))
            applyContextualSmartList();
    }
    // This follows the choice of list because it looks at the list the item has by now. It applies
    // to a prefilled task too.
    if (m_currentItem && setting(SettingsKey::outlookMidPriority) && isExchangeList()) {
        edits().changePriority(*m_currentItem, 5);
        refreshPriorityButton();
    }
    if (!prefilled)
        applyDefaultDates();
    refreshPriorityButton();
    refreshAlarmButton();
    if (m_currentItem) {
        // Copied at the end, so that subtasks the steps above gave the item are included.
        m_subtasks = m_currentItem->subtasks;
        refreshSubtasksTable();
    }
}

void NewTaskSheet::applyAppearance()
{
    // The theme's colours, as the main window has them; the bar of buttons a shade apart.
    const QPalette palette = MainWindowServices::shared().windowPalette();
    setPalette(palette);
    setAutoFillBackground(true);
    QPalette bar = palette;
    bar.setColor(QPalette::Window, palette.color(QPalette::AlternateBase));
    m_bottomBar->setPalette(bar);
    // A sheet that is itself the top-level window already has the palette; a window around it gets
    // the same one here.
    if (QWidget *w = window(); w && w != this)
        w->setPalette(palette);
    refreshPriorityButton();
    // An item view paints on its viewport, so that is the widget to repaint.
    m_table->viewport()->update();
}

void NewTaskSheet::createCurrentItem()
{
    JVDB &db = JVDB::shared();
    auto item = std::make_shared<JVItem>();
    item->isTask = true;
    item->identifier = newUuidString().toUpper();
    item->externalIdentifier = item->identifier;
    if (const std::optional<calstore::Calendar> calendar = db.defaultCalendarForNewTasks()) {
        // A calendar without a known list identifier leaves this empty, which isExchangeList()
        // takes as not Exchange.
        item->calendarJVIdentifier =
            db.listIdentifierForCalendarIdentifier(calendar->calendarIdentifier)
                .value_or(QString());
        item->calendarTitle = calendar->title;
    }
    const QDateTime now = Clock::currentDateTime();
    // Seconds since the reference date, with milliseconds as the fraction. The integer field drops
    // the fraction: 1000.75 becomes 1000.
    item->creationDate = double(fromReferenceSeconds(0).msecsTo(now)) / 1000.0;
    item->creationDateInt = qint64(item->creationDate);
    edits().assignDefaultList(item);
    // The member is set last, once the item has its identifiers, dates and list.
    m_currentItem = item;
}

void NewTaskSheet::reloadListPopUp()
{
    // Clearing a filled pop-up reports index -1, which makes rebuildListBar() hide the bar's
    // button until rows are added again.
    m_list->clear();
    JVDB &db = JVDB::shared();
    QList<calstore::Calendar> candidates;
    const std::optional<CalendarSelection> selection = db.selectedRemindersLists();
    if (selection && !selection->isAll())
        candidates = selection->calendars();
    // A selection that covers everything, is missing or has no calendars falls back to all the
    // reminders lists.
    if (candidates.isEmpty()) {
        const std::optional<QList<calstore::Calendar>> all = db.getAllRemindersLists();
        if (all)
            candidates = *all;
        else if (m_listArray.isEmpty())
            candidates = {};
    }
    const QMap<QString, QString> &calendarIdentifiers = db.calendarMaps().calendarIdentifiers;
    m_listArray.clear();
    // The outer walk follows the user's order, so the pop-up does too: the order A, B, C with
    // candidates C and A gives A, C. A candidate that the order does not name is not offered.
    for (const QString &list : db.refreshListOrder()) {
        const QString calendarIdentifier = calendarIdentifiers.value(list);
        if (calendarIdentifier.isEmpty())
            continue;
        for (const calstore::Calendar &calendar : std::as_const(candidates)) {
            if (calendar.calendarIdentifier == calendarIdentifier) {
                m_listArray << calendar;
                break;
            }
        }
    }
    if (m_listArray.isEmpty()) {
        // The signal is sent with the pop-up empty; setup() then tests the same array and stops
        // before creating an item.
        emit noListFound();
        return;
    }
    // Row i of the pop-up is always entry i of m_listArray, and the handlers index the array by
    // row. The array must be complete first: adding the first row makes it current, and that
    // already rebuilds the list bar.
    for (qsizetype i = 0; i < m_listArray.size(); ++i)
        m_list->addItem(ListColourIcon::dot(calendarColor(m_listArray.at(i))),
                        m_listArray.at(i).title, int(i));
    if (const std::optional<calstore::Calendar> defaultList = db.defaultCalendarForNewTasks())
        selectList(*defaultList);
}

// Only the pop-up moves; the item's list is not touched. A calendar that is not offered leaves the
// current row as it is.
void NewTaskSheet::selectList(const calstore::Calendar &calendar)
{
    for (qsizetype i = 0; i < m_listArray.size(); ++i) {
        if (m_listArray.at(i).calendarIdentifier == calendar.calendarIdentifier) {
            m_list->setCurrentIndex(int(i));
            return;
        }
    }
}

void NewTaskSheet::takeList(const calstore::Calendar &calendar)
{
    // The item is changed before the search, so a calendar the pop-up does not offer is still
    // handed to changeList(), while the pop-up stays on its row.
    if (m_currentItem)
        edits().changeList(*m_currentItem, calendar);
    for (const calstore::Calendar &offered : std::as_const(m_listArray)) {
        if (offered.calendarIdentifier == calendar.calendarIdentifier) {
            selectList(calendar);
            refreshIcons();
            return;
        }
    }
}

void NewTaskSheet::listSelectionChanged(int index)
{
    if (index < 0 || index >= m_listArray.size() || !m_currentItem)
        return;
    const calstore::Calendar chosen = m_listArray.at(index);
    // The comparison is with the item's own list, not the pop-up's previous row, so choosing the
    // list the task already has makes no edit.
    const std::optional<calstore::Calendar> present =
        JVDB::shared().calendarForListIdentifier(m_currentItem->calendarJVIdentifier);
    if (present && present->calendarIdentifier != chosen.calendarIdentifier) {
        edits().changeList(*m_currentItem, chosen);
        refreshIcons();
    }
}

void NewTaskSheet::listSelectedFromTouchBar(int index)
{
    // The bar reports a pick after a short delay, in which the lists may have been reloaded, so
    // the index is checked again.
    if (index < 0 || index >= m_listArray.size())
        return;
    if (m_currentItem) {
        const calstore::Calendar picked = m_listArray.at(index);
        const std::optional<calstore::Calendar> present =
            JVDB::shared().calendarForListIdentifier(m_currentItem->calendarJVIdentifier);
        if (present && present->calendarIdentifier != picked.calendarIdentifier) {
            edits().changeList(*m_currentItem, picked);
            // The pick was made in the bar, so the pop-up has to follow. Setting the row in code
            // does not send `activated`, and listSelectionChanged() is not run a second time.
            m_list->setCurrentIndex(index);
            refreshIcons();
        }
    }
    // Needed when the row did not change, as no signal from the pop-up rebuilds the bar then.
    rebuildListBar();
}

void NewTaskSheet::rebuildListBar()
{
    QList<WindowBarStrip::Entry> lists;
    lists.reserve(m_listArray.size());
    for (const calstore::Calendar &calendar : std::as_const(m_listArray))
        lists.append({calendar.title, ListColourIcon::dot(calendarColor(calendar))});
    // The entries keep the order of m_listArray, so an index picked in the bar is also a row of
    // the pop-up. With no row selected the index is -1 and the bar hides its button.
    m_listBar->setLists(lists, m_list->currentIndex());
}

bool NewTaskSheet::isExchangeList() const
{
    return m_currentItem && !m_currentItem->calendarJVIdentifier.isEmpty() &&
           m_data.isExchangeCalendar(m_currentItem->calendarJVIdentifier);
}

} // namespace jv
