// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefListsPane.h"

#include "PrefAppServices.h"
#include "PrefReorder.h"
#include "PrefRows.h"

#include "itemstore/JVDB.h"
#include "lists/SegmentedControl.h"
#include "model/JVUser.h"
#include "platform/Defaults.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace jv {

namespace {

// A new QPixmap has undefined contents, so it is filled before painting. The circle keeps one
// pixel free on each side for its smoothed edge. A calendar without a colour gets a grey dot.
QIcon dot(const std::optional<QString> &color)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(color.value_or(QStringLiteral("#808080"))));
    painter.drawEllipse(1, 1, 10, 10);
    return QIcon(pixmap);
}

// The source is added so that two lists with the same title from different sources can be told
// apart.
QString rowText(const calstore::Calendar &calendar)
{
    return calendar.source.title.isEmpty()
               ? calendar.title
               : calendar.title + QStringLiteral("  —  ") + calendar.source.title;
}

} // namespace

// --- the rules

PrefListsRules::Split PrefListsRules::split(const QStringList &hidden,
                                            const QMap<QString, QString> &calendarIdentifiers)
{
    // Stored exclusions are list identifiers, while the pane works with the calendar identifiers
    // of this device. With hidden {A, B} and a map of A to c1, `local` is {c1} and `otherDevice`
    // is {B}. B is kept as stored, so saveExclusions can write it back.
    Split result;
    for (const QString &identifier : hidden) {
        const auto found = calendarIdentifiers.constFind(identifier);
        if (found != calendarIdentifiers.constEnd())
            result.local.append(found.value());
        else
            result.otherDevice.append(identifier);
    }
    return result;
}

// A hidden list may always be toggled; a shown one may be hidden only while another is still
// shown. With lists {a, b} and a hidden, b gives false and a gives true. Hidden identifiers that
// are not in `allLists` don't count.
bool PrefListsRules::mayHide(const QStringList &allLists, const QStringList &hiddenLocal,
                             const QString &list)
{
    int shown = 0;
    for (const QString &identifier : allLists) {
        if (!hiddenLocal.contains(identifier))
            ++shown;
    }
    return hiddenLocal.contains(list) || shown > 1;
}

// Puts the new order into the places the shown lists already hold, so lists that are not shown
// keep their position. Old {a, x, b, c} with shown {c, a, b} gives {c, x, a, b}.
QStringList PrefListsRules::merged(const QStringList &oldOrder, const QStringList &shownOrder)
{
    const QSet<QString> shown(shownOrder.begin(), shownOrder.end());
    QStringList result = oldOrder;
    qsizetype next = 0;
    for (QString &identifier : result) {
        // The bound on `next` matters when the old order names a list twice: there are then more
        // places than shown lists, and the spare place keeps its old identifier.
        if (shown.contains(identifier) && next < shownOrder.size())
            identifier = shownOrder.at(next++);
    }
    // What found no place goes to the end: old {a, x} with shown {b, a} first becomes {b, x}, then
    // a is appended. The contains check keeps an identifier from being added twice.
    for (; next < shownOrder.size(); ++next) {
        if (!result.contains(shownOrder.at(next)))
            result.append(shownOrder.at(next));
    }
    return result;
}

// --- the pane

PrefListsPane::PrefListsPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PrefListsPane"));
    setWindowTitle(tr("Lists"));
    JVDB &store = JVDB::shared();
    // Row n of the table is entry n of one of these two lists, and setShown turns a row back into
    // a calendar that way. reloadLists therefore reads only the exclusions again and leaves these
    // as they are. Either may have no value, and its table is then empty.
    m_allRemindersLists = store.getAllRemindersLists();
    m_allEventCalendars = store.getAllEventCalendars();
    auto *layout = new QVBoxLayout(this);
    // As wide as the other tabs (and the window's opening size), whatever the rows need.
    layout->addItem(new QSpacerItem(600, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_segments = new SegmentedControl({tr("Lists"), tr("Calendars")}, false, this);
    m_segments->setObjectName(QStringLiteral("listsSegments"));
    m_segments->setSelected(0, true);
    auto *top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(m_segments);
    top->addStretch();
    layout->addLayout(top);
    m_table = new QListWidget(this);
    m_table->setObjectName(QStringLiteral("listsTable"));
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(m_table);
    auto *order = new QPushButton(tr("Edit") + QStringLiteral(": ") + tr("List Order"), this);
    order->setObjectName(QStringLiteral("listOrderButton"));
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(order);
    layout->addLayout(bottom);
    connect(m_segments, &SegmentedControl::activated, this, [this] { reloadLists(); });
    connect(order, &QPushButton::clicked, this, &PrefListsPane::listOrderButtonAction);
    connect(m_table, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        // itemChanged is also emitted when code sets the flags, check state or size of an item.
        // Without m_reloading, filling the table would save and upload the exclusions for every
        // row.
        if (!m_reloading)
            setShown(m_table->row(item), item->checkState() == Qt::Checked);
    });
    reloadLists();
}

bool PrefListsPane::showsCalendars() const
{
    // Relies on the order of the segments given in the constructor: 0 is Lists, 1 is Calendars.
    return m_segments->selectedSegment() == 1;
}

void PrefListsPane::reloadLists()
{
    JVDB &store = JVDB::shared();
    const JVDB::CalendarMaps &maps = store.calendarMaps();
    const PrefListsRules::Split lists =
        PrefListsRules::split(maps.excludedLists, maps.calendarIdentifiers);
    m_excludedLists = lists.local;
    m_otherDeviceExcludedLists = lists.otherDevice;
    const PrefListsRules::Split calendars =
        PrefListsRules::split(maps.excludedCalendars, maps.calendarIdentifiers);
    m_excludedCalendars = calendars.local;
    m_otherDeviceExcludedCalendars = calendars.otherDevice;
    m_showCalendars = store.hasSelectedEventCalendars();
    // With no event calendars selected, each one is put on the excluded list, so all boxes are
    // empty. Checking one then takes out just that one: of c1, c2 and c3, checking c2 leaves {c1,
    // c3} excluded.
    if (!m_showCalendars && m_allEventCalendars) {
        m_excludedCalendars.clear();
        for (const calstore::Calendar &calendar : std::as_const(*m_allEventCalendars))
            m_excludedCalendars.append(calendar.calendarIdentifier);
    }
    reloadTable();
}

void PrefListsPane::reloadTable()
{
    m_reloading = true;
    m_table->clear();
    const bool calendars = showsCalendars();
    const std::optional<QList<calstore::Calendar>> &rows =
        calendars ? m_allEventCalendars : m_allRemindersLists;
    const QStringList &hidden = calendars ? m_excludedCalendars : m_excludedLists;
    if (rows) {
        for (const calstore::Calendar &calendar : *rows) {
            auto *item = new QListWidgetItem(dot(calendar.color), rowText(calendar), m_table);
            // These replace the default flags, so a row can be checked but not selected, edited or
            // dragged.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(hidden.contains(calendar.calendarIdentifier) ? Qt::Unchecked
                                                                             : Qt::Checked);
            item->setSizeHint(QSize(0, 22));
        }
    }
    m_reloading = false;
}

// `row` belongs to the segment selected now. All calendars may be hidden, but one reminder list
// has to stay shown. A row out of range and the refused last list return early, without saving or
// uploading.
void PrefListsPane::setShown(int row, bool shown)
{
    if (showsCalendars()) {
        if (!m_allEventCalendars || row < 0 || row >= m_allEventCalendars->size())
            return;
        const QString id = m_allEventCalendars->at(row).calendarIdentifier;
        if (!m_excludedCalendars.contains(id) && !shown)
            m_excludedCalendars.append(id);
        else if (m_excludedCalendars.contains(id) && shown)
            m_excludedCalendars.removeOne(id);
    } else {
        if (!m_allRemindersLists || row < 0 || row >= m_allRemindersLists->size())
            return;
        const QString id = m_allRemindersLists->at(row).calendarIdentifier;
        if (m_excludedLists.contains(id)) {
            if (shown)
                m_excludedLists.removeOne(id);
        } else {
            QStringList all;
            for (const calstore::Calendar &calendar : std::as_const(*m_allRemindersLists))
                all.append(calendar.calendarIdentifier);
            // Both arguments hold calendar identifiers of this device. A list hidden only on
            // another device is in neither and can't affect the count of shown lists.
            if (!PrefListsRules::mayHide(all, m_excludedLists, id)) {
                // The last shown reminder list stays: its box is checked again.
                if (QListWidgetItem *item = m_table->item(row)) {
                    // setCheckState emits itemChanged before it returns, so the flag has to be set
                    // around it; otherwise setShown would be entered again for this row.
                    m_reloading = true;
                    item->setCheckState(Qt::Checked);
                    m_reloading = false;
                }
                return;
            }
            if (!shown)
                m_excludedLists.append(id);
        }
    }
    saveExclusions();
    PrefUploads::uploadLists();
}

void PrefListsPane::saveExclusions()
{
    JVDB &store = JVDB::shared();
    // The reverse of PrefListsRules::split: calendar identifiers become list identifiers again.
    // One without a list identifier is left out.
    const auto converted = [&store](const QStringList &calendarIdentifiers) {
        QStringList identifiers;
        for (const QString &identifier : calendarIdentifiers) {
            if (const std::optional<QString> list =
                    store.listIdentifierForCalendarIdentifier(identifier))
                identifiers.append(*list);
        }
        return identifiers;
    };
    // When the reminder lists or the calendars could not be read, their stored exclusions are left
    // alone. The identifiers of other devices are added back each time, since the store's list is
    // replaced and they would be lost.
    if (m_allRemindersLists)
        store.setExcludedLists(converted(m_excludedLists) + m_otherDeviceExcludedLists);
    if (m_allEventCalendars)
        store.setExcludedCalendars(converted(m_excludedCalendars) + m_otherDeviceExcludedCalendars);
    // The new exclusions are in the store before the caches are dropped and the data is refreshed,
    // so what is built again starts from them.
    store.deleteCacheFiles();
    store.clearCompletedTasksCache();
    store.removeExcludedListsFromOrder();
    store.saveLists();
    store.scheduleEventStoreRefresh();
    store.refreshData();
}

void PrefListsPane::listOrderButtonAction()
{
    // The sheet stores its own result in doneButtonAction, and open returns at once, so there is
    // nothing to read back here.
    auto *sheet = new PrefEditListOrderDialog(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    sheet->open();
}

// --- the list order sheet

PrefEditListOrderDialog::PrefEditListOrderDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PrefEditListOrderDialog"));
    setWindowTitle(tr("List Order"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    m_automatic = new QCheckBox(tr("Automatic"), this);
    m_automatic->setObjectName(QStringLiteral("automaticCheck"));
    layout->addWidget(m_automatic);
    m_table = new PrefReorderList(QStringLiteral("jorvane.listOrder"), this);
    m_table->setObjectName(QStringLiteral("listOrderTable"));
    layout->addWidget(m_table);
    auto *done = new QPushButton(tr("Done"), this);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setDefault(true);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(done);
    layout->addLayout(bottom);
    connect(done, &QPushButton::clicked, this, &PrefEditListOrderDialog::doneButtonAction);
    // `clicked` is emitted for the user only, not for setChecked. With `toggled`, showing the
    // stored setting at the end of the constructor would write it back and mark the sheet as
    // changed.
    connect(m_automatic, &QCheckBox::clicked, this, &PrefEditListOrderDialog::checkButtonAction);
    connect(m_table, &PrefReorderList::rowsDropped, this, [this](const QList<int> &rows, int gap) {
        // m_lists is the order that counts, and the table is only drawn from it. So the move is
        // made there and the table filled again.
        PrefReorder::move(m_lists, rows, gap);
        m_changed = true;
        reloadTable();
    });

    JVDB &store = JVDB::shared();
    if (store.hasSelectedRemindersLists() || store.getAllRemindersLists()) {
        QList<calstore::Calendar> candidates;
        if (const std::optional<CalendarSelection> selected = store.selectedRemindersLists())
            candidates = selected->resolve(
                store.getAllRemindersLists().value_or(QList<calstore::Calendar>()));
        // All lists are used both when nothing is selected and when the selection matches none of
        // the present lists.
        if (candidates.isEmpty())
            candidates = store.getAllRemindersLists().value_or(QList<calstore::Calendar>());
        const QStringList order = store.refreshListOrder();
        const QMap<QString, QString> &map = store.calendarMaps().calendarIdentifiers;
        // Walking the stored order, not the candidates, is what sorts m_lists. With order {A, B,
        // C}, A mapped to c1, C to c3 and candidates {c3, c1}, the result is {c1, c3}: B has no
        // calendar here and is skipped. A candidate that the order does not name is not listed.
        for (const QString &identifier : order) {
            const auto found = map.constFind(identifier);
            if (found == map.constEnd())
                continue;
            for (const calstore::Calendar &calendar : std::as_const(candidates)) {
                if (calendar.calendarIdentifier == found.value()) {
                    m_lists.append(calendar);
                    break;
                }
            }
        }
    }
    // Has to come before reloadTable, which reads the check box to decide whether there are rows
    // to show.
    m_automatic->setChecked(JVUser::shared().boolValue(SettingsKey::automaticListOrder));
    reloadTable();
}

// An automatic order shows no rows, so nothing can be dragged. m_lists is kept, and unchecking the
// box brings the rows back with the moves made before.
void PrefEditListOrderDialog::reloadTable()
{
    m_table->clear();
    if (m_automatic->isChecked())
        return;
    for (const calstore::Calendar &calendar : std::as_const(m_lists)) {
        auto *item = new QListWidgetItem(dot(calendar.color), calendar.title, m_table);
        item->setSizeHint(QSize(0, 22));
    }
}

// The setting is stored at the click, while a moved row waits for Done. Closing the sheet in
// another way keeps the check box setting and drops the moves.
void PrefEditListOrderDialog::checkButtonAction()
{
    JVUser::shared().setValue(SettingsKey::automaticListOrder, m_automatic->isChecked());
    m_changed = true;
    reloadTable();
}

void PrefEditListOrderDialog::doneButtonAction()
{
    if (m_changed) {
        JVDB &store = JVDB::shared();
        QStringList shown;
        for (const calstore::Calendar &calendar : std::as_const(m_lists)) {
            if (const std::optional<QString> list =
                    store.listIdentifierForCalendarIdentifier(calendar.calendarIdentifier))
                shown.append(*list);
        }
        // `shown` holds only the lists of this sheet, so it is merged into the stored order and
        // does not replace it; otherwise hidden lists and those of other devices would lose their
        // places.
        store.setListOrder(PrefListsRules::merged(store.listOrder(), shown));
        // The order is set in the store in either case; only saveLists and the upload depend on
        // v3AutoSync.
        if (JVUser::shared().boolValue(SettingsKey::v3AutoSync)) {
            store.saveLists();
            PrefUploads::uploadLists();
        }
    }
    accept();
}

} // namespace jv
