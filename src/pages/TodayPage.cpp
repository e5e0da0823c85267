// SPDX-License-Identifier: GPL-3.0-or-later

#include "TodayPage.h"

#include "TaskCards.h"
#include "TodayCardContent.h"

#include "TodaySettingsSheet.h"
#include "TodayStages.h"

#include "actions/JVAction.h"
#include "actions/TaskCheckAnimation.h"
#include "compute/EventConditions.h"
#include "editors/TextEditingSheet.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "model/ItemTags.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/List.h"
#include "model/NotificationNames.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"
#include "platform/NotificationCenter.h"
#include "platform/WorkQueue.h"
#include "storewriter/JVEventKitEdit.h"
#include "window/JVMac.h"
#include "window/MainWindowServices.h"
#include "window/RowTexts.h"
#include "window/SymbolIcons.h"

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>

namespace jv {

namespace {

const QString kRefreshAction = QStringLiteral("todayRefreshFromFetch");
const QString kOpenNotes = QStringLiteral("todayOpenNotes");
const QString kFinalize = QStringLiteral("todayFinalizeProcess");
const QString kFinishNoNotes = QStringLiteral("todayFinishWhenNoNotes");
const QString kFinishCheck = QStringLiteral("todayFinishCheck");
const QString kResetPending = QStringLiteral("todayResetPendingComplete");
const QString kRefreshTable = QStringLiteral("todayRefreshTableWithDelay");

JVUser &user()
{
    return JVUser::shared();
}

bool switchOn(SettingsKey key)
{
    return TodayStages::switchOn(user().object(key));
}

QString nonEmptyText(SettingsKey key)
{
    const QVariant value = user().object(key);
    return SettingsValue::isText(value) ? value.toString() : QString();
}

// The tasks of the list a setting names, or every task when it names none.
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

std::optional<List> listWithIdentifier(const QString &identifier)
{
    for (const List &list : JVDB::shared().listsArray()) {
        if (list.identifier == identifier)
            return list;
    }
    return std::nullopt;
}

// The work queue that creates template tasks one by one; it outlives any page.
WorkQueue &templateQueue()
{
    static WorkQueue queue(QStringLiteral("TodayPage.Templates"));
    return queue;
}

QString joinedTitleLine(const QString &title)
{
    QString line = title;
    line.replace(QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+")),
                 QStringLiteral(" "));
    return line.isEmpty() ? QStringLiteral(" ") : line;
}

} // namespace

// --- the list

TodayListView::TodayListView(TodayPage &page, QWidget *parent)
    : QListView(parent)
    , m_page(page)
{
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setUniformItemSizes(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
}

int TodayListView::dropRowAt(const QPoint &point) const
{
    const QModelIndex index = indexAt(point);
    if (!index.isValid())
        return model() ? model()->rowCount() : 0;
    const QRect rect = visualRect(index);
    return point.y() < rect.center().y() ? index.row() : index.row() + 1;
}

void TodayListView::mousePressEvent(QMouseEvent *event)
{
    // The rows are never selected, and the item view starts a drag only of selected rows: the
    // card under the press is remembered, and a move of the drag distance with the button
    // held drags it.
    m_pressPoint = event->position().toPoint();
    const QModelIndex pressed = indexAt(m_pressPoint);
    m_pressedRow = event->button() == Qt::LeftButton && pressed.isValid() &&
                           m_page.canDragRow(pressed.row())
                       ? pressed.row()
                       : -1;
    QListView::mousePressEvent(event);
}

void TodayListView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressedRow >= 0 && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_pressPoint).manhattanLength() >=
            QApplication::startDragDistance()) {
        const int row = m_pressedRow;
        m_pressedRow = -1;
        dragRow(row);
        return;
    }
    QListView::mouseMoveEvent(event);
}

void TodayListView::mouseReleaseEvent(QMouseEvent *event)
{
    m_pressedRow = -1;
    QListView::mouseReleaseEvent(event);
}

void TodayListView::startDrag(Qt::DropActions)
{
    const QModelIndex index = currentIndex().isValid() ? currentIndex() : QModelIndex();
    const QPoint cursor = viewport()->mapFromGlobal(QCursor::pos());
    const QModelIndex pressed = indexAt(cursor).isValid() ? indexAt(cursor) : index;
    if (pressed.isValid())
        dragRow(pressed.row());
}

void TodayListView::dragRow(int row)
{
    if (!m_page.canDragRow(row))
        return;
    auto *mime = new QMimeData;
    mime->setData(TodayPageModel::kDragType, QByteArray::number(row - 1));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

bool TodayListView::acceptsDrop(const QObject *source, const QMimeData *mime,
                                const QPoint &point) const
{
    // Only a drag of this list names its rows; another window's or program's never does.
    if (source != this || !mime || !mime->hasFormat(TodayPageModel::kDragType))
        return false;
    return dropRowAt(point) >= 1;
}

void TodayListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (acceptable(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TodayListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (acceptable(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TodayListView::dropEvent(QDropEvent *event)
{
    if (!acceptable(event)) {
        event->ignore();
        return;
    }
    bool ok = false;
    const int position = event->mimeData()->data(TodayPageModel::kDragType).toInt(&ok);
    if (ok && m_page.acceptDrop({position}, dropRowAt(event->position().toPoint())))
        event->acceptProposedAction();
    else
        event->ignore();
}

// --- the page

TodayPage::TodayPage(QWidget *parent)
    : QWidget(parent)
    , m_day(JVData::shared())
    , m_random(QRandomGenerator::securelySeeded())
    , m_check(new TaskCheckAnimation(this))
{
    setObjectName(QStringLiteral("todayPage"));
    m_theme = TodayPageTheme::forDarkness(MainWindowServices::shared().isDarkTheme());
    buildWidgets();

    JVAction::shared().clearTempIdentifiersStorage();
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
    m_observer = NotificationCenter::defaultCenter().addObserver(
        QString(NotificationNames::CurrentTodayChanged), this,
        [this](const Notification &) { currentTodayDataChanged(); });
    connect(m_check, &TaskCheckAnimation::changed, m_list->viewport(),
            qOverload<>(&QWidget::update));
}

TodayPage::~TodayPage()
{
    JVData::shared().saveTodayData();
    PerformScheduler &scheduler = PerformScheduler::shared();
    for (const QString &action : {kRefreshAction, kOpenNotes, kFinalize, kFinishNoNotes,
                                  kFinishCheck, kResetPending, kRefreshTable})
        scheduler.cancel(this, action);
    if (m_observer)
        NotificationCenter::defaultCenter().removeObserver(m_observer);
}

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
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(m_settingsButton->mapToGlobal(QPoint(0, m_settingsButton->height())));
    });
    top->addWidget(m_header, 1);
    top->addWidget(m_settingsButton, 0, Qt::AlignTop);
    layout->addLayout(top);

    m_greeting = new QWidget(this);
    m_greeting->setObjectName(QStringLiteral("todayGreeting"));
    m_greeting->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *greeting = new QVBoxLayout(m_greeting);
    greeting->setContentsMargins(24, 0, 24, 0);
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
    layout->addWidget(m_greeting, 1);

    m_model = new TodayPageModel(this);
    m_delegate = new TodayPageDelegate(m_theme, *m_check, this);
    m_list = new TodayListView(*this, this);
    m_list->setObjectName(QStringLiteral("todayList"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(m_delegate);
    connect(m_model, &QAbstractItemModel::modelReset, m_delegate,
            &TodayPageDelegate::forgetHeights);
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
    layout->addWidget(m_list, 1);

    m_loading = new QLabel(tr("Preparing.."), this);
    m_loading->setObjectName(QStringLiteral("todayLoading"));
    m_loading->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_loading, 1);

    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("todayBottom"));
    m_bottom->setFixedHeight(70);
    auto *bottom = new QHBoxLayout(m_bottom);
    bottom->setContentsMargins(16, 12, 16, 16);
    bottom->setSpacing(12);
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
    setHeaderText(m_headerTitle, m_headerSubtitle);
    m_list->viewport()->update();
}

// --- today's data

void TodayPage::setCurrentViewState(int state)
{
    m_day.setCurrentViewState(state);
}

int TodayPage::nextViewState() const
{
    return TodayStages::nextViewState(currentViewState(), m_availableStates,
                                      !switchOn(SettingsKey::todayEndNotes));
}

void TodayPage::moveOn()
{
    setCurrentViewState(nextViewState());
    showCurrentStage();
}

// --- groups

const JVItem *TodayPage::storeTask(const QString &identifier) const
{
    if (identifier.isEmpty())
        return nullptr;
    for (const JVItem &task : JVDB::shared().tasksArray()) {
        if (task.externalIdentifier == identifier)
            return &task;
    }
    return nullptr;
}

void TodayPage::loadItemGroups()
{
    m_groups = TodayGroups::compute(tasksOfSettingList(SettingsKey::todayListIdentifier),
                                    tasksOfSettingList(SettingsKey::todayRandomListIdentifier),
                                    Clock::currentDateTime(), user().object(SettingsKey::templates),
                                    user().object(SettingsKey::todayTemplates));
    m_overdueSelected = m_groups.overdueItems;
    m_todaySelected = m_groups.todayItems.mid(0, m_groups.todayOwnCount);
    pickRandomTargetItems();
}

void TodayPage::pickRandomTargetItems()
{
    m_shownSuggestions = m_groups.pickSuggestions(m_day.tasksArray(), m_random);
}

void TodayPage::buildAvailableStates()
{
    TodayStages::Inputs inputs;
    inputs.overdueOn = switchOn(SettingsKey::todayProcessOverdue);
    inputs.randomOn = switchOn(SettingsKey::todayProcessRandom);
    inputs.templatesOn = switchOn(SettingsKey::todayProcessTemplate);
    inputs.hasOverdue = !m_groups.overdueItems.isEmpty();
    inputs.hasToday = !m_groups.todayItems.isEmpty();
    inputs.hasSuggestions = !m_groups.randomTargetItems.isEmpty();
    inputs.hasTemplates = !m_groups.templates.isEmpty();
    m_availableStates = TodayStages::availableStates(inputs);
}

void TodayPage::buildDayItems()
{
    QHash<QString, const JVItem *> byIdentifier;
    for (const JVItem &task : JVDB::shared().tasksArray()) {
        if (!byIdentifier.contains(task.externalIdentifier))
            byIdentifier.insert(task.externalIdentifier, &task);
    }
    m_itemsArray = TodayGroups::dayItems(
        m_day.tasksArray(),
        [&byIdentifier](const QString &identifier) { return byIdentifier.value(identifier); },
        Clock::currentDateTime());
}

void TodayPage::buildTodayTopLabel()
{
    QStringList events;
    if (currentViewState() == TodayStage::Day && switchOn(SettingsKey::todayShowEvents)) {
        QList<JVItem> source;
        const QString identifier = nonEmptyText(SettingsKey::todayListIdentifier);
        if (const std::optional<List> list =
                identifier.isEmpty() ? std::nullopt : listWithIdentifier(identifier))
            source = EventConditions::eventsForList(*list, false);
        else
            source = QList<JVItem>(JVDB::shared().eventsArray().begin(),
                                   JVDB::shared().eventsArray().end());
        for (const TodayGroups::EventLine &line :
             TodayGroups::eventLines(source, Clock::currentDateTime()))
            events << QStringLiteral("\u2022 ") +
                          (line.time.isEmpty() ? QString() : line.time + QLatin1Char(' ')) +
                          line.title;
    }
    const QString notes = m_day.text(TodayDayData::kStartNotes);
    const QString eventText = events.join(QLatin1Char('\n'));
    if (!notes.isEmpty() && !eventText.isEmpty())
        m_topText = notes + QStringLiteral("\n\n") + eventText;
    else if (!notes.isEmpty())
        m_topText = notes;
    else
        m_topText = eventText;
}

void TodayPage::autoAddTodayItems()
{
    if (!switchOn(SettingsKey::todayAutoAdd) || m_groups.todayItems.isEmpty())
        return;
    for (const JVItem &item : std::as_const(m_groups.todayItems)) {
        const QString &id = item.externalIdentifier;
        if (!m_day.tasksArray().contains(id) && !m_day.ignoreTasksArray().contains(id))
            m_day.appendTask(id);
    }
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

void TodayPage::updateTodayStageButtons()
{
    m_leftButton->setText(tr("Skip"));
    m_rightButton->setText(m_todaySelected.isEmpty() ? tr("Next") : tr("Add"));
}

void TodayPage::updateSuggestionsStageButtons()
{
    const bool none = m_randomSelected.isEmpty();
    m_leftButton->setText(none ? tr("Refresh") : tr("Add More"));
    m_rightButton->setText(none ? tr("Next") : tr("Add"));
}

void TodayPage::updateTemplatesStageButton()
{
    m_mainButton->setText(m_selectedTemplates.isEmpty() ? tr("Next") : tr("Add"));
}

// --- the stages

void TodayPage::showCurrentStage()
{
    const int stage = currentViewState();
    m_loading->hide();
    switch (stage) {
    case TodayStage::Start:
        m_bottom->setFixedHeight(70);
        m_bottom->show();
        m_greeting->show();
        m_list->hide();
        m_settingsButton->show();
        showButtons(true, false);
        reloadRows();
        showStartStage();
        return;
    case TodayStage::Overdue:
    case TodayStage::Today:
    case TodayStage::Suggestions:
    case TodayStage::Templates:
        m_isOnProcessSession = true;
        m_greeting->hide();
        m_settingsButton->hide();
        m_bottom->setFixedHeight(70);
        m_bottom->show();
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
        showButtons(m_isOnProcessSession, !m_isOnProcessSession);
        m_settingsButton->show();
        showDayStage();
        return;
    case TodayStage::EndNotes:
        setCurrentViewState(TodayStage::Preparing);
        showCurrentStage();
        m_targetViewState = TodayStage::EndNotes;
        PerformScheduler::shared().perform(this, kOpenNotes, 1.0, [this] { openNotes(); });
        return;
    case TodayStage::Finished:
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

void TodayPage::showStartStage()
{
    const int r = int(m_random.bounded(100u));
    QColor colour(185, 252, 98);
    if (r >= 76)
        colour = QColor(251, 144, 94);
    else if (r >= 51)
        colour = QColor(105, 115, 251);
    else if (r >= 26)
        colour = QColor(221, 38, 191);
    m_greetingLine->setStyleSheet(QStringLiteral("color: %1").arg(colour.name()));
    m_greetingLine->setText(greetingText(int(m_random.bounded(100u)),
                                         Clock::currentDateTime().toLocalTime().time().hour()));
    m_nameLine->setText(userDisplayName());
    m_mainButton->setText(tr("Start"));
    fadeIn(m_greeting);
}

void TodayPage::showSetupStage()
{
    const int stage = currentViewState();
    const QString progress = TodayStages::progressText(stage, m_availableStates);
    switch (stage) {
    case TodayStage::Overdue:
        setHeaderText(tr("Overdue Tasks"), progress);
        m_leftButton->setText(tr("Skip"));
        m_rightButton->setText(tr("Move to Today"));
        break;
    case TodayStage::Today: {
        setHeaderText(tr("Add to List"), progress);
        // The overdue tasks chosen for today show dated today, at their time, and chosen.
        const QStringList moved = m_day.pendingActions().value(TodayDayData::kOverdue);
        const QDate today = Clock::today();
        for (JVItem &copy : m_groups.todayItems) {
            if (!moved.contains(copy.externalIdentifier) || copy.dueDateInt == 0)
                continue;
            const QDateTime due = fromReferenceSeconds(copy.dueDateInt);
            if (due.toLocalTime().date() == today)
                continue;
            copy.dueDateInt = toReferenceSeconds(TodayGroups::onDay(due, today));
            m_todaySelected << copy;
        }
        updateTodayStageButtons();
        break;
    }
    case TodayStage::Suggestions:
        setHeaderText(tr("Suggestions"), progress);
        m_leftButton->setText(tr("Refresh"));
        m_rightButton->setText(tr("Next"));
        break;
    case TodayStage::Templates:
        setHeaderText(tr("Templates"), progress);
        m_mainButton->setText(tr("Next"));
        break;
    default:
        break;
    }
    m_list->show();
    reloadRows();
    fadeIn(m_list);
}

void TodayPage::showStartNotesStage()
{
    setCurrentViewState(TodayStage::Preparing);
    showCurrentStage();
    m_targetViewState = 999;
    // A second finishing run (after a restart) waits for both halves again.
    m_finalizeProcessNotes = false;
    m_finalizeProcessTasks = false;
    PerformScheduler &scheduler = PerformScheduler::shared();
    if (switchOn(SettingsKey::todayStartNotes))
        scheduler.perform(this, kOpenNotes, 1.0, [this] { openNotes(); });
    else
        scheduler.perform(this, kFinishNoNotes, 1.0, [this] { finishWhenNoNotes(); });
    scheduler.perform(this, kFinalize, 0.1, [this] { finalizeProcessAction(); });
}

void TodayPage::finishWhenNoNotes()
{
    m_finalizeProcessNotes = true;
    finishSetupWhenReady();
}

void TodayPage::finishSetupWhenReady()
{
    if (!m_finalizeProcessNotes || !m_finalizeProcessTasks)
        return;
    setCurrentViewState(TodayStage::Day);
    showCurrentStage();
    emit dayStateChanged();
}

void TodayPage::finalizeProcessAction()
{
    QMap<QString, QStringList> pending = m_day.pendingActions();
    const auto overdue = pending.constFind(TodayDayData::kOverdue);
    if (overdue != pending.cend() && !overdue->isEmpty()) {
        const QDate today = Clock::today();
        for (const QString &identifier : *overdue) {
            const JVItem *task = storeTask(identifier);
            if (!task || task->dueDateInt == 0)
                continue;
            JVItem changed = *task;
            JVAction::shared().changeDueDate(
                changed, TodayGroups::onDay(fromReferenceSeconds(task->dueDateInt), today), true,
                true);
        }
        pending.remove(TodayDayData::kOverdue);
        m_day.setPendingActions(pending);
    }
    addSelectedTemplates();
}

void TodayPage::addSelectedTemplates()
{
    if (m_selectedTemplates.isEmpty()) {
        m_finalizeProcessTasks = true;
        finishSetupWhenReady();
        return;
    }
    // What each template's tasks go into, decided here on the main thread.
    JVDB &store = JVDB::shared();
    std::optional<calstore::Calendar> fallback = store.defaultCalendarForNewTasks();
    if (const std::optional<List> list =
            listWithIdentifier(nonEmptyText(SettingsKey::todayListIdentifier)))
        fallback = store.defaultCalendarForList(&*list);
    struct Batch
    {
        calstore::Calendar calendar;
        QVariantList tasks;
    };
    QList<Batch> batches;
    for (const int index : std::as_const(m_selectedTemplates)) {
        if (index < 0 || index >= m_groups.templates.size())
            continue;
        const QVariantMap &record = m_groups.templates.at(index);
        const QVariant tasks = record.value(QStringLiteral("tasks"));
        if (tasks.typeId() != QMetaType::QVariantList)
            continue;
        std::optional<calstore::Calendar> calendar;
        const QVariant list = record.value(QStringLiteral("list"));
        if (list.typeId() == QMetaType::QString)
            calendar = store.calendarForListIdentifier(list.toString());
        if (!calendar)
            calendar = fallback;
        if (!calendar)
            continue;
        batches << Batch{*calendar, tasks.toList()};
    }
    const std::optional<QDateTime> base = JVData::shared().today();
    templateQueue().async(
        [batches, base] {
            for (const Batch &batch : batches) {
                for (const QVariant &task : batch.tasks) {
                    if (task.typeId() == QMetaType::QVariantMap) {
                        const QString identifier = JVEventKitEdit::shared().addTemplateTask(
                            task.toMap(), batch.calendar, base, true);
                        // A refused task gives no identifier, and nothing joins the plan.
                        if (!identifier.isEmpty())
                            MainQueue::async([identifier] {
                                TodayDayData(JVData::shared()).appendTask(identifier);
                            });
                    }
                    JVEventKitEdit::shared().commit();
                    QThread::sleep(1);
                }
            }
        },
        this,
        [this] {
            m_finalizeProcessTasks = true;
            finishSetupWhenReady();
        });
}

void TodayPage::showDayStage()
{
    buildTodayTopLabel();
    setHeaderText({}, {});
    m_leftButton->setText(tr("Add"));
    m_rightButton->setText(tr("Finish"));
    m_mainButton->setText(tr("Add"));
    autoAddTodayItems();
    buildDayItems();
    m_list->show();
    reloadRows();
    fadeIn(m_list);
}

void TodayPage::showFinishedStage()
{
    setHeaderText(closingText(int(m_random.bounded(100u))), {});
    m_list->show();
    reloadRows();
    fadeIn(m_list);
}

// --- the buttons

void TodayPage::actionButton()
{
    switch (currentViewState()) {
    case TodayStage::Start:
    case TodayStage::Templates:
        moveOn();
        return;
    case TodayStage::Day:
        JVMac::shared().setAddedThroughTodayPage(true);
        MainWindowServices::shared().openNewTaskWindow();
        return;
    default:
        return;
    }
}

void TodayPage::actionLeftButton()
{
    switch (currentViewState()) {
    case TodayStage::Overdue:
        moveOn();
        return;
    case TodayStage::Today: {
        QStringList ignored;
        for (const JVItem &item : std::as_const(m_groups.todayItems))
            ignored << item.externalIdentifier;
        m_day.setIgnoreTasksArray(ignored);
        moveOn();
        return;
    }
    case TodayStage::Suggestions: {
        if (!m_randomSelected.isEmpty()) {
            QStringList tasks = m_day.tasksArray();
            for (const JVItem &item : std::as_const(m_randomSelected))
                tasks << item.externalIdentifier;
            m_day.setTasksArray(tasks);
            m_randomSelected.clear();
        }
        pickRandomTargetItems();
        if (!m_shownSuggestions.isEmpty()) {
            setCurrentViewState(TodayStage::Suggestions);
            showCurrentStage();
        } else {
            moveOn();
        }
        return;
    }
    case TodayStage::Day:
        actionButton();
        return;
    default:
        return;
    }
}

void TodayPage::actionRightButton()
{
    switch (currentViewState()) {
    case TodayStage::Overdue: {
        QMap<QString, QStringList> pending = m_day.pendingActions();
        QStringList chosen;
        for (const JVItem &item : std::as_const(m_overdueSelected))
            chosen << item.externalIdentifier;
        pending.insert(TodayDayData::kOverdue, chosen);
        m_day.setPendingActions(pending);
        moveOn();
        return;
    }
    case TodayStage::Today: {
        QStringList chosen;
        for (const JVItem &item : std::as_const(m_todaySelected))
            chosen << item.externalIdentifier;
        m_day.setTasksArray(chosen);
        QStringList ignored;
        for (const JVItem &item : std::as_const(m_groups.todayItems))
            ignored << item.externalIdentifier;
        for (const QString &id : std::as_const(chosen))
            ignored.removeOne(id);
        m_day.setIgnoreTasksArray(ignored);
        moveOn();
        return;
    }
    case TodayStage::Suggestions:
        if (!m_randomSelected.isEmpty()) {
            QStringList tasks = m_day.tasksArray();
            for (const JVItem &item : std::as_const(m_randomSelected))
                tasks << item.externalIdentifier;
            m_day.setTasksArray(tasks);
            m_randomSelected.clear();
        }
        moveOn();
        return;
    case TodayStage::Day:
        moveOn();
        return;
    default:
        return;
    }
}

// --- rows

TodayRow TodayPage::selectionRow(const JVItem &item, bool selected) const
{
    TodayRow row;
    row.kind = TodayRow::Kind::Selection;
    row.identifier = item.externalIdentifier;
    row.selected = selected;
    row.title = joinedTitleLine(item.title);
    row.mark = TodayCardContent::markFor(
        item.priority, !item.calendarJVIdentifier.isEmpty() &&
                           JVData::shared().isExchangeCalendar(item.calendarJVIdentifier));
    if (item.dueDateInt != 0) {
        const QDateTime due = fromReferenceSeconds(item.dueDateInt);
        const JVFormatter &formats = JVFormatter::shared();
        row.line = formats.weekdayFormatter().string(due) + QStringLiteral(", ") +
                   (item.isAllDay ? formats.dateOnlyRelativeFormatter().string(due)
                                  : formats.dateTimeRelativeFormatter().string(due));
    }
    row.detail = item.calendarTitle;
    row.listColour = calendarColor(item);
    return row;
}

TodayRow TodayPage::templateRow(const QVariantMap &record, bool selected) const
{
    TodayRow row;
    row.kind = TodayRow::Kind::Template;
    row.selected = selected;
    const QVariant title = record.value(QStringLiteral("title"));
    row.title = title.typeId() == QMetaType::QString ? title.toString() : QString();
    const QVariant tasks = record.value(QStringLiteral("tasks"));
    qsizetype count = 0;
    if (tasks.typeId() == QMetaType::QVariantList) {
        for (const QVariant &task : tasks.toList())
            count += task.typeId() == QMetaType::QVariantMap ? 1 : 0;
    }
    QString countText;
    if (count == 1)
        countText = tr("1 Task");
    else if (count > 1)
        countText = tr("%i Tasks").replace(QStringLiteral("%i"), QString::number(count));
    JVDB &store = JVDB::shared();
    std::optional<calstore::Calendar> calendar;
    const QVariant list = record.value(QStringLiteral("list"));
    if (list.typeId() == QMetaType::QString) {
        calendar = store.calendarForListIdentifier(list.toString());
    } else {
        if (const std::optional<List> todayList =
                listWithIdentifier(nonEmptyText(SettingsKey::todayListIdentifier)))
            calendar = store.defaultCalendarForList(&*todayList);
        else
            calendar = store.defaultCalendarForNewTasks();
    }
    const QString listTitle = calendar ? calendar->title : QString();
    if (countText.isEmpty() || listTitle.isEmpty())
        row.line = countText + listTitle;
    else
        row.line = countText + QStringLiteral(", ") + listTitle;
    return row;
}

TodayRow TodayPage::cardRow(const JVItem &item) const
{
    return TaskCards::cardRow(item, JVData::shared());
}

void TodayPage::reloadRows()
{
    QList<TodayRow> rows;
    const int stage = currentViewState();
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
        for (int i = 0; i < m_groups.templates.size(); ++i)
            rows << templateRow(m_groups.templates.at(i), m_selectedTemplates.contains(i));
        break;
    case TodayStage::Day: {
        TodayRow notes;
        notes.kind = TodayRow::Kind::Notes;
        notes.text = m_topText;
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

void TodayPage::clickRow(int row)
{
    const auto toggle = [](QList<JVItem> &selection, const JVItem &item) {
        const auto found = std::find(selection.begin(), selection.end(), item);
        if (found != selection.end())
            selection.erase(found);
        else
            selection << item;
    };
    switch (currentViewState()) {
    case TodayStage::Overdue:
        if (row >= 0 && row < m_groups.overdueItems.size())
            toggle(m_overdueSelected, m_groups.overdueItems.at(row));
        break;
    case TodayStage::Today:
        if (row >= 0 && row < m_groups.todayItems.size())
            toggle(m_todaySelected, m_groups.todayItems.at(row));
        updateTodayStageButtons();
        break;
    case TodayStage::Suggestions:
        if (row >= 0 && row < m_shownSuggestions.size())
            toggle(m_randomSelected, m_shownSuggestions.at(row));
        updateSuggestionsStageButtons();
        break;
    case TodayStage::Templates:
        if (row >= 0 && row < m_groups.templates.size()) {
            if (!m_selectedTemplates.removeOne(row))
                m_selectedTemplates << row;
        }
        updateTemplatesStageButton();
        break;
    case TodayStage::Day:
        if (row == 0)
            presentNotesEditor(m_day.text(TodayDayData::kStartNotes));
        return;
    case TodayStage::Finished:
        if (row == 0) {
            m_editingNotesIndex = 1;
            presentNotesEditor(m_day.text(TodayDayData::kStartNotes));
        } else if (row == 2) {
            m_editingNotesIndex = 0;
            presentNotesEditor(m_day.text(TodayDayData::kEndNotes));
        }
        return;
    default:
        return;
    }
    reloadRows();
}

bool TodayPage::canDragRow(int row) const
{
    return currentViewState() == TodayStage::Day && row >= 1 && row - 1 < m_itemsArray.size();
}

bool TodayPage::acceptDrop(const QList<int> &positions, int row)
{
    // Row 0 is the notes row: nothing lands above it.
    if (currentViewState() != TodayStage::Day || row < 1)
        return false;
    if (!TodayGroups::reorder(m_itemsArray, positions, row - 1))
        return false;
    QStringList order;
    for (const JVItem &item : std::as_const(m_itemsArray))
        order << item.externalIdentifier;
    m_day.setTasksArray(order);
    reloadRows();
    return true;
}

// --- the cards

const JVItem *TodayPage::cardItem(int row) const
{
    const TodayRow *shown = m_model->row(row);
    if (!shown || shown->kind != TodayRow::Kind::Card || shown->card.isEvent)
        return nullptr;
    for (const JVItem &item : m_itemsArray) {
        if (item.externalIdentifier == shown->identifier)
            return &item;
    }
    return nullptr;
}

JVItem *TodayPage::dayItem(const QString &identifier)
{
    for (JVItem &item : m_itemsArray) {
        if (item.externalIdentifier == identifier)
            return &item;
    }
    return nullptr;
}

bool TodayPage::isCheckAnimating(const QString &identifier) const
{
    return m_check->isAnimating(identifier);
}

void TodayPage::checkCard(int row)
{
    const JVItem *item = cardItem(row);
    if (!item)
        return;
    const std::optional<TaskCards::Tick> tick = TaskCards::startTick(*m_check, *item);
    if (!tick)
        return;
    const QString identifier = item->externalIdentifier;
    PerformScheduler::shared().perform(
        this, kFinishCheck, TaskCheckAnimation::durationMs / 1000.0,
        [this, tick = *tick, identifier] { finishCheck(tick.ticked, identifier, tick.subtasks); });
}

void TodayPage::finishCheck(bool ticked, const QString &identifier, const QList<Subtask> &subtasks)
{
    JVItem *item = dayItem(identifier);
    if (!item)
        return;
    JVAction &action = JVAction::shared();
    const auto complete = [&] {
        action.pendingCompleteAfterAction(std::make_shared<JVItem>(*item), true, false);
        item->pendingComplete = true;
        reloadRows();
    };
    if (!ticked) {
        complete();
        return;
    }
    action.changeSubtasks(*item, subtasks);
    if (subtasks.isEmpty())
        return;
    const bool allDone = std::all_of(subtasks.cbegin(), subtasks.cend(),
                                     [](const Subtask &subtask) { return subtask.completed; });
    if (allDone && user().boolValue(SettingsKey::v3SubtasksCompleteTask)) {
        complete();
        return;
    }
    item->pendingComplete = true;
    reloadRows();
    PerformScheduler &scheduler = PerformScheduler::shared();
    scheduler.cancel(this, kResetPending);
    scheduler.cancel(this, kRefreshTable);
    scheduler.perform(this, kResetPending, 0.3, [this, identifier] {
        if (JVItem *shown = dayItem(identifier))
            shown->pendingComplete = false;
    });
    scheduler.perform(this, kRefreshTable, 0.4, [this] { reloadRows(); });
}

void TodayPage::completeWithAnimation(const QString &identifier)
{
    JVItem *item = dayItem(identifier);
    if (!item)
        return;
    m_check->start(identifier, true);
    TaskCards::playTickSound();
    PerformScheduler::shared().perform(this, kFinishCheck, TaskCheckAnimation::durationMs / 1000.0,
                                       [this, identifier] {
                                           if (JVItem *shown = dayItem(identifier)) {
                                               JVAction::shared().pendingCompleteAfterAction(
                                                   std::make_shared<JVItem>(*shown), true, false);
                                               shown->pendingComplete = true;
                                           }
                                       });
}

void TodayPage::completeTask(const QString &identifier)
{
    completeWithAnimation(identifier);
}

void TodayPage::moveToTomorrow(const QString &identifier)
{
    JVItem *item = dayItem(identifier);
    if (!item)
        return;
    JVAction &action = JVAction::shared();
    action.changeDueDate(*item, TodayGroups::tomorrowTarget(*item, Clock::currentDateTime()), true,
                         true);
    action.runActionForce(false);
    reloadRows();
}

void TodayPage::editTask(const QString &identifier)
{
    const JVItem *item = dayItem(identifier);
    if (!item || item->identifier.isEmpty())
        return;
    const QUrl url(QStringLiteral("jorvane3://open?uuid=") +
                       QString::fromLatin1(QUrl::toPercentEncoding(item->identifier)),
                   QUrl::StrictMode);
    if (url.isValid())
        emit openLinkRequested(ItemLink{url, false});
}

void TodayPage::removeItemFromDay(const QString &identifier)
{
    const auto found =
        std::find_if(m_itemsArray.begin(), m_itemsArray.end(),
                     [&](const JVItem &item) { return item.externalIdentifier == identifier; });
    if (found == m_itemsArray.end())
        return;
    m_itemsArray.erase(found);
    QStringList order;
    for (const JVItem &item : std::as_const(m_itemsArray))
        order << item.externalIdentifier;
    m_day.setTasksArray(order);
    QStringList ignored = m_day.ignoreTasksArray();
    ignored << identifier;
    m_day.setIgnoreTasksArray(ignored);
    reloadRows();
}

QMenu *TodayPage::moreMenu(int row)
{
    const JVItem *item = cardItem(row);
    if (!item)
        return nullptr;
    const QString identifier = item->externalIdentifier;
    QList<TaskCards::MenuEntry> entries;
    if (hasIncompleteSubtasks(*item))
        entries.append({tr("Complete Task"), [this, identifier] { completeTask(identifier); }});
    entries.append({tr("Move to Tomorrow"), [this, identifier] { moveToTomorrow(identifier); }});
    entries.append(TaskCards::separator());
    entries.append({tr("Edit"), [this, identifier] { editTask(identifier); }});
    entries.append({tr("Remove from List"), [this, identifier] { removeItemFromDay(identifier); }});
    return TaskCards::moreMenu(this, QStringLiteral("todayMoreMenu"), entries);
}

void TodayPage::openLinkOfCard(int row)
{
    const JVItem *item = cardItem(row);
    if (!item)
        return;
    if (const std::optional<ItemLink> link = TaskCards::linkToOpen(*item))
        emit openLinkRequested(*link);
}

void TodayPage::showAttachmentsOfCard(int row)
{
    if (const JVItem *item = cardItem(row))
        TaskCards::previewAttachments(*item, JVData::shared());
}

// --- notes

void TodayPage::openNotes()
{
    QString text;
    if (m_targetViewState == TodayStage::EndNotes)
        text = m_day.text(TodayDayData::kEndNotes);
    else if (m_targetViewState == 999)
        text = m_day.text(TodayDayData::kStartNotes);
    presentNotesEditor(text);
}

void TodayPage::presentNotesEditor(const QString &text)
{
    if (m_notesEditor)
        return;
    auto *sheet = new TextEditingSheet(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setPreText(text);
    m_notesEditor = sheet;
    auto answered = std::make_shared<bool>(false);
    connect(sheet, &TextEditingSheet::editTextDidFinish, this,
            [this, answered](const QString &edited, bool changed) {
                *answered = true;
                notesEditorDidClose(edited, changed);
            });
    // Escape closes the editor as Close with nothing changed, so the page never waits.
    connect(sheet, &QDialog::finished, this, [this, answered, text](int) {
        if (!*answered) {
            *answered = true;
            notesEditorDidClose(text, false);
        }
    });
    sheet->open();
}

void TodayPage::notesEditorDidClose(const QString &text, bool changed)
{
    const int stage = currentViewState();
    if (changed) {
        QString key;
        if (stage == TodayStage::Day)
            key = TodayDayData::kStartNotes;
        else if (stage == TodayStage::Finished)
            key = m_editingNotesIndex == 1 ? TodayDayData::kStartNotes : TodayDayData::kEndNotes;
        else
            key = m_targetViewState == 999 ? TodayDayData::kStartNotes : TodayDayData::kEndNotes;
        m_day.setText(key, text);
    }
    buildTodayTopLabel();
    if (stage == TodayStage::Day || stage == TodayStage::Finished) {
        reloadRows();
        return;
    }
    if (m_targetViewState == 999) {
        m_finalizeProcessNotes = true;
        finishSetupWhenReady();
        return;
    }
    m_targetViewState = TodayStage::Finished;
    setCurrentViewState(TodayStage::Finished);
    showCurrentStage();
}

// --- fetches and a new day

void TodayPage::startFromStore()
{
    loadItemGroups();
    buildAvailableStates();
    if (currentViewState() == TodayStage::Preparing)
        setCurrentViewState(TodayStage::Start);
    showCurrentStage();
}

void TodayPage::showLoading()
{
    m_greeting->hide();
    m_list->hide();
    m_bottom->hide();
    m_settingsButton->hide();
    m_loading->show();
}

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
    if (currentViewState() != TodayStage::Day)
        return;
    m_isOnProcessSession = false;
    showButtons(false, true);
    // A burst of fetches gives one refresh, a second after the last of them.
    PerformScheduler &scheduler = PerformScheduler::shared();
    if (m_isRunningDelayRefresh)
        scheduler.cancel(this, kRefreshAction);
    m_isRunningDelayRefresh = true;
    scheduler.perform(this, kRefreshAction, 1.0, [this] { refreshFromFetchAction(); });
}

void TodayPage::refreshFromFetchAction()
{
    if (currentViewState() == TodayStage::Day && !resolveAddedThroughTodayPage()) {
        buildTodayTopLabel();
        buildDayItems();
        reloadRows();
    }
    m_isRunningDelayRefresh = false;
}

bool TodayPage::resolveAddedThroughTodayPage()
{
    JVAction &action = JVAction::shared();
    if (!JVMac::shared().addedThroughTodayPage()) {
        action.clearTempIdentifiersStorage();
        return false;
    }
    JVMac::shared().setAddedThroughTodayPage(false);
    const QStringList added = action.tempIdentifiersStorage();
    if (added.isEmpty())
        return false;
    for (const QString &identifier : added)
        m_day.appendTask(identifier);
    action.clearTempIdentifiersStorage();
    buildDayItems();
    reloadRows();
    return true;
}

void TodayPage::currentTodayDataChanged()
{
    QPointer<TodayPage> self(this);
    MainQueue::async([self] {
        if (!self)
            return;
        JVAction::shared().clearTempIdentifiersStorage();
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
    front->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F));
    connect(front, &QAction::triggered, this, &TodayPage::togglePinRequested);
    menu->addSeparator();
    if (currentViewState() == TodayStage::Finished)
        connect(menu->addAction(tr("Restart") + QStringLiteral(": ") + tr("Today")),
                &QAction::triggered, this, &TodayPage::restartDay);
    connect(menu->addAction(tr("Preferences")), &QAction::triggered, this,
            &TodayPage::openPreferences);
    return menu;
}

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
    if (m_settingsSheet)
        return;
    auto *sheet = new TodaySettingsSheet(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    m_settingsSheet = sheet;
    connect(sheet, &TodaySettingsSheet::closedWithChanges, this, [this] {
        emit settingsChanged();
        reloadPage();
    });
    sheet->open();
}

// --- texts

QString TodayPage::greetingText(int random, int hour)
{
    if (random >= 66)
        return tr("Welcome,");
    if (random >= 51)
        return tr("Good day,");
    if (random >= 36)
        return tr("Hi,");
    if (hour >= 6 && hour <= 10)
        return tr("Good Morning,");
    if (hour >= 11 && hour <= 17)
        return tr("Good Afternoon,");
    if (hour >= 18 && hour <= 21)
        return tr("Good Evening,");
    return tr("Welcome,");
}

QString TodayPage::closingText(int random)
{
    if (random <= 25)
        return tr("It was great.");
    if (random <= 50)
        return tr("Good job.");
    if (random <= 75)
        return tr("Well done.");
    return tr("Great day.");
}

QString TodayPage::userDisplayName()
{
    const QString name = nonEmptyText(SettingsKey::todayName);
    return name.isEmpty() ? tr("My Friend") : name;
}

int TodayPage::completedTodayCount() const
{
    const QDate today = Clock::today();
    int count = 0;
    for (const JVItem &task : tasksOfSettingList(SettingsKey::todayListIdentifier)) {
        if (task.isCompleted && task.completionDateInt != 0 &&
            fromReferenceSeconds(task.completionDateInt).toLocalTime().date() == today)
            ++count;
    }
    return count;
}

} // namespace jv
