// SPDX-License-Identifier: GPL-3.0-or-later
#include "DetailEditor.h"
#include "DetailEditorParts.h"

#include "actions/TaskEdits.h"
#include "editors/CustomRepeatEditor.h"
#include "editors/DatePickerPanel.h"
#include "editors/DetailLayout.h"
#include "editors/DetailLocationMap.h"
#include "editors/DetailRows.h"
#include "editors/DetailSections.h"
#include "editors/DetailTextField.h"
#include "editors/EditorLinks.h"
#include "editors/QuickActionStrip.h"
#include "editors/RepeatPanel.h"
#include "editors/SubtaskTableModel.h"
#include "editors/SubtaskTableView.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/PerformNames.h"
#include "model/RecurrenceConversions.h"
#include "platform/Defaults.h"
#include "window/SymbolIcons.h"
#include "window/WindowNotifications.h"

#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace jv {

namespace {

// Builds the task detail pane, wires its widgets to edits, panels and outgoing signals, and shows
// whichever single item is selected in the view state. The build comes first, then the observers;
// `adjustOrder` then lays out the sections and queues the first display. Every display goes
// through `selectedItemChanged`, whether a selection was announced, the section order changed or
// the store published a newer copy of the shown task. That method saves text pending for the
// previous item before it overwrites the fields, and keeps text still being typed for the same
// item. `m_item` and the base texts are the shared state that later saves compare against.
constexpr int kFixedViews = 2; // the title and the space under it stay on top

} // namespace

namespace detaileditor {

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

void post(QLatin1StringView name, const QVariantMap &info)
{
    NotificationCenter::defaultCenter().post(QString(name), nullptr, info);
}

QIcon rowIcon(const QString &name)
{
    // Built once, on the first call. A name without an entry is passed on unchanged: "IconDate"
    // becomes "view-calendar", while a name not in the table reaches `SymbolIcons` as it is.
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

} // namespace detaileditor

using namespace detaileditor;

// The order matters: `buildUi` creates the widgets that the update calls and the observers touch,
// and the focus mode is read before `adjustOrder`, which uses it for the strip's height. No item
// is shown yet when the constructor returns, since `adjustOrder` only queues the first display for
// the next turn of the event loop.
DetailEditor::DetailEditor(JVData &viewState, TaskEdits &edits, QWidget *parent)
    : QWidget(parent)
    , m_viewState(viewState)
    , m_edits(edits)
{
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
    // The child widgets are destroyed by the base class, after this class's members are gone. A
    // signal sent on the way, such as an editing end caused by lost focus, would otherwise reach
    // an editor that is half destroyed.
    for (QObject *field : std::initializer_list<QObject *>{m_title, m_notes, m_newSubtask,
                                                           m_subtaskTable, m_subtaskModel, m_strip})
        field->disconnect(this);
    // The application, the clipboard, the notification centre and the view state are not owned by
    // the editor and can go on sending after it is gone, so each link to them is cut by hand.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    for (const auto id : std::as_const(m_observers))
        NotificationCenter::defaultCenter().removeObserver(id);
    disconnect(m_selectionAnnounced);
    // Delayed calls are registered under this object's address and a name. Both names are
    // cancelled so that no call is left waiting for an editor that no longer exists.
    PerformScheduler::shared().cancel(this, PerformNames::subtaskCompleteStatusChangeFinal);
    PerformScheduler::shared().cancel(this, PerformNames::openFavWithList);
}

// --- building

void DetailEditor::buildUi()
{
    // The root holds three parts: the description line, the scroll area and the bottom bar. The
    // line and the scroll area start hidden and take turns; `selectedItemChanged` shows one and
    // hides the other.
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
    // The content takes the width of the viewport, so with the horizontal bar switched off the
    // rows have to fit the pane rather than scroll sideways.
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

    // The title section and the spacer take places 0 and 1 of the stack, which is what
    // `kFixedViews` counts. Another fixed widget above the sections needs that number raised, or
    // `adjustOrder` would insert the sections above it.
    auto *titleSection = new DetailTitleSection(content);
    m_title = titleSection->field;
    m_stack->addWidget(titleSection);
    auto *space = new QWidget(content);
    space->setFixedHeight(2);
    m_stack->addWidget(space);

    auto *notes = new DetailNotesSection(content);
    m_notes = notes->field;
    // The sections are stored by their `DetailLayout` number, not by their place on screen. All
    // four slots must be filled before the loop below and before `adjustOrder`, as neither tests
    // for null.
    m_sections[DetailLayout::Notes] = notes;

    m_fields = new DetailFieldsSection(content);
    m_sections[DetailLayout::General] = m_fields;
    // These pointers are shortcuts to widgets the section holds, so the rest of the editor needn't
    // go through `m_fields`. They must be set before `connectFields`, which connects to them
    // directly.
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

    // The link row and the stretch come after the sections. `adjustOrder` inserts at a fixed place
    // near the top, so these two stay at the bottom whatever the order.
    m_stack->addWidget(buildLinkRow(content));
    m_stack->addStretch(1);

    // Added to the root and not to the scrolled content, so the bar stays in view while the
    // sections scroll.
    root->addWidget(buildBottomBar());

    connectTitleAndNotes();
    // The typed text is saved before the request goes out, so the quick action meets the task with
    // that text in it.
    connect(m_strip, &QuickActionStrip::quickActionClicked, this,
            [this](const QVariantMap &quickAction) {
                exitTextFieldIfFocused();
                emit quickActionRequested(quickAction);
            });
    // Leaving the application counts as the end of editing, so typed text isn't left unsaved in
    // the background. On return the paste button is checked again, as the clipboard may have been
    // filled elsewhere meanwhile.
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

// The wide rows pass `true` for `fromRow` and the small buttons `false`, which tells the opener
// what kind of anchor it has. The row handlers also check the item's kind, so clicking a row does
// nothing while an event is shown.
void DetailEditor::connectFields()
{
    connect(m_dateRow, &QPushButton::clicked, this, [this] {
        if (m_item && m_item->isTask)
            openDatePicker(int(DetailRows::Opener::DueDate), m_dateRow, true);
    });
    connect(m_alertRow, &QPushButton::clicked, this, [this] {
        if (!m_item || m_item->isTask) {
            // On a completed task this row opens the completion date instead of the alert. With no
            // item it counts as not completed and opens the alert.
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
    // `i` is captured by value: the handlers run long after the loop has ended, and each needs its
    // own index.
    for (int i = 0; i < 4; ++i)
        connect(m_priorityButtons[i], &QPushButton::clicked, this,
                [this, i] { priorityButtonAction(i); });
    connect(m_listButton, &QPushButton::clicked, this, &DetailEditor::listButtonAction);
    connect(m_locationMap, &DetailLocationMap::clicked, this, [this] {
        if (!m_item)
            return;
        // The address is made from the item's coordinates at the moment of the click. An address
        // that doesn't parse is dropped silently, and a valid one leaves the editor as a link
        // request like other links.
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
    // The shown task is recorded in the view state as the parent of the dragged rows, since the
    // rows leave this table and the editor takes no further part in the drag.
    connect(m_subtaskTable, &SubtaskTableView::draggedOut, this,
            [this] { viewData().viewState().setParentItemForDraggingSubtasks(m_item); });
    // Escape with nothing selected leaves the editor: in the main window the focus goes to the
    // middle pane, in a window of its own the editor asks to be closed.
    connect(m_subtaskTable, &SubtaskTableView::escapeWithoutSelection, this, [this] {
        if (inWindowTaskDetail())
            emit focusMidPaneRequested();
        else
            emit closeWindowRequested();
    });
    // Qt sends `editingFinished` both on Return and when the field loses focus, so the handler can
    // run more than once for one entry and has to cope with a field that is already empty.
    connect(m_newSubtask, &QLineEdit::editingFinished, this, &DetailEditor::newSubtaskEditingEnded);
    connect(m_showCompletedButton, &QPushButton::clicked, this,
            [this] { setHideCompletedSubtasks(!m_subtasks.hideCompleted()); });
    connect(m_pasteButton, &QPushButton::clicked, this,
            [this] { pasteSubtasks(QGuiApplication::clipboard()->text()); });
}

// The observer ids and the selection connection are kept, because the destructor has to take them
// back one by one.
void DetailEditor::observe()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Typed text is saved before a window action runs, so the action doesn't work on a task that
    // lacks the latest edit.
    m_observers << center.addObserver(QString(WindowNotifications::BeforeAction), this,
                                      [this](const Notification &) { exitTextFieldIfFocused(); });
    m_selectionAnnounced = connect(&viewData().viewState(), &ViewState::selectedItemsAnnounced,
                                   this, &DetailEditor::selectedItemChanged);
    // The shown task follows the store's publication of it, whoever changed it (the board, a
    // quick action, another program, the sync), not only a selection announced anew.
    connect(&JVDB::shared(), &JVDB::tasksPublished, this, &DetailEditor::followPublishedTask);
    m_observers << center.addObserver(NotificationNames::ItemDetailOrderChanged, this,
                                      [this](const Notification &) { adjustOrder(); });
    // A new selected date lays out the strip's buttons again and reloads the subtask rows, without
    // a full display of the item.
    m_observers << center.addObserver(QString(WindowNotifications::DateSelected), this,
                                      [this](const Notification &) {
                                          m_strip->doItemsLayout();
                                          reloadSubtaskTable();
                                      });
}

// Setting the palette of the two text fields raises a palette change on those fields, not on the
// editor, so `applyLinkColour` doesn't call itself through here.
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
    // Lightness runs from 0 to 255. A base of #202020 has 32, counts as dark and gets the
    // highlight colour with its brightness raised by half; white has 255 and keeps the palette's
    // link colour.
    const bool dark = own.color(QPalette::Base).lightness() < 128;
    const QColor link =
        dark ? own.color(QPalette::Highlight).lighter(150) : own.color(QPalette::Link);
    for (DetailTextField *field : {m_title, m_notes}) {
        QPalette palette = field->palette();
        // A field that already has the colour is skipped, which spares it a needless palette
        // change and repaint.
        if (palette.color(QPalette::Link) == link)
            continue;
        palette.setColor(QPalette::Link, link);
        field->setPalette(palette);
    }
}

// Read from the settings at each call and not stored, so a change of the setting counts from the
// next key press or click.
bool DetailEditor::inWindowTaskDetail() const
{
    return Defaults::standard().boolForKey(settingsKeyName(SettingsKey::inWindowTaskDetail));
}

// The pointer is a `QPointer`, so this gives null before a panel was made and again after it was
// destroyed. The body sits here because the conversion needs the full panel type, which the header
// only declares.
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
    // Read back from the layout and not from the settings, so it tells what is really placed.
    // Spacers have no widget and are passed over, and a section left out by the order is missing,
    // so the list can have fewer than four entries.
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

// Runs again whenever the order, the strip's settings or the focus mode may have changed. The
// layout is renewed at once, but the item is shown only on the next turn of the event loop.
void DetailEditor::adjustOrder()
{
    const QList<int> order =
        DetailLayout::sectionOrder(user().object(SettingsKey::taskDetailOrder));
    const qint64 rows = integerSetting(SettingsKey::quickActionRows);
    const bool vertical =
        DetailLayout::isVertical(user().object(SettingsKey::quickActionIsVertical));
    m_quickActions = JVDB::shared().quickActions();
    // When no height is given, the strip keeps its last shape and height, and `m_stripHeight`
    // keeps its last value.
    if (const std::optional<int> height =
            DetailLayout::stripHeight(rows, vertical, int(m_quickActions.size()), m_focusMode)) {
        m_strip->setLayoutShape(vertical, DetailLayout::stripRows(rows));
        // The grid is as tall as its lines; the band is one line whatever its rows, the buttons
        // that do not fit being in its overflow menu.
        m_strip->setFixedHeight(vertical ? *height : QuickActionStrip::kLineHeight);
        m_stripHeight = height;
    }
    // Removing a widget from the layout neither deletes it nor changes its parent. The sections
    // live on and can be put back below.
    for (QWidget *section : m_sections)
        m_stack->removeWidget(section);
    QList<int> placed;
    // Walking backwards and inserting at the same place each time gives the forward order: for 1,
    // 0, 3 the inserts are 3, then 0, then 1, and each pushes the earlier ones down.
    for (auto it = order.crbegin(); it != order.crend(); ++it) {
        const int section = *it;
        // Unknown numbers are ignored. Of a number given twice the last one counts, as the walk
        // meets it first: 0, 1, 0 is laid out as 1, 0.
        if (section < 0 || section > 3 || placed.contains(section))
            continue;
        placed << section;
        m_stack->insertWidget(kFixedViews, m_sections[section]);
    }
    // A section the order leaves out is not shown.
    for (int s = 0; s < 4; ++s)
        m_sections[s]->setProperty("laidOut", placed.contains(s));
    // Several calls in one turn, such as the constructor's and a notification's, lead to one
    // display. The flag is cleared before the display, so a call made during it can queue another.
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
    // Sizes are worked out anew at each display, so a changed font setting shows with the next
    // one. Each starts from the editor's own font and changes only size and weight.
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
    // This looks at the setting's raw value, not at the size `DetailLayout` makes of it: 12 gives
    // the small form, 13 the large one.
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
    // Works in a fixed order: the strip and fonts, then the choice between an item and the line,
    // then title, controls, notes and subtasks, and last the steps only a different item needs.
    // Calling it again for the same item is harmless to text being typed.
    m_quickActions = JVDB::shared().quickActions();
    m_strip->setQuickActions(m_quickActions);
    m_strip->clearSelection();
    applyFonts();

    const QList<JVItem> selection = viewData().viewState().currentSelectedItems();
    if (selection.size() != 1) {
        // A title or notes being typed is saved for the item shown until now (or, when another
        // program deleted it, refused with a word) before the pane empties.
        endEditing();
        // This runs while `m_item` is still the item shown until now. It also comes before the
        // line is chosen, because a refused edit leaves its message in `m_droppedEdit`, and that
        // message goes before the two general ones.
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

    // Copied before `m_item` is replaced: text still in the fields belongs to this item and is
    // saved for it below.
    const std::optional<JVItem> old = m_item;
    // The selection may hold an older copy of the task (a board card keeps the copy it was
    // selected with): the task is shown as it is now, published with the queued edits laid
    // over, and as selected when another program deleted it.
    JVItem next = selection.constFirst();
    // Events and future occurrences of a repeating task are shown as selected. For other tasks an
    // empty answer leaves the selected copy in place.
    if (next.isTask && !next.isFutureRecurring) {
        if (std::optional<JVItem> newest = newestForWrite(next))
            next = std::move(*newest);
    }
    // An empty identifier never counts as the same item, so two items without one aren't mistaken
    // for each other and pending text can't pass from one to the next.
    const bool same = old && !old->identifier.isEmpty() && old->identifier == next.identifier;
    m_item = next;

    // Title: a pending edit of the item shown before is saved for that item, by its kind.
    if (!(m_isEditingTitle && same)) {
        // If a title is being typed for one task and another is selected, the field still holds
        // the first one's text. It must be saved here, before `setFieldText` replaces it. The save
        // works on a copy, since `old` is constant and `m_item` is already the new item.
        if (m_isEditingTitle && old && !same) {
            JVItem previous = *old;
            saveTitleFor(previous, m_title->fieldText());
        }
        m_title->setFieldText(next.title);
        // The base is the title exactly as the field was given it. When editing ends, the
        // difference from it is the user's change, so it has to be renewed together with the
        // field.
        m_titleBase = next.title;
        m_isEditingTitle = false;
    }

    updatePriorityButtons();
    updateListButton();
    updateActionView();

    showSectionsAndRowsFor(next);

    // Notes: the same rule for tasks and events; a pending edit goes to the item shown before.
    if (!(m_isEditingNotes && same)) {
        if (m_isEditingNotes && old && !same) {
            JVItem previous = *old;
            saveNotesFor(previous, m_notes->fieldText());
        }
        // For a task the field shows `realNotes`, while the full `notes` become the base for the
        // subtask list below. An event has its `notes` shown directly.
        const QString notes = next.isTask ? next.realNotes : next.notes;
        m_realNotes = next.realNotes;
        m_notes->setLinkedText(notes, &EditorLinks::notesHtml);
        m_notesBase = notes;
        m_isEditingNotes = false;
    }

    if (next.isTask) {
        // A subtask's title being typed keeps the rows as they are.
        if (!m_subtaskTable->isEditingTitle()) {
            // Reloading the rows loses the selection, so a single selected row is put back by its
            // position, if that position still exists. With row 2 selected and only two rows left
            // (0 and 1), nothing is selected afterwards.
            const QList<int> selected = m_subtaskTable->selectedRows();
            m_subtasks.setSubtasks(next.subtasks);
            m_subtasksBase = next.notes;
            reloadSubtaskTable();
            if (selected.size() == 1 && m_subtasks.isValidRow(selected.constFirst()))
                m_subtaskTable->setCurrentIndex(m_subtaskModel->index(selected.constFirst()));
        }
        m_rule = next.hasRecurrenceRules ? recurrenceRuleFromItem(next) : std::nullopt;
    }

    // Comes after `m_item` and `m_rule` are set, as the form's rows are filled from the shown item
    // and its repeat rule.
    refreshForm();
    updateTableBottomLabel();
    // A refresh of the same item ends here, so an open panel and the scroll position survive a
    // publication by the store. Only a different item closes the date panel, scrolls to the top
    // and is announced to the parts that follow it.
    if (same)
        return;
    closePanels();
    m_scroll->verticalScrollBar()->setValue(0);
    if (!m_quickActions.isEmpty())
        m_strip->scrollToTop();
    emit shownItemChanged(next.externalIdentifier);
}

void DetailEditor::followPublishedTask()
{
    // A hidden scroll area means the line is shown instead of an item. `m_item` can still hold the
    // item from before, as the branch that shows the line doesn't clear it, so testing `m_item`
    // alone isn't enough.
    if (!m_item || !m_item->isTask || m_item->isFutureRecurring || m_scroll->isHidden())
        return;
    const QList<JVItem> &selection = viewData().viewState().currentSelectedItems();
    // When the selection has moved on, its own announcement brings the new item; this path only
    // renews the one already shown.
    if (selection.size() != 1 || selection.constFirst().identifier != m_item->identifier)
        return;
    const std::optional<JVItem> newest = newestForWrite(*m_item);
    // The signal comes for any publication by the store, so an unchanged task is left alone
    // instead of being drawn again. A task that is gone stays on screen as it was last shown.
    if (!newest || *newest == *m_item)
        return;
    selectedItemChanged();
}

void DetailEditor::closePanels()
{
    // The panel may never have been made or may be destroyed already, in which case the pointer is
    // null.
    if (m_datePanel && m_datePanel->isVisible())
        m_datePanel->closePanel();
}

void DetailEditor::updateTableBottomLabel()
{
    if (!m_item)
        return;
    QString text = DetailRows::creationLine(*m_item);
    // A line break at the end would make the label one empty line taller. An empty text hides the
    // label, so it takes no space in the stack.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    m_bottomLabel->setText(text);
    m_bottomLabel->setVisible(!text.isEmpty());
}

// --- title and notes

void DetailEditor::setItemFocusMode(bool on)
{
    // The flag is set before `adjustOrder`, which works out the strip's height from it. It is also
    // stored, so the next editor made starts in the same mode.
    m_focusMode = on;
    Defaults::standard().setBool(settingsKeyName(SettingsKey::isItemFocusMode), on);
    adjustOrder();
    updateFocusButton();
}

void DetailEditor::updateFocusButton()
{
    // The checked state and the icon name change together, so the button can't show one mode and
    // report the other.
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
    // The shortcuts work wherever the focus is in the window. Qt doesn't fire `activated` when two
    // enabled shortcuts there share a key, so this is to be called once, and not in a window whose
    // menu has the same keys. The undo manager is looked up at each press.
    auto *undo = new QShortcut(QKeySequence::Undo, this);
    undo->setContext(Qt::WindowShortcut);
    connect(undo, &QShortcut::activated, this, [this] { m_edits.undoManager().undo(); });
    auto *redo = new QShortcut(QKeySequence::Redo, this);
    redo->setContext(Qt::WindowShortcut);
    connect(redo, &QShortcut::activated, this, [this] { m_edits.undoManager().redo(); });
}

// --- More menu

void DetailEditor::requestItemsRefresh()
{
    viewData().viewState().requestItemsRefresh();
}

} // namespace jv
