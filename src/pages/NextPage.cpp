// SPDX-License-Identifier: GPL-3.0-or-later

#include "NextPage.h"
#include "NextPageParts.h"

#include "NextSettingsSheet.h"
#include "TaskCards.h"
#include "TodayCardContent.h"

#include "actions/TaskCheckAnimation.h"
#include "actions/TaskEdits.h"
#include "compute/JVDBCalculate.h"
#include "itemstore/AppLifecycleServices.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "lists/ListIconImages.h"
#include "model/ItemTags.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/NotificationNames.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "platform/NotificationCenter.h"
#include "window/SymbolIcons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace jv {

// Hands out the shared instance by reference, so the entries that prepareNextLists writes through
// it are the ones loadNextLists reads next.
JVUser &nextpage::user()
{
    return JVUser::shared();
}

using namespace nextpage;

namespace {

// The first list with the identifier wins, and null means there is none. The result points at the
// element itself, so use it at once and do not keep it across a change of the lists.
const List *listNamed(const QString &identifier)
{
    for (const List &list : JVDB::shared().listsArray()) {
        if (list.identifier == identifier)
            return &list;
    }
    return nullptr;
}

// The SectionedTasks callback of computeCurrentItems. It has the tasks cut into sections as the
// view would show them, then joins the sections into one list, so that "first task" means the
// topmost one on screen.
std::optional<QList<JVItem>> sectionedTasks(const JVData &data, const QList<JVItem> &tasks,
                                            const List &list, int view)
{
    if (!data.today())
        return std::nullopt;
    QDateTime date = *data.today();
    // View 3 starts at the first day of the month and view 2 at that of the week; any other view,
    // or a missing start date, keeps today.
    if (view == 3) {
        if (const auto month = data.monthStartDate(date, true))
            date = *month;
    } else if (view == 2) {
        if (const auto week = data.weekStartDate(date, true))
            date = *week;
    }
    const ViewSections sections =
        JVDBCalculate::shared().sectionsForCurrentView(tasks, list,
                                                       {.view = view,
                                                        .currentDate = data.currentDate(),
                                                        .date = date,
                                                        .showCompleted = false,
                                                        .moreDays = 0});
    if (sections.itemsArray.isEmpty() || sections.sortedSections.isEmpty())
        return std::nullopt;
    QList<JVItem> ordered;
    // The order comes from sortedSections, since the sections themselves are looked up by key. A
    // key without a section is skipped, and the tasks are copied so that the result outlives
    // `sections`.
    for (const QString &key : sections.sortedSections) {
        const auto found = sections.sections.constFind(key);
        if (found == sections.sections.cend())
            continue;
        for (const JVItem *item : *found)
            ordered << *item;
    }
    return ordered;
}

// The visible card inside a row: 10 pixels in at the sides and 5 above and below, which leaves a
// gap of 10 between neighbouring cards. Painting and hit testing both start from it.
QRect cardArea(const QRect &rect)
{
    return rect.adjusted(10, 5, -10, -5);
}

// The part of the row handed to the task card. It begins 8 pixels before the header's height is
// used up, so it is 8 pixels taller than the card height that rowHeight adds. paint and buttonRect
// must both use it, or clicks would miss the drawn buttons.
QRect taskArea(const QRect &rect)
{
    return rect.adjusted(0, NextPageDelegate::kHeaderHeight - 8, 0, 0);
}

} // namespace

// --- the model

void NextPageModel::setRows(QList<NextRow> rows)
{
    // The rows are replaced as a whole, so row numbers and indexes taken before this call no
    // longer stand for the same tasks.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

int NextPageModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

// Only the accessible text is served here. The delegate reads the whole NextRow through row(), so
// the other roles stay empty.
QVariant NextPageModel::data(const QModelIndex &index, int role) const
{
    const NextRow *shown = row(index.row());
    if (!shown || role != Qt::AccessibleTextRole)
        return {};
    // With the list "Home" and the task "Water plants" this reads "HOME: Water plants", as rowFor
    // puts the list title in upper case; an empty row gives just "HOME".
    return shown->empty ? shown->listTitle
                        : shown->listTitle + QStringLiteral(": ") + shown->card.card.title;
}

Qt::ItemFlags NextPageModel::flags(const QModelIndex &index) const
{
    // No row can be selected; the cards' buttons take the clicks.
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

// --- the delegate

NextPageDelegate::NextPageDelegate(const TodayPageTheme &theme, const TaskCheckAnimation &check,
                                   QObject *parent)
    : QStyledItemDelegate(parent)
    , m_card(theme, check)
{}

// Changes only the stored theme. The caller has to lay out and repaint the list, as
// applyAppearance does, because row heights depend on the theme's fonts.
void NextPageDelegate::setTheme(const TodayPageTheme &theme)
{
    m_card.setTheme(theme);
}

int NextPageDelegate::rowHeight(const NextRow &row) const
{
    if (row.empty)
        return kEmptyHeight;
    return kHeaderHeight + TodayPageDelegate::cardHeight(row.card.card, m_card.theme().titleFont,
                                                         m_card.theme().detailFont);
}

// A foreign model or an unknown row gets height 0 and so takes no space.
QSize NextPageDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const NextPageModel *>(index.model());
    const NextRow *row = model ? model->row(index.row()) : nullptr;
    return {option.rect.width(), row ? rowHeight(*row) : 0};
}

// The single source for where a button is, used for drawing the focus button and for testing
// clicks. An empty rectangle means the row does not have that button.
QRect NextPageDelegate::buttonRect(const QRect &rect, const NextRow &row, Button button) const
{
    const QRect card = cardArea(rect);
    switch (button) {
    case Button::Focus:
        // right() is the last pixel inside the card. For a row at x 0 with width 400 the card
        // spans 10 to 389, so the button starts at 389 - 14 - 32 = 343.
        return row.focusButton ? QRect(card.right() - 14 - 32, card.top() + 8, 32, 24) : QRect();
    case Button::Check:
    case Button::More:
    case Button::Link:
    case Button::Attachments:
        // Without a task there is no task card, so its four buttons do not exist; the focus button
        // is decided before this and can still appear.
        if (row.empty)
            return {};
        return m_card.buttonRect(taskArea(rect), row.card,
                                 button == Button::Check  ? TodayPageDelegate::CardButton::Check
                                 : button == Button::More ? TodayPageDelegate::CardButton::More
                                 : button == Button::Link
                                     ? TodayPageDelegate::CardButton::Link
                                     : TodayPageDelegate::CardButton::Attachments);
    case Button::None:
        break;
    }
    return {};
}

bool NextPageDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                   const QStyleOptionViewItem &option, const QModelIndex &index)
{
    // Buttons act on release; all other events take the default path.
    if (event->type() != QEvent::MouseButtonRelease)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *next = qobject_cast<const NextPageModel *>(model);
    const NextRow *row = next ? next->row(index.row()) : nullptr;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    if (!row || mouse->button() != Qt::LeftButton)
        return false;
    // The first button that holds the point wins. A button the row lacks has an empty rectangle,
    // which contains no point, so no separate visibility test is needed.
    for (const Button button :
         {Button::Focus, Button::Check, Button::More, Button::Link, Button::Attachments}) {
        const QRect area = buttonRect(option.rect, *row, button);
        if (area.contains(mouse->position().toPoint())) {
            // The rectangle goes along with the signal because the page places the More menu by
            // it.
            emit buttonClicked(index.row(), button, area);
            return true;
        }
    }
    return false;
}

void NextPageDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    const auto *model = qobject_cast<const NextPageModel *>(index.model());
    const NextRow *row = model ? model->row(index.row()) : nullptr;
    if (!row)
        return;
    const TodayPageTheme &theme = m_card.theme();
    // The header's pen, brush, font and antialiasing are kept between save and restore, so that
    // the task card is painted with the painter as it came in. Each way out after this point needs
    // its own restore.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = cardArea(option.rect);
    painter->setPen(Qt::NoPen);
    painter->setBrush(theme.cardBackground);
    painter->drawRoundedRect(card, 12, 12);

    // The header: icon, list title, view, focus button.
    const int headerTop = card.top() + 10;
    if (!row->icon.isNull())
        painter->drawPixmap(QRect(card.left() + 16, headerTop + 2, 16, 16), row->icon);
    QFont header = QApplication::font();
    header.setPixelSize(12);
    painter->setFont(header);
    painter->setPen(theme.text);
    const QFontMetrics metrics(header);
    const QRect focus = buttonRect(option.rect, *row, Button::Focus);
    // The header is laid out from the right: the view text ends before the focus button, or 14
    // pixels from the card's edge when there is none, and the title gets what is left.
    const int right = (focus.isEmpty() ? card.right() - 14 : focus.left() - 10);
    const int viewWidth = metrics.horizontalAdvance(row->viewText);
    painter->drawText(QRect(right - viewWidth, headerTop, viewWidth, 20),
                      Qt::AlignRight | Qt::AlignVCenter, row->viewText);
    const int titleLeft = card.left() + 40;
    // Example: a card from 10 to 389 without a focus button gives right = 375. With a view text 30
    // wide the title starts at 50 and has 375 - 30 - 10 - 50 = 285 pixels before it is cut with an
    // ellipsis.
    painter->drawText(
        QRect(titleLeft, headerTop, right - viewWidth - 10 - titleLeft, 20),
        Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(row->listTitle, Qt::ElideRight, right - viewWidth - 10 - titleLeft));
    // The button shows a clock: a circle of radius 6 with one hand up and one to the right.
    if (!focus.isEmpty()) {
        painter->setBrush(theme.buttonBackground);
        painter->drawRoundedRect(focus, 8, 8);
        painter->setPen(QPen(theme.subText, 1.6));
        painter->setBrush(Qt::NoBrush);
        const QPointF centre = QRectF(focus).center();
        painter->drawEllipse(centre, 6, 6);
        painter->drawLine(centre, centre + QPointF(0, -4));
        painter->drawLine(centre, centre + QPointF(3, 0));
    }

    if (row->empty) {
        // The empty picture: a ticked circle in grey.
        const QColor grey(140, 140, 141);
        const QPointF centre(card.center().x(), card.top() + kHeaderHeight + 70);
        painter->setPen(QPen(grey, 3));
        painter->setBrush(Qt::NoBrush);
        painter->drawEllipse(centre, 34, 34);
        QPainterPath tick;
        tick.moveTo(centre + QPointF(-15, 0));
        tick.lineTo(centre + QPointF(-4, 12));
        tick.lineTo(centre + QPointF(17, -12));
        painter->setPen(QPen(grey, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->drawPath(tick);
        painter->restore();
        return;
    }
    painter->restore();
    m_card.paintCardRow(painter, taskArea(option.rect), row->card);
}

// --- the page

NextPage::NextPage(JVData &data, TaskEdits &edits, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_edits(edits)
    , m_check(new TaskCheckAnimation(this))
{
    setObjectName(QStringLiteral("nextPage"));
    // The theme must be set before buildWidgets, which hands it to the delegate.
    m_theme = TodayPageTheme::forDarkness(false);
    buildWidgets();
    connect(m_check, &TaskCheckAnimation::changed, m_list->viewport(),
            qOverload<>(&QWidget::update));
    // The repair comes first because it may rewrite the setting that loadNextLists reads.
    prepareNextLists();
    loadNextLists();
    applyAppearance(false);
    connect(&JVDB::shared(), &JVDB::tasksPublished, this, &NextPage::refreshFromFetch);
    connect(&m_data.viewState(), &ViewState::itemsRefreshRequested, this,
            &NextPage::refreshFromFetch);
    // Comes after the entries are loaded and before the rows are built, since reloadRows shows one
    // row or all of them depending on whether a focus period runs.
    resumeFocusPeriod();
    reloadRows();
}

NextPage::~NextPage()
{
    // The delayed calls capture this page, so they are cancelled before it goes away.
    PerformScheduler &scheduler = PerformScheduler::shared();
    for (const QString &action :
         {kTick, kWidgetReload, kClearCompleted, kRefreshTable, kFinishCheck})
        scheduler.cancel(this, action);
    for (const QString &identifier : std::as_const(m_completedIdentifiers))
        scheduler.cancel(this, kRemoveTemp + identifier);
}

void NextPage::buildWidgets()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_top = new QWidget(this);
    auto *top = new QHBoxLayout(m_top);
    top->setContentsMargins(16, 4, 10, 6);
    m_header = new QLabel(tr("Next Page"), m_top);
    m_header->setObjectName(QStringLiteral("nextHeader"));
    QFont big = m_header->font();
    big.setPixelSize(26);
    big.setBold(true);
    m_header->setFont(big);
    // Clicks on the title pass through the label to the bar behind it.
    m_header->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_settingsButton = new QToolButton(m_top);
    m_settingsButton->setObjectName(QStringLiteral("nextSettingsButton"));
    m_settingsButton->setAutoRaise(true);
    m_settingsButton->setIcon(SymbolIcons::icon(QStringLiteral("configure")));
    m_settingsButton->setToolTip(tr("Preferences"));
    m_settingsButton->setAccessibleName(tr("Preferences"));
    connect(m_settingsButton, &QToolButton::clicked, this, &NextPage::openSettings);
    top->addWidget(m_header, 1);
    top->addWidget(m_settingsButton, 0, Qt::AlignVCenter);
    layout->addWidget(m_top);

    buildFocusPanel();
    layout->addWidget(m_focusPanel);

    m_model = new NextPageModel(this);
    m_delegate = new NextPageDelegate(m_theme, *m_check, this);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("nextList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Empty rows and task rows differ in height, so the view must ask for each size.
    m_list->setUniformItemSizes(false);
    connect(m_delegate, &NextPageDelegate::buttonClicked, this,
            [this](int row, NextPageDelegate::Button button, const QRect &area) {
                switch (button) {
                case NextPageDelegate::Button::Focus:
                    // startFocus takes an index into the entries, not a row; the two differ while
                    // a focus period shows a single row.
                    startFocus(entryIndexOfRow(row), true);
                    break;
                case NextPageDelegate::Button::Check:
                    checkCard(row);
                    break;
                case NextPageDelegate::Button::More:
                    // moreMenu may return null, and then nothing pops up.
                    if (QMenu *menu = moreMenu(row))
                        TaskCards::popUp(menu, m_list, area);
                    break;
                case NextPageDelegate::Button::Link:
                    openLinkOfCard(row);
                    break;
                case NextPageDelegate::Button::Attachments:
                    showAttachmentsOfCard(row);
                    break;
                case NextPageDelegate::Button::None:
                    break;
                }
            });
    layout->addWidget(m_list, 1);
}

void NextPage::applyAppearance(bool dark)
{
    m_theme = TodayPageTheme::forDarkness(dark);
    m_delegate->setTheme(m_theme);
    // Starts from the current palette and replaces four colours, so the other roles keep their
    // values.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, m_theme.background);
    palette.setColor(QPalette::Base, m_theme.background);
    palette.setColor(QPalette::WindowText, m_theme.text);
    palette.setColor(QPalette::Text, m_theme.text);
    setPalette(palette);
    setAutoFillBackground(true);
    m_list->setPalette(palette);
    // The labels of the focus panel are coloured by style sheet: m_elapsedDetail in the main text
    // colour, the others in the dimmer one.
    for (QLabel *label : m_focusPanel->findChildren<QLabel *>()) {
        const bool primary = label == m_elapsedDetail;
        label->setStyleSheet(
            QStringLiteral("color: %1").arg((primary ? m_theme.text : m_theme.subText).name()));
    }
    // A repaint alone would keep the old row heights, which come from the theme's fonts.
    m_list->doItemsLayout();
    m_list->viewport()->update();
}

// --- the entries

void NextPage::prepareNextLists()
{
    // Before the first fetch the lists may not be those of the store yet: an entry whose list
    // merely has not loaded would be dropped.
    JVDB &db = JVDB::shared();
    // Counts as loaded when no fetch is running and at least one task, reminder or event is there.
    // With an entirely empty store this stays false and the repair keeps waiting.
    const bool loaded = !db.refreshFlags().isRunning &&
                        (!db.tasksArray().isEmpty() || !db.remindersArray().isEmpty() ||
                         !db.eventsArray().isEmpty());
    if (!loaded)
        return;
    // Set even when there turns out to be nothing to write, so refreshFromFetch does not try the
    // repair again.
    m_repaired = true;
    const QVariant stored = user().object(SettingsKey::jvNext);
    if (const auto repaired = NextEntries::repairedEntries(stored, db.listsArray(), true))
        user().setValue(SettingsKey::jvNext, *repaired);
}

void NextPage::loadNextLists()
{
    // With nothing stored the method returns before touching m_entries, so callers that want old
    // entries gone clear them first.
    const auto stored = NextEntries::storedEntries(user().object(SettingsKey::jvNext));
    if (!stored)
        return;
    m_entries.clear();
    // The task starts out empty and is filled in by computeCurrentItems below.
    for (const QVariantMap &entry : *stored)
        m_entries << NextEntry{entry, std::nullopt};
    computeCurrentItems();
}

// Replaces m_entries with the freshly computed ones and returns the indices whose task changed, by
// which refreshFromFetch decides on a widget reload.
QList<int> NextPage::computeCurrentItems()
{
    QList<int> changed;
    // The choice holds references to m_entries and to temporaries. Both last until the call has
    // returned, and only then is m_entries overwritten; do not store the choice for later use.
    m_entries = NextEntries::computeCurrentItems(
        {.entries = m_entries,
         .lists = JVDB::shared().listsArray(),
         .tasksForList =
             [](const QString &identifier) {
                 return JVDB::shared().tasksForListIdentifier(identifier);
             },
         .sectioned = [this](const QList<JVItem> &tasks, const List &list,
                             int view) { return sectionedTasks(m_data, tasks, list, view); },
         .completed = m_completedIdentifiers,
         .changed = &changed});
    return changed;
}

// Runs after each publication of tasks and each refresh request: late repair if still due, new
// next tasks, then the rows.
void NextPage::refreshFromFetch()
{
    if (!m_repaired) {
        prepareNextLists();
        // During a focus period the entries are not reloaded, so the one in focus keeps its place
        // in m_entries.
        if (m_repaired && !isOnFocus()) {
            m_entries.clear();
            loadNextLists();
        }
    }
    const QList<int> changed = computeCurrentItems();
    if (isOnFocus()) {
        // m_focusList is a copy, so it has to be taken again after each recomputation. If its
        // index no longer fits, only its task is dropped, which ends the period below.
        if (m_focusListIndex >= 0 && m_focusListIndex < m_entries.size())
            m_focusList = m_entries.at(m_focusListIndex);
        else
            m_focusList.item.reset();
        reloadRows();
        // A list with no next task left has nothing to focus on.
        if (!m_focusList.item)
            stopFocus();
    } else {
        reloadRows();
    }
    if (!changed.isEmpty())
        scheduleWidgetReload();
}

// Builds the header from the list and the card from the task. The header is filled in first, so an
// entry without a task still shows its list.
NextRow NextPage::rowFor(const NextEntry &entry) const
{
    NextRow row;
    // While a focus period runs, no row offers to start another.
    row.focusButton = !isOnFocus();
    if (const List *list = listNamed(entry.identifier())) {
        // A list without a title shows no view text either.
        if (list->title) {
            row.listTitle = list->title->toUpper();
            row.viewText = NextEntries::viewText(entry.view()).toUpper();
        }
        const int icon = list->icon.value_or(0);
        // Icons 19 and 20 are drawn without a tint; the others take the list's colour if it has
        // one.
        const std::optional<QColor> tint =
            icon == 19 || icon == 20 ? std::nullopt : std::optional<QColor>(list->color);
        row.icon = ListIconImages::pixmap(icon, list->color ? tint : std::nullopt, 16);
    }
    if (!entry.item)
        return row;
    const JVItem &item = *entry.item;
    row.empty = false;
    row.card = TaskCards::cardRow(item, m_data);
    TodayCardContent &card = row.card.card;
    // A completed task keeps the open check; one completed here shows ticked.
    card.checked = item.pendingComplete;
    // Instead of one current subtask the card lists every open one. With "Cut" completed and
    // "Glue" and "Paint" open, the text is two lines, "⚬ Glue" and "⚬ Paint".
    if (entry.flag("ignoreSubtasks") && !item.isCompleted) {
        card.currentSubtask.clear();
        QStringList lines;
        for (const Subtask &subtask : item.subtasks) {
            if (!subtask.completed)
                lines << QStringLiteral("\u26AC ") + subtask.title;
        }
        card.remainingSubtasks = lines.join(QLatin1Char('\n'));
    }
    if (entry.flag("isSingle"))
        card.listTitle.clear();
    return row;
}

void NextPage::reloadRows()
{
    QList<NextRow> rows;
    if (isOnFocus()) {
        rows << rowFor(m_focusList);
    } else {
        for (const NextEntry &entry : std::as_const(m_entries))
            rows << rowFor(entry);
    }
    m_check->forgetShownStates();
    m_model->setRows(rows);
}

// During a focus period only row 0 exists and stands for m_focusListIndex: with entry 2 in focus,
// row 0 gives 2 and row 1 gives -1. Otherwise the row is returned unchecked, and entryOfRow tests
// the range.
int NextPage::entryIndexOfRow(int row) const
{
    return isOnFocus() ? (row == 0 ? m_focusListIndex : -1) : row;
}

// In a focus period this is the m_focusList copy, otherwise the element of m_entries. The pointer
// must not be kept across anything that replaces the entries, such as computeCurrentItems.
const NextEntry *NextPage::entryOfRow(int row) const
{
    const int index = entryIndexOfRow(row);
    if (isOnFocus())
        return index >= 0 ? &m_focusList : nullptr;
    return index >= 0 && index < m_entries.size() ? &m_entries.at(index) : nullptr;
}

// The cast is allowed because the entry belongs to this non-const page. In a focus period a change
// made through it reaches only m_focusList; updateItem writes m_entries as well.
NextEntry *NextPage::mutableEntryOfRow(int row)
{
    return const_cast<NextEntry *>(std::as_const(*this).entryOfRow(row));
}

void NextPage::updateItem(int index, const JVItem &item)
{
    // In a focus period `index` is ignored: the task goes to the focused entry and the copy is
    // renewed, so that both agree.
    if (isOnFocus()) {
        if (m_focusListIndex >= 0 && m_focusListIndex < m_entries.size()) {
            m_entries[m_focusListIndex].item = item;
            m_focusList = m_entries.at(m_focusListIndex);
        }
    } else if (index >= 0 && index < m_entries.size()) {
        m_entries[index].item = item;
    }
    reloadRows();
}

// Like updateItem, but the rows follow 0.3 seconds later. Until then the list shows the old card
// while entryOfRow already returns the new task.
void NextPage::updateItemDeferred(int index, const JVItem &item)
{
    if (isOnFocus()) {
        if (m_focusListIndex >= 0 && m_focusListIndex < m_entries.size()) {
            m_entries[m_focusListIndex].item = item;
            m_focusList = m_entries.at(m_focusListIndex);
        }
    } else if (index >= 0 && index < m_entries.size()) {
        m_entries[index].item = item;
    }
    PerformScheduler &scheduler = PerformScheduler::shared();
    // Each call restarts the delay, so updates at 0, 0.2 and 0.4 seconds lead to one rebuild at
    // 0.7.
    scheduler.cancel(this, kRefreshTable);
    scheduler.perform(this, kRefreshTable, 0.3, [this] { reloadRows(); });
}

// Keeps a task just completed here on its row, as computeCurrentItems is given these identifiers.
// The 3 seconds count from the latest call and then clear the whole list: completions at 0 and 2
// seconds are both released at 5.
void NextPage::addCompletedIdentifier(const QString &identifier)
{
    if (!m_completedIdentifiers.contains(identifier))
        m_completedIdentifiers << identifier;
    PerformScheduler &scheduler = PerformScheduler::shared();
    scheduler.cancel(this, kClearCompleted);
    scheduler.perform(this, kClearCompleted, 3.0, [this] { m_completedIdentifiers.clear(); });
}

void NextPage::addCompletedIdentifierTemp(const QString &identifier)
{
    // An identifier already held is left alone, so the short delay does not cut a longer hold.
    if (m_completedIdentifiers.contains(identifier))
        return;
    m_completedIdentifiers << identifier;
    // The action name includes the identifier, so each task has its own timer and one does not
    // displace another.
    PerformScheduler::shared().perform(this, kRemoveTemp + identifier, 0.3, [this, identifier] {
        m_completedIdentifiers.removeOne(identifier);
    });
}

void NextPage::scheduleWidgetReload()
{
    PerformScheduler &scheduler = PerformScheduler::shared();
    // Changes in quick succession end in a single widget reload, 1 second after the last.
    scheduler.cancel(this, kWidgetReload);
    scheduler.perform(this, kWidgetReload, 1.0, [] {
        AppLifecycleServices::shared().reloadWidgetKind(NextEntries::kWidgetKind);
    });
}

// --- focus periods

void NextPage::openSettings()
{
    // A further click while the sheet is there opens no second one.
    if (m_settingsSheet)
        return;
    auto *sheet = new NextSettingsSheet(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    m_settingsSheet = sheet;
    connect(sheet, &NextSettingsSheet::closedWithChanges, this, [this] {
        // Cleared first because loadNextLists leaves m_entries as they are when nothing is stored.
        m_entries.clear();
        loadNextLists();
        reloadRows();
        emit settingsChanged();
    });
    // open() returns at once; the outcome arrives through closedWithChanges, and the sheet deletes
    // itself when closed.
    sheet->open();
}

} // namespace jv
