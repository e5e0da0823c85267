// SPDX-License-Identifier: GPL-3.0-or-later

#include "editors/NewEventSheet.h"
#include "editors/DateFieldWidth.h"
#include "editors/PopoverDateRules.h"
#include "model/SettingsKeys.h"

#include "editors/PopoverDateRules.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/StoreBridge.h"
#include "model/JVUser.h"
#include "platform/Clock.h"
#include "storewriter/StoreWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

namespace {

// Collects a new event's details and writes them to the calendar store. setup() fills the calendar
// list and computes m_range, which showRange() copies into the fields; an edit goes back through
// NewEventTimes into m_range and is shown again, with m_showing stopping the loop. m_calendars
// runs parallel to the combo box, so the current index picks the calendar. addEvent() reads the
// fields, and a refused save leaves the sheet open.
QIcon calendarDot(const calstore::Calendar &calendar)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A calendar without a colour gets the fallback one. The circle stays a pixel inside the
    // pixmap, so its smoothed edge is not cut off.
    painter.setBrush(QColor(calendar.color.value_or(QStringLiteral("#27455f"))));
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    return QIcon(pixmap);
}

QString label(const QString &text)
{
    return text + QStringLiteral(": ");
}

} // namespace

// Only builds and connects the widgets; the dates and the calendar list stay unfilled until
// setup().
NewEventSheet::NewEventSheet(JVData &data, QWidget *parent)
    : QDialog(parent)
    , m_data(data)
    , m_heading(new QLabel(tr("Add New Event"), this))
    , m_title(new QLineEdit(this))
    , m_allDay(new QCheckBox(this))
    , m_start(new QDateTimeEdit(this))
    , m_end(new QDateTimeEdit(this))
    , m_calendar(new QComboBox(this))
    , m_notice(new QLabel(this))
    , m_add(new QPushButton(tr("Add"), this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    // A default for an opener that sets no date; a target set later takes effect only if it is
    // there before setup().
    targetDate = Clock::currentDateTime();
    setWindowModality(Qt::WindowModal);
    setWindowTitle(tr("Add New Event"));
    QFont detailFont = font();
    detailFont.setPixelSize(JVUser::shared().integer(SettingsKey::v3DetailFontSizeMac) < 13 ? 13
                                                                                            : 15);
    QFont headingFont = font();
    headingFont.setBold(true);
    m_heading->setFont(headingFont);
    m_title->setPlaceholderText(tr("Title"));
    // The casts give the braced list one element type, which the loop needs.
    for (QWidget *field : {static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_start),
                           static_cast<QWidget *>(m_end), static_cast<QWidget *>(m_calendar)})
        field->setFont(detailFont);
    m_start->setCalendarPopup(true);
    m_end->setCalendarPopup(true);
    m_start->installEventFilter(this);
    m_end->installEventFilter(this);
    m_notice->setWordWrap(true);
    m_notice->setVisible(false);
    m_add->setDefault(true);
    m_add->setFont(detailFont);
    m_cancel->setFont(detailFont);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_title);
    auto *form = new QFormLayout;
    form->addRow(label(tr("All-Day")), m_allDay);
    form->addRow(label(tr("Start Date")), m_start);
    form->addRow(label(tr("End Date")), m_end);
    form->addRow(label(tr("Calendar")), m_calendar);
    layout->addLayout(form);
    layout->addWidget(m_notice);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_add);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(m_add, &QPushButton::clicked, this, &NewEventSheet::addEvent);
    connect(m_title, &QLineEdit::returnPressed, this, &NewEventSheet::addEvent);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Switching all-day off can move the end: a range from 8:00 to 8:00 becomes 8:00 to 9:00. This
    // handler does not look at m_showing, so setup() blocks the signal instead.
    connect(m_allDay, &QCheckBox::toggled, this, [this](bool on) {
        m_range = NewEventTimes::allDayChanged(m_range, on);
        showRange();
    });
    // Every change of a field, typed or picked in its calendar, keeps the start before the end.
    connect(m_start, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &value) {
        // Writes by showRange() arrive here too; taken as edits, they would call showRange() again
        // before it is done.
        if (m_showing)
            return;
        m_range.start = value;
        // The end moves only when the start reaches it: with an end of 9:00, a start of 10:00
        // gives 10:00 to 11:00, or an equal start and end for an all-day event.
        m_range = NewEventTimes::startChanged(m_range);
        showRange();
    });
    connect(m_end, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime &value) {
        if (m_showing)
            return;
        m_range.end = value;
        // The mirror case moves the start: with a start of 8:00, an end of 7:00 gives 6:00 to
        // 7:00.
        m_range = NewEventTimes::endChanged(m_range);
        showRange();
    });
}

// Return or Enter in a date field takes the date typed so far and stays in the field: the field
// would otherwise pass the key on to the dialog, whose default button adds the event before
// the user reached the end or the calendar.
bool NewEventSheet::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_start || watched == m_end) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Taking the typed text can emit dateTimeChanged, so the range rules run before the
            // key is swallowed.
            static_cast<QDateTimeEdit *>(watched)->interpretText();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void NewEventSheet::setup()
{
    setupCalendarSelection();
    m_range =
        NewEventTimes::initial(targetDate, targetAllDay, targetExactTime, Clock::currentDateTime());
    {
        // m_range already accounts for the flag, so the toggled handler must not run on it again.
        const QSignalBlocker blocker(m_allDay);
        m_allDay->setChecked(m_range.allDay);
    }
    showRange();
    m_title->setFocus();
}

void NewEventSheet::setDateOnly(bool dateOnly)
{
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    if (!dateOnly)
        format += QStringLiteral(" ") + PopoverDateRules::timeFormat(locale);
    m_start->setDisplayFormat(format);
    m_end->setDisplayFormat(format);
    DateFieldWidth::fit(*m_start);
    DateFieldWidth::fit(*m_end);
}

void NewEventSheet::showRange()
{
    // Raised before the formats change as well as the values, since either can emit
    // dateTimeChanged. m_range is only read here.
    m_showing = true;
    setDateOnly(m_range.allDay);
    m_start->setDateTime(m_range.start);
    m_end->setDateTime(m_range.end);
    m_showing = false;
}

void NewEventSheet::setupCalendarSelection()
{
    // Both lists are emptied together because an entry's position is its index in m_calendars.
    m_calendar->clear();
    m_calendars.clear();
    JVDB &db = JVDB::shared();
    // A failed read counts as no calendars and ends in the notice below.
    const QList<calstore::Calendar> every =
        db.getAllEventCalendars().value_or(QList<calstore::Calendar>());
    QList<calstore::Calendar> source;
    if (const std::optional<CalendarSelection> selected = db.selectedEventCalendars())
        source = selected->resolve(every);
    // A selection that resolves to nothing falls back to every calendar. This comes before the
    // filter for writable ones, so a selection of only read-only calendars still leaves the list
    // empty.
    if (source.isEmpty())
        source = every;
    for (const calstore::Calendar &calendar : std::as_const(source)) {
        if (!calendar.allowsContentModifications || calendar.isSubscribed)
            continue;
        // The size before the append is the index the calendar is about to get.
        m_calendar->addItem(calendarDot(calendar), calendar.title, int(m_calendars.size()));
        m_calendars << calendar;
    }
    const auto indexOf = [this](const QString &identifier) {
        for (int i = 0; i < m_calendars.size(); ++i)
            if (m_calendars.at(i).calendarIdentifier == identifier)
                return i;
        // Happens for a calendar left out above, such as a default one that is read-only or not
        // selected.
        return -1;
    };

    int selected = -1;
    calstore::CalendarStore *store = StoreBridge::shared().eventStore();
    const std::optional<calstore::Calendar> defaultCalendar =
        store ? store->defaultCalendarForNewEvents() : std::nullopt;
    if (defaultCalendar)
        selected = indexOf(defaultCalendar->calendarIdentifier);
    // A smart list that names event calendars, none of them the default one, brings its
    // first calendar forward.
    const std::optional<List> &list = m_data.currentList();
    // A list that excludes the calendars it names does not count here, and without a default
    // calendar there is nothing to compare.
    if (list && list->eventCalendars && !list->eventCalendars->isEmpty() && !list->excludeLists &&
        defaultCalendar) {
        // The list holds list identifiers, so the default calendar's own identifier has to be
        // translated before the lookup.
        const std::optional<QString> listIdentifier =
            db.listIdentifierForCalendarIdentifier(defaultCalendar->calendarIdentifier);
        if (listIdentifier && !list->eventCalendars->contains(*listIdentifier)) {
            const QString first = list->eventCalendars->first();
            if (!first.isEmpty())
                if (const std::optional<calstore::Calendar> calendar =
                        db.eventCalendarForIdentifier(first)) {
                    const int index = indexOf(calendar->calendarIdentifier);
                    // If the list's first calendar is not among the entries, the default stays
                    // selected.
                    if (index >= 0)
                        selected = index;
                }
        }
    }
    // The first entry stands in when no default was found; -1 remains only for an empty list.
    if (selected < 0 && !m_calendars.isEmpty())
        selected = 0;
    m_calendar->setCurrentIndex(selected);

    const bool writable = !m_calendars.isEmpty();
    m_add->setEnabled(writable);
    m_calendar->setEnabled(writable);
    // setup() can run again on the same sheet, so a notice from an earlier run is hidden once a
    // writable calendar exists.
    if (!writable)
        showNotice(tr("There is no calendar that accepts new events."));
    else
        m_notice->setVisible(false);
}

void NewEventSheet::showNotice(const QString &text)
{
    m_notice->setText(text);
    m_notice->setVisible(true);
}

bool NewEventSheet::addEvent()
{
    const QString title = m_title->text();
    calstore::CalendarStore *store = StoreBridge::shared().eventStore();
    const int index = m_calendar->currentIndex();
    // Without a store the sheet also closes, even with a title entered: true tells the caller that
    // the sheet is closed, not that an event exists.
    if (title.isEmpty() || !store) {
        reject();
        return true;
    }
    // Return in the title calls this directly, even while Add is disabled, so an empty calendar
    // list has to be caught here.
    if (index < 0 || index >= m_calendars.size())
        return false;

    calstore::Event event;
    event.title = title;
    event.calendarIdentifier = m_calendars.at(index).calendarIdentifier;
    event.isAllDay = m_allDay->isChecked();
    event.startDate = m_start->dateTime();
    event.endDate = m_end->dateTime();
    // Both calls come before the save, so they are made even when it fails.
    JVDB::shared().scheduleEventStoreRefresh();
    JVDB::shared().markDirectWrite();
    const calstore::StoreResult result = store->saveEvent(event, calstore::Span::ThisEvent, true);
    if (!result.ok()) {
        // A failed commit leaves nothing staged; the user's input stays in the sheet.
        qWarning("%s", qPrintable(result.description));
        StoreWriter::shared().showEventStoreFailedAlert();
        showNotice(tr("The event could not be saved: %1").arg(result.description));
        return false;
    }
    // The event was built without an item identifier, so it is read after the save, and before
    // accept() so that whoever handles the closing can use it.
    m_addedIdentifier = event.calendarItemIdentifier;
    accept();
    return true;
}

} // namespace jv
