// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SidebarWidget.h"

#include "window/TaskTemplateRunner.h"

#include "actions/TaskEdits.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "model/Favourites.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/PerformNames.h"
#include "model/SettingsKeys.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "storewriter/StoreWriter.h"
#include "window/PaneState.h"
#include "window/ShortcutTable.h"
#include "window/SidebarDelegate.h"
#include "window/SidebarModel.h"
#include "window/SidebarNotifications.h"
#include "window/SidebarRestoration.h"
#include "window/SidebarRows.h"
#include "window/SidebarTargeting.h"
#include "window/SymbolIcons.h"

#include <QApplication>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QCursor>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUuid>
#include <QVBoxLayout>

namespace jv {

namespace {

// Runs the lists sidebar: keeps the model, the view and the bottom bar in step with the item
// store's list array, and turns clicks, drops, menus and notifications into changes of the list
// and view shown. Edits copy the list array, change the copy, store it, rebuild the rows with
// refreshList and save when automatic sync is on. A rebuild restores the selection with signals
// blocked, while a user's choice reaches selectionChanged, which announces list and view.
// Collapsed groups are stored as row indices, so they are checked against the rows after a
// rebuild.
const QString kGroupHiddenStatus = QStringLiteral("groupHiddenStatus");
const QString kShowCompleted = settingsKeyName(SettingsKey::showCompleted);

bool autoSync()
{
    return JVUser::shared().boolValue(SettingsKey::v3AutoSync);
}

void post(QLatin1StringView name, const QVariantMap &userInfo = {})
{
    NotificationCenter::defaultCenter().post(QString(name), nullptr, userInfo);
}

QList<int> storedHiddenStatus()
{
    return SidebarRows::hiddenStatusFromValue(
        Defaults::standard().objectForKey(kGroupHiddenStatus));
}

// A rule counts when its "type" is stored as an integer equal to 9; the text "9" or a
// floating-point 9.0 does not match. One such rule is enough.
bool hasCompletedRule(const List &list)
{
    for (const QVariantMap &rule : list.filters) {
        const QVariant type = rule.value(QStringLiteral("type"));
        if ((type.typeId() == QMetaType::Int || type.typeId() == QMetaType::LongLong) &&
            type.toInt() == 9)
            return true;
    }
    return false;
}

// The entries of a private drag payload: a CBOR array of maps (or one map).
// The types of a drag as the drop rules read them. Tasks dragged out of the task list carry
// their text beside the references for other programs; here that text is no type of its own.
QStringList dragTypes(const QMimeData &data)
{
    QStringList types = data.formats();
    if (types.contains(QString::fromLatin1(SidebarDropRules::kTaskMimeType)))
        types.removeAll(QStringLiteral("text/plain"));
    return types;
}

// A lone map becomes a list of one, and array entries that are not maps are dropped. Bytes that do
// not decode give a value that is neither map nor array, so the result is empty and callers simply
// find nothing to do.
QList<QCborMap> payloadMaps(const QMimeData &data, const char *type)
{
    const QCborValue value = QCborValue::fromCbor(data.data(QString::fromLatin1(type)));
    QList<QCborMap> maps;
    if (value.isMap())
        maps << value.toMap();
    for (const QCborValue &entry : value.toArray()) {
        if (entry.isMap())
            maps << entry.toMap();
    }
    return maps;
}

// The reminders calendar a task made from a subtask dropped on `list` goes to.
std::optional<calstore::Calendar> newTaskCalendarForList(const List &list)
{
    JVDB &store = JVDB::shared();
    if (list.type == ListType::Single)
        return list.identifier ? store.calendarForListIdentifier(*list.identifier) : std::nullopt;
    if (!list.reminderCalendars || list.reminderCalendars->isEmpty())
        return std::nullopt;
    // A list that includes calendars takes its first one. A list that excludes them needs a
    // search: the store's order is walked for the first identifier that is not excluded, has a
    // calendar identifier and is among the candidates. With the order A, B, C, where A is excluded
    // and B has no calendar, C is used.
    if (!list.excludeLists)
        return store.calendarForListIdentifier(list.reminderCalendars->first());
    std::optional<QList<calstore::Calendar>> candidates;
    if (const std::optional<CalendarSelection> selected = store.selectedRemindersLists()) {
        candidates = selected->isAll() ? store.getAllRemindersLists() : selected->calendars();
    }
    if (!candidates)
        return std::nullopt;
    for (const QString &identifier : store.listOrder()) {
        if (list.reminderCalendars->contains(identifier))
            continue;
        const QString calendarIdentifier =
            store.calendarMaps().calendarIdentifiers.value(identifier);
        if (calendarIdentifier.isEmpty())
            continue;
        for (const calstore::Calendar &calendar : std::as_const(*candidates)) {
            if (calendar.calendarIdentifier == calendarIdentifier)
                return calendar;
        }
    }
    return std::nullopt;
}

} // namespace

SidebarWidget::SidebarWidget(JVData &viewState, TaskEdits &edits, QWidget *parent)
    : QWidget(parent)
    , m_viewState(viewState)
    , m_edits(edits)
    , m_model(new SidebarModel(this))
    , m_delegate(new SidebarDelegate(this))
    , m_view(new SidebarView(this))
{
    setObjectName(QStringLiteral("sidebar"));
    m_view->setModel(m_model);
    m_view->setItemDelegate(m_delegate);
    m_view->setAccessibleName(tr("Lists"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view, 1);
    // Must come before applyAppearance and refreshBottomBar below, which go through the six button
    // pointers this call fills.
    buildBottomBar();
    layout->addWidget(m_bottomBar);

    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SidebarWidget::selectionChanged);
    connect(m_view, &SidebarView::focusMidPaneRequested, this,
            &SidebarWidget::focusMidPaneRequested);
    // The click takes a detour: it is posted as a notification, and the observer set up in
    // observe() calls toggleGroup for the "groupIndex" it carries. Other code that posts the same
    // notification therefore folds a group in the same way.
    connect(m_view, &SidebarView::groupClicked, this, [](int row) {
        post(NotificationNames::SelectCertainList, {{QStringLiteral("groupIndex"), row}});
    });
    connect(m_view, &SidebarView::contextMenuRequestedForRow, this,
            [this](int row, const QPoint &position) {
                // The menu deletes itself on close, but a menu without actions is not opened and
                // so would not be closed either; it has to be deleted by hand.
                QMenu *menu = contextMenuForRow(row);
                if (!menu->isEmpty())
                    menu->popup(position);
                else
                    menu->deleteLater();
            });
    // Sent once the drag loop has returned, whether or not a drop was accepted, so the rows are
    // rebuilt from the store's array in both cases.
    connect(m_view, &SidebarView::rowDragEnded, this, &SidebarWidget::refreshList);
    m_view->setDropHandlers(
        [this](const QMimeData &data, SidebarView::DropPlace place) {
            return validateDrop(data, place);
        },
        [this](const QMimeData &data, SidebarView::DropPlace place) {
            return acceptDrop(data, place);
        });

    // The order counts. The rows must be filled before the saved position is restored, because
    // restoreToTarget ignores a row outside the model. The focus and today data are loaded before
    // the dot and the Today page button that are drawn from them.
    applyAppearance();
    observe();
    refreshList();
    restoreSavedState();
    viewData().loadActiveFocus();
    viewData().loadTodayData();
    refreshNextDot();
    refreshTodayPageButton();
    refreshBottomBar();
}

SidebarWidget::~SidebarWidget() = default;

void SidebarWidget::buildBottomBar()
{
    m_bottomBar = new QWidget(this);
    m_bottomBar->setObjectName(QStringLiteral("sidebarBottomBar"));
    m_bottomBar->setFixedHeight(32);
    auto *bar = new QHBoxLayout(m_bottomBar);
    bar->setContentsMargins(6, 2, 6, 2);
    bar->setSpacing(2);
    struct Button
    {
        QString icon;
        QString name;
    };
    // The position in this array is the button's number throughout: in m_buttons, in
    // bottomButton() and in the stored bottomBarLists setting. Reordering the entries would change
    // which button a stored number shows and which signal a click sends.
    const Button buttons[6] = {
        {QStringLiteral("flag"), tr("Goals")},
        {QStringLiteral("office-chart-bar"), tr("Reports")},
        {QStringLiteral("view-calendar-day"), tr("Today Page")},
        {QStringLiteral("go-next"), tr("Next Page")},
        {QStringLiteral("list-add"), tr("Add")},
        {QStringLiteral("configure"), tr("Preferences")},
    };
    for (int i = 0; i < 6; ++i) {
        auto *button = new QToolButton(m_bottomBar);
        button->setAutoRaise(true);
        // The icon's name is kept as a property instead of setting an icon here, so that
        // applyBottomBarIcons can paint it again whenever the colours change.
        button->setProperty("themeIcon", buttons[i].icon);
        button->setToolTip(buttons[i].name);
        button->setAccessibleName(buttons[i].name);
        button->setIconSize(QSize(16, 16));
        m_buttons[i] = button;
        // The stretch goes in before button 4, which separates the four page buttons from Add and
        // Preferences at the far end of the bar.
        if (i == 4)
            bar->addStretch(1);
        bar->addWidget(button);
    }
    // The finished mark of the Today page button and the Next dot.
    m_todayMark = new QLabel(QStringLiteral("\u2713"), m_buttons[2]);
    m_todayMark->setGeometry(16, 0, 10, 10);
    // The label lies on top of the button; without this attribute a click on the mark would go to
    // the label and not to the button.
    m_todayMark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nextDot = new QLabel(QStringLiteral("\u25CF"), m_buttons[3]);
    m_nextDot->setStyleSheet(QStringLiteral("color: #e0443e"));
    m_nextDot->setGeometry(17, 0, 8, 8);
    m_nextDot->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(m_buttons[0], &QToolButton::clicked, this, &SidebarWidget::goalsRequested);
    connect(m_buttons[1], &QToolButton::clicked, this, &SidebarWidget::reportsRequested);
    connect(m_buttons[2], &QToolButton::clicked, this, &SidebarWidget::todayPageRequested);
    connect(m_buttons[3], &QToolButton::clicked, this, &SidebarWidget::nextPageRequested);
    connect(m_buttons[4], &QToolButton::clicked, this,
            [this] { addMenu()->popup(QCursor::pos()); });
    connect(m_buttons[5], &QToolButton::clicked, this,
            [this] { settingsMenu()->popup(QCursor::pos()); });
}

void SidebarWidget::observe()
{
    connect(&JVDB::shared(), &JVDB::listsRefreshed, this, &SidebarWidget::refreshList);
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(
        QString(NotificationNames::SelectCertainList), this,
        [this](const Notification &notification) {
            const QVariantMap &info = notification.userInfo;
            if (info.isEmpty())
                return;
            const QList<List> &lists = m_model->lists();
            const QVariant identifier = info.value(QStringLiteral("identifier"));
            // The keys are tried in turn, and the first one holding a string ends the handling
            // even when no row matches. "identifier" finds reminder lists only, "listIdentifier" a
            // list of whatever type, and "groupIndex" is looked at when neither is a string.
            if (identifier.typeId() == QMetaType::QString) {
                if (const auto row =
                        SidebarTargeting::rowWithIdentifier(lists, identifier.toString(), true))
                    restoreToTarget(*row, -1);
                return;
            }
            const QVariant listIdentifier = info.value(QStringLiteral("listIdentifier"));
            if (listIdentifier.typeId() == QMetaType::QString) {
                if (const auto row = SidebarTargeting::rowWithIdentifier(
                        lists, listIdentifier.toString(), false))
                    restoreToTarget(*row, -1);
                return;
            }
            const QVariant group = info.value(QStringLiteral("groupIndex"));
            if ((group.typeId() == QMetaType::Int || group.typeId() == QMetaType::LongLong) &&
                group.toInt() >= 0 && group.toInt() < lists.size())
                toggleGroup(group.toInt());
        });
    center.addObserver(QString(SidebarNotifications::RemindersSelectedFromSearch), this,
                       [this](const Notification &notification) {
                           const QVariant item =
                               notification.userInfo.value(QStringLiteral("item"));
                           if (item.canConvert<JVItem>())
                               selectItemFromSearch(item.value<JVItem>());
                       });
    // These settings change how rows or the bottom bar look, so a change to one of them redoes
    // both, without rebuilding the list array.
    for (const SettingsKey key :
         {SettingsKey::showListCount, SettingsKey::v3ShowCompletedCount, SettingsKey::showListIcon,
          SettingsKey::v3DetailFontSizeMac, SettingsKey::bottomBarLists}) {
        JVUser::shared().defaults().observe(settingsKeyName(key), this, [this] {
            applyAppearance();
            refreshBottomBar();
        });
    }
}

// --- for the main window

void SidebarWidget::focusList()
{
    viewData().viewState().setFocusOn(FocusOnType::left);
    m_view->setFocus(Qt::OtherFocusReason);
}

void SidebarWidget::saveRestorationState()
{
    const int row = selectedRow();
    // With no row selected, for instance after its group was collapsed, nothing is written and the
    // position stored earlier stays.
    if (row < 0 || row >= m_model->lists().size())
        return;
    saveRestorationState(row, viewCode(viewData().currentView()));
}

void SidebarWidget::saveRestorationState(int row, int view)
{
    Defaults &defaults = Defaults::standard();
    const QString key = QString::fromLatin1(SidebarRestoration::kKey);
    // What is stored now goes in as well, since saved() carries entries other than "mac" over into
    // the new dictionary.
    defaults.setValue(key, SidebarRestoration::saved(defaults.objectForKey(key), row, view));
}

void SidebarWidget::restoreSavedState()
{
    Defaults &defaults = Defaults::standard();
    const QString key = QString::fromLatin1(SidebarRestoration::kKey);
    const SidebarRestoration::Restore restore =
        SidebarRestoration::restored(defaults.objectForKey(key));
    // A well-formed record is used once: it is removed here, so a later start without a new save
    // begins at row 0 with the view unchanged. A malformed one is left in place.
    if (restore.removeRecord)
        defaults.removeObjectForKey(key);
    // Without a saved row (a first start) the first row may be a group heading: the first list
    // at or after the row is chosen, so the window never opens on no list at all.
    const QList<List> &lists = m_model->lists();
    int row = restore.row;
    // With a group at row 0 and a list at row 1, the loop stops at 1. If no list follows, it ends
    // at the row count, which restoreToTarget turns away without selecting.
    while (row >= 0 && row < lists.size() && !SidebarRows::isSelectable(lists.at(row)))
        ++row;
    restoreToTarget(row, restore.view);
}

void SidebarWidget::refreshTodayPageButton()
{
    const QDate today = Clock::currentDateTime().toLocalTime().date();
    m_todayDay = QString::number(today.day());
    applyBottomBarIcons();
    // The mark appears only for a state stored as the integer 100; a missing value or one of
    // another type hides it.
    const QVariant state = viewData().currentTodayData().value(QStringLiteral("currentViewState"));
    const bool finished =
        (state.typeId() == QMetaType::Int || state.typeId() == QMetaType::LongLong) &&
        state.toLongLong() == 100;
    m_todayMark->setVisible(finished);
}

void SidebarWidget::refreshNextDot()
{
    m_nextDot->setVisible(viewData().viewState().isFocusRunning());
}

void SidebarWidget::applyAppearance()
{
    const SidebarListDelegate::Options options = SidebarListDelegate::optionsFromSettings();
    m_delegate->listDelegate().setOptions(options);
    m_delegate->groupDelegate().setFontSize(
        int(JVUser::shared().integer(SettingsKey::v3DetailFontSizeMac)));
    m_view->setPalette(palette());
    applyBottomBarIcons();
    // A repaint alone would keep the old row geometry. Laying the items out again makes the view
    // ask the delegates for their sizes once the new options and font size are in place.
    m_view->doItemsLayout();
    m_view->viewport()->update();
}

void SidebarWidget::applyBottomBarIcons()
{
    // The bar's symbols in the text colour of the theme; the Today page button shows the day.
    const QColor ink = palette().color(QPalette::ButtonText);
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < 6; ++i) {
        // The pixmap is sized in device pixels while the painting below uses a 16 by 16 logical
        // area: at a ratio of 2 it holds 32 by 32 pixels and the same coordinates still fill it.
        QPixmap pixmap(QSize(16, 16) * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        if (i == 2) {
            painter.setPen(QPen(ink, 1.2));
            painter.drawRoundedRect(QRectF(1.5, 2.5, 13, 12), 2, 2);
            painter.fillRect(QRectF(1.5, 2.5, 13, 3.5), ink);
            QFont font = this->font();
            font.setPixelSize(8);
            font.setBold(true);
            painter.setFont(font);
            painter.drawText(QRectF(1.5, 6, 13, 8.5), Qt::AlignCenter, m_todayDay);
        } else {
            SymbolIcons::icon(m_buttons[i]->property("themeIcon").toString())
                .paint(&painter, QRect(0, 0, 16, 16));
            // SourceAtop keeps the alpha already painted and replaces the colour, so the fill
            // tints the symbol's shape and leaves the transparent pixels around it clear.
            painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
            painter.fillRect(QRect(0, 0, 16, 16), ink);
        }
        // The painter must be finished before the pixmap is handed to the icon, as a pixmap should
        // not be copied while it is being painted on.
        painter.end();
        m_buttons[i]->setIcon(QIcon(pixmap));
    }
}

void SidebarWidget::refreshBottomBar()
{
    const QVariant stored = JVUser::shared().object(SettingsKey::bottomBarLists);
    // Without a stored list the six buttons are wanted. A stored list replaces that set: an empty
    // one hides the whole bar, and the list 0, 4 leaves Goals, if it is offered, and Add.
    QList<int> shown{0, 1, 2, 3, 4, 5};
    if (stored.typeId() == QMetaType::QVariantList) {
        shown.clear();
        for (const QVariant &entry : stored.toList())
            shown << entry.toInt();
    }
    // The first four buttons open pages; a page that is not offered keeps its button hidden.
    static const Offer pages[4] = {Offer::Goals, Offer::Reports, Offer::TodayPage, Offer::NextPage};
    // Numbers 4 and 5 have no entry in pages, so the test for them must come before the array is
    // read.
    for (int i = 0; i < 6; ++i)
        m_buttons[i]->setVisible(shown.contains(i) && (i >= 4 || isOffered(pages[i])));
    m_bottomBar->setVisible(!shown.isEmpty());
}

void SidebarWidget::setOffered(Offer command, bool offered)
{
    // One bit stands for a command and is set while that command is withheld, so a cleared mask
    // offers everything. A command with the value 2 uses mask 4: withholding it sets that bit, and
    // offering it again clears it without touching the others.
    const unsigned bit = 1u << unsigned(command);
    m_notOffered = offered ? m_notOffered & ~bit : m_notOffered | bit;
    refreshBottomBar();
}

bool SidebarWidget::isOffered(Offer command) const
{
    return (m_notOffered & (1u << unsigned(command))) == 0;
}

QToolButton *SidebarWidget::bottomButton(int number) const
{
    return number >= 0 && number < 6 ? m_buttons[number] : nullptr;
}

// --- rows

int SidebarWidget::selectedRow() const
{
    const QModelIndexList rows = m_view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void SidebarWidget::refreshList()
{
    const QList<List> lists = JVDB::shared().listsArray();
    // Read before setLists, because a model reset clears the selection. The comparison with the
    // list shown also has to happen while the model still holds the old rows.
    const int selected = selectedRow();
    // The list shown keeps the selection wherever the refresh put its row (lists added or
    // removed above it move it); only when it is gone does the row's place count.
    std::optional<int> keep;
    const std::optional<List> &shown = viewData().currentList();
    const List *selectedList = selected >= 0 ? m_model->list(selected) : nullptr;
    // The row is followed by identifier only when the selected row really is the list shown; a
    // list without an identifier cannot be followed and falls back to its position.
    const bool selectedIsShown =
        selectedList && shown && shown->identifier && selectedList->identifier == shown->identifier;
    if (selectedIsShown) {
        for (int row = 0; row < lists.size() && !keep; ++row) {
            if (SidebarRows::isSelectable(lists.at(row)) &&
                lists.at(row).identifier == shown->identifier)
                keep = row;
        }
    }
    // The list shown is gone (deleted here or elsewhere): the list that takes its row is shown
    // in its place, so that the pane never keeps showing a list that no longer exists.
    const bool shownGone = selectedIsShown && !keep;
    if (!keep && selected >= 0)
        keep = SidebarRows::rowToKeepSelected(lists, selected);
    // The reset changes the selection, and selectionChanged returns at once while this flag is
    // set. Without it the rebuild could be taken for a choice by the user.
    viewData().viewState().setBlockRefresh(true);
    m_model->setLists(lists);
    viewData().viewState().setBlockRefresh(false);
    applyGroupHiddenStatus();
    if (keep) {
        const int row = keep.value_or(0);
        {
            // The rebuild keeps the current list: the selection handler sees no change.
            const QSignalBlocker blocker(m_view->selectionModel());
            m_view->selectionModel()->select(m_model->index(row),
                                             QItemSelectionModel::ClearAndSelect);
            // Moves the current index along without altering the selection just made, so that
            // keyboard navigation goes on from the kept row.
            m_view->selectionModel()->setCurrentIndex(m_model->index(row),
                                                      QItemSelectionModel::NoUpdate);
        }
        // The blocker kept the selection signal from the view as well, so the repaint it would
        // have caused is asked for here.
        m_view->viewport()->update();
        if (!viewData().blockListScrollingOnMac())
            scrollToRow(row);
        // Another list now holds the row, but its selection was made with signals blocked, so the
        // handler that shows a chosen list is called directly. When no row could be chosen, this
        // whole block is skipped.
        if (shownGone)
            selectionChanged();
    }
}

void SidebarWidget::applyGroupHiddenStatus()
{
    const QList<List> &lists = m_model->lists();
    const SidebarRows::HiddenStatusCheck check =
        SidebarRows::checkHiddenStatus(lists, storedHiddenStatus());
    // Written back only when a list or space row was pointed at. Indices beyond the end are left
    // out of the kept ones too, but do not cause a write by themselves.
    if (check.changed)
        Defaults::standard().setValue(kGroupHiddenStatus,
                                      SidebarRows::hiddenStatusValue(check.kept));
    m_model->setCollapsedGroups(check.kept);
    const QList<int> hidden = SidebarRows::hiddenRows(lists, check.kept);
    // The flag is set in both directions for each row, so that members of a group that is no
    // longer collapsed show again.
    for (int row = 0; row < lists.size(); ++row)
        m_view->setRowHidden(row, hidden.contains(row));
}

// Flips one group and touches only its members' visibility. Storing comes first, so that a later
// refreshList, which reads the setting again, arrives at the same state.
void SidebarWidget::toggleGroup(int row)
{
    const QList<List> &lists = m_model->lists();
    if (row < 0 || row >= lists.size() ||
        SidebarRows::kindOf(lists.at(row)) != SidebarRowKind::Group)
        return;
    const QList<int> status = SidebarRows::toggled(storedHiddenStatus(), row);
    Defaults::standard().setValue(kGroupHiddenStatus, SidebarRows::hiddenStatusValue(status));
    const bool collapsing = status.contains(row);
    m_model->setCollapsedGroups(SidebarRows::checkHiddenStatus(lists, status).kept);
    const QList<int> members = SidebarRows::groupMembers(lists, row);
    const int selected = selectedRow();
    // Clearing the selection leaves the current list as it is, because selectionChanged does
    // nothing without a selected row. The pane keeps showing that list while its row is hidden.
    if (collapsing && members.contains(selected))
        m_view->selectionModel()->clearSelection();
    for (int member : members) {
        const bool hidden = SidebarRows::hiddenRows(lists, status).contains(member);
        m_view->setRowHidden(member, hidden);
    }
    // The counterpart of the clearing above: when the group opens again, the row of the list still
    // shown is selected once more. With a group at row 0 and the shown list at row 2, collapsing
    // deselects row 2 and expanding selects it again. Signals are blocked because the list shown
    // has not changed.
    if (selectedRow() < 0) {
        const std::optional<List> &current = viewData().currentList();
        for (int i = 0; current && i < lists.size(); ++i) {
            if (SidebarRows::isSelectable(lists.at(i)) &&
                lists.at(i).identifier == current->identifier && !m_view->isRowHidden(i)) {
                const QSignalBlocker blocker(m_view->selectionModel());
                m_view->selectionModel()->select(m_model->index(i),
                                                 QItemSelectionModel::ClearAndSelect);
                m_view->viewport()->update();
                break;
            }
        }
    }
}

// Sets the current index and the selection in one step with signals on, so selecting another row
// runs selectionChanged and shows its list. refreshList avoids this call for that reason.
void SidebarWidget::selectRowAlone(int row)
{
    m_view->selectionModel()->setCurrentIndex(m_model->index(row),
                                              QItemSelectionModel::ClearAndSelect);
}

void SidebarWidget::scrollToRow(int row)
{
    // Rows 0 to 3 scroll to the very top, which keeps the headings above them in sight; row 3
    // scrolls to row 0, row 4 to itself.
    m_view->scrollTo(m_model->index(row < 4 ? 0 : row));
}

// Turns a newly selected row into the list and view shown. The early returns come first, so that
// rebuilds, an empty selection, rows that cannot be chosen and the list already shown cause no
// announcement and leave the undo actions alone.
void SidebarWidget::selectionChanged()
{
    JVData &data = viewData();
    if (data.viewState().blockRefresh())
        return;
    const int row = selectedRow();
    if (row < 0)
        return;
    // A selection change during a search only ends the search and returns; it does not go on to
    // show the row's list.
    if (data.viewState().isSearching()) {
        data.viewState().setSearching(false);
        return;
    }
    const List *list = m_model->list(row);
    if (!list || !SidebarRows::isSelectable(*list))
        return;
    if (data.currentList() && *data.currentList() == *list)
        return;
    // The pointer leads into the model's own array, which a refresh started by the calls below
    // would replace. The copy stays valid through the rest of the method.
    const List chosen = *list;
    // The view is announced below in any case, and its announcement rebuilds the page shown.
    const ViewState::ListAndViewScope once(data.viewState());
    data.viewState().showCurrentList(chosen);
    m_edits.removeAllUndoActions();
    applyCompletedRule(chosen);

    // Worked out before the view is announced, because the comparison needs the view being left:
    // it is the one that may be stored as the previous view.
    const SidebarTargeting::ViewChoice choice = SidebarTargeting::viewChoice(
        chosen.defaultView, JVUser::shared().integer(SettingsKey::defaultView),
        viewCode(data.currentView()));
    if (choice.previousView)
        Defaults::standard().setInteger(settingsKeyName(SettingsKey::previousView),
                                        *choice.previousView);
    // Announced even when the list keeps the view.
    data.viewState().announceCurrentView(choice.view ? viewKindFromCode(*choice.view)
                                                     : data.currentView());
    if (isBoardView(data.currentView()) && m_view->hasFocus())
        data.viewState().setFocusOn(FocusOnType::left);
}

// Turns the shared setting on for a list with such a rule and off again afterwards. The flag
// records that a list turned it on: with the setting off, a list with the rule sets both, and the
// next list without it clears both. If the setting was already on before the first such list, the
// flag stays false and the setting is left on. Going from one list with the rule to another
// changes nothing.
void SidebarWidget::applyCompletedRule(const List &list)
{
    Defaults &defaults = Defaults::standard();
    const bool shown = defaults.boolForKey(kShowCompleted);
    if (shown && !hasCompletedRule(list) && m_completedShownByList) {
        m_completedShownByList = false;
        defaults.setBool(kShowCompleted, false);
        emit showCompletedChanged(false);
    } else if (!shown && hasCompletedRule(list)) {
        m_completedShownByList = true;
        defaults.setBool(kShowCompleted, true);
        emit showCompletedChanged(true);
    }
}

// Brings a row into view and shows its list. A row hidden in a collapsed group has its group
// opened first, a row already selected is only scrolled to, and other rows are selected in the
// usual way. A row outside the model or one that cannot be chosen is ignored, together with the
// view asked for.
void SidebarWidget::restoreToTarget(int row, int view)
{
    const QList<List> &lists = m_model->lists();
    if (row < 0 || row >= lists.size() || !SidebarRows::isSelectable(lists.at(row)))
        return;
    if (m_view->isRowHidden(row)) {
        const std::optional<int> group = SidebarRows::enclosingGroup(lists, row);
        QList<int> status = storedHiddenStatus();
        // Opening the group is the only way used here to uncover a row; if no collapsed group
        // above accounts for it, the call gives up.
        if (!group || !status.contains(*group))
            return;
        status.removeAll(*group);
        Defaults::standard().setValue(kGroupHiddenStatus, SidebarRows::hiddenStatusValue(status));
        // Reads the stored status again, so the shortened one must be written before this call,
        // and the row must be visible before it is selected below.
        applyGroupHiddenStatus();
        selectRowAlone(row);
        scrollToRow(row);
    } else if (selectedRow() == row) {
        // Selecting a selected row again sends no signal, so selectionChanged would not run. When
        // no list is shown yet, this does the part that is needed: show the list and drop the old
        // undo actions.
        if (!viewData().currentList()) {
            const List chosen = lists.at(row);
            viewData().viewState().showCurrentList(chosen);
            m_edits.removeAllUndoActions();
        }
        scrollToRow(row);
    } else {
        selectRowAlone(row);
        scrollToRow(row);
    }
    // Comes after the selection, which may itself have switched to the list's default view; the
    // view asked for has the last word. A view of -1 skips this.
    if (view >= 0 && view != viewCode(viewData().currentView())) {
        viewData().viewState().announceCurrentView(viewKindFromCode(view));
    }
}

void SidebarWidget::selectListFromDictionary(const QVariantMap &dictionary)
{
    const SidebarTargeting::DictionaryTarget target =
        SidebarTargeting::targetForDictionary(m_model->lists(), dictionary);
    if (target.row)
        restoreToTarget(*target.row, -1);
    if (target.openTaskIdentifier) {
        const QString identifier = *target.openTaskIdentifier;
        // The row is selected at once and the task opened after a delay of 0.3, so the choice of
        // list has been made by the time openTask compares the task with the items shown. The
        // identifier is looked up then, not now.
        PerformScheduler::shared().perform(this, PerformNames::openTask, 0.3,
                                           [this, identifier] { openTask(identifier); });
    }
}

void SidebarWidget::openTask(const QString &identifier)
{
    const JVDB &store = JVDB::shared();
    std::optional<JVItem> found;
    // Tasks are searched before events and the first match ends both loops, so a task wins if an
    // event has the same identifier. An identifier found in neither ends the call without a
    // notification.
    for (const ItemArray *items : {&store.tasksArray(), &store.eventsArray()}) {
        for (const JVItem &item : *items) {
            if (item.identifier == identifier) {
                found = item;
                break;
            }
        }
        if (found)
            break;
    }
    if (!found)
        return;
    // Events count among the current list's items too.
    const ViewState &state = viewData().viewState();
    const bool shown =
        state.currentListItems().contains(*found) || state.currentListAllItems().contains(*found);
    // An item of the current list can be selected directly. Otherwise the search notification
    // comes back to selectItemFromSearch through observe(), which switches to the task's reminder
    // list first and then posts RemindersSelected itself.
    post(shown ? SidebarNotifications::RemindersSelected
               : SidebarNotifications::RemindersSelectedFromSearch,
         {{QStringLiteral("item"), QVariant::fromValue(*found)}});
}

void SidebarWidget::selectItemFromSearch(const JVItem &item)
{
    // Brings the item's reminder list into view, then lets the task list select the item.
    if (!item.isTask || item.calendarJVIdentifier.isEmpty())
        return;
    const std::optional<int> row =
        SidebarTargeting::rowWithIdentifier(m_model->lists(), item.calendarJVIdentifier, true);
    if (!row)
        return;
    restoreToTarget(*row, -1);
    // The list is switched and the selected item set before the notification goes out, so that its
    // receivers find both already in place.
    viewData().viewState().setCurrentSelectedItems({item});
    post(SidebarNotifications::RemindersSelected,
         {{QStringLiteral("item"), QVariant::fromValue(item)}});
}

// --- list edits

void SidebarWidget::storeLists(const QList<List> &lists)
{
    JVDB::shared().setListsArray(lists);
}

void SidebarWidget::saveListsWhenAutoSync()
{
    if (autoSync())
        JVDB::shared().saveLists();
}

void SidebarWidget::addGroup(const QString &title)
{
    if (title.isEmpty())
        return;
    QList<List> lists = m_model->lists();
    // Appended at the end, where the group owns no rows yet; lists join it when they are moved
    // below it.
    lists << List::folder(title);
    storeLists(lists);
    refreshList();
    // The new row exists in the model only after refreshList, so scrolling has to follow it. The
    // index is that of the appended entry.
    scrollToRow(int(lists.size()) - 1);
    saveListsWhenAutoSync();
}

void SidebarWidget::addSpace()
{
    QList<List> lists = m_model->lists();
    lists << List::blank();
    storeLists(lists);
    refreshList();
    scrollToRow(int(lists.size()) - 1);
    saveListsWhenAutoSync();
}

// Copies a list row that is not a reminder list. The copy gets an identifier of its own, so
// lookups by identifier tell the two apart, and a title such as "Work" becomes "Work 2". Absent
// optional values are replaced by defaults while the copy is built.
void SidebarWidget::duplicateRow(int row)
{
    const List *source = m_model->list(row);
    if (!source || SidebarRows::kindOf(*source) != SidebarRowKind::List ||
        source->type == ListType::Single)
        return;
    List copy = List::make(
        {.identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
         .title = source->title ? *source->title + QStringLiteral(" 2") : QStringLiteral("List"),
         .icon = source->icon.value_or(0),
         .color = source->color ? source->color
                                : std::optional<QColor>(palette().color(QPalette::Highlight)),
         .reminderCalendars = source->reminderCalendars.value_or(QStringList()),
         .eventCalendars = source->eventCalendars.value_or(QStringList()),
         .type = source->type,
         .includedStringArray = source->includedStringArray,
         .excludedStringArray = source->excludedStringArray,
         .hideUndatedTasks = source->hideUndatedTasks,
         .priorityStringArray = source->priorityStringArray,
         .showCalendars = source->showCalendars.value_or(false),
         .isOr = source->isOr.value_or(false),
         .excludeLists = source->excludeLists,
         .defaultView = source->defaultView,
         .taskDisplay = source->taskDisplay,
         .taskDisplayBoard = source->taskDisplayBoard,
         .filters = source->filters,
         .calFilters = source->calFilters});
    copy.sorts = source->sorts;
    copy.tags = source->tags;
    copy.memo = source->memo;
    QList<List> lists = JVDB::shared().listsArray();
    // Placed directly below the source, which also puts the copy into the same group. The index is
    // clamped because it comes from the model's row while the array is read anew from the store
    // and might be shorter.
    lists.insert(std::min<qsizetype>(row + 1, lists.size()), copy);
    storeLists(lists);
    refreshList();
    JVDB::shared().refreshData();
    saveListsWhenAutoSync();
}

// Shows one alert at a time: an earlier one is deleted before the new one takes its place. The
// alert is opened without blocking, so callers act on the answer in a handler for its finished
// signal, and it deletes itself on close.
void SidebarWidget::showAlert(QMessageBox *alert)
{
    if (m_alert)
        m_alert->deleteLater();
    m_alert = alert;
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

// Groups and spaces are removed at once, filler rows are left alone, and a list is removed only
// after a confirmation whose handler runs later.
void SidebarWidget::deleteRow(int row)
{
    const List *entry = m_model->list(row);
    if (!entry)
        return;
    // A copy, because the confirmation outlives this call and the model's array may be replaced
    // while it is open.
    const List list = *entry;
    switch (SidebarRows::kindOf(list)) {
    case SidebarRowKind::Group:
    case SidebarRowKind::Space: {
        QList<List> lists = m_model->lists();
        // Only the heading or gap goes, not the rows below it. In group A, list, group B, list,
        // removing B makes the last list a member of A.
        lists.removeAt(row);
        storeLists(lists);
        refreshList();
        saveListsWhenAutoSync();
        return;
    }
    case SidebarRowKind::Filler:
        return;
    case SidebarRowKind::List:
        break;
    }
    JVDB &store = JVDB::shared();
    const bool reminderList = list.type == ListType::Single;
    QString informative = tr("Are you sure?");
    if (reminderList) {
        if (!list.identifier || store.calendarMaps().calendarIdentifiers.contains(*list.identifier))
            informative = tr("Are you sure? This will move the list's folder and all tasks "
                             "inside to the trash.");
        const std::optional<QList<calstore::Calendar>> all = store.getAllRemindersLists();
        // The last reminders list is refused before a confirmation appears. If the store gives no
        // answer about its lists, the check is passed over and the confirmation is shown.
        if (all && all->size() == 1) {
            auto *refusal = new QMessageBox(QMessageBox::Warning, tr("Delete List"),
                                            tr("Delete List"), QMessageBox::Ok, window());
            refusal->setInformativeText(tr("Need at least 1 list"));
            refusal->setObjectName(QStringLiteral("deleteListRefusal"));
            showAlert(refusal);
            return;
        }
    }
    const QString title = list.title.value_or(QString());
    const QString message = title.isEmpty()
                                ? tr("Delete List")
                                : QString(tr("Delete List") + QStringLiteral(" - ") + title);
    auto *confirmation =
        new QMessageBox(QMessageBox::Warning, message, message, QMessageBox::NoButton, window());
    confirmation->setInformativeText(informative);
    confirmation->setObjectName(QStringLiteral("deleteListConfirmation"));
    QPushButton *cancelButton = confirmation->addButton(tr("Cancel"), QMessageBox::RejectRole);
    QPushButton *deleteButton = confirmation->addButton(tr("Delete"), QMessageBox::DestructiveRole);
    // Return answers with the first button, Cancel: a list and its tasks go only by a click on
    // Delete.
    confirmation->setDefaultButton(cancelButton);
    confirmation->setEscapeButton(cancelButton);
    connect(confirmation, &QMessageBox::finished, this, [this, confirmation, deleteButton, list] {
        // Cancel, Escape and closing the box end up here too; nothing but the Delete button goes
        // on.
        if (confirmation->clickedButton() != deleteButton)
            return;
        JVDB &itemStore = JVDB::shared();
        if (list.type != ListType::Single) {
            if (list.identifier) {
                // The array is read again and the entry found by identifier, because rows may have
                // moved while the box was open. The search runs from the end and removes one
                // entry. Without an identifier nothing is removed, and only the refreshes below
                // run.
                QList<List> lists = itemStore.listsArray();
                for (qsizetype i = lists.size() - 1; i >= 0; --i) {
                    if (lists.at(i).identifier == list.identifier) {
                        lists.removeAt(i);
                        break;
                    }
                }
                storeLists(lists);
                saveListsWhenAutoSync();
            }
            refreshList();
            itemStore.refreshData();
            return;
        }
        if (list.identifier) {
            // The list and what names it go only once the store has deleted its calendar: a
            // refusal leaves everything as it was (the store's alert says why).
            const QString calendar =
                itemStore.calendarMaps().calendarIdentifiers.value(*list.identifier);
            // A list with no known calendar skips the store's deletion and is just removed from
            // the lists. Otherwise the two tests must keep this order, so that deleteList is not
            // called with an empty identifier.
            if (!calendar.isEmpty() && !StoreWriter::shared().deleteList(calendar))
                return;
            itemStore.removeList(*list.identifier, true);
        }
        refreshList();
        itemStore.refreshData();
        saveListsWhenAutoSync();
    });
    showAlert(confirmation);
}

// Edits the memo of a list that has an identifier. The dialog holds on to the identifier and not
// the row, and on saving looks the list up in a fresh copy of the array, so moved rows do no harm.
// If the list has gone meanwhile, the loop ends without a change.
void SidebarWidget::editMemo(int row)
{
    const List *entry = m_model->list(row);
    if (!entry || !entry->identifier)
        return;
    const QString identifier = *entry->identifier;
    auto *dialog = new QInputDialog(window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setOption(QInputDialog::UsePlainTextEditForTextInput);
    dialog->setLabelText(tr("List Memo") + QStringLiteral(": ") + entry->title.value_or(QString()));
    dialog->setTextValue(entry->memo);
    dialog->setOkButtonText(tr("Save"));
    connect(dialog, &QInputDialog::textValueSelected, this,
            [this, identifier](const QString &text) {
                QList<List> lists = JVDB::shared().listsArray();
                for (List &list : lists) {
                    if (list.identifier != identifier)
                        continue;
                    // An unchanged memo ends here, without a refresh or a save.
                    if (list.memo == text)
                        return;
                    list.memo = text;
                    storeLists(lists);
                    refreshList();
                    const std::optional<List> &current = viewData().currentList();
                    if (current && current->identifier == identifier) {
                        // The list shown is held apart from the array, so it gets the new memo as
                        // well. Left as it was, it would no longer equal its row, and
                        // selectionChanged would take that row for a different list.
                        std::optional<List> shown = current;
                        shown->memo = text;
                        viewData().viewState().showCurrentList(shown);
                    }
                    saveListsWhenAutoSync();
                    return;
                }
            });
    dialog->open();
}

void SidebarWidget::editGroupTitle(int row)
{
    const List *entry = m_model->list(row);
    if (!entry || SidebarRows::kindOf(*entry) != SidebarRowKind::Group)
        return;
    auto *dialog = new QInputDialog(window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setLabelText(tr("Edit Title"));
    dialog->setTextValue(entry->title.value_or(QString()));
    dialog->setOkButtonText(tr("Edit"));
    const List group = *entry;
    connect(dialog, &QInputDialog::textValueSelected, this,
            [this, row, group](const QString &text) {
                QList<List> lists = m_model->lists();
                // The group is recognised by its row and its full content: if the row was moved,
                // removed or changed while the dialog was open, the new title is dropped. An empty
                // title changes nothing either.
                if (text.isEmpty() || row >= lists.size() || !(lists.at(row) == group))
                    return;
                lists[row].title = text;
                storeLists(lists);
                refreshList();
                saveListsWhenAutoSync();
            });
    dialog->open();
}

// Runs a stored template by its index in the settings array. The index and the entry's types are
// checked again here, since the array may have changed after the menu was built.
void SidebarWidget::runTemplate(int index)
{
    const QVariantList templates = JVUser::shared().array(SettingsKey::templates);
    if (index < 0 || index >= templates.size() ||
        templates.at(index).typeId() != QMetaType::QVariantMap)
        return;
    const QVariantMap entry = templates.at(index).toMap();
    const QVariant tasks = entry.value(QStringLiteral("tasks"));
    if (tasks.typeId() != QMetaType::QVariantList)
        return;
    JVDB &store = JVDB::shared();
    std::optional<calstore::Calendar> calendar =
        store.calendarForListIdentifier(entry.value(QStringLiteral("list")).toString());
    // A template whose list has no calendar falls back to the default calendar for the list shown.
    // With no list shown, or no default for it, nothing is created.
    if (!calendar) {
        const std::optional<List> &current = viewData().currentList();
        if (!current)
            return;
        calendar = store.defaultCalendarForList(&*current);
    }
    if (!calendar)
        return;
    // One task a second, each committed as it is saved; minutes count from now.
    TaskTemplateRunner::run(tasks.toList(), *calendar, viewData().today(), true);
}

// --- menus

QMenu *SidebarWidget::contextMenuForRow(int row)
{
    auto *menu = new QMenu(QStringLiteral("ListActions"), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const List *entry = m_model->list(row);
    // Both parts must hold: the window has a dialog as a direct child, and some modal widget is
    // active.
    const bool sheetOpen = window()->findChild<QDialog *>(QString(), Qt::FindDirectChildrenOnly) &&
                           QApplication::activeModalWidget();
    if (!entry || sheetOpen)
        return menu;
    // Each action carries the row's list, checked again when it fires.
    const List list = *entry;
    // Row and content are both compared, so an action does nothing if the row has come to hold
    // another list since the menu opened.
    const auto stillThere = [this, row, list] {
        const List *now = m_model->list(row);
        return now && *now == list;
    };
    const auto act = [&](const QString &title, std::function<void()> work) {
        // The guard and the work are captured by value, because the action fires after this method
        // has returned and its local variables are gone.
        menu->addAction(title, this, [stillThere, work] {
            if (stillThere())
                work();
        });
    };
    switch (SidebarRows::kindOf(list)) {
    case SidebarRowKind::Group:
        act(tr("Edit Title"), [this, row] { editGroupTitle(row); });
        act(tr("Delete"), [this, row] { deleteRow(row); });
        return menu;
    case SidebarRowKind::Space:
        act(tr("Delete"), [this, row] { deleteRow(row); });
        return menu;
    case SidebarRowKind::Filler:
        return menu;
    case SidebarRowKind::List:
        break;
    }
    const bool smart = list.type != ListType::Single;
    act(tr("Edit"), [this, list] {
        emit listEditorRequested(list.type.value_or(ListType::NewFilter),
                                 list.identifier.value_or(QString()));
    });
    act(tr("Share List"), [this, row] {
        selectRowAlone(row);
        // The rectangle is read 10 ms after the selection, giving the event loop a turn first. It
        // is taken from the row selected at that moment, and nothing is sent if the selection has
        // gone.
        QTimer::singleShot(10, this, [this] {
            const int selected = selectedRow();
            if (selected >= 0)
                emit shareListRequested(m_view->visualRect(m_model->index(selected)));
        });
    });
    if (smart)
        act(tr("Duplicate"), [this, row] { duplicateRow(row); });
    act(tr("List Memo"), [this, row] { editMemo(row); });
    menu->addSeparator();
    act(tr("Delete"), [this, row] { deleteRow(row); });
    // Shown only when both counts are known. The two entries are disabled because they inform and
    // do nothing.
    if (list.count && list.completedCount) {
        menu->addSeparator();
        menu->addAction(tr("Tasks") + QStringLiteral(": ") + QString::number(*list.count))
            ->setEnabled(false);
        menu->addAction(tr("Completed") + QStringLiteral(": ") +
                        QString::number(*list.completedCount))
            ->setEnabled(false);
    }
    return menu;
}

QMenu *SidebarWidget::addMenu()
{
    auto *menu = new QMenu(tr("Add"), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(tr("Task"), QKeySequence(Qt::CTRL | Qt::Key_N), this,
                    &SidebarWidget::newTaskRequested);
    menu->addAction(tr("Calendar Event"), this, &SidebarWidget::newEventRequested);
    QMenu *templates = menu->addMenu(tr("Templates"));
    const QVariantList stored = JVUser::shared().array(SettingsKey::templates);
    // The number captured is the index in the stored array, not the place in the menu. With a map,
    // a string and a map stored, the menu shows two entries that pass 0 and 2, which is what
    // runTemplate expects.
    for (int i = 0; i < stored.size(); ++i) {
        if (stored.at(i).typeId() != QMetaType::QVariantMap)
            continue;
        templates->addAction(stored.at(i).toMap().value(QStringLiteral("title")).toString(), this,
                             [this, i] { runTemplate(i); });
    }
    menu->addSeparator();
    menu->addAction(tr("Smart List"), this,
                    [this] { emit listEditorRequested(ListType::NewFilter, QString()); });
    menu->addAction(tr("Reminders List"), this,
                    [this] { emit listEditorRequested(ListType::Single, QString()); });
    menu->addSeparator();
    menu->addAction(tr("Add Group"), this, [this] {
        auto *dialog = new QInputDialog(window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        dialog->setLabelText(tr("Add Group"));
        dialog->setOkButtonText(tr("Add"));
        // The text goes straight to addGroup, which ignores an empty title.
        connect(dialog, &QInputDialog::textValueSelected, this, &SidebarWidget::addGroup);
        dialog->open();
    });
    menu->addAction(tr("Add Space"), this, &SidebarWidget::addSpace);
    return menu;
}

QMenu *SidebarWidget::settingsMenu()
{
    auto *menu = new QMenu(tr("Preferences"), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *front = menu->addAction(
        tr("Keep Window in Front"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F), this, [this] {
            Defaults &defaults = Defaults::standard();
            // The setting is read when the action fires and then inverted, so it does not depend
            // on the check mark. The window itself is left to whoever receives the signal.
            const bool inFront =
                !defaults.boolForKey(settingsKeyName(SettingsKey::keepWindowInFront));
            defaults.setBool(settingsKeyName(SettingsKey::keepWindowInFront), inFront);
            emit keepWindowInFrontChanged(inFront);
        });
    front->setObjectName(QStringLiteral("keepWindowInFront"));
    front->setCheckable(true);
    // The check shows what the window does, not only what was asked for.
    front->setChecked(window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    menu->addSeparator();
    QMenu *favourites = menu->addMenu(tr("Favorites"));
    Favourites::favoriteRecords();
    const QList<QVariantMap> items = Favourites::favoriteItems();
    for (int i = 0; i < items.size(); ++i) {
        const QVariantMap favourite = items.at(i);
        QAction *action = favourites->addAction(
            favourite.value(QStringLiteral("title")).toString(), this,
            [favourite] { post(SidebarNotifications::FavSelected, favourite); });
        // Alt, not Ctrl: Ctrl-1..4 switch the view.
        action->setShortcut(ShortcutTable::favouriteKey(i));
    }
    QAction *editorSeparator = favourites->addSeparator();
    QAction *editor = favourites->addAction(tr("Edit Favorites"), this,
                                            &SidebarWidget::favouritesEditorRequested);
    editor->setObjectName(QStringLiteral("editFavs"));
    editor->setVisible(isOffered(Offer::FavouritesEditor));
    // Hidden together with the editor entry, so that no separator is left dangling at the end of
    // the favourites.
    editorSeparator->setVisible(editor->isVisible());
    menu->addAction(tr("Refresh"), this, [] {
        JVDB::shared().resetEventStore();
        JVDB::shared().refreshData();
    });
    QAction *preferences =
        menu->addAction(tr("Preferences"), ShortcutTable::key(ShortcutTable::Command::Preferences),
                        this, &SidebarWidget::preferencesRequested);
    preferences->setObjectName(QStringLiteral("openPreferences"));
    preferences->setVisible(isOffered(Offer::Preferences));
    return menu;
}

// --- drops

SidebarDropRules::Operation SidebarWidget::validateDrop(const QMimeData &data,
                                                        SidebarView::DropPlace place) const
{
    // A null target stands for a place between rows, which the rules need to know about. A drop on
    // a row with no list behind it is refused first, since it would otherwise pass for a place
    // between rows.
    const List *target = place.onRow ? m_model->list(place.row) : nullptr;
    if (place.onRow && !target)
        return SidebarDropRules::Operation::None;
    return SidebarDropRules::validate(
        dragTypes(data), target,
        Defaults::standard().boolForKey(settingsKeyName(SettingsKey::dndSubtaskToTasksListOff)));
}

// Carries out a drop in one of three ways: between rows it reorders the lists, on a row it hands
// over subtasks or tasks. The result tells the view whether to accept the event. The check made
// while hovering is repeated, because the rows may have changed since.
bool SidebarWidget::acceptDrop(const QMimeData &data, SidebarView::DropPlace place)
{
    if (validateDrop(data, place) == SidebarDropRules::Operation::None)
        return false;
    if (!place.onRow) {
        QList<int> dragged;
        const QString text =
            QString::fromLatin1(data.data(QString::fromLatin1(SidebarDropRules::kListMimeType)));
        // The payload is text with one row index per line; empty lines and lines that are not
        // numbers are skipped. "2\n5" moves rows 2 and 5.
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int index = line.trimmed().toInt(&ok);
            if (ok)
                dragged << index;
        }
        // The row of the drop place is an insertion point in the order before the move; a value
        // equal to the row count means after the last row.
        const QList<List> lists = SidebarDropRules::reordered(m_model->lists(), dragged, place.row);
        storeLists(lists);
        JVDB::shared().updateListOrder(false);
        PerformScheduler::shared().perform(this, PerformNames::delayRefreshListOrder, 0.5, [this] {
            viewData().viewState().announceItemsRefresh();
        });
        refreshList();
        saveListsWhenAutoSync();
        return true;
    }
    // The type list must match exactly, so a drag that carries a further type is not treated as
    // subtasks. If no title can be read, the call falls through to dropTasks, which refuses this
    // type and returns false.
    if (dragTypes(data) == QStringList{QString::fromLatin1(SidebarDropRules::kSubtaskMimeType)}) {
        QStringList titles;
        QString parent;
        for (const QCborMap &map : payloadMaps(data, SidebarDropRules::kSubtaskMimeType)) {
            const QCborValue title = map.value(QStringLiteral("title"));
            if (title.isString())
                titles << title.toString();
            const QCborValue identifier = map.value(QStringLiteral("identifier"));
            // The first identifier found is taken as the parent of the whole drag; those in later
            // entries are not read.
            if (parent.isEmpty() && identifier.isString())
                parent = identifier.toString();
        }
        if (!titles.isEmpty()) {
            dropSubtasksOnList(place.row, titles, parent);
            return true;
        }
    }
    return dropTasks(data, place.row);
}

// Applies a drag of tasks to the list they are dropped on. A reminder list moves the tasks to its
// calendar; other lists give them a priority or tag drawn from their own rules. Entries without a
// known task are skipped, and the drop counts as handled once one task was dealt with.
bool SidebarWidget::dropTasks(const QMimeData &data, int row)
{
    const List *target = m_model->list(row);
    if (!target ||
        dragTypes(data) != QStringList{QString::fromLatin1(SidebarDropRules::kTaskMimeType)})
        return false;
    // The edits in the loop can cause the model's rows to be replaced, so the target is copied
    // instead of being read through the pointer.
    const List list = *target;
    JVDB &store = JVDB::shared();
    bool handled = false;
    for (const QCborMap &map : payloadMaps(data, SidebarDropRules::kTaskMimeType)) {
        const QCborValue identifier = map.value(QStringLiteral("identifier"));
        if (!identifier.isString())
            continue;
        std::optional<JVItem> task;
        for (const JVItem &item : store.tasksArray()) {
            if (item.identifier == identifier.toString()) {
                task = item;
                break;
            }
        }
        if (!task)
            continue;
        if (list.type == ListType::Single) {
            const std::optional<calstore::Calendar> calendar =
                list.identifier ? store.calendarForListIdentifier(*list.identifier) : std::nullopt;
            if (!calendar)
                continue;
            m_edits.changeList(*task, *calendar);
        } else {
            const SidebarDropRules::DropValues values = SidebarDropRules::listDropValues(list);
            // A list that implies neither priority nor tag leaves the task unchanged, and the
            // entry does not count as handled.
            if (values.isEmpty())
                continue;
            if (values.priority)
                m_edits.changePriority(*task, *values.priority);
            // The tag goes behind the notes or the title, depending on the setting. With the tag
            // text "#home", the title "Buy milk" becomes "Buy milk #home".
            if (!values.tagText.isEmpty()) {
                if (JVUser::shared().boolValue(SettingsKey::v3TagOnNotes))
                    m_edits.changeNotes(*task, task->realNotes + QLatin1Char(' ') + values.tagText);
                else
                    m_edits.changeTitle(*task, task->title + QLatin1Char(' ') + values.tagText);
            }
        }
        store.resetListCacheAndNotify();
        handled = true;
    }
    return handled;
}

// A stored option of 1 copies the subtasks and 2 moves them, both after a delay of 0.5 so that the
// drop itself can finish first. Other values, including the 0 of a setting not made, ask with a
// prompt.
void SidebarWidget::dropSubtasksOnList(int row, const QStringList &titles,
                                       const QString &parentIdentifier)
{
    const qint64 option = Defaults::standard().integerForKey(
        settingsKeyName(SettingsKey::dndSubtaskToTasksListOption));
    if (option == 1 || option == 2) {
        PerformScheduler::shared().perform(
            this, PerformNames::dropSubtasks, 0.5, [this, row, titles, option, parentIdentifier] {
                if (option == 2)
                    moveSubtasksToList(row, titles, parentIdentifier);
                else
                    addTasksFromSubtasks(row, titles);
            });
        return;
    }
    auto *prompt = new QMessageBox(QMessageBox::Warning, tr("Drag and Drop"), tr("Drag and Drop"),
                                   QMessageBox::NoButton, window());
    prompt->setInformativeText(SidebarDropRules::subtaskPromptText(titles));
    prompt->setObjectName(QStringLiteral("subtaskDropPrompt"));
    QPushButton *copy = prompt->addButton(tr("Copy"), QMessageBox::AcceptRole);
    QPushButton *move = prompt->addButton(tr("Move"), QMessageBox::AcceptRole);
    QPushButton *cancel = prompt->addButton(tr("Cancel"), QMessageBox::RejectRole);
    // Cancel is what Return chooses, and closing the prompt matches neither button in the handler,
    // so both leave tasks and subtasks as they are.
    prompt->setDefaultButton(cancel);
    connect(prompt, &QMessageBox::finished, this,
            [this, prompt, copy, move, row, titles, parentIdentifier] {
                if (prompt->clickedButton() == copy)
                    addTasksFromSubtasks(row, titles);
                else if (prompt->clickedButton() == move)
                    moveSubtasksToList(row, titles, parentIdentifier);
            });
    showAlert(prompt);
}

void SidebarWidget::moveSubtasksToList(int row, const QStringList &titles,
                                       const QString &parentIdentifier)
{
    // The subtasks leave the task the drag names, and only while that task exists.
    if (!parentIdentifier.isEmpty()) {
        std::optional<JVItem> task;
        for (const JVItem &item : JVDB::shared().tasksArray()) {
            // Entries marked as future recurrences are passed over even when they carry the same
            // identifier, so the subtasks are taken from an entry without that mark.
            if (item.identifier == parentIdentifier && !item.isFutureRecurring) {
                task = item;
                break;
            }
        }
        if (task) {
            m_edits.changeSubtasks(*task,
                                   SidebarDropRules::remainingSubtasks(task->subtasks, titles));
            viewData().viewState().announceSelectedItems();
        }
    }
    // Runs whether or not the parent was found; without it the move amounts to a copy, because
    // there is nothing to take the subtasks from.
    addTasksFromSubtasks(row, titles);
}

// Makes one task per title in the list at the row. The item is filled in completely before
// addNewTask receives it, and the list cache is reset after each one. A missing row or an empty
// set of titles creates nothing.
void SidebarWidget::addTasksFromSubtasks(int row, const QStringList &titles)
{
    const List *target = m_model->list(row);
    if (!target || titles.isEmpty())
        return;
    const List list = *target;
    JVDB &store = JVDB::shared();
    const SidebarDropRules::DropValues values = SidebarDropRules::listDropValues(list);
    for (const QString &title : titles) {
        const std::optional<calstore::Calendar> calendar = newTaskCalendarForList(list);
        auto item = std::make_shared<JVItem>();
        item->title = title;
        // Without a calendar the two fields stay unset, and assignDefaultList below receives the
        // item in that state.
        if (calendar) {
            item->calendarTitle = calendar->title;
            item->calendarJVIdentifier =
                store.listIdentifierForCalendarIdentifier(calendar->calendarIdentifier)
                    .value_or(QString());
        }
        item->isTask = true;
        item->identifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        item->externalIdentifier = item->identifier;
        // Seconds since the reference date: both times are taken in milliseconds, subtracted and
        // divided by 1000. A moment 2500 ms after the reference gives 2.5, and the integer field
        // below drops the fraction and holds 2.
        item->creationDate = double(Clock::currentDateTime().toMSecsSinceEpoch() -
                                    fromReferenceSeconds(0).toMSecsSinceEpoch()) /
                             1000.0;
        item->creationDateInt = qint64(item->creationDate);
        m_edits.assignDefaultList(item);
        if (values.priority)
            m_edits.changePriority(*item, *values.priority);
        if (!values.tagText.isEmpty()) {
            if (JVUser::shared().boolValue(SettingsKey::v3TagOnNotes))
                m_edits.changeNotes(*item, values.tagText);
            else
                item->title = item->title + QLatin1Char(' ') + values.tagText;
        }
        m_edits.addNewTask(*item, item->title);
        store.resetListCacheAndNotify();
    }
}

} // namespace jv
