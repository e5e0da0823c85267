// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/NewTaskSheet.h"

#include "actions/JVAction.h"
#include "editors/CustomRepeatEditor.h"
#include "editors/DefaultDates.h"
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
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace jv {

namespace {

const QString kURLOpenAddDict = settingsKeyName(SettingsKey::URLOpenAddDict);

JVAction &edits()
{
    return JVAction::shared();
}

bool setting(SettingsKey key)
{
    return JVUser::shared().boolValue(key);
}

QFont detailFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(JVUser::shared().integer(SettingsKey::v3DetailFontSizeMac) > 12 ? 15 : 13);
    return font;
}

QIcon dotIcon(const QColor &color)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    return QIcon(pixmap);
}

// A small clock; with `other` a dot beside it: the alert is not at the due time.
QIcon alarmIcon(const QColor &color, bool other)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2.6));
    painter.drawEllipse(QRectF(4, 5, 22, 22));
    painter.drawLine(QPointF(15, 16), QPointF(15, 10));
    painter.drawLine(QPointF(15, 16), QPointF(20, 19));
    painter.drawLine(QPointF(5, 6), QPointF(9, 3));
    painter.drawLine(QPointF(25, 6), QPointF(21, 3));
    if (other) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 149, 0));
        painter.drawEllipse(QRectF(23, 22, 8, 8));
    }
    painter.end();
    return QIcon(pixmap);
}

QColor calendarColor(const calstore::Calendar &calendar)
{
    const QColor color(calendar.color.value_or(QString()));
    return color.isValid() ? color : QColor(Qt::gray);
}

DefaultAlertInput alertInput(bool contextualTime)
{
    DefaultAlertInput input;
    input.alertMatchDueDate = setting(SettingsKey::alertMatchDueDate);
    input.alertTimeString = JVUser::shared().string(SettingsKey::alertTimeString);
    input.contextualTime = contextualTime;
    input.now = Clock::currentDateTime();
    return input;
}

// A link in the link field: a web address with or without its scheme.
bool looksLikeLink(const QString &text)
{
    static const QRegularExpression link(
        QStringLiteral("^(https?://)?[\\w-]+(\\.[\\w-]+)+(:[0-9]+)?(/\\S*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return link.match(text.trimmed()).hasMatch();
}

} // namespace

NewTaskSheet::NewTaskSheet(QWidget *parent)
    : QWidget(parent)
{
    m_smartAddOn = setting(SettingsKey::v3SmartAdd);
    m_rulesArray = SmartAddApplication::storedRules();
    buildControls();
}

NewTaskSheet::~NewTaskSheet() = default;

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
    outer->addLayout(top, 1);
    outer->addWidget(m_bottomBar);
    m_listBar = new NewTaskListBar(this);
    m_listBar->setVisible(JVUser::shared().boolValue(SettingsKey::showWindowBar));
    outer->addWidget(m_listBar);

    for (QWidget *field : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_url),
                           static_cast<QWidget *>(m_notes), static_cast<QWidget *>(m_subtaskLine)})
        field->installEventFilter(this);

    connect(m_done, &QPushButton::clicked, this, &NewTaskSheet::doneButtonAction);
    connect(m_addMore, &QPushButton::clicked, this, &NewTaskSheet::addMoreButtonAction);
    connect(m_cancel, &QPushButton::clicked, this, &NewTaskSheet::closeWindow);
    connect(m_noDue, &QPushButton::clicked, this, &NewTaskSheet::noDueDateButtonAction);
    connect(m_clearDue, &QToolButton::clicked, this, &NewTaskSheet::clearDueDateButtonAction);
    connect(m_priority, &QToolButton::clicked, this, &NewTaskSheet::priorityButtonAction);
    connect(m_alarm, &QToolButton::clicked, this, &NewTaskSheet::alarmButtonAction);
    connect(m_quickAction, &QToolButton::clicked, this, &NewTaskSheet::quickActionButtonAction);
    connect(m_list, &QComboBox::activated, this, &NewTaskSheet::listSelectionChanged);
    connect(m_list, &QComboBox::currentIndexChanged, this, &NewTaskSheet::rebuildListBar);
    connect(m_listBar, &NewTaskListBar::listPicked, this,
            &NewTaskSheet::listSelectedFromTouchBar);
    connect(m_title, &QLineEdit::textEdited, this, [this] { runSmartAdd(false); });
    // The notes grow with their wrapped text, from two lines up to eight.
    connect(m_notes->document()->documentLayout(),
            &QAbstractTextDocumentLayout::documentSizeChanged, this, [this](const QSizeF &size) {
                const int line = QFontMetrics(m_notes->font()).lineSpacing();
                const int lines = std::clamp(int(size.height()), 2, 8);
                m_notes->setFixedHeight(lines * line + 12);
            });
    connect(m_url, &QLineEdit::editingFinished, this, &NewTaskSheet::checkURLField);
    connect(m_table, &NewTaskSubtaskTableView::leaveRequested, this, [this] {
        m_table->clearSelection();
        focusField(m_subtaskLine, true);
    });
    connect(m_table, &NewTaskSubtaskTableView::deleteRequested, this,
            &NewTaskSheet::deleteSelectedSubtasks);
    connect(m_subtasksModel, &NewTaskSubtasksModel::reordered, this, [this] {
        m_subtasks = m_subtasksModel->subtasks();
        refreshSubtasksTable();
    });
    connect(m_quickActionMenu, &QMenu::aboutToShow, this, &NewTaskSheet::menuNeedsUpdate);
    connect(m_quickActionMenu, &QMenu::triggered, this, [this](QAction *action) {
        const QString identifier = action->data().toString();
        if (identifier.isEmpty() || !m_currentItem)
            return;
        const QString title = action->text();
        // The quick action works on the task as composed so far: what was typed into the
        // title, the notes and the subtasks is the task's before its steps change it.
        m_currentItem->title = m_title->text().left(URLOpenAddPrefill::kMaxTitle);
        storeNotes();
        if (m_currentItem->subtasks != m_subtasks)
            edits().changeSubtasks(*m_currentItem, m_subtasks);
        QPointer<NewTaskSheet> self(this);
        NewTaskQuickActions::shared().run(identifier, m_currentItem, window(), [self, title] {
            if (!self || !self->m_currentItem)
                return;
            // The sheet shows what the quick action changed in the task it composes.
            self->showNoti(title);
            self->m_title->setText(self->m_currentItem->title);
            self->m_notes->setPlainText(self->m_currentItem->realNotes);
            self->m_subtasks = self->m_currentItem->subtasks;
            self->refreshSubtasksTable();
            self->setDueDate(
                self->m_currentItem->dueDateInt != 0
                    ? std::optional(fromReferenceSeconds(self->m_currentItem->dueDateInt))
                    : std::nullopt,
                false);
            self->refreshPriorityButton();
            self->refreshAlarmButton();
            self->refreshIcons();
        });
    });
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

// --- set-up

void NewTaskSheet::setup()
{
    if (m_setUp)
        return;
    m_setUp = true;
    applyAppearance();
    m_urlRow->setVisible(showsURLField);
    reloadListPopUp();
    setDueDate(std::nullopt, true);
    m_title->setFocus();
    if (m_listArray.isEmpty())
        return; // the no-list notice closes the window
    createCurrentItem();
    const bool prefilled = applyURLOpenAddDict();
    refreshIcons();
    if (!prefilled && (setting(SettingsKey::v3NewTaskContextualList) ||
                       setting(SettingsKey::v3NewTaskContextualListSmart))) {
        applyContextualList();
        if (setting(SettingsKey::v3NewTaskContextualListSmart))
            applyContextualSmartList();
    }
    if (m_currentItem && setting(SettingsKey::outlookMidPriority) && isExchangeList()) {
        edits().changePriority(*m_currentItem, 5);
        refreshPriorityButton();
    }
    if (!prefilled)
        applyDefaultDates();
    refreshPriorityButton();
    refreshAlarmButton();
    if (m_currentItem) {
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
    if (QWidget *w = window(); w && w != this)
        w->setPalette(palette);
    refreshPriorityButton();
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
        item->calendarJVIdentifier =
            db.listIdentifierForCalendarIdentifier(calendar->calendarIdentifier)
                .value_or(QString());
        item->calendarTitle = calendar->title;
    }
    const QDateTime now = Clock::currentDateTime();
    item->creationDate = double(fromReferenceSeconds(0).msecsTo(now)) / 1000.0;
    item->creationDateInt = qint64(item->creationDate);
    edits().assignDefaultList(item);
    m_currentItem = item;
}

void NewTaskSheet::reloadListPopUp()
{
    m_list->clear();
    JVDB &db = JVDB::shared();
    QList<calstore::Calendar> candidates;
    const std::optional<CalendarSelection> selection = db.selectedRemindersLists();
    if (selection && !selection->isAll())
        candidates = selection->calendars();
    if (candidates.isEmpty()) {
        const std::optional<QList<calstore::Calendar>> all = db.getAllRemindersLists();
        if (all)
            candidates = *all;
        else if (m_listArray.isEmpty())
            candidates = {};
    }
    const QMap<QString, QString> &calendarIdentifiers = db.calendarMaps().calendarIdentifiers;
    m_listArray.clear();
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
        emit noListFound();
        return;
    }
    for (qsizetype i = 0; i < m_listArray.size(); ++i)
        m_list->addItem(dotIcon(calendarColor(m_listArray.at(i))), m_listArray.at(i).title, int(i));
    if (const std::optional<calstore::Calendar> defaultList = db.defaultCalendarForNewTasks())
        selectList(*defaultList);
}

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
    const std::optional<calstore::Calendar> present =
        JVDB::shared().calendarForListIdentifier(m_currentItem->calendarJVIdentifier);
    if (present && present->calendarIdentifier != chosen.calendarIdentifier) {
        edits().changeList(*m_currentItem, chosen);
        refreshIcons();
    }
}

void NewTaskSheet::listSelectedFromTouchBar(int index)
{
    if (index < 0 || index >= m_listArray.size())
        return;
    if (m_currentItem) {
        const calstore::Calendar picked = m_listArray.at(index);
        const std::optional<calstore::Calendar> present =
            JVDB::shared().calendarForListIdentifier(m_currentItem->calendarJVIdentifier);
        if (present && present->calendarIdentifier != picked.calendarIdentifier) {
            edits().changeList(*m_currentItem, picked);
            m_list->setCurrentIndex(index);
            refreshIcons();
        }
    }
    rebuildListBar();
}

void NewTaskSheet::rebuildListBar()
{
    QList<WindowBarStrip::Entry> lists;
    lists.reserve(m_listArray.size());
    for (const calstore::Calendar &calendar : std::as_const(m_listArray))
        lists.append({calendar.title, dotIcon(calendarColor(calendar))});
    m_listBar->setLists(lists, m_list->currentIndex());
}

bool NewTaskSheet::isExchangeList() const
{
    return m_currentItem && !m_currentItem->calendarJVIdentifier.isEmpty() &&
           JVData::shared().isExchangeCalendar(m_currentItem->calendarJVIdentifier);
}

// --- default dates and alert

void NewTaskSheet::applyDefaultAlert(const std::optional<QDateTime> &day, bool contextualTime)
{
    if (!m_currentItem || !setting(SettingsKey::alertMatchDueDate))
        return;
    if (!m_currentItem->isAllDay) {
        if (m_currentItem->dueDateInt != 0)
            edits().changeAlertInt(*m_currentItem, m_currentItem->dueDateInt, false);
        return;
    }
    if (!day)
        return;
    if (const std::optional<QDateTime> alert =
            DefaultDates::alertFor(*day, true, alertInput(contextualTime)))
        edits().changeAlertDate(*m_currentItem, alert, false);
}

void NewTaskSheet::applyDefaultDates()
{
    const DefaultDatesInput input = DefaultDatesInput::read();
    const DefaultDates::Result result = DefaultDates::compute(input);
    if (result.due)
        setDueDate(result.due, true);
    if (result.start && m_currentItem)
        edits().changeStartDateInt(*m_currentItem, toReferenceSeconds(*result.start));
    // The alert of an all-day due date lands on the due day itself.
    if (m_currentItem && m_currentItem->dueDateInt != 0)
        applyDefaultAlert(fromReferenceSeconds(m_currentItem->dueDateInt), input.contextualTime);
}

void NewTaskSheet::applyNewTaskDefaultDates()
{
    DefaultDatesInput input = DefaultDatesInput::read();
    input.contextualDate = false;
    input.contextualTime = false;
    const std::optional<QDateTime> today = JVData::shared().today();
    if (!today)
        return;
    input.today = today;
    const DefaultDates::Result result = DefaultDates::compute(input);
    if (result.due)
        setDueDate(result.due, true);
    if (result.start && m_currentItem)
        edits().changeStartDateInt(*m_currentItem, toReferenceSeconds(*result.start));
    if (m_currentItem && m_currentItem->dueDateInt != 0)
        applyDefaultAlert(fromReferenceSeconds(m_currentItem->dueDateInt), false);
    refreshAlarmButton();
}

void NewTaskSheet::applyContextDate(const std::optional<QDateTime> &date, bool timeGiven)
{
    const QVariantMap defaults = JVUser::shared().dictionary(SettingsKey::jvNewTaskDefault);
    const QVariant dueDays = defaults.value(QStringLiteral("dueDate"));
    bool ok = false;
    const qint64 days = dueDays.toLongLong(&ok);
    const std::optional<QDateTime> due =
        DefaultDates::contextDate(date, timeGiven, ok ? days : DefaultDates::kNone,
                                  defaults.value(QStringLiteral("dueTime")).toString());
    setDueDate(due, true);
}

void NewTaskSheet::setDueControlsVisible(bool shown)
{
    m_due->setVisible(shown);
    m_clearDue->setVisible(shown);
    m_noDue->setVisible(!shown);
}

void NewTaskSheet::setDueDate(const std::optional<QDateTime> &date, bool write)
{
    m_due->setFont(detailFont(font()));
    m_due->setLocale(QLocale());
    if (date) {
        m_due->setDateValue(*date);
        m_due->refreshDatePickerElements();
        setDueControlsVisible(true);
        if (write && m_currentItem) {
            edits().changeDateSimple(*m_currentItem, *date);
            applyDefaultAlert(*date, setting(SettingsKey::v3NewTaskContextualTime));
            refreshAlarmButton();
        }
        return;
    }
    setDueControlsVisible(false);
    if (write && m_currentItem)
        edits().changeDueDate(*m_currentItem, std::nullopt, true, true);
}

void NewTaskSheet::noDueDateButtonAction()
{
    const QVariantMap defaults = JVUser::shared().dictionary(SettingsKey::jvNewTaskDefault);
    bool ok = false;
    const qint64 days = defaults.value(QStringLiteral("dueDate")).toLongLong(&ok);
    const QDateTime now = Clock::currentDateTime();
    const QDateTime today = JVData::shared().today().value_or(now.date().startOfDay());
    const std::optional<QDateTime> date = DefaultDates::noDueDateButtonDate(
        int(JVUser::shared().integer(SettingsKey::dueTimeWhenAddingDueDate)), today, now,
        ok ? days : DefaultDates::kNone, defaults.value(QStringLiteral("dueTime")).toString());
    setDueDate(date, true);
    m_due->setFocus(Qt::OtherFocusReason);
}

void NewTaskSheet::clearDueDateButtonAction()
{
    setDueDate(std::nullopt, true);
    refreshAlarmButton();
}

bool NewTaskSheet::datePickerShouldShowPopover(PopoverDateField *field)
{
    if (field != m_due)
        return false;
    m_list->setEnabled(false);
    m_quickAction->setEnabled(false);
    return true;
}

bool NewTaskSheet::datePickerShouldDismissPopover(PopoverDateField *field)
{
    (void)field;
    QWidget *focus = QApplication::focusWidget();
    return focus == m_title || focus == m_url || focus == m_quickAction || focus == m_noDue;
}

void NewTaskSheet::datePickerDidDismissPopover(PopoverDateField *field)
{
    (void)field;
    m_list->setEnabled(true);
    m_quickAction->setEnabled(true);
    QWidget *focus = QApplication::focusWidget();
    if (focus != m_url && focus != m_quickAction && focus != m_noDue)
        focusField(m_title, true);
    if (m_currentItem && m_due->isVisible())
        edits().changeDueDate(*m_currentItem, m_due->dateValue(), true, true);
    refreshAlarmButton();
}

// --- priority, alert, icons

void NewTaskSheet::priorityButtonAction()
{
    if (!m_currentItem)
        return;
    const QString shown = m_priority->text();
    int next = -1;
    if (shown == QStringLiteral("\u2022"))
        next = isExchangeList() ? 1 : 9;
    else if (shown == QStringLiteral("!"))
        next = 5;
    else if (shown == QStringLiteral("!!"))
        next = 1;
    else if (shown == QStringLiteral("!!!"))
        next = 0;
    if (next >= 0)
        edits().changePriority(*m_currentItem, next);
    refreshPriorityButton();
}

void NewTaskSheet::refreshPriorityButton()
{
    if (!m_currentItem)
        return;
    const int priority = m_currentItem->priority;
    QString title = QStringLiteral("\u2022");
    QString said = tr("None");
    QColor color = palette().color(QPalette::PlaceholderText);
    if (priority >= 1 && priority <= 4) {
        title = QStringLiteral("!!!");
        said = tr("High");
        color = QColor(255, 59, 48);
    } else if (!isExchangeList() && priority == 5) {
        title = QStringLiteral("!!");
        said = tr("Medium");
        color = QColor(255, 149, 0);
    } else if (!isExchangeList() && priority >= 6) {
        title = QStringLiteral("!");
        said = tr("Low");
        color = QColor(255, 149, 0);
    }
    m_priority->setText(title);
    // The marks say nothing to a screen reader or in a tooltip: the words do.
    m_priority->setAccessibleName(tr("Priority: %1").arg(said));
    m_priority->setToolTip(m_priority->accessibleName());
    QPalette palette = m_priority->palette();
    palette.setColor(QPalette::ButtonText, color);
    m_priority->setPalette(palette);
}

void NewTaskSheet::alarmButtonAction()
{
    if (m_alarm->isHidden() || !m_currentItem)
        return;
    if (!m_alarmOpaque)
        edits().changeAlertInt(*m_currentItem, m_currentItem->dueDateInt, false);
    else
        edits().changeAlertDate(*m_currentItem, std::nullopt, false);
    refreshAlarmButton();
}

void NewTaskSheet::refreshAlarmButton()
{
    m_alarm->setVisible(false);
    if (!m_currentItem)
        return;
    m_alarm->setVisible(m_currentItem->dueDateInt != 0);
    m_alarmOpaque = m_currentItem->hasTimeAlarm;
    auto *effect = static_cast<QGraphicsOpacityEffect *>(m_alarm->graphicsEffect());
    effect->setOpacity(m_alarmOpaque ? 1.0 : 0.0);
    const bool atDue = m_currentItem->alertInt == m_currentItem->dueDateInt;
    m_alarm->setIcon(alarmIcon(palette().color(QPalette::WindowText), !atDue));
    m_alarm->setProperty("imageName", m_alarmOpaque ? (atDue ? QStringLiteral("IconAlarm")
                                                             : QStringLiteral("IconAlarmDiff"))
                                                    : QString());
    m_alarm->setToolTip(m_alarmOpaque
                            ? (atDue ? tr("Alert at the due time") : tr("Alert at another time"))
                            : tr("Add an alert at the due time"));
}

void NewTaskSheet::refreshIcons()
{
    if (!m_currentItem)
        return;
    const QColor color =
        JVData::shared().calendarColorForIdentifier(m_currentItem->calendarJVIdentifier, true);
    QPalette bar = m_colorBar->palette();
    bar.setColor(QPalette::Window, color.isValid() ? color : QColor(Qt::yellow));
    m_colorBar->setPalette(bar);
    QPixmap check(18, 18);
    check.fill(Qt::transparent);
    QPainter painter(&check);
    painter.setRenderHint(QPainter::Antialiasing);
    const qint64 icon = JVUser::shared().integer(SettingsKey::taskIcon);
    painter.setPen(QPen(color, icon == 1 ? 2.5 : 1.5));
    if (icon == 2)
        painter.drawRoundedRect(QRectF(2.5, 2.5, 13, 13), 3, 3);
    else
        painter.drawEllipse(QRectF(2.5, 2.5, 13, 13));
    painter.end();
    m_checkIcon->setPixmap(check);
}

void NewTaskSheet::showNoti(const QString &text)
{
    auto *effect = static_cast<QGraphicsOpacityEffect *>(m_notice->graphicsEffect());
    effect->setOpacity(0.0);
    m_notice->setText(text);
    auto *fadeIn = new QPropertyAnimation(effect, "opacity", m_notice);
    fadeIn->setDuration(200);
    fadeIn->setEndValue(1.0);
    connect(fadeIn, &QPropertyAnimation::finished, m_notice, [this] {
        // Only the last notice's hide runs.
        const int generation = m_notice->property("generation").toInt() + 1;
        m_notice->setProperty("generation", generation);
        QTimer::singleShot(1000, m_notice, [this, generation] {
            if (m_notice->property("generation").toInt() != generation)
                return;
            auto *effect = static_cast<QGraphicsOpacityEffect *>(m_notice->graphicsEffect());
            auto *fadeOut = new QPropertyAnimation(effect, "opacity", m_notice);
            fadeOut->setDuration(200);
            fadeOut->setEndValue(0.0);
            connect(fadeOut, &QPropertyAnimation::finished, m_notice, [this, generation] {
                if (m_notice->property("generation").toInt() == generation)
                    m_notice->clear();
            });
            fadeOut->start(QAbstractAnimation::DeleteWhenStopped);
        });
    });
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
}

// --- prefill

bool NewTaskSheet::applyURLOpenAddDict()
{
    Defaults &standard = Defaults::standard();
    const QVariant stored = standard.objectForKey(kURLOpenAddDict);
    const std::optional<URLOpenAddPrefill> request =
        URLOpenAddPrefill::read(stored, Clock::currentDateTime(), JVData::shared().today());
    if (!request)
        return false;
    standard.removeObjectForKey(kURLOpenAddDict);
    if (!m_currentItem)
        return true;
    JVItem &item = *m_currentItem;
    JVDB &db = JVDB::shared();

    if (setting(SettingsKey::v3NewTaskContextualListSmart))
        applyContextualSmartList();
    if (request->loadList) {
        if (*request->loadList)
            applyContextualList();
    } else if (request->loadSmartList) {
        applyContextualTagsAndPriority();
    }
    if (request->title) {
        edits().changeTitle(item, *request->title);
        setTitleText(*request->title + QLatin1Char(' '));
    }
    std::optional<calstore::Calendar> list;
    if (request->listIdentifier)
        list = db.calendarForListIdentifier(*request->listIdentifier);
    else if (request->listTitle)
        list = db.remindersCalendarWithTitle(*request->listTitle);
    if (list)
        takeList(*list);
    if (request->priority)
        edits().changePriority(item, *request->priority);
    QString clipboardText;
    if (request->clipboard)
        clipboardText = QApplication::clipboard()->text().left(URLOpenAddPrefill::kMaxNotes);
    const QString notes =
        URLOpenAddPrefill::mergedNotes(item.realNotes, request->notes, clipboardText);
    if (!notes.isEmpty() && notes != item.realNotes) {
        edits().changeNotes(item, notes);
        m_notes->setPlainText(item.realNotes);
    }
    if (!request->subtasks.isEmpty()) {
        QList<Subtask> subtasks;
        for (const QString &line : request->subtasks)
            subtasks << Subtask(line, false);
        edits().changeSubtasks(item, subtasks);
    }
    if (request->alertAfter)
        edits().changeAlertDate(item, request->alertAfter, false);
    if (request->due) {
        edits().changeDateSimple(item, *request->due);
        setDueDate(request->due, false);
    }
    if (request->start)
        edits().changeStartDateInt(item, toReferenceSeconds(*request->start));
    if (request->alert)
        edits().changeAlertDate(item, request->alert, false);
    if (request->dateValue) {
        edits().changeDateSimple(item, *request->dateValue);
        setDueDate(request->dateValue, false);
        applyDefaultAlert(request->dateValue, setting(SettingsKey::v3NewTaskContextualTime));
        refreshAlarmButton();
    }
    if (request->defaultDates)
        applyNewTaskDefaultDates();
    return true;
}

void NewTaskSheet::applyContextualList()
{
    const std::optional<List> &shown = JVData::shared().currentList();
    if (!shown)
        return;
    if (setting(SettingsKey::v3NewTaskContextualList)) {
        JVDB &db = JVDB::shared();
        const std::optional<calstore::Calendar> defaultList = db.defaultCalendarForNewTasks();
        const std::optional<QString> identifier = NewTaskContextualRules::listIdentifier(
            *shown, defaultList ? defaultList->calendarIdentifier : QString(),
            db.calendarMaps().calendarIdentifiers, db.listOrder());
        if (identifier) {
            if (const std::optional<calstore::Calendar> list =
                    db.calendarForListIdentifier(*identifier))
                takeList(*list);
        }
    }
    applyContextualTagsAndPriority();
}

void NewTaskSheet::applyContextualSmartList()
{
    const std::optional<List> &shown = JVData::shared().currentList();
    if (!shown)
        return;
    const NewTaskContextualRules::Day day = NewTaskContextualRules::smartListDay(shown->filters);
    const std::optional<QDateTime> today = JVData::shared().today();
    if (day == NewTaskContextualRules::Day::None || !today || !m_currentItem)
        return;
    QDateTime date = *today;
    if (day == NewTaskContextualRules::Day::Tomorrow) {
        const QDateTime tomorrow = today->addDays(1);
        if (tomorrow.isValid())
            date = tomorrow;
    }
    edits().changeDateSimple(*m_currentItem, date);
    setDueDate(date, false);
    applyDefaultAlert(date, setting(SettingsKey::v3NewTaskContextualTime));
    refreshAlarmButton();
}

void NewTaskSheet::applyContextualTagsAndPriority()
{
    const std::optional<List> &shown = JVData::shared().currentList();
    if (!shown || !setting(SettingsKey::v3NewTaskContextualListSmart))
        return;
    const NewTaskContextualRules::TagsAndPriority rules =
        NewTaskContextualRules::tagsAndPriority(shown->filters);
    if (rules.priority && m_currentItem)
        edits().changePriority(*m_currentItem, *rules.priority);
    if (rules.hasPriorityRule)
        refreshPriorityButton();
    if (rules.tags.isEmpty())
        return;
    if (!setting(SettingsKey::v3TagOnNotes)) {
        QString title = rules.tags;
        if (m_currentItem) {
            if (!m_currentItem->title.isEmpty())
                title = m_currentItem->title + QLatin1Char(' ') + rules.tags;
            edits().changeTitle(*m_currentItem, title);
        }
        setTitleText(title);
    } else if (m_currentItem) {
        const QString notes = m_currentItem->notes.isEmpty()
                                  ? rules.tags
                                  : m_currentItem->notes + QLatin1Char(' ') + rules.tags;
        edits().changeNotes(*m_currentItem, notes);
        m_notes->setPlainText(m_currentItem->realNotes);
    }
}

// --- Smart Add

void NewTaskSheet::runSmartAdd(bool final)
{
    if (!m_smartAddOn)
        return;
    const QString text = m_title->text();
    SmartAddServices::shared().smartAddScan(
        text, final, m_rulesArray,
        [this](const QString &cutText, const QVariantMap &rule, bool betweenSpaces,
               const QString &value,
               bool found) { applySmartAddRule(cutText, rule, betweenSpaces, value, found); });
}

void NewTaskSheet::applySmartAddRule(const QString &matched, const QVariantMap &rule,
                                     bool keepSpace, const QString &value, bool found)
{
    const SmartAddMatch match = SmartAddMatch::apply(
        m_title->text(),
        {.matched = matched, .rule = rule, .keepSpace = keepSpace, .value = value, .found = found});
    JVItem *item = m_currentItem.get();
    switch (match.effect) {
    case SmartAddMatch::Effect::None:
        break;
    case SmartAddMatch::Effect::Priority:
        if (item)
            edits().changePriority(*item, match.priority);
        refreshPriorityButton();
        break;
    case SmartAddMatch::Effect::AlertAtDue:
        if (item && item->dueDateInt != 0)
            edits().changeAlertInt(*item, item->dueDateInt, false);
        refreshAlarmButton();
        break;
    case SmartAddMatch::Effect::AlertRemoved:
        if (item)
            edits().changeAlertDate(*item, std::nullopt, false);
        refreshAlarmButton();
        break;
    case SmartAddMatch::Effect::DueDate: {
        SmartAddMatch::DateContext context = SmartAddDateContext::current();
        if (!m_due->isHidden())
            context.shownDue = m_due->dateValue();
        const std::optional<QDateTime> due = SmartAddMatch::dueDate(match.rule, context);
        if (due) {
            setDueControlsVisible(true);
            m_due->setDateValue(*due);
            m_due->refreshDatePickerElements();
            if (item)
                edits().changeDueDate(*item, *due, true, true);
        }
        refreshAlarmButton();
        break;
    }
    case SmartAddMatch::Effect::List: {
        const std::optional<calstore::Calendar> calendar =
            JVDB::shared().remindersCalendarWithTitle(match.listName);
        if (calendar) {
            bool offered = false;
            for (const calstore::Calendar &list : std::as_const(m_listArray))
                offered = offered || list.calendarIdentifier == calendar->calendarIdentifier;
            if (offered) {
                selectList(*calendar);
                if (item) {
                    const std::optional<calstore::Calendar> present =
                        JVDB::shared().calendarForListIdentifier(item->calendarJVIdentifier);
                    if (present && present->calendarIdentifier != calendar->calendarIdentifier) {
                        edits().changeList(*item, *calendar);
                        refreshIcons();
                    }
                }
            }
        }
        break;
    }
    case SmartAddMatch::Effect::Tag: {
        const QString old = m_notes->toPlainText();
        m_notes->setPlainText(old.isEmpty() ? match.tag : old + QLatin1Char(' ') + match.tag);
        if (item)
            edits().changeNotes(*item, m_notes->toPlainText());
        break;
    }
    }
    if (match.title)
        setTitleText(*match.title);
}

// --- adding

void NewTaskSheet::doneButtonAction()
{
    if (m_adding)
        return;
    if (m_title->text().isEmpty())
        closeWindow();
    else
        addAndCloseWindow();
}

void NewTaskSheet::addMoreButtonAction()
{
    if (m_adding || m_title->text().isEmpty())
        return;
    addAndContinue();
    prepareForNextTask();
}

void NewTaskSheet::commitFields(bool closing)
{
    if (setting(SettingsKey::sound2))
        NotificationServices::shared().soundEffect(2);
    runSmartAdd(true);
    dismissPanels();
    if (!m_currentItem)
        return;
    JVItem &item = *m_currentItem;
    item.title = m_title->text().left(URLOpenAddPrefill::kMaxTitle);
    if (m_notes->hasFocus())
        storeNotes();
    if (m_url->hasFocus())
        checkURLField();
    if (!m_subtaskLine->text().isEmpty() && (closing || m_subtaskLine->hasFocus()))
        addSubtaskFromLine();
    edits().changeSubtasks(item, m_subtasks);
    const QString link = m_url->text();
    if (showsURLField && !link.isEmpty() && !item.realNotes.contains(link))
        edits().changeNotes(
            item, item.realNotes.isEmpty() ? link : item.realNotes + QStringLiteral("\n\n") + link);
}

void NewTaskSheet::addAndContinue()
{
    commitFields(false);
    if (!m_currentItem)
        return;
    const QVariant entry = JVUser::shared()
                               .dictionary(SettingsKey::jorvaneData)
                               .value(m_currentItem->externalIdentifier);
    if (entry.typeId() == QMetaType::QVariantMap)
        m_potentialJorvaneData = entry.toMap();
    const std::shared_ptr<JVItem> item = m_currentItem;
    const QString identifier = edits().addNewTask(*item, item->title);
    followUp(item, identifier);
}

void NewTaskSheet::addAndCloseWindow()
{
    commitFields(true);
    m_adding = true;
    QWidget *window = this->window();
    if (!window->isVisible() || window == this) {
        finalizeAddingAction();
        closeSheetWindow();
        return;
    }
    const QRect frame = window->geometry();
    auto *animation = new QPropertyAnimation(window, "windowOpacity", this);
    animation->setDuration(300);
    animation->setStartValue(window->windowOpacity());
    animation->setEndValue(0.0);
    connect(animation, &QPropertyAnimation::valueChanged, window, [window, frame, animation] {
        const double progress = animation->currentTime() / 300.0;
        window->move(frame.x(), frame.y() + int(20 * std::min(progress, 1.0)));
    });
    QPointer<NewTaskSheet> self(this);
    connect(animation, &QPropertyAnimation::finished, this, [self, window, frame] {
        if (!self)
            return;
        window->setGeometry(frame);
        window->setWindowOpacity(1.0);
        self->finalizeAddingAction();
        self->closeSheetWindow();
    });
    m_closing = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void NewTaskSheet::finalizeAddingAction()
{
    if (!m_currentItem)
        return;
    const std::shared_ptr<JVItem> item = m_currentItem;
    m_currentItem.reset();
    const QString identifier = edits().addNewTask(*item, item->title);
    followUp(item, identifier);
}

void NewTaskSheet::followUp(const std::shared_ptr<JVItem> &item, const QString &identifier)
{
    if (identifier.isEmpty())
        return; // not created (yet): the edit transactions try again on their own
    JVDB::shared().upsertItem(*item);
    JVData::shared().viewState().setCurrentSelectedItems({*item});
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.post(QString(NotificationNames::RemindersSelected), nullptr,
                {{QStringLiteral("item"), QVariant::fromValue(*item)}});
    emit taskAdded(identifier);
}

void NewTaskSheet::prepareForNextTask()
{
    showNoti(tr("New Task Added"));
    m_title->clear();
    if (!m_currentItem)
        return;
    const std::shared_ptr<JVItem> next = edits().duplicateTask(*m_currentItem, false);
    m_currentItem = next;
    JVItem &item = *next;
    if (!m_potentialJorvaneData.isEmpty()) {
        const QVariant stored = JVUser::shared().object(SettingsKey::jorvaneData);
        if (stored.typeId() == QMetaType::QVariantMap) {
            QVariantMap data = stored.toMap();
            data.insert(item.externalIdentifier, m_potentialJorvaneData);
            JVUser::shared().setValue(SettingsKey::jorvaneData, data);
        }
        m_potentialJorvaneData.clear();
    }
    QString tags;
    const std::optional<List> &shown = JVData::shared().currentList();
    if (!setting(SettingsKey::v3TagOnNotes) && setting(SettingsKey::v3NewTaskContextualListSmart) &&
        shown) {
        const NewTaskContextualRules::TagsAndPriority rules =
            NewTaskContextualRules::tagsAndPriority(shown->filters);
        tags = rules.tags;
        if (rules.priority)
            edits().changePriority(item, *rules.priority);
        if (rules.hasPriorityRule)
            refreshPriorityButton();
    }
    edits().changeTitle(item, tags);
    if (setting(SettingsKey::addMoreClearNotes)) {
        edits().changeNotes(item, QString());
        m_notes->clear();
    }
    if (setting(SettingsKey::addMoreClearSubtasks)) {
        edits().changeSubtasks(item, {});
        m_subtasks.clear();
        refreshSubtasksTable();
    }
    if (setting(SettingsKey::addMoreClearOthers)) {
        setDueDate(std::nullopt, true);
        refreshAlarmButton();
        edits().changePriority(item, 0);
        refreshPriorityButton();
    }
    setTitleText(tags);
    focusField(m_title, true);
}

void NewTaskSheet::discardCurrentItem()
{
    if (!m_currentItem)
        return;
    const std::shared_ptr<JVItem> item = m_currentItem;
    m_currentItem.reset();
    MainWindowServices::shared().removeItemData(item->externalIdentifier);
    dropPendingData(item->externalIdentifier);
    // An empty title gives the pending task up: its queued snapshots go and nothing is written.
    edits().addNewTask(*item, QString());
    JVDB::shared().removeItem(*item);
    edits().removeAllUndoActions();
}

void NewTaskSheet::closeWindow()
{
    discardCurrentItem();
    closeSheetWindow();
}

void NewTaskSheet::closeSheetWindow()
{
    m_adding = false;
    dismissPanels();
    QWidget *window = this->window();
    // A window that grew with its subtasks is saved at its first height, its top left where
    // it was, so that the next one opens in the same place and size.
    if (window != this && window->height() > initialWindowSize.height())
        window->resize(window->width(), initialWindowSize.height());
    viewWillDisappear();
    if (window != this)
        window->close();
    else
        hide();
    emit windowClosed();
}

void NewTaskSheet::viewWillDisappear()
{
    m_currentItem.reset();
}

// --- text and keys

void NewTaskSheet::setTitleText(const QString &text)
{
    m_title->setText(text);
    QTimer::singleShot(10, this, &NewTaskSheet::deselectTitleTextField);
}

void NewTaskSheet::deselectTitleTextField()
{
    if (m_title->hasFocus())
        m_title->setCursorPosition(int(m_title->text().size()));
    m_title->deselect();
}

void NewTaskSheet::focusField(QWidget *field, bool atEnd)
{
    field->setFocus(Qt::OtherFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        line->deselect();
        line->setCursorPosition(atEnd ? int(line->text().size()) : 0);
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(field)) {
        QTextCursor cursor = text->textCursor();
        cursor.movePosition(atEnd ? QTextCursor::End : QTextCursor::Start);
        text->setTextCursor(cursor);
    }
}

void NewTaskSheet::addSubtaskFromLine()
{
    const QString text = m_subtaskLine->text();
    if (text.isEmpty())
        return;
    m_subtasks << Subtask(text.left(URLOpenAddPrefill::kMaxSubtaskTitle), false);
    refreshSubtasksTable();
    m_subtaskLine->clear();
}

void NewTaskSheet::deleteSelectedSubtasks()
{
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    QList<Subtask> chosen;
    for (const int row : rows)
        if (row < m_subtasks.size())
            chosen << m_subtasks.at(row);
    bool removed = false;
    for (const Subtask &subtask : chosen) {
        for (qsizetype i = 0; i < m_subtasks.size(); ++i) {
            if (m_subtasks.at(i).title == subtask.title) {
                m_subtasks.removeAt(i);
                removed = true;
                break;
            }
        }
    }
    if (removed)
        refreshSubtasksTable();
}

void NewTaskSheet::refreshSubtasksTable()
{
    m_subtasksModel->setSubtasks(m_subtasks);
    m_table->setVisible(!m_subtasks.isEmpty());
    int height = 0;
    for (int row = 0; row < m_subtasksModel->rowCount(); ++row)
        height += m_table->sizeHintForRow(row) + 3;
    m_table->setFixedHeight(std::min(height + 4, 240));
    if (QWidget *w = window(); w && w != this && w->isVisible())
        w->resize(w->width(), std::max(w->height(), w->sizeHint().height()));
}

void NewTaskSheet::checkURLField()
{
    const QString link = m_url->text();
    if (!m_currentItem || link.isEmpty())
        return;
    const bool otherScheme = link.contains(QLatin1Char(':')) &&
                             !link.contains(QStringLiteral("http:")) &&
                             !link.contains(QStringLiteral("https:"));
    if (otherScheme) {
        addTextToNotes(link);
        return;
    }
    m_url->clear();
    if (looksLikeLink(link)) {
        m_url->setText(link);
        addTextToNotes(link);
    }
}

void NewTaskSheet::addTextToNotes(const QString &text)
{
    JVItem &item = *m_currentItem;
    if (item.realNotes.contains(text))
        return;
    edits().changeNotes(
        item, item.realNotes.isEmpty() ? text : item.realNotes + QStringLiteral("\n\n") + text);
    m_notes->setPlainText(item.realNotes);
}

void NewTaskSheet::storeNotes()
{
    if (!m_currentItem)
        return;
    const QString text = m_notes->toPlainText().left(URLOpenAddPrefill::kMaxNotes);
    if (text != m_currentItem->realNotes)
        edits().changeNotes(*m_currentItem, text);
}

void NewTaskSheet::quickActionButtonAction()
{
    m_notice->clear();
    m_quickActionMenu->popup(m_quickAction->mapToGlobal(QPoint(0, m_quickAction->height())));
}

bool NewTaskSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == m_notes) {
        storeNotes();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool control = key->modifiers() & Qt::ControlModifier;
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && control && !shift) {
        doneButtonAction();
        return true;
    }
    if (enter && control && shift) {
        addMoreButtonAction();
        return true;
    }
    if (key->key() == Qt::Key_O && control) {
        quickActionButtonAction();
        return true;
    }
    if (watched == m_title) {
        if (enter) {
            doneButtonAction();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            closeWindow();
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            focusField(showsURLField ? static_cast<QWidget *>(m_url) : m_notes, showsURLField);
            return true;
        }
    } else if (watched == m_url) {
        if (enter) {
            focusField(m_notes, true);
            return true;
        }
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Up) {
            focusField(m_title, true);
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            focusField(m_notes, false);
            return true;
        }
    } else if (watched == m_notes) {
        const QTextCursor cursor = m_notes->textCursor();
        if (key->key() == Qt::Key_Escape) {
            focusField(m_title, true);
            return true;
        }
        if (key->key() == Qt::Key_Up && !cursor.hasSelection() && cursor.position() == 0) {
            focusField(showsURLField ? static_cast<QWidget *>(m_url) : m_title, true);
            return true;
        }
        if (key->key() == Qt::Key_Down && !cursor.hasSelection() &&
            cursor.position() == m_notes->toPlainText().size()) {
            focusField(m_subtaskLine, true);
            return true;
        }
    } else if (watched == m_subtaskLine) {
        if (enter) {
            if (m_subtaskLine->text().isEmpty())
                return false;
            addSubtaskFromLine();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            focusField(m_title, true);
            return true;
        }
        if (key->key() == Qt::Key_Up) {
            focusField(m_notes, true);
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            if (m_subtasks.isEmpty())
                return false;
            m_table->setFocus(Qt::OtherFocusReason);
            m_table->setCurrentIndex(m_subtasksModel->index(0));
            m_table->selectionModel()->select(m_subtasksModel->index(0),
                                              QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NewTaskSheet::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ControlModifier) &&
        !(event->modifiers() & Qt::ShiftModifier)) {
        doneButtonAction();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        focusField(m_title, true);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace jv
