// SPDX-License-Identifier: GPL-3.0-or-later

#include "TodayPage.h"
#include "TodayPageParts.h"

#include "TaskCards.h"
#include "TodaySettingsSheet.h"
#include "TodayStages.h"

#include "actions/TaskCheckAnimation.h"
#include "actions/TaskEdits.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/List.h"
#include "model/NotificationNames.h"
#include "platform/Clock.h"
#include "platform/DateFormatter.h"
#include "platform/NotificationCenter.h"
#include "platform/WorkQueue.h"
#include "window/MainWindowServices.h"
#include "window/PaneState.h"
#include "window/ShortcutTable.h"
#include "window/SymbolIcons.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace jv {

namespace todaypage {

JVUser &user()
{
    return JVUser::shared();
}

// The stored value may have any type; `TodayStages::switchOn` decides what counts as on, so the
// page and the stage logic read a switch the same way.
bool switchOn(SettingsKey key)
{
    return TodayStages::switchOn(user().object(key));
}

// A value that is missing or is not text comes back as an empty string, so callers need a single
// `isEmpty` test for "nothing set".
QString nonEmptyText(SettingsKey key)
{
    const QVariant value = user().object(key);
    return SettingsValue::isText(value) ? value.toString() : QString();
}

// Falls back to every task in the store in two cases: the setting names no list, or the store has
// no answer for the identifier it names. A list that is found but holds no tasks is returned empty
// and does not trigger the fallback.
QList<JVItem> tasksOfSettingList(SettingsKey key)
{
    const QString identifier = nonEmptyText(key);
    if (!identifier.isEmpty()) {
        if (std::optional<QList<JVItem>> tasks = JVDB::shared().tasksForListIdentifier(identifier))
            return *tasks;
    }
    const ItemArray &all = JVDB::shared().tasksArray();
    return QList<JVItem>(all.begin(), all.end());
}

// Returns a copy of the first list whose identifier matches, so the result stays usable after the
// store replaces its lists.
std::optional<List> listWithIdentifier(const QString &identifier)
{
    for (const List &list : JVDB::shared().listsArray()) {
        if (list.identifier == identifier)
            return list;
    }
    return std::nullopt;
}

} // namespace todaypage

using namespace todaypage;

// --- the page

TodayPage::TodayPage(JVData &data, TaskEdits &edits, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
    , m_edits(edits)
    , m_day(data)
    , m_random(QRandomGenerator::securelySeeded())
    , m_check(new TaskCheckAnimation(this))
{
    setObjectName(QStringLiteral("todayPage"));
    // The theme has to be set before `buildWidgets`, which hands it to the delegate.
    // `applyAppearance` has to come after it, because it uses the delegate, the list, the labels
    // and the bottom bar.
    m_theme = TodayPageTheme::forDarkness(MainWindowServices::shared().isDarkTheme());
    buildWidgets();

    // Identifiers collected before this page existed are dropped, so that
    // `resolveAddedThroughTodayPage` does not append them to the day.
    m_edits.clearTempIdentifiersStorage();
    setHeaderText({}, {});
    applyAppearance(m_theme.dark);
    // Opened at launch (a link, a start-of-day notice), the page would build its groups from
    // the store before its first fetch, that is from nothing: it shows its loading state and
    // builds them when the fetch is published.
    m_waitingForFirstFetch = !JVDB::shared().hasPublishedTasks();
    if (m_waitingForFirstFetch)
        showLoading();
    else
        startFromStore();

    connect(&JVDB::shared(), &JVDB::tasksPublished, this, &TodayPage::refreshFromFetch);
    // The store's first fetch may find the kept items exactly as shown, and publish nothing.
    connect(&JVDB::shared(), &JVDB::publishedTasksConfirmed, this, &TodayPage::refreshFromFetch);
    // The returned handle is kept because the destructor needs it to take the observer out again.
    m_observer = NotificationCenter::defaultCenter().addObserver(
        QString(NotificationNames::CurrentTodayChanged), this,
        [this](const Notification &) { currentTodayDataChanged(); });
    // The tick animation is drawn by the delegate and changes no model data, so the view would not
    // repaint by itself. `qOverload<>` picks the `update()` without arguments among its overloads.
    connect(m_check, &TaskCheckAnimation::changed, m_list->viewport(),
            qOverload<>(&QWidget::update));
}

// Today's day data is written out first. Then every delayed action of the page is cancelled: those
// scheduled here capture a plain `this`, and the shared scheduler would otherwise call into a
// destroyed page. An action added to the page under a new name must join this list.
TodayPage::~TodayPage()
{
    m_data.saveTodayData();
    PerformScheduler &scheduler = PerformScheduler::shared();
    for (const QString &action : {kRefreshAction, kOpenNotes, kFinalize, kFinishNoNotes,
                                  kFinishCheck, kResetPending, kRefreshTable})
        scheduler.cancel(this, action);
    if (m_observer)
        NotificationCenter::defaultCenter().removeObserver(m_observer);
}

// Greeting, list and loading label sit in one column with the same stretch of 1. The stages show
// and hide them, and whichever is visible fills the space between the header and the bottom bar.
void TodayPage::buildWidgets()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(16, 4, 10, 6);
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("todayHeader"));
    m_header->setTextFormat(Qt::RichText);
    m_header->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_settingsButton = new QToolButton(this);
    m_settingsButton->setObjectName(QStringLiteral("todaySettingsButton"));
    m_settingsButton->setAutoRaise(true);
    m_settingsButton->setIcon(SymbolIcons::icon(QStringLiteral("configure")));
    m_settingsButton->setToolTip(tr("Preferences"));
    m_settingsButton->setAccessibleName(tr("Preferences"));
    connect(m_settingsButton, &QToolButton::clicked, this, [this] {
        QMenu *menu = settingsMenu();
        // `settingsMenu` builds a new menu for each click, with the page as its parent. Without
        // this attribute the closed menus would pile up until the page is destroyed.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_settingsButton->mapToGlobal(QPoint(0, m_settingsButton->height())));
    });
    top->addWidget(m_header, 1);
    top->addWidget(m_settingsButton, 0, Qt::AlignTop);
    layout->addLayout(top);

    buildGreeting();
    layout->addWidget(m_greeting, 1);

    buildList();
    layout->addWidget(m_list, 1);

    m_loading = new QLabel(tr("Preparing.."), this);
    m_loading->setObjectName(QStringLiteral("todayLoading"));
    m_loading->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_loading, 1);

    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("todayBottom"));
    // The margins below take 12 + 16 of the 70 pixels, which leaves 42 for buttons whose minimum
    // height is 40. A larger margin or button needs a larger bar, here and in `showCurrentStage`.
    m_bottom->setFixedHeight(70);
    auto *bottom = new QHBoxLayout(m_bottom);
    bottom->setContentsMargins(16, 12, 16, 16);
    bottom->setSpacing(12);
    // The object names are more than labels: the style sheet in `applyAppearance` selects the font
    // sizes by them, so a renamed button loses its size.
    const auto makeButton = [this](const char *name) {
        auto *button = new QPushButton(m_bottom);
        button->setObjectName(QLatin1String(name));
        button->setFlat(true);
        button->setMinimumHeight(40);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    };
    m_leftButton = makeButton("todayLeftButton");
    m_mainButton = makeButton("todayMainButton");
    m_rightButton = makeButton("todayRightButton");
    bottom->addWidget(m_leftButton, 1);
    bottom->addWidget(m_mainButton, 1);
    bottom->addWidget(m_rightButton, 1);
    connect(m_mainButton, &QPushButton::clicked, this, &TodayPage::actionButton);
    connect(m_leftButton, &QPushButton::clicked, this, &TodayPage::actionLeftButton);
    connect(m_rightButton, &QPushButton::clicked, this, &TodayPage::actionRightButton);
    layout->addWidget(m_bottom);
}

// The greeting: the line of the day and the user's name.
void TodayPage::buildGreeting()
{
    m_greeting = new QWidget(this);
    m_greeting->setObjectName(QStringLiteral("todayGreeting"));
    m_greeting->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *greeting = new QVBoxLayout(m_greeting);
    greeting->setContentsMargins(24, 0, 24, 0);
    // The spare height is shared 2 to 3 with the stretch at the end, which puts the two lines a
    // little above the middle: of 500 spare pixels, 200 go above and 300 below.
    greeting->addStretch(2);
    m_greetingLine = new QLabel(m_greeting);
    m_greetingLine->setObjectName(QStringLiteral("todayGreetingLine"));
    QFont big = font();
    big.setPixelSize(34);
    big.setBold(true);
    m_greetingLine->setFont(big);
    m_nameLine = new QLabel(m_greeting);
    m_nameLine->setObjectName(QStringLiteral("todayNameLine"));
    QFont name = big;
    name.setPixelSize(28);
    name.setBold(false);
    m_nameLine->setFont(name);
    greeting->addWidget(m_greetingLine);
    greeting->addWidget(m_nameLine);
    greeting->addStretch(3);
}

// The rows of the stages, their clicks and the cards' buttons.
void TodayPage::buildList()
{
    // Needs `m_theme` and `m_check` to be set already, since the delegate is constructed from
    // both.
    m_model = new TodayPageModel(this);
    m_delegate = new TodayPageDelegate(m_theme, *m_check, this);
    m_list = new TodayListView(*this, this);
    m_list->setObjectName(QStringLiteral("todayList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    // Rows differ in height, and heights kept for the old rows would give wrong positions for the
    // new ones after a reset.
    connect(m_model, &QAbstractItemModel::modelReset, m_delegate,
            &TodayPageDelegate::forgetHeights);
    // A click on a card is left out here because the delegate reports the card's buttons through
    // its own signal. The null test covers an index for which the model has no row.
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) {
        const TodayRow *row = m_model->row(index.row());
        if (row && row->kind != TodayRow::Kind::Card)
            clickRow(index.row());
    });
    connect(m_delegate, &TodayPageDelegate::cardButtonClicked, this,
            [this](int row, TodayPageDelegate::CardButton button, const QRect &area) {
                switch (button) {
                case TodayPageDelegate::CardButton::Check:
                    checkCard(row);
                    break;
                case TodayPageDelegate::CardButton::More:
                    // `moreMenu` gives a null pointer for a row without a task, and then nothing
                    // pops up.
                    if (QMenu *menu = moreMenu(row))
                        TaskCards::popUp(menu, m_list, area);
                    break;
                case TodayPageDelegate::CardButton::Link:
                    openLinkOfCard(row);
                    break;
                case TodayPageDelegate::CardButton::Attachments:
                    showAttachmentsOfCard(row);
                    break;
                case TodayPageDelegate::CardButton::None:
                    break;
                }
            });
}

// Can be called again at any time after `buildWidgets`; it derives all colours anew from `dark`
// and leaves the stage and the rows alone.
void TodayPage::applyAppearance(bool dark)
{
    m_theme = TodayPageTheme::forDarkness(dark);
    m_delegate->setTheme(m_theme);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, m_theme.background);
    palette.setColor(QPalette::Base, m_theme.background);
    palette.setColor(QPalette::WindowText, m_theme.text);
    palette.setColor(QPalette::Text, m_theme.text);
    setPalette(palette);
    setAutoFillBackground(true);
    m_list->setPalette(palette);
    m_nameLine->setStyleSheet(QStringLiteral("color: %1").arg(m_theme.text.name()));
    const QString buttonStyle =
        QStringLiteral("QPushButton { border-radius: 20px; background: %1; color: %2; "
                       "font-weight: 500; padding: 0 12px; }"
                       "QPushButton#todayMainButton { font-size: 18px; }"
                       "QPushButton#todayLeftButton, QPushButton#todayRightButton "
                       "{ font-size: 14px; }")
            .arg(m_theme.buttonBackground.name(), m_theme.appColor.name());
    m_bottom->setStyleSheet(buttonStyle);
    // The header's colours are written into its HTML, so a palette change does not reach them.
    // Setting the remembered title and subtitle again rebuilds the text with the new theme.
    setHeaderText(m_headerTitle, m_headerSubtitle);
    m_list->viewport()->update();
}

// --- today's data

void TodayPage::setCurrentViewState(int state)
{
    m_day.setCurrentViewState(state);
}

// Only computes the stage and stores nothing. The end notes switch is passed negated: the last
// argument is true when the switch is off.
int TodayPage::nextViewState() const
{
    return TodayStages::nextViewState(currentViewState(), m_availableStates,
                                      !switchOn(SettingsKey::todayEndNotes));
}

// The new stage must be stored first, because `showCurrentStage` reads it back from the day data.
void TodayPage::moveOn()
{
    setCurrentViewState(nextViewState());
    showCurrentStage();
}

// --- the header and the buttons

void TodayPage::setHeaderText(const QString &title, const QString &subtitle)
{
    m_headerTitle = title;
    m_headerSubtitle = subtitle;
    if (title.isEmpty()) {
        const QDateTime now = Clock::currentDateTime();
        const JVFormatter &formats = JVFormatter::shared();
        QFont plain = font();
        plain.setPixelSize(20);
        plain.setBold(true);
        m_header->setFont(plain);
        m_header->setTextFormat(Qt::PlainText);
        m_header->setText(formats.weekdayFormatter().string(now) + QStringLiteral(", ") +
                          formats.fullDayFormatter().string(now));
        return;
    }
    m_header->setTextFormat(Qt::RichText);
    // The title is escaped so that a character such as "<" shows as itself instead of starting a
    // tag. Both arguments go into one `arg` call, which replaces them in a single pass, so a "%1"
    // inside a title stays as typed.
    QString html = QStringLiteral("<span style=\"font-size:30px; font-weight:bold; color:%1\">%2"
                                  "</span>")
                       .arg(m_theme.text.name(), title.toHtmlEscaped());
    if (!subtitle.isEmpty())
        html += QStringLiteral("&nbsp;&nbsp;<span style=\"font-size:20px; font-weight:bold; "
                               "color:%1\">%2</span>")
                    .arg(m_theme.subText.name(), subtitle.toHtmlEscaped());
    m_header->setText(html);
}

void TodayPage::showButtons(bool main, bool pair)
{
    m_mainButton->setVisible(main);
    m_leftButton->setVisible(pair);
    m_rightButton->setVisible(pair);
}

// With no fade time, or while the page is not visible, any effect is removed and the widget shows
// at full opacity at once. Otherwise a new effect replaces the one the widget had; Qt deletes the
// old effect, and with it the animation that is its child, so a second fade does not compete with
// the first.
void TodayPage::fadeIn(QWidget *widget)
{
    if (m_fadeMs <= 0 || !isVisible()) {
        widget->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setDuration(m_fadeMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    // Without an effect left behind, the list draws at full speed.
    connect(fade, &QPropertyAnimation::finished, widget,
            [widget] { widget->setGraphicsEffect(nullptr); });
    fade->start();
}

// --- the stages

void TodayPage::showCurrentStage()
{
    const int stage = currentViewState();
    m_loading->hide();
    switch (stage) {
    case TodayStage::Start:
        // The finished stage shrinks the bar to 0, so a stage that shows the bar sets its height
        // back first.
        m_bottom->setFixedHeight(70);
        m_bottom->show();
        m_greeting->show();
        m_list->hide();
        m_settingsButton->show();
        showButtons(true, false);
        // The start stage has no rows of its own, so this empties the model of whatever an earlier
        // stage left there.
        reloadRows();
        showStartStage();
        return;
    case TodayStage::Overdue:
    case TodayStage::Today:
    case TodayStage::Suggestions:
    case TodayStage::Templates:
        // Remembers that the user is walking through the setup. The day stage reads it to choose
        // its buttons, and `refreshFromFetch` clears it.
        m_isOnProcessSession = true;
        m_greeting->hide();
        m_settingsButton->hide();
        m_bottom->setFixedHeight(70);
        m_bottom->show();
        // Templates has the single main button; the other three setup stages have the left and
        // right pair.
        showButtons(stage == TodayStage::Templates, stage != TodayStage::Templates);
        showSetupStage();
        return;
    case TodayStage::StartNotes:
        showStartNotesStage();
        return;
    case TodayStage::Preparing:
        m_greeting->hide();
        m_list->hide();
        m_bottom->hide();
        m_loading->show();
        fadeIn(m_loading);
        return;
    case TodayStage::Day:
        m_greeting->hide();
        m_bottom->setFixedHeight(70);
        m_bottom->show();
        // Reached from the setup, the day shows the main button. Opened on a day planned earlier,
        // the flag is still false and the pair shows instead.
        showButtons(m_isOnProcessSession, !m_isOnProcessSession);
        m_settingsButton->show();
        showDayStage();
        return;
    case TodayStage::EndNotes:
        // The stage is switched to Preparing and this method calls itself once, which shows the
        // loading label and returns. The target is noted for the notes step, and the editor opens
        // one second later through the scheduler.
        setCurrentViewState(TodayStage::Preparing);
        showCurrentStage();
        m_targetViewState = TodayStage::EndNotes;
        PerformScheduler::shared().perform(this, kOpenNotes, 1.0, [this] { openNotes(); });
        return;
    case TodayStage::Finished:
        // Sent each time this stage is shown, not just when the day is closed, so a receiver must
        // cope with repeats.
        emit dayStateChanged();
        m_greeting->hide();
        m_bottom->setFixedHeight(0);
        m_bottom->hide();
        showButtons(false, false);
        m_settingsButton->show();
        showFinishedStage();
        return;
    default:
        // A stage without a view of its own (20) or one this page does not know.
        return;
    }
}

// --- rows

void TodayPage::reloadRows()
{
    QList<TodayRow> rows;
    const int stage = currentViewState();
    // Selection is decided by comparing items with `==` in a linear search, so the selected lists
    // hold items and not row numbers.
    const auto contains = [](const QList<JVItem> &list, const JVItem &item) {
        return std::find(list.cbegin(), list.cend(), item) != list.cend();
    };
    switch (stage) {
    case TodayStage::Overdue:
        for (const JVItem &item : std::as_const(m_groups.overdueItems))
            rows << selectionRow(item, contains(m_overdueSelected, item));
        break;
    case TodayStage::Today:
        for (const JVItem &item : std::as_const(m_groups.todayItems))
            rows << selectionRow(item, contains(m_todaySelected, item));
        break;
    case TodayStage::Suggestions:
        for (const JVItem &item : std::as_const(m_shownSuggestions))
            rows << selectionRow(item, contains(m_randomSelected, item));
        break;
    case TodayStage::Templates:
        // Templates are the exception: their selection holds indexes into `m_groups.templates`, so
        // it is valid only as long as that list keeps its order.
        for (int i = 0; i < m_groups.templates.size(); ++i)
            rows << templateRow(m_groups.templates.at(i), m_selectedTemplates.contains(i));
        break;
    case TodayStage::Day: {
        TodayRow notes;
        notes.kind = TodayRow::Kind::Notes;
        notes.text = m_topText;
        // The notes always take row 0, so the cards start at row 1 and a card's position in
        // `m_itemsArray` is its row minus one: the card in row 3 is item 2. The drag data in
        // `TodayListView::dragRow` relies on this offset.
        rows << notes;
        if (m_itemsArray.isEmpty()) {
            TodayRow empty;
            empty.kind = TodayRow::Kind::Empty;
            rows << empty;
        }
        for (const JVItem &item : std::as_const(m_itemsArray))
            rows << cardRow(item);
        break;
    }
    case TodayStage::Finished: {
        TodayRow start;
        start.kind = TodayRow::Kind::Notes;
        start.text = m_day.text(TodayDayData::kStartNotes);
        TodayRow finished;
        finished.kind = TodayRow::Kind::Finished;
        finished.title = JVFormatter::shared().fullDayFormatter().string(Clock::currentDateTime());
        finished.line =
            tr("Completed Tasks") + QStringLiteral(": ") + QString::number(completedTodayCount());
        // Copied from the start row to keep its kind; only the text is replaced.
        TodayRow end = start;
        end.text = m_day.text(TodayDayData::kEndNotes);
        rows << start << finished << end;
        break;
    }
    default:
        break;
    }
    m_check->forgetShownStates();
    m_model->setRows(rows);
}

// --- fetches and a new day

void TodayPage::startFromStore()
{
    loadItemGroups();
    buildAvailableStates();
    // Preparing is a passing state that relies on a delayed step to leave it. When it is found
    // here, the page goes back to the greeting instead of resting on the loading label.
    if (currentViewState() == TodayStage::Preparing)
        setCurrentViewState(TodayStage::Start);
    showCurrentStage();
}

// Touches only the widgets, not the stored stage, so `startFromStore` can still show the stage the
// day had reached.
void TodayPage::showLoading()
{
    m_greeting->hide();
    m_list->hide();
    m_bottom->hide();
    m_settingsButton->hide();
    m_loading->show();
}

// Works in two phases: the first published fetch starts the page, and later ones only refresh the
// day's plan.
void TodayPage::refreshFromFetch()
{
    if (m_waitingForFirstFetch) {
        // What was kept from the last run is no fetch: the page waits on.
        if (!JVDB::shared().hasPublishedTasks())
            return;
        // The first fetch: every stage starts from the groups of the store as it is.
        m_waitingForFirstFetch = false;
        startFromStore();
        if (currentViewState() == TodayStage::Day) {
            buildTodayTopLabel();
            buildDayItems();
            reloadRows();
        }
        return;
    }
    // In the other stages a fetch is ignored, so the rows do not change while the user is choosing
    // among them.
    if (currentViewState() != TodayStage::Day)
        return;
    // From here on the day counts as planned, and the main button of the setup gives way to the
    // pair.
    m_isOnProcessSession = false;
    showButtons(false, true);
    // A burst of fetches gives one refresh, a second after the last of them.
    PerformScheduler &scheduler = PerformScheduler::shared();
    // Cancelling and scheduling again restarts the wait: fetches at 0, 0.4 and 0.9 seconds lead to
    // one refresh at 1.9 seconds.
    if (m_isRunningDelayRefresh)
        scheduler.cancel(this, kRefreshAction);
    m_isRunningDelayRefresh = true;
    scheduler.perform(this, kRefreshAction, 1.0, [this] { refreshFromFetchAction(); });
}

// The stage is tested again because it may have changed during the delay. The running flag is
// cleared either way, so the next fetch has nothing to cancel.
void TodayPage::refreshFromFetchAction()
{
    if (currentViewState() == TodayStage::Day && !resolveAddedThroughTodayPage()) {
        // The label text comes first because `reloadRows` copies it into the notes row.
        buildTodayTopLabel();
        buildDayItems();
        reloadRows();
    }
    m_isRunningDelayRefresh = false;
}

// Returns true only if it appended tasks and rebuilt the rows itself; on false the caller does the
// ordinary rebuild.
bool TodayPage::resolveAddedThroughTodayPage()
{
    if (!PaneState::shared().addedThroughTodayPage()) {
        m_edits.clearTempIdentifiersStorage();
        return false;
    }
    // The flag is used up even when no identifiers were collected, so one addition is handled by
    // one refresh.
    PaneState::shared().setAddedThroughTodayPage(false);
    const QStringList added = m_edits.tempIdentifiersStorage();
    if (added.isEmpty())
        return false;
    for (const QString &identifier : added)
        m_day.appendTask(identifier);
    m_edits.clearTempIdentifiersStorage();
    // The items are rebuilt after the identifiers are in the day data and before the rows that are
    // made from them.
    buildDayItems();
    reloadRows();
    return true;
}

// The work is queued on the main queue instead of being done inside the notification. The page may
// be gone by the time it runs, hence the guarded pointer. Everything is rebuilt, because the stage
// itself belongs to the day data that changed.
void TodayPage::currentTodayDataChanged()
{
    QPointer<TodayPage> self(this);
    MainQueue::async([self] {
        if (!self)
            return;
        self->m_edits.clearTempIdentifiersStorage();
        self->setHeaderText({}, {});
        self->loadItemGroups();
        self->buildAvailableStates();
        self->showCurrentStage();
    });
}

void TodayPage::reloadPage()
{
    applyAppearance(MainWindowServices::shared().isDarkTheme());
    loadItemGroups();
    buildAvailableStates();
    buildTodayTopLabel();
    reloadRows();
    if (currentViewState() == TodayStage::Start)
        showCurrentStage();
}

// --- the header menu

QMenu *TodayPage::settingsMenu()
{
    auto *menu = new QMenu(tr("Preferences"), this);
    menu->setObjectName(QStringLiteral("todaySettingsMenu"));
    QAction *front = menu->addAction(tr("Keep Window in Front"));
    front->setShortcut(ShortcutTable::key(ShortcutTable::Command::TodayPageInFront));
    connect(front, &QAction::triggered, this, &TodayPage::togglePinRequested);
    menu->addSeparator();
    if (currentViewState() == TodayStage::Finished)
        connect(menu->addAction(tr("Restart") + QStringLiteral(": ") + tr("Today")),
                &QAction::triggered, this, &TodayPage::restartDay);
    connect(menu->addAction(tr("Preferences")), &QAction::triggered, this,
            &TodayPage::openPreferences);
    return menu;
}

// Empties both the planned and the ignored tasks of the day before showing the greeting. The notes
// kept in the day data are not touched here.
void TodayPage::restartDay()
{
    setHeaderText({}, {});
    setCurrentViewState(TodayStage::Start);
    m_day.setTasksArray({});
    m_day.setIgnoreTasksArray({});
    showCurrentStage();
}

void TodayPage::openPreferences()
{
    // The sheet deletes itself on closing and the guarded pointer then turns null, so this blocks
    // a second sheet only while one exists.
    if (m_settingsSheet)
        return;
    auto *sheet = new TodaySettingsSheet(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    m_settingsSheet = sheet;
    connect(sheet, &TodaySettingsSheet::closedWithChanges, this, [this] {
        // The signal goes out before the reload: a directly connected window has applied the new
        // theme by the time `reloadPage` asks whether it is dark.
        emit settingsChanged();
        reloadPage();
    });
    sheet->open();
}

} // namespace jv
