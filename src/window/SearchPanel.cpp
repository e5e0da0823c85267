// SPDX-License-Identifier: GPL-3.0-or-later

#include "window/SearchPanel.h"

#include "compute/EventConditions.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/NotificationNames.h"
#include "platform/DateConversion.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "window/SearchPlacement.h"
#include "window/SearchResultDelegate.h"
#include "window/SearchResultsModel.h"
#include "window/SidebarNotifications.h"
#include "window/SymbolIcons.h"

#include <QApplication>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThreadPool>
#include <QVBoxLayout>

namespace jv {

namespace {

// A frameless search dialog copies the store's lists, tasks and events into m_sources on the main
// thread and matches them on a pool thread. Typing starts a search on the copies at hand, while a
// change of range or a signal from the store reloads them first. Results come back through a
// queued call and reach the model only when their generation is still the latest. Opening an item
// or a list with an identifier posts a notification, and the dialog closes.
const QString kSearchRangeGlobal = QStringLiteral("searchRangeGlobal");

// Lightness runs from 0 to 255, so the darker half of the scale counts as dark.
bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

} // namespace

// The widgets are built first, then the signals connected, then the stored range and sort orders
// read. The sources are loaded last because their content depends on the range.
SearchPanel::SearchPanel(JVData &data, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_data(data)
    , m_model(new SearchResultsModel(data, this))
    , m_delegate(new SearchResultDelegate(this))
{
    setObjectName(QStringLiteral("searchPanel"));
    // With one thread at most one search runs at a time, and later ones queue behind it.
    m_pool.setMaxThreadCount(1);
    setWindowTitle(tr("Search"));
    // The corners outside the rounded rectangle drawn in paintEvent stay see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    // The panel is still hidden, so Qt holds the resize event back until it is shown. resizeEvent
    // uses m_results, which does not exist yet at this point.
    resize(420, 460);

    m_field = new QLineEdit(this);
    m_field->setPlaceholderText(tr("Search"));
    m_field->setClearButtonEnabled(true);
    // The filter sees Tab, Down, Return and Escape before the field does; otherwise Tab would
    // follow the normal focus chain.
    m_field->installEventFilter(this);

    m_range = new QButtonGroup(this);
    auto *allButton = new QPushButton(tr("All"), this);
    m_currentListButton = new QPushButton(tr("Current List"), this);
    for (QPushButton *button : {allButton, m_currentListButton}) {
        button->setCheckable(true);
        button->setFlat(true);
        // Clicking a range button leaves the keyboard focus where it was, so typing can go on.
        button->setFocusPolicy(Qt::NoFocus);
    }
    // The ids carry meaning: 0 is the whole store, 1 the current list. The idClicked handler and
    // setRangeGlobal rely on them.
    m_range->addButton(allButton, 0);
    m_range->addButton(m_currentListButton, 1);

    m_results = new QListView(this);
    m_results->setModel(m_model);
    m_results->setItemDelegate(m_delegate);
    m_results->setSelectionMode(QAbstractItemView::SingleSelection);
    m_results->setFrameShape(QFrame::NoFrame);
    m_results->setUniformItemSizes(false);
    m_results->installEventFilter(this);
    m_delegate->listDelegate().setOptions(SidebarListDelegate::optionsFromSettings());

    m_placeholder = new QLabel(this);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setPixmap(SymbolIcons::icon(QStringLiteral("search")).pixmap(64, 64));

    m_close = new QPushButton(tr("Close"), this);
    m_close->setFocusPolicy(Qt::NoFocus);

    auto *rangeRow = new QHBoxLayout;
    rangeRow->addWidget(allButton);
    rangeRow->addWidget(m_currentListButton);
    rangeRow->addStretch(1);
    rangeRow->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_field);
    layout->addLayout(rangeRow);
    // The list and the placeholder share this space. updateEmptyState shows exactly one of them,
    // and the hidden one takes no room.
    layout->addWidget(m_results, 1);
    layout->addWidget(m_placeholder, 1);

    connect(m_field, &QLineEdit::textChanged, this, [this] {
        // Changed text counts as a new search, which saveRecentSearch may record again.
        m_recentSearchSaved = false;
        startSearch();
    });
    connect(m_range, &QButtonGroup::idClicked, this, [this](int id) { setRangeGlobal(id == 0); });
    connect(m_close, &QPushButton::clicked, this, &SearchPanel::closePanel);
    connect(m_results, &QListView::doubleClicked, this, &SearchPanel::openSelectedResult);
    connect(&JVDB::shared(), &JVDB::tasksPublished, this, [this] {
        refreshRangeLabel();
        reloadSourcesAndSearch();
    });
    connect(&JVDB::shared(), &JVDB::listsRefreshed, this, [this] {
        refreshRangeLabel();
        reloadSourcesAndSearch();
    });

    refreshRangeLabel();
    m_rangeGlobal = Defaults::standard().boolForKey(kSearchRangeGlobal);
    // Checking a button from code does not emit idClicked, so the stored setting is not written
    // back and no search starts.
    m_range->button(m_rangeGlobal ? 0 : 1)->setChecked(true);
    // The open items by date, then title; the completed ones by their completion, latest first.
    for (const char *key : {"dateA", "alphabetA"}) {
        if (auto descriptor = sortDescriptorForKey(QString::fromLatin1(key), nullptr))
            m_sources.openOrder << *descriptor;
    }
    for (const char *key : {"completed", "completionDateB"}) {
        if (auto descriptor = sortDescriptorForKey(QString::fromLatin1(key), nullptr))
            m_sources.completedOrder << *descriptor;
    }
    updateEmptyState();
    // No search is needed here: the field is empty, and an empty text finds nothing.
    loadSourceArrays();
    m_field->setFocus();
}

SearchPanel::~SearchPanel() = default;

// Blocks in a modal event loop until the panel is done and returns its result code. An anchor
// outside every screen uses the parent's screen, or the primary one without a parent.
int SearchPanel::presentAt(const QPoint &anchor)
{
    QScreen *screen = QGuiApplication::screenAt(anchor);
    if (!screen)
        screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(SearchPlacement::topLeft(anchor, size(), screen->availableGeometry()));
    else
        move(anchor);
    m_field->setFocus();
    return exec();
}

// Without a current list, or with one that has no title, the button keeps the text it already has.
void SearchPanel::refreshRangeLabel()
{
    const std::optional<List> &current = m_data.currentList();
    if (current && current->title)
        m_currentListButton->setText(*current->title);
}

void SearchPanel::setRangeGlobal(bool global)
{
    m_rangeGlobal = global;
    m_range->button(global ? 0 : 1)->setChecked(true);
    Defaults::standard().setBool(kSearchRangeGlobal, global);
    reloadSourcesAndSearch();
}

// Takes the whole store first and narrows it only when the range is the current list and there is
// one. Must run on the main thread, as the worker sees nothing but copies of m_sources.
void SearchPanel::loadSourceArrays()
{
    JVDB &store = JVDB::shared();
    m_sources.tasks = store.tasksArray();
    m_sources.events = store.eventsArray();
    m_sources.lists = store.listsArray();
    const std::optional<QDateTime> &today = m_data.today();
    // When today is unknown the value stays empty, and the search then puts every matching event
    // among the past ones.
    m_sources.todaySeconds =
        today ? std::optional<qint64>(toReferenceSeconds(*today)) : std::nullopt;
    const std::optional<List> &current = m_data.currentList();
    if (m_rangeGlobal || !current)
        return;
    // Within one list only its tasks and events are searched, so no list can turn up as a result.
    m_sources.lists.clear();
    if (!current->identifier)
        return;
    // If the store returns no array for the list, the tasks assigned above stay in place.
    if (const std::optional<QList<JVItem>> tasks =
            store.tasksForListIdentifier(*current->identifier))
        m_sources.tasks = *tasks;
    m_sources.events = EventConditions::eventsForList(*current, false);
}

void SearchPanel::reloadSourcesAndSearch()
{
    loadSourceArrays();
    startSearch();
}

// Each call takes a new generation number and hands the worker its own copies of text and sources.
// The copies share the fold indexes by pointer, so the next key typed need not fold the same texts
// again.
void SearchPanel::startSearch()
{
    const quint64 generation = ++m_generation;
    const QString text = m_field->text();
    const SearchSources sources = m_sources;
    QPointer<SearchPanel> panel(this);
    m_pool.start([panel, generation, text, sources] {
        SearchResults results = SearchMatcher::search(text, sources);
        // The call is queued to qApp because the panel may be gone by then. The QPointer is tested
        // only on the main thread, where the panel is also destroyed, so it cannot vanish between
        // test and use.
        QMetaObject::invokeMethod(
            qApp,
            [panel, generation, results = std::move(results)] {
                if (panel)
                    panel->applySearchResults(generation, results);
            },
            Qt::QueuedConnection);
    });
}

// Typing "a" and then "ab" starts generations 1 and 2; when the answer of 1 arrives after that,
// m_generation is 2 and it is dropped.
void SearchPanel::applySearchResults(quint64 generation, const SearchResults &results)
{
    // Searches may finish out of order: an older one never replaces a newer one's results.
    if (generation != m_generation)
        return;
    // The model must hold the new rows first, since updateEmptyState counts them.
    m_model->setResults(results);
    updateEmptyState();
}

void SearchPanel::updateEmptyState()
{
    const bool empty = m_model->rowCount() == 0;
    m_placeholder->setVisible(empty);
    m_results->setVisible(!empty);
}

void SearchPanel::focusResults()
{
    m_results->setFocus();
    // An existing selection is kept. Otherwise the first row becomes current and thereby selected,
    // so Return has something to open.
    if (m_model->rowCount() > 0 && !m_results->selectionModel()->hasSelection())
        m_results->setCurrentIndex(m_model->index(0));
}

// Trimming only decides whether the text is blank; the text itself is saved with its blanks. The
// flag limits saving to once until the text changes.
void SearchPanel::saveRecentSearch()
{
    const QString text = m_field->text();
    QString trimmed = text;
    while (!trimmed.isEmpty() &&
           (trimmed.front() == QLatin1Char(' ') || trimmed.front() == QLatin1Char('\t')))
        trimmed.remove(0, 1);
    while (!trimmed.isEmpty() &&
           (trimmed.back() == QLatin1Char(' ') || trimmed.back() == QLatin1Char('\t')))
        trimmed.chop(1);
    if (trimmed.isEmpty() || m_recentSearchSaved)
        return;
    m_recentSearchSaved = true;
    const std::optional<List> current = m_data.currentList();
    // The list is passed only when the search was limited to it, null otherwise. The pointer
    // refers to the local copy and is valid just for this call.
    m_data.addRecentSearchList(text, !m_rangeGlobal && current ? &*current : nullptr);
}

// Without a selection nothing happens and the panel stays open.
void SearchPanel::openSelectedResult()
{
    const QModelIndexList selected = m_results->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int row = selected.first().row();
    NotificationCenter &center = NotificationCenter::defaultCenter();
    if (const JVItem *found = m_model->itemAt(row)) {
        // The copy keeps the item usable even if the model's results are replaced while the calls
        // below run.
        const JVItem item = *found;
        saveRecentSearch();
        const ViewState &state = m_data.viewState();
        // Tasks are looked up among the view's items and events among all its items. The answer
        // picks the notification, so receivers can tell an item already in view from one that is
        // not.
        const bool shown = item.isTask ? state.currentListItems().contains(item)
                                       : state.currentListAllItems().contains(item);
        center.post(QString(shown ? SidebarNotifications::RemindersSelected
                                  : SidebarNotifications::RemindersSelectedFromSearch),
                    nullptr, {{QStringLiteral("item"), QVariant::fromValue(item)}});
    } else if (const List *list = m_model->listAt(row)) {
        if (list->identifier)
            center.post(QString(NotificationNames::SelectCertainList), nullptr,
                        {{QStringLiteral("listIdentifier"), *list->identifier}});
    } else {
        return;
    }
    closePanel();
}

// Both opening a result and dismissing by key or button end here with Accepted, so the value
// presentAt returns does not tell them apart.
void SearchPanel::closePanel()
{
    done(QDialog::Accepted);
}

// Returning true keeps a key from the watched widget. Keys not listed pass through, so typing in
// the field and moving through the results work as usual.
bool SearchPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == m_field) {
        switch (key->key()) {
        case Qt::Key_Down:
        case Qt::Key_Tab:
            focusResults();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            openSelectedResult();
            return true;
        case Qt::Key_Escape:
            closePanel();
            return true;
        default:
            break;
        }
    } else if (watched == m_results) {
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            openSelectedResult();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            m_field->setFocus();
            return true;
        case Qt::Key_Escape:
            closePanel();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Receives keys the focused child left unhandled. QDialog's own handler is never called, so Escape
// goes through closePanel and ends with Accepted instead of a rejection.
void SearchPanel::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        openSelectedResult();
        return;
    case Qt::Key_Tab:
        m_field->setFocus();
        return;
    case Qt::Key_Escape:
        closePanel();
        return;
    default:
        event->accept();
    }
}

// Draws the whole background, since a translucent window gets none from Qt.
void SearchPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isDark(palette()) ? QColor(50, 50, 50) : QColor(236, 236, 236));
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

void SearchPanel::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Lays the rows out again so that their sizes are worked out for the new width.
    m_results->doItemsLayout();
}

} // namespace jv
