// SPDX-License-Identifier: GPL-3.0-or-later

#include "DetailEditor.h"

#include "rendering/TaskRendering.h"

#include "actions/EditNeighbourServices.h"
#include "actions/JVAction.h"
#include "actions/LatestTask.h"
#include "editors/CustomRepeatEditor.h"
#include "editors/DatePickerPanel.h"
#include "editors/DetailLayout.h"
#include "editors/DetailLocationMap.h"
#include "editors/DetailMoreMenu.h"
#include "editors/DetailPanelResults.h"
#include "editors/DetailRowButton.h"
#include "editors/DetailRows.h"
#include "editors/DetailSections.h"
#include "editors/DetailTextField.h"
#include "editors/EditorLinks.h"
#include "editors/ItemRepeat.h"
#include "editors/NotesMerge.h"
#include "editors/QuickActionStrip.h"
#include "editors/RepeatPanel.h"
#include "editors/SubtaskTableModel.h"
#include "editors/SubtaskTableView.h"
#include "itemstore/EKBridge.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/NotificationServices.h"
#include "itemstore/PerformScheduler.h"
#include "model/ChecklistNotes.h"
#include "model/DateTexts.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/PerItemData.h"
#include "model/PerformNames.h"
#include "model/RecurrenceConversions.h"
#include "model/RecurrenceTexts.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "storewriter/JVEventKitEdit.h"
#include "window/JVMac.h"
#include "window/SymbolIcons.h"
#include "window/WindowNotifications.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace jv {

namespace {

constexpr int kFixedViews = 2; // the title and the space under it stay on top

JVUser &user()
{
    return JVUser::shared();
}

qint64 integerSetting(SettingsKey key)
{
    return user().integer(key);
}

bool boolSetting(SettingsKey key)
{
    return user().boolValue(key);
}

void post(QLatin1StringView name, const QVariantMap &info = {})
{
    NotificationCenter::defaultCenter().post(QString(name), nullptr, info);
}

// The icon of a row by the design's image name, from the icon theme.
QIcon rowIcon(const QString &name)
{
    static const QHash<QString, QString> themeNames{
        {QStringLiteral("IconDate"), QStringLiteral("view-calendar")},
        {QStringLiteral("IconAlarm"), QStringLiteral("alarm-symbolic")},
        {QStringLiteral("IconAlarmDiff"), QStringLiteral("appointment-soon")},
        {QStringLiteral("IconCompleted"), QStringLiteral("checkmark")},
        {QStringLiteral("IconRepeat"), QStringLiteral("view-refresh")},
        {QStringLiteral("IconRepeatAfter"), QStringLiteral("view-refresh")},
        {QStringLiteral("IconEmail"), QStringLiteral("mail-message")},
        {QStringLiteral("IconCall"), QStringLiteral("call-start")},
        {QStringLiteral("IconSms"), QStringLiteral("mail-message-new")},
        {QStringLiteral("IconNotesLink"), QStringLiteral("document-edit")},
        {QStringLiteral("ButtonUrl"), QStringLiteral("internet-web-browser")},
    };
    return SymbolIcons::icon(themeNames.value(name, name));
}

QIcon dotIcon(const QColor &color)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color.isValid() ? color : QColor(Qt::gray));
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    return QIcon(pixmap);
}

} // namespace

DetailEditor::DetailEditor(QWidget *parent)
    : DetailEditor(nullptr, parent)
{}

DetailEditor::DetailEditor(JVData &viewState, QWidget *parent)
    : DetailEditor(&viewState, parent)
{}

JVData &DetailEditor::viewData() const
{
    return m_viewState ? *m_viewState : JVData::shared();
}

DetailEditor::DetailEditor(JVData *viewState, QWidget *parent)
    : QWidget(parent)
{
    m_viewState = viewState;
    setObjectName(QStringLiteral("detailEditor"));
    buildUi();
    m_subtasks.setHideCompleted(
        Defaults::standard().boolForKey(settingsKeyName(SettingsKey::hideCompletedSubtask)));
    m_focusMode = Defaults::standard().boolForKey(settingsKeyName(SettingsKey::isItemFocusMode));
    updateShowCompletedButton();
    updatePasteButton();
    updateFocusButton();
    observe();
    adjustOrder();
}

DetailEditor::~DetailEditor()
{
    // A text being typed is saved; then the fields, which go after the editor, call it no more.
    exitTextFieldIfFocused();
    for (QObject *field : std::initializer_list<QObject *>{m_title, m_notes, m_newSubtask,
                                                           m_subtaskTable, m_subtaskModel, m_strip})
        field->disconnect(this);
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    for (const auto id : std::as_const(m_observers))
        NotificationCenter::defaultCenter().removeObserver(id);
    PerformScheduler::shared().cancel(this, PerformNames::subtaskCompleteStatusChangeFinal);
    PerformScheduler::shared().cancel(this, PerformNames::openFavWithList);
}

// --- building

void DetailEditor::buildUi()
{
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("descriptionLabel"));
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setWordWrap(true);
    m_description->setForegroundRole(QPalette::PlaceholderText);
    m_description->hide();
    root->addWidget(m_description, 1);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("detailScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(m_scroll);
    content->setObjectName(QStringLiteral("detailContent"));
    m_stack = new QVBoxLayout(content);
    m_stack->setContentsMargins(12, 10, 12, 10);
    m_stack->setSpacing(6);
    m_scroll->setWidget(content);
    root->addWidget(m_scroll, 1);
    m_scroll->hide();

    auto *titleSection = new DetailTitleSection(content);
    m_title = titleSection->field;
    m_stack->addWidget(titleSection);
    auto *space = new QWidget(content);
    space->setFixedHeight(2);
    m_stack->addWidget(space);

    auto *notes = new DetailNotesSection(content);
    m_notes = notes->field;
    m_sections[DetailLayout::Notes] = notes;

    m_fields = new DetailFieldsSection(content);
    m_sections[DetailLayout::General] = m_fields;
    m_generalTop = m_fields->topLine;
    m_dateRow = m_fields->dateRow;
    m_alertRow = m_fields->alertRow;
    m_repeatRow = m_fields->repeatRow;
    m_completedDateButton = m_fields->completedDateButton;
    m_startDateButton = m_fields->startDateButton;
    m_dueDateButton = m_fields->dueDateButton;
    m_alertButton = m_fields->alertButton;
    m_repeatButton = m_fields->repeatButton;
    m_locationButton = m_fields->locationButton;
    m_attachmentsButton = m_fields->attachmentsButton;
    for (int i = 0; i < 4; ++i)
        m_priorityButtons[i] = m_fields->priorityButtons[i];
    m_listButton = m_fields->listButton;
    m_locationMap = m_fields->locationMap;
    m_attachmentsHolder = m_fields->attachmentsHolder;
    m_attachmentsLayout = m_fields->attachmentsLayout;
    connectFields();

    auto *quick = new DetailQuickActionsSection(content);
    m_strip = quick->strip;
    m_sections[DetailLayout::QuickActions] = quick;

    auto *subtasks = new DetailSubtasksSection(this, content);
    m_subtaskModel = subtasks->model;
    m_subtaskTable = subtasks->table;
    m_newSubtask = subtasks->newSubtask;
    m_subtasksActions = subtasks->actions;
    m_showCompletedButton = subtasks->showCompletedButton;
    m_pasteButton = subtasks->pasteButton;
    m_bottomLabel = subtasks->bottomLabel;
    m_sections[DetailLayout::Subtasks] = subtasks;
    connectSubtasks();
    for (QWidget *section : m_sections)
        m_stack->addWidget(section);

    auto *link = new DetailLinkSection(content);
    m_linkRow = link;
    m_linkIcon = link->icon;
    m_linkButton = link->button;
    m_linkMoreButton = link->moreButton;
    connect(m_linkMoreButton->menu(), &QMenu::aboutToShow, this, &DetailEditor::linkMenu);
    connect(m_linkButton, &QPushButton::clicked, this, &DetailEditor::openShownLink);
    m_stack->addWidget(link);
    m_stack->addStretch(1);

    auto *bottom = new DetailBottomBar(this);
    m_bottomBar = bottom;
    m_focusButton = bottom->focusButton;
    m_moreButton = bottom->moreButton;
    connect(m_focusButton, &QPushButton::clicked, this, [this] {
        post(WindowNotifications::BeforeAction);
        setItemFocusMode(!m_focusMode);
    });
    connect(m_moreButton, &QPushButton::clicked, this, [this] {
        post(WindowNotifications::BeforeAction);
        QMenu *menu = buildMoreMenu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_moreButton->mapToGlobal(QPoint(0, 0)) - QPoint(0, menu->sizeHint().height()));
    });
    root->addWidget(bottom);

    // Titles and notes save when their editing ends.
    connect(m_title, &DetailTextField::userEdited, this, [this] { m_isEditingTitle = true; });
    // Only the caret is kept in view while the notes are typed: the pane does not scroll to
    // the top of the notes at each key.
    connect(m_notes, &DetailTextField::userEdited, this, [this] { m_isEditingNotes = true; });
    connect(m_title, &DetailTextField::editingEnded, this, &DetailEditor::titleEditingEnded);
    connect(m_notes, &DetailTextField::editingEnded, this, &DetailEditor::notesEditingEnded);
    connect(m_title, &DetailTextField::editingStarted, this, [this] {
        if (inWindowTaskDetail()) {
            JVMac::shared().setFocusOn(JVMac::FocusOnType::right);
            JVMac::shared().setIgnoreOnBoard(true);
        }
        m_scroll->verticalScrollBar()->setValue(0);
    });
    connect(m_notes, &DetailTextField::editingStarted, this, [this] {
        if (inWindowTaskDetail()) {
            JVMac::shared().setFocusOn(JVMac::FocusOnType::right);
            JVMac::shared().setIgnoreOnBoard(true);
        }
    });
    connect(m_notes, &QTextEdit::cursorPositionChanged, this, [this] {
        if (!m_notes->hasFocus())
            return;
        const QRect caret = m_notes->cursorRect();
        const QPoint at = m_notes->viewport()->mapTo(m_scroll->widget(), caret.center());
        m_scroll->ensureVisible(at.x(), at.y(), 0, 40);
    });
    connect(m_title, &DetailTextField::returnPressed, this, [this] {
        endEditing();
        emit focusMidPaneRequested();
    });
    connect(m_title, &DetailTextField::escapePressed, this, [this] {
        endEditing();
        if (inWindowTaskDetail())
            emit focusMidPaneRequested();
        else
            emit closeWindowRequested();
    });
    connect(m_notes, &DetailTextField::escapePressed, this, [this] {
        endEditing();
        if (inWindowTaskDetail())
            emit focusMidPaneRequested();
    });
    connect(m_notes, &DetailTextField::linkClicked, this,
            [this](const QUrl &url) { emit openLinkRequested(EditorLinks::linkToOpen(url)); });
    connect(m_strip, &QuickActionStrip::quickActionClicked, this,
            [this](const QVariantMap &quickAction) {
                exitTextFieldIfFocused();
                emit quickActionRequested(quickAction);
            });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    updatePasteButton();
                else
                    exitTextFieldIfFocused();
            });
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &DetailEditor::updatePasteButton);
}

void DetailEditor::connectFields()
{
    connect(m_dateRow, &QPushButton::clicked, this, [this] {
        if (m_item && m_item->isTask)
            openDatePicker(int(DetailRows::Opener::DueDate), m_dateRow, true);
    });
    connect(m_alertRow, &QPushButton::clicked, this, [this] {
        if (!m_item || m_item->isTask) {
            const bool completed = m_item && m_item->isCompleted;
            openDatePicker(
                int(completed ? DetailRows::Opener::CompletedDate : DetailRows::Opener::Alert),
                m_alertRow, true);
        }
    });
    connect(m_repeatRow, &QPushButton::clicked, this, [this] {
        if (!m_item || m_item->isTask)
            openRepeatPanel(m_repeatRow, true);
    });
    connect(m_completedDateButton, &QPushButton::clicked, this, [this] {
        openDatePicker(int(DetailRows::Opener::CompletedDate), m_completedDateButton, false);
    });
    connect(m_startDateButton, &QPushButton::clicked, this, [this] {
        openDatePicker(int(DetailRows::Opener::StartDate), m_startDateButton, false);
    });
    connect(m_dueDateButton, &QPushButton::clicked, this,
            [this] { openDatePicker(int(DetailRows::Opener::DueDate), m_dueDateButton, false); });
    connect(m_alertButton, &QPushButton::clicked, this,
            [this] { openDatePicker(int(DetailRows::Opener::Alert), m_alertButton, false); });
    connect(m_repeatButton, &QPushButton::clicked, this,
            [this] { openRepeatPanel(m_repeatButton, false); });
    connect(m_locationButton, &QPushButton::clicked, this, &DetailEditor::locationButtonAction);
    connect(m_attachmentsButton, &QPushButton::clicked, this, [this] {
        if (m_item)
            emit attachmentsRequested(m_item->externalIdentifier);
    });
    for (int i = 0; i < 4; ++i)
        connect(m_priorityButtons[i], &QPushButton::clicked, this,
                [this, i] { priorityButtonAction(i); });
    connect(m_listButton, &QPushButton::clicked, this, &DetailEditor::listButtonAction);
    connect(m_locationMap, &DetailLocationMap::clicked, this, [this] {
        if (!m_item)
            return;
        const QUrl url(
            DetailLocationMap::mapAddress(m_item->locationLatitude, m_item->locationLongitude));
        if (url.isValid())
            emit openLinkRequested(itemLink(url));
    });
}

void DetailEditor::connectSubtasks()
{
    m_newSubtask->installEventFilter(this);
    connect(m_subtaskTable, &SubtaskTableView::checkClicked, this,
            &DetailEditor::toggleSubtaskCompletion);
    connect(m_subtaskModel, &SubtaskTableModel::renameRequested, this,
            [this](int row, const QString &title) {
                // After the editor has closed: the rename reloads the rows.
                QTimer::singleShot(0, this, [this, row, title] { renameSubtask(row, title); });
            });
    connect(m_subtaskTable, &SubtaskTableView::deleteRequested, this,
            &DetailEditor::deleteSelectedSubtasks);
    connect(m_subtaskTable, &SubtaskTableView::moveRequested, this, &DetailEditor::moveSubtasks);
    connect(m_subtaskTable, &SubtaskTableView::draggedOut, this,
            [this] { viewData().viewState().setParentItemForDraggingSubtasks(m_item); });
    connect(m_subtaskTable, &SubtaskTableView::escapeWithoutSelection, this, [this] {
        if (inWindowTaskDetail())
            emit focusMidPaneRequested();
        else
            emit closeWindowRequested();
    });
    connect(m_newSubtask, &QLineEdit::editingFinished, this, &DetailEditor::newSubtaskEditingEnded);
    connect(m_showCompletedButton, &QPushButton::clicked, this,
            [this] { setHideCompletedSubtasks(!m_subtasks.hideCompleted()); });
    connect(m_pasteButton, &QPushButton::clicked, this,
            [this] { pasteSubtasks(QGuiApplication::clipboard()->text()); });
}

void DetailEditor::observe()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    m_observers << center.addObserver(QString(WindowNotifications::BeforeAction), this,
                                      [this](const Notification &) { exitTextFieldIfFocused(); });
    m_observers << center.addObserver(QString(NotificationNames::CurrentSelectedItemChanged), this,
                                      [this](const Notification &) { selectedItemChanged(); });
    m_observers << center.addObserver(NotificationNames::ItemDetailOrderChanged, this,
                                      [this](const Notification &) { adjustOrder(); });
    m_observers << center.addObserver(QString(WindowNotifications::DateSelected), this,
                                      [this](const Notification &) {
                                          m_strip->doItemsLayout();
                                          reloadSubtaskTable();
                                      });
}

void DetailEditor::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        updateListButton();
        applyLinkColour();
    }
}

void DetailEditor::applyLinkColour()
{
    // Links in the notes and the title in a colour that reads on the theme's background: the
    // palette's own link colour is a dark blue also when the window is dark.
    const QPalette own = palette();
    const bool dark = own.color(QPalette::Base).lightness() < 128;
    const QColor link =
        dark ? own.color(QPalette::Highlight).lighter(150) : own.color(QPalette::Link);
    for (DetailTextField *field : {m_title, m_notes}) {
        QPalette palette = field->palette();
        if (palette.color(QPalette::Link) == link)
            continue;
        palette.setColor(QPalette::Link, link);
        field->setPalette(palette);
    }
}

bool DetailEditor::inWindowTaskDetail() const
{
    return Defaults::standard().boolForKey(settingsKeyName(SettingsKey::inWindowTaskDetail));
}

DatePickerPanel *DetailEditor::datePanel() const
{
    return m_datePanel;
}

RepeatPanel *DetailEditor::repeatPanel() const
{
    return m_repeatPanel;
}

QWidget *DetailEditor::contentWidget() const
{
    return m_scroll->widget();
}

int DetailEditor::contentHeight() const
{
    if (m_scroll->isHidden())
        return std::max(m_description->sizeHint().height(), 160);
    int height = contentWidget()->sizeHint().height() + 2 * m_scroll->frameWidth();
    if (!m_bottomBar->isHidden())
        height += m_bottomBar->sizeHint().height();
    return height;
}

// --- layout

QList<int> DetailEditor::sectionOrder() const
{
    QList<int> order;
    for (int i = 0; i < m_stack->count(); ++i) {
        QWidget *widget = m_stack->itemAt(i)->widget();
        for (int s = 0; s < 4; ++s) {
            if (widget && widget == m_sections[s])
                order << s;
        }
    }
    return order;
}

void DetailEditor::adjustOrder()
{
    const QList<int> order =
        DetailLayout::sectionOrder(user().object(SettingsKey::taskDetailOrder));
    const qint64 rows = integerSetting(SettingsKey::quickActionRows);
    const bool vertical =
        DetailLayout::isVertical(user().object(SettingsKey::quickActionIsVertical));
    m_quickActions = JVDB::shared().quickActions();
    if (const std::optional<int> height =
            DetailLayout::stripHeight(rows, vertical, int(m_quickActions.size()), m_focusMode)) {
        m_strip->setLayoutShape(vertical, DetailLayout::stripRows(rows));
        // The grid is as tall as its lines; the band is one line whatever its rows, the buttons
        // that do not fit being in its overflow menu.
        m_strip->setFixedHeight(vertical ? *height : QuickActionStrip::kLineHeight);
        m_stripHeight = height;
    }
    for (QWidget *section : m_sections)
        m_stack->removeWidget(section);
    QList<int> placed;
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        const int section = *it;
        if (section < 0 || section > 3 || placed.contains(section))
            continue;
        placed << section;
        m_stack->insertWidget(kFixedViews, m_sections[section]);
    }
    // A section the order leaves out is not shown.
    for (int s = 0; s < 4; ++s)
        m_sections[s]->setProperty("laidOut", placed.contains(s));
    if (!m_displayScheduled) {
        m_displayScheduled = true;
        QTimer::singleShot(0, this, [this] {
            m_displayScheduled = false;
            selectedItemChanged();
        });
    }
}

void DetailEditor::applyFonts()
{
    QFont title = font();
    title.setPointSize(
        DetailLayout::titleFontSize(integerSetting(SettingsKey::v3TitleFontSizeMac)));
    title.setBold(true);
    m_title->setFont(title);
    QFont detail = font();
    detail.setPointSize(
        DetailLayout::detailFontSize(integerSetting(SettingsKey::v3DetailFontSizeMac)));
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_dateRow, m_alertRow, m_repeatRow, m_listButton, m_startDateButton, m_dueDateButton,
             m_alertButton, m_completedDateButton, m_repeatButton, m_newSubtask, m_description,
             m_notes, m_subtaskTable})
        widget->setFont(detail);
    m_subtaskTable->subtaskDelegate()->setLargeFont(
        integerSetting(SettingsKey::v3DetailFontSizeMac) >= 13);
    QFont controls = font();
    controls.setPointSize(
        DetailLayout::controlFontSize(integerSetting(SettingsKey::v3DetailFontSizeMac)));
    for (QPushButton *button : m_priorityButtons)
        button->setFont(controls);
}

// --- showing the selection

void DetailEditor::selectedItemChanged()
{
    m_quickActions = JVDB::shared().quickActions();
    m_strip->setQuickActions(m_quickActions);
    m_strip->clearSelection();
    applyFonts();

    const QList<JVItem> selection = viewData().viewState().currentSelectedItems();
    if (selection.size() != 1) {
        // A title or notes being typed is saved for the item shown until now (or, when another
        // program deleted it, refused with a word) before the pane empties.
        endEditing();
        m_scroll->hide();
        m_bottomBar->hide();
        m_description->setText(!m_droppedEdit.isEmpty() ? m_droppedEdit
                               : selection.isEmpty()    ? tr("No Item Selected")
                                                        : tr("Multiple Items Selected"));
        m_description->show();
        closePanels();
        m_scroll->verticalScrollBar()->setValue(0);
        return;
    }
    m_scroll->show();
    m_bottomBar->show();
    m_description->hide();
    m_droppedEdit.clear();

    const std::optional<JVItem> old = m_item;
    const JVItem &next = selection.constFirst();
    const bool same = old && !old->identifier.isEmpty() && old->identifier == next.identifier;
    m_item = next;

    // Title: a pending edit of the item shown before is saved for that item, by its kind.
    if (!(m_isEditingTitle && same)) {
        if (m_isEditingTitle && old && !same) {
            JVItem previous = *old;
            saveTitleFor(previous, m_title->fieldText());
        }
        m_title->setFieldText(next.title);
        m_titleBase = next.title;
        m_isEditingTitle = false;
    }

    updatePriorityButtons();
    updateListButton();
    updateActionView();

    const qint64 rows = integerSetting(SettingsKey::quickActionRows);
    const bool f = m_focusMode;
    m_locationMap->hide();
    m_attachmentsHolder->hide();
    for (QWidget *widget : std::initializer_list<QWidget *>{m_fields->form, m_repeatRow, m_alertRow,
                                                            m_dateRow, m_generalTop})
        widget->setHidden(f);
    const bool stripShown = rows != 0 && !f;
    for (int s = 0; s < 4; ++s)
        m_sections[s]->setVisible(m_sections[s]->property("laidOut").toBool());
    m_sections[DetailLayout::QuickActions]->setVisible(
        stripShown && m_sections[DetailLayout::QuickActions]->property("laidOut").toBool());
    m_sections[DetailLayout::General]->setVisible(
        !f && m_sections[DetailLayout::General]->property("laidOut").toBool());

    updateDateView();
    updateAlertView();
    updateRepeatView();
    if (!f) {
        updateLocationView();
        m_attachmentsHolder->setVisible(m_attachmentsLayout->count() > 0 && next.isTask);
    }

    const DetailRows::Buttons buttons = DetailRows::buttonsFor(
        next, boolSetting(SettingsKey::dateTypeSimple), boolSetting(SettingsKey::v3UseStartDate),
        next.isTask && viewData().isExchangeCalendar(next.calendarJVIdentifier));
    m_completedDateButton->setVisible(buttons.completedDate);
    m_startDateButton->setVisible(buttons.startDate);
    m_dueDateButton->setVisible(buttons.dueDate);
    m_alertButton->setVisible(buttons.alert);
    m_repeatButton->setVisible(buttons.repeat);
    m_locationButton->setVisible(buttons.location);
    m_attachmentsButton->setVisible(buttons.attachments);
    for (QPushButton *button : m_priorityButtons)
        button->setVisible(buttons.priority);
    m_listButton->setVisible(buttons.list);
    m_title->setReadOnly(!buttons.titleEditable);
    m_notes->setReadOnly(!buttons.notesEditable);

    if (!next.isTask) {
        m_sections[DetailLayout::QuickActions]->hide();
        m_sections[DetailLayout::Subtasks]->hide();
        m_subtaskTable->hide();
        m_newSubtask->hide();
        m_subtasksActions->hide();
    } else {
        m_newSubtask->show();
        m_subtasksActions->show();
    }

    // Notes: the same rule for tasks and events; a pending edit goes to the item shown before.
    if (!(m_isEditingNotes && same)) {
        if (m_isEditingNotes && old && !same) {
            JVItem previous = *old;
            saveNotesFor(previous, m_notes->fieldText());
        }
        const QString notes = next.isTask ? next.realNotes : next.notes;
        m_realNotes = next.realNotes;
        m_notes->setLinkedText(notes, &EditorLinks::notesHtml);
        m_notesBase = notes;
        m_isEditingNotes = false;
    }

    if (next.isTask) {
        // A subtask's title being typed keeps the rows as they are.
        if (!m_subtaskTable->isEditingTitle()) {
            const QList<int> selected = m_subtaskTable->selectedRows();
            m_subtasks.setSubtasks(next.subtasks);
            m_subtasksBase = next.notes;
            reloadSubtaskTable();
            if (selected.size() == 1 && m_subtasks.isValidRow(selected.constFirst()))
                m_subtaskTable->setCurrentIndex(m_subtaskModel->index(selected.constFirst()));
        }
        m_rule = next.hasRecurrenceRules ? recurrenceRuleFromItem(next) : std::nullopt;
    }

    refreshForm();
    updateTableBottomLabel();
    if (same)
        return;
    closePanels();
    m_scroll->verticalScrollBar()->setValue(0);
    if (!m_quickActions.isEmpty())
        m_strip->scrollToTop();
    emit shownItemChanged(next.externalIdentifier);
}

void DetailEditor::closePanels()
{
    if (m_datePanel && m_datePanel->isVisible())
        m_datePanel->closePanel();
}

void DetailEditor::updateTableBottomLabel()
{
    if (!m_item)
        return;
    QString text = DetailRows::creationLine(*m_item);
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    m_bottomLabel->setText(text);
    m_bottomLabel->setVisible(!text.isEmpty());
}

// --- rows

void DetailEditor::updateDateView()
{
    if (!m_item)
        return;
    const QString text = itemDateText(*m_item);
    if (text.isEmpty()) {
        m_dateRow->hide();
        return;
    }
    if (m_focusMode)
        return;
    m_dateRow->setIcon(rowIcon(QStringLiteral("IconDate")));
    m_dateRow->setProperty("iconName", QStringLiteral("IconDate"));
    m_dateRow->setText(text);
    m_dateRow->show();
    refreshForm();
}

void DetailEditor::updateAlertView()
{
    if (!m_item)
        return;
    const QString text = autoSnoozeText(*m_item).value_or(QString());
    if (text.isEmpty() || boolSetting(SettingsKey::dateTypeSimple)) {
        m_alertRow->hide();
        return;
    }
    if (m_focusMode)
        return;
    const QString icon = DetailRows::alertIconName(*m_item);
    m_alertRow->setIcon(rowIcon(icon));
    m_alertRow->setProperty("iconName", icon);
    m_alertRow->setText(text);
    m_alertRow->show();
    refreshForm();
}

void DetailEditor::updateRepeatView()
{
    if (!m_item)
        return;
    const QString text = repeatText(*m_item).value_or(QString());
    if (text.isEmpty()) {
        m_repeatRow->hide();
        return;
    }
    if (m_focusMode)
        return;
    const QString icon = PerItemData::repeatAfter(*m_item) == 1 ? QStringLiteral("IconRepeatAfter")
                                                                : QStringLiteral("IconRepeat");
    m_repeatRow->setIcon(rowIcon(icon));
    m_repeatRow->setProperty("iconName", icon);
    m_repeatRow->setText(text);
    m_repeatRow->show();
    refreshForm();
}

void DetailEditor::refreshForm()
{
    if (!m_item)
        return;
    using Field = DetailFieldsSection::Field;
    const JVItem &item = *m_item;
    const bool event = !item.isTask;
    // An event's range is its start and end rows; the date row stands for them only where they
    // are hidden (a birthday).
    const bool rangeRows = !m_startDateButton->isHidden() || !m_dueDateButton->isHidden();
    if (event && rangeRows)
        m_dateRow->hide();
    m_fields->setLabel(Field::Start, event ? tr("Starts") : tr("Start"));
    m_fields->setLabel(Field::Due, !event ? tr("Due") : rangeRows ? tr("Ends") : tr("Date"));
    m_fields->setLabel(Field::Alert,
                       item.isTask && item.isCompleted ? tr("Completed") : tr("Alert"));
    // An event belongs to a calendar, a task to a list.
    m_fields->setLabel(Field::List, event ? tr("Calendar") : tr("List"));
    m_startDateButton->setAccessibleName(event ? tr("Start") : tr("Start Date"));
    m_dueDateButton->setAccessibleName(event ? tr("End") : tr("Due Date"));

    // A control beside a shown value is compact; alone in its row it says what it sets.
    const auto alone = [](DetailRowButton *button, const QString &value, bool placeholder) {
        button->setCompact(false);
        button->setText(value);
        button->setPlaceholder(placeholder);
    };
    const auto beside = [&](DetailRowButton *button, DetailRowButton *row) {
        if (!row->isHidden()) {
            button->setCompact(true);
            button->setPlaceholder(false);
        } else {
            alone(button, tr("None"), true);
        }
    };
    const DetailRows::RangeTexts range = DetailRows::rangeTexts(item);
    if (item.startDateInt != 0)
        alone(m_startDateButton, range.start, false);
    else
        alone(m_startDateButton, tr("None"), true);
    if (event)
        alone(m_dueDateButton, range.end, false);
    else
        beside(m_dueDateButton, m_dateRow);
    beside(m_alertButton, m_alertRow);
    beside(m_completedDateButton, m_alertRow);
    beside(m_repeatButton, m_repeatRow);
    if (item.hasLocation)
        alone(m_locationButton, tr("Remove"), false);
    else
        alone(m_locationButton, tr("Add\u2026"), true);
    alone(m_attachmentsButton, tr("Add\u2026"), true);
    m_fields->updateRows();
}

void DetailEditor::updateLocationView()
{
    if (!m_item || !m_item->hasLocation) {
        m_locationMap->hide();
        refreshForm();
        return;
    }
    m_locationMap->setLocation(m_item->locationTitle, m_item->locationLatitude,
                               m_item->locationLongitude, m_item->locationRadius,
                               m_item->locationProximity == 2);
    m_locationMap->show();
    refreshForm();
}

void DetailEditor::updatePriorityButtons()
{
    const int shown = m_item ? DetailRows::priorityButtonFor(m_item->priority) : -1;
    for (int i = 0; i < 4; ++i) {
        QPalette palette = m_priorityButtons[i]->palette();
        const QColor normal = this->palette().color(QPalette::ButtonText);
        QColor color = normal;
        if (m_item && i == shown)
            color = i == 0 ? this->palette().color(QPalette::PlaceholderText) : QColor(Qt::red);
        palette.setColor(QPalette::ButtonText, color);
        m_priorityButtons[i]->setPalette(palette);
        m_priorityButtons[i]->setProperty("shownPriority", m_item && i == shown);
    }
}

void DetailEditor::priorityButtonAction(int button)
{
    const int value = DetailRows::priorityValue(button);
    if (!m_item || m_item->priority == value || !rebaseForWrite() || m_item->priority == value)
        return;
    JVAction::shared().changePriority(*m_item, value);
    updatePriorityButtons();
    postFetchFinished();
}

void DetailEditor::updateListButton()
{
    if (!m_item || !m_listButton)
        return;
    loadLists();
    m_listButton->setIcon(dotIcon(
        viewData().calendarColorForIdentifier(m_item->calendarJVIdentifier, m_item->isTask)));
    m_listButton->setText(QStringLiteral("  ") + m_item->calendarTitle + QStringLiteral("      "));
}

void DetailEditor::loadLists()
{
    if (!m_item)
        return;
    JVDB &store = JVDB::shared();
    if (!m_item->isTask) {
        const auto all = store.getAllEventCalendars();
        const auto selected = store.selectedEventCalendars();
        if (!all && !selected)
            return;
        QList<calstore::Calendar> calendars =
            selected ? selected->resolve(all.value_or(QList<calstore::Calendar>()))
                     : QList<calstore::Calendar>();
        if (calendars.isEmpty() && all)
            calendars = *all;
        m_lists = calendars;
        return;
    }
    const auto all = store.getAllRemindersLists();
    const auto selected = store.selectedRemindersLists();
    if (!all && !selected)
        return;
    QList<calstore::Calendar> calendars =
        selected ? selected->resolve(all.value_or(QList<calstore::Calendar>()))
                 : QList<calstore::Calendar>();
    if (calendars.isEmpty() && all)
        calendars = *all;
    const QMap<QString, QString> &identifiers = store.calendarMaps().calendarIdentifiers;
    QList<calstore::Calendar> ordered;
    for (const QString &list : store.refreshListOrder()) {
        const auto it = identifiers.constFind(list);
        if (it == identifiers.cend())
            continue;
        for (const calstore::Calendar &calendar : std::as_const(calendars)) {
            if (calendar.calendarIdentifier == *it) {
                ordered << calendar;
                break;
            }
        }
    }
    m_lists = ordered;
}

void DetailEditor::listButtonAction()
{
    auto *menu = new QMenu(tr("List"), this);
    menu->setObjectName(QStringLiteral("listMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    loadLists();
    for (const calstore::Calendar &calendar : std::as_const(m_lists)) {
        QAction *action = menu->addAction(
            dotIcon(calendar.color ? QColor(*calendar.color) : QColor()), calendar.title);
        action->setData(calendar.calendarIdentifier);
        const QString itemIdentifier = m_item ? m_item->identifier : QString();
        connect(action, &QAction::triggered, this, [this, action, itemIdentifier] {
            if (!m_item || m_item->identifier != itemIdentifier || !rebaseForWrite())
                return;
            for (const calstore::Calendar &c : std::as_const(m_lists)) {
                if (c.calendarIdentifier == action->data().toString()) {
                    JVAction::shared().changeList(*m_item, c);
                    postFetchFinished();
                    return;
                }
            }
        });
    }
    menu->popup(m_listButton->mapToGlobal(QPoint(0, m_listButton->height())));
}

// --- panels

void DetailEditor::openDatePicker(int opener, QWidget *anchor, bool fromRow)
{
    const DetailRows::Opening opening = DetailRows::opening(
        m_item ? &*m_item : nullptr, DetailRows::Opener(opener), Clock::currentDateTime(),
        integerSetting(SettingsKey::dueTimeWhenAddingDueDate));
    if (!opening.opens || !window())
        return;
    if (m_datePanel)
        m_datePanel->deleteLater();
    m_datePanel = new DatePickerPanel(this);
    connect(m_datePanel, &DatePickerPanel::dateSelected, this,
            &DetailEditor::datePickerDidSelectDate);
    connect(m_datePanel, &DatePickerPanel::cancelled, this, &DetailEditor::datePickerDidCancel);
    const QRect global(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    m_datePanel->runModalAsChildWindow(
        this, opening.kind, opening.date,
        DetailRows::panelTopLeft(global, fromRow ? DetailRows::Anchor::Row
                                                 : DetailRows::Anchor::DateButton));
}

void DetailEditor::openRepeatPanel(QWidget *anchor, bool fromRow)
{
    if (!m_item)
        return;
    if (m_repeatPanel)
        m_repeatPanel->deleteLater();
    m_repeatPanel = new RepeatPanel(this);
    connect(m_repeatPanel, &RepeatPanel::repeatSelected, this,
            &DetailEditor::didSelectRepeatChoice);
    const QRect global(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    m_repeatPanel->runModalAsChildWindow(
        this, ItemRepeat::choiceFor(*m_item),
        DetailRows::panelTopLeft(global, fromRow ? DetailRows::Anchor::Row
                                                 : DetailRows::Anchor::RepeatButton));
}

void DetailEditor::locationButtonAction()
{
    if (!m_item)
        return;
    if (m_item->hasLocation) {
        if (!rebaseForWrite())
            return;
        JVAction::shared().changeLocation(*m_item, std::nullopt);
        postFetchFinished();
    } else {
        const QRect global(m_locationButton->mapToGlobal(QPoint(0, 0)), m_locationButton->size());
        emit locationPanelRequested(
            DetailRows::panelTopLeft(global, DetailRows::Anchor::LocationButton));
    }
    updateLocationView();
}

void DetailEditor::datePickerDidSelectDate(const std::optional<QDateTime> &date, int kind)
{
    using Change = DetailPanelResults::DatePlan::Change;
    DetailPanelResults::DatePlan plan =
        DetailPanelResults::datePlan(m_item ? &*m_item : nullptr, date, kind, m_rule.has_value());
    if (plan.change != Change::None && m_item && m_item->isTask) {
        // The change is made on the task as it is now.
        if (!rebaseForWrite())
            return;
        plan = DetailPanelResults::datePlan(&*m_item, date, kind, m_rule.has_value());
    }
    JVAction &engine = JVAction::shared();
    switch (plan.change) {
    case Change::None:
        break;
    case Change::DueDate:
        engine.changeDueDate(*m_item, plan.date, true, true);
        postFetchFinished();
        break;
    case Change::StartSeconds:
        engine.changeStartDateInt(*m_item, plan.startSeconds);
        postFetchFinished();
        break;
    case Change::AlertDate:
        engine.changeAlertDate(*m_item, plan.date, false);
        postFetchFinished();
        break;
    case Change::RepeatEnd:
        if (plan.date)
            m_rule->recurrenceEnd = calstore::RecurrenceEnd{plan.date, 0};
        else
            m_rule->recurrenceEnd.reset();
        if (m_item) {
            engine.changeRecurrenceRule(*m_item, m_rule);
            postFetchFinished();
        }
        break;
    case Change::EventDates: {
        const qint64 occurrenceStart = m_item->startDateInt;
        if (plan.eventEnd)
            m_item->dueDateInt = toReferenceSeconds(*plan.eventEnd);
        if (plan.eventStart)
            m_item->startDateInt = toReferenceSeconds(*plan.eventStart);
        updateDateView();
        JVEventKitEdit::shared().saveEventEdits(
            m_item->identifier, {.start = plan.eventStart, .end = plan.eventEnd}, occurrenceStart);
        postFetchFinished();
        break;
    }
    case Change::CompletionDate:
        engine.changeCompletionDate(*m_item, *plan.date);
        postFetchFinished();
        break;
    }
    if (plan.refreshDate)
        updateDateView();
    if (plan.refreshAlert)
        updateAlertView();
    if (plan.refreshRepeat)
        updateRepeatView();
}

void DetailEditor::datePickerDidCancel()
{
    selectedItemChanged();
    updateDateView();
}

void DetailEditor::didSelectRepeatChoice(const RepeatChoice &choice)
{
    if (!m_item || !rebaseForWrite())
        return;
    m_rule = choice.rule;
    ItemRepeat::apply(*m_item, choice);
    EditNeighbourServices::shared().uploadTasks();
    postFetchFinished();
    updateRepeatView();
}

void DetailEditor::didSelectLocationAlarm(const std::optional<calstore::Alarm> &alarm)
{
    if (!m_item || !rebaseForWrite())
        return;
    JVAction::shared().changeLocation(*m_item, alarm);
    postFetchFinished();
}

// --- title and notes

void DetailEditor::saveTitleFor(JVItem &item, const QString &text)
{
    // Only a title the user changed is written: leaving the field with the text it was given
    // keeps whatever another program has written since.
    if (text == m_titleBase || text == item.title)
        return;
    if (item.isTask) {
        std::optional<JVItem> newest = newestForWrite(item);
        if (!newest) {
            refuseEditOfDeletedTask(item);
            return;
        }
        item = std::move(*newest);
        m_titleBase = text;
        if (text == item.title)
            return;
        JVAction::shared().changeTitle(item, text);
    } else {
        item.title = text;
        JVEventKitEdit::shared().saveEventEdits(item.identifier, {.title = text},
                                                item.startDateInt);
    }
    postFetchFinished();
}

void DetailEditor::saveNotesFor(JVItem &item, const QString &text)
{
    if (text == m_notesBase)
        return;
    if (item.isTask) {
        if (text == item.realNotes)
            return;
        // The user's text replaces the real notes of the task as it is now; the checklist
        // lines stay as they are on disk.
        std::optional<JVItem> newest = newestForWrite(item);
        if (!newest) {
            refuseEditOfDeletedTask(item);
            return;
        }
        item = std::move(*newest);
        m_notesBase = text;
        if (text == item.realNotes)
            return;
        JVAction::shared().changeNotes(item, text);
    } else {
        if (text == item.notes)
            return;
        item.notes = text;
        JVEventKitEdit::shared().saveEventEdits(item.identifier, {.notes = text},
                                                item.startDateInt);
    }
    postFetchFinished();
}

std::optional<JVItem> DetailEditor::newestForWrite(const JVItem &shown) const
{
    return LatestTask::of(shown);
}

bool DetailEditor::rebaseForWrite()
{
    if (!m_item)
        return false;
    std::optional<JVItem> newest = newestForWrite(*m_item);
    if (!newest) {
        refuseEditOfDeletedTask(*m_item);
        return false;
    }
    m_item = std::move(newest);
    return true;
}

void DetailEditor::refuseEditOfDeletedTask(const JVItem &item)
{
    m_droppedEdit = LatestTask::deletedMessage(item.title);
    qWarning("An edit of \"%s\" was not saved: another program deleted the task.",
             qPrintable(item.title));
    NotificationCenter::defaultCenter().post(
        NotificationNames::EditDropped, nullptr,
        {{QStringLiteral("itemIdentifier"), item.identifier},
         {QStringLiteral("title"), item.title},
         {QStringLiteral("reason"), QStringLiteral("deleted in another program")}});
    if (m_scroll->isHidden())
        m_description->setText(m_droppedEdit);
}

void DetailEditor::titleEditingEnded()
{
    if (m_item)
        saveTitleFor(*m_item, m_title->fieldText());
    m_isEditingTitle = false;
}

void DetailEditor::notesEditingEnded()
{
    if (m_item)
        saveNotesFor(*m_item, m_notes->fieldText());
    m_isEditingNotes = false;
    if (m_item) {
        const QString notes = m_item->isTask ? m_item->realNotes : m_item->notes;
        m_notes->setLinkedText(notes, &EditorLinks::notesHtml);
        m_notesBase = notes;
    }
}

void DetailEditor::newSubtaskEditingEnded()
{
    const QString text = m_newSubtask->text();
    if (text.isEmpty() || !m_item || !m_item->isTask)
        return;
    m_subtasks.add(text);
    saveSubtasks();
    reloadSubtaskTable();
    m_newSubtask->clear();
    if (inWindowTaskDetail()) {
        JVMac::shared().setFocusOn(JVMac::FocusOnType::right);
        JVMac::shared().setIgnoreOnBoard(true);
    }
    QTimer::singleShot(200, this, [this] { m_scroll->ensureWidgetVisible(m_newSubtask); });
}

void DetailEditor::endEditing()
{
    for (QWidget *field : std::initializer_list<QWidget *>{m_title, m_notes, m_newSubtask}) {
        if (field->hasFocus())
            field->clearFocus();
    }
}

void DetailEditor::exitTextFieldIfFocused()
{
    endEditing();
}

void DetailEditor::focusTitle()
{
    m_scroll->verticalScrollBar()->setValue(0);
    m_title->setFocus(Qt::OtherFocusReason);
    QTextCursor cursor = m_title->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_title->setTextCursor(cursor);
}

void DetailEditor::focusNotesField()
{
    m_notes->setFocus(Qt::OtherFocusReason);
    QTextCursor cursor = m_notes->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_notes->setTextCursor(cursor);
}

void DetailEditor::addSubtask()
{
    if (m_newSubtask->hasFocus()) {
        m_newSubtask->clearFocus();
        if (inWindowTaskDetail())
            JVMac::shared().setIgnoreOnBoard(false);
        emit focusMidPaneRequested();
        return;
    }
    m_newSubtask->setFocus(Qt::OtherFocusReason);
    m_scroll->ensureWidgetVisible(m_newSubtask);
}

bool DetailEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_newSubtask && event->type() == QEvent::KeyPress && inWindowTaskDetail()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape) {
            endEditing();
            emit focusMidPaneRequested();
            return true;
        }
        if (key->key() == Qt::Key_Tab) {
            endEditing();
            emit focusListPaneRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DetailEditor::setItemFocusMode(bool on)
{
    m_focusMode = on;
    Defaults::standard().setBool(settingsKeyName(SettingsKey::isItemFocusMode), on);
    adjustOrder();
    updateFocusButton();
}

void DetailEditor::updateFocusButton()
{
    m_focusButton->setChecked(m_focusMode);
    m_focusButton->setProperty("iconName", m_focusMode ? QStringLiteral("ButtonFocusOn")
                                                       : QStringLiteral("ButtonFocus"));
}

void DetailEditor::applyAppearance()
{
    updateShowCompletedButton();
    updatePasteButton();
    updatePriorityButtons();
    updateListButton();
}

void DetailEditor::installUndoShortcuts()
{
    auto *undo = new QShortcut(QKeySequence::Undo, this);
    undo->setContext(Qt::WindowShortcut);
    connect(undo, &QShortcut::activated, this, [] { JVAction::shared().undoManager().undo(); });
    auto *redo = new QShortcut(QKeySequence::Redo, this);
    redo->setContext(Qt::WindowShortcut);
    connect(redo, &QShortcut::activated, this, [] { JVAction::shared().undoManager().redo(); });
}

// --- subtasks

void DetailEditor::reloadSubtaskTable()
{
    m_subtaskModel->setRows(m_subtasks.shown(), m_item ? m_item->identifier : QString());
    m_subtaskTable->setHidden(m_subtasks.shownCount() == 0 || !m_item || !m_item->isTask);
    m_subtaskTable->setFixedHeight(m_subtaskTable->tableHeight());
}

void DetailEditor::saveSubtasks()
{
    if (!m_item)
        return;
    saveSubtaskList(*m_item, m_subtasksBase, m_subtasks.all());
}

std::optional<JVItem> DetailEditor::saveSubtaskList(const JVItem &shown, const QString &baseNotes,
                                                    const QList<Subtask> &list)
{
    std::optional<JVItem> newest = newestForWrite(shown);
    if (!newest) {
        refuseEditOfDeletedTask(shown);
        return std::nullopt;
    }
    JVItem item = std::move(*newest);
    // The edit is the change from the notes the list was shown from to the edited list; it goes
    // onto the notes as they are now, so lines another program changed meanwhile stay.
    const QString ours = ChecklistNotes::writtenNotes(ChecklistNotes::realNotes(baseNotes), list);
    const QString merged = NotesMerge::mergeNotes(baseNotes, ours, item.notes);
    if (merged != item.notes) {
        const ChecklistNotes::Parsed parsed = ChecklistNotes::parse(QStringView(merged));
        item.realNotes = parsed.realNotes;
        JVAction &engine = JVAction::shared();
        engine.changeSubtasks(item, parsed.subtasks);
        engine.runActionForce(false);
        postFetchFinished();
    }
    if (m_item && m_item->identifier == item.identifier) {
        m_item = item;
        m_subtasksBase = item.notes;
        if (item.subtasks != m_subtasks.all()) {
            m_subtasks.setSubtasks(item.subtasks);
            reloadSubtaskTable();
        }
    }
    return item;
}

void DetailEditor::toggleSubtaskCompletion(int row)
{
    exitTextFieldIfFocused();
    if (!m_item || !m_subtasks.isValidRow(row))
        return;
    const bool completing = !m_subtasks.atRow(row).completed;
    m_subtasks.toggle(row);
    if (completing && boolSetting(SettingsKey::sound1))
        NotificationServices::shared().soundEffect(3);
    m_subtaskModel->setRows(m_subtasks.shown(), m_item->identifier);
    // The list as it is now goes to this task 0.3 s later, even if another item is shown by
    // then; quick ticks are each saved in turn.
    const JVItem task = *m_item;
    const QString base = m_subtasksBase;
    const QList<Subtask> list = m_subtasks.all();
    // The tick becomes the shown notes' base at once, so a second quick tick is the change of
    // its own line only.
    m_subtasksBase = ChecklistNotes::writtenNotes(ChecklistNotes::realNotes(base), list);
    PerformScheduler::shared().perform(
        this, PerformNames::subtaskCompleteStatusChangeFinal, 0.3,
        [this, task, base, list] { subtaskCompleteStatusChangeFinal(task, base, list); });
}

void DetailEditor::subtaskCompleteStatusChangeFinal(const JVItem &task, const QString &baseNotes,
                                                    const QList<Subtask> &list)
{
    const bool shown = m_item && m_item->identifier == task.identifier;
    const std::optional<JVItem> saved = saveSubtaskList(task, baseNotes, list);
    if (!saved || !shown || !m_item)
        return;
    const QList<Subtask> &all = saved->subtasks;
    const bool allDone =
        !all.isEmpty() &&
        std::all_of(all.cbegin(), all.cend(), [](const Subtask &s) { return s.completed; });
    if (!m_item->isCompleted && boolSetting(SettingsKey::v3SubtasksCompleteTask) && allDone) {
        JVAction::shared().pendingCompleteAfterAction(std::make_shared<JVItem>(*m_item), true,
                                                      false);
        post(WindowNotifications::RefreshItems);
    }
}

void DetailEditor::renameSubtask(int row, const QString &title)
{
    if (!m_item)
        return;
    if (m_subtasks.rename(row, title) == SubtaskRows::Rename::Unchanged)
        return;
    saveSubtasks();
    reloadSubtaskTable();
}

void DetailEditor::deleteSelectedSubtasks()
{
    if (!m_item || !m_subtasks.removeRows(m_subtaskTable->selectedRows()))
        return;
    saveSubtasks();
    reloadSubtaskTable();
}

void DetailEditor::pasteSubtasks(const QString &text)
{
    if (!m_item || !m_item->isTask || m_subtasks.paste(text) == 0)
        return;
    saveSubtasks();
    reloadSubtaskTable();
}

void DetailEditor::moveSubtasks(const QList<int> &rows, int target)
{
    if (!m_item || !m_subtasks.move(rows, target))
        return;
    saveSubtasks();
    reloadSubtaskTable();
}

void DetailEditor::setHideCompletedSubtasks(bool hide)
{
    m_subtasks.setHideCompleted(hide);
    Defaults::standard().setBool(settingsKeyName(SettingsKey::hideCompletedSubtask), hide);
    updateShowCompletedButton();
    reloadSubtaskTable();
}

void DetailEditor::updateShowCompletedButton()
{
    m_showCompletedButton->setChecked(!m_subtasks.hideCompleted());
    m_showCompletedButton->setProperty("iconName", m_subtasks.hideCompleted()
                                                       ? QStringLiteral("CheckOff")
                                                       : QStringLiteral("CheckOn"));
}

void DetailEditor::updatePasteButton()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    m_pasteButton->setHidden(!clipboard || SubtaskRows::pastedLines(clipboard->text()).isEmpty());
}

// --- links

void DetailEditor::updateActionView()
{
    if (!m_item)
        return;
    m_itemLinks.clear();
    if (!m_item->identifier.isEmpty()) {
        for (const QUrl &url : viewData().cachedURLsForItem(m_item->identifier, *m_item))
            m_itemLinks << itemLink(url);
    }
    if (m_itemLinks.isEmpty()) {
        m_linkRow->hide();
        return;
    }
    m_linkRow->show();
    m_linkMoreButton->setVisible(m_itemLinks.size() >= 2);
    const QUrl url =
        m_itemLinks
            .at(EditorLinks::shownIndex(int(m_itemLinks.size()),
                                        user().boolValue(SettingsKey::urlFromNotesLast)))
            .url;
    if (const std::optional<QString> caption = EditorLinks::caption(url))
        m_linkButton->setText(*caption);
    const QString icon = EditorLinks::iconName(url);
    m_linkIcon->setPixmap(rowIcon(icon).pixmap(16, 16));
    m_linkIcon->setProperty("iconName", icon);
}

void DetailEditor::openShownLink()
{
    if (m_itemLinks.isEmpty())
        return;
    post(WindowNotifications::BeforeAction);
    const QUrl url =
        m_itemLinks
            .at(EditorLinks::shownIndex(int(m_itemLinks.size()),
                                        user().boolValue(SettingsKey::urlFromNotesLast)))
            .url;
    emit openLinkRequested(EditorLinks::linkToOpen(url));
}

void DetailEditor::linkMenu()
{
    QMenu *menu = m_linkMoreButton->menu();
    menu->clear();
    post(WindowNotifications::BeforeAction);
    for (const ItemLink &link : std::as_const(m_itemLinks)) {
        QAction *action = menu->addAction(EditorLinks::menuTitle(link.url));
        action->setData(link.url);
        connect(action, &QAction::triggered, this, [this, action] {
            const QUrl url = action->data().toUrl();
            if (url.isValid())
                emit openLinkRequested(EditorLinks::linkToOpen(url));
        });
    }
}

// --- More menu

QMenu *DetailEditor::buildMoreMenu()
{
    auto *menu = new QMenu(tr("More"), this);
    menu->setObjectName(QStringLiteral("moreMenu"));
    const JVItem *item = m_item ? &*m_item : nullptr;
    int status = -1;
    if (item && !item->isTask && !item->isBirthday)
        status = JVEventKitEdit::shared().currentUserParticipantStatus(item->identifier);
    const QString identifier = item ? item->identifier : QString();
    for (const DetailMoreMenu::Entry &entry : DetailMoreMenu::entries(item, status)) {
        if (entry.command == DetailMoreMenu::Command::Separator) {
            menu->addSeparator();
            continue;
        }
        if (entry.command == DetailMoreMenu::Command::Share) {
            QMenu *share = menu->addMenu(entry.title);
            QAction *copy = share->addAction(tr("Copy"));
            copy->setObjectName(QStringLiteral("shareCopy"));
            connect(copy, &QAction::triggered, this, [this, identifier] {
                if (m_item && m_item->identifier == identifier)
                    QGuiApplication::clipboard()->setText(shareText());
            });
            continue;
        }
        QAction *action = menu->addAction(entry.title);
        action->setData(int(entry.command));
        if (entry.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        connect(action, &QAction::triggered, this, [this, identifier, command = entry.command] {
            // The command acts on the item the menu was made for, and only while it is shown.
            if (!m_item || m_item->identifier != identifier)
                return;
            moreCommand(int(command));
        });
    }
    return menu;
}

void DetailEditor::moreCommand(int command)
{
    using Command = DetailMoreMenu::Command;
    if (!m_item)
        return;
    JVItem &item = *m_item;
    switch (Command(command)) {
    case Command::Accept:
    case Command::Maybe:
    case Command::Decline:
        JVEventKitEdit::shared().setCurrentUserParticipantStatus(
            item.identifier, DetailMoreMenu::replyStatus(Command(command)));
        postFetchFinished();
        break;
    case Command::Duplicate:
        if (const auto event = JVDB::shared().eventOccurrenceForItem(item.identifier, &item)) {
            JVEventKitEdit::shared().duplicateEvent(*event);
            postFetchFinished();
        }
        break;
    case Command::DuplicateAsTask: {
        const ItemPtr copy = JVAction::shared().duplicateTask(item, true);
        if (copy) {
            JVAction::shared().addNewTask(*copy, copy->title);
            postFetchFinished();
        }
        break;
    }
    case Command::DuplicateAsEvent:
        JVEventKitEdit::shared().addEventFromItem(item);
        postFetchFinished();
        break;
    case Command::CopyLink:
        QGuiApplication::clipboard()->setText(DetailMoreMenu::taskLink(item));
        break;
    case Command::TaskToList: {
        const QString list = JVEventKitEdit::shared().makeListFromSubtasks(item);
        if (!list.isEmpty()) {
            PerformScheduler::shared().perform(this, PerformNames::openFavWithList, 2.0, [list] {
                post(WindowNotifications::FavSelected,
                     {{QStringLiteral("identifier"), list}, {QStringLiteral("view"), 0}});
            });
        }
        break;
    }
    case Command::Delete:
        deleteShownItem();
        break;
    case Command::Share:
    case Command::Separator:
        break;
    }
}

void DetailEditor::deleteShownItem()
{
    if (!m_item)
        return;
    JVMac::shared().deleteItems({*m_item}, window(), false);
}

QString DetailEditor::shareText() const
{
    if (!m_item)
        return {};
    return TaskRendering::sharePlainText({*m_item});
}

void DetailEditor::setAttachmentsStrip(QWidget *strip)
{
    while (QLayoutItem *item = m_attachmentsLayout->takeAt(0))
        delete item;
    if (strip)
        m_attachmentsLayout->addWidget(strip);
}

void DetailEditor::postFetchFinished()
{
    post(NotificationNames::FetchFinished);
}

} // namespace jv
