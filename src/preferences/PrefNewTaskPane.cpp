// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefNewTaskPane.h"

#include "PrefForm.h"
#include "PrefNewTaskRules.h"
#include "PrefNewTaskSheets.h"
#include "PrefRows.h"
#include "PrefSheet.h"
#include "PrefSnippetsDialog.h"
#include "PrefTemplatesDialog.h"
#include "editors/RelativeDateTimeSheet.h"

#include "itemstore/JVDB.h"
#include "lists/ListIconImages.h"
#include "model/JVUser.h"
#include "platform/Defaults.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

namespace {

using namespace PrefNewTaskRules;

// The dot before each list of the pop-up, black on transparent until tinted.
QPixmap menuItemDot()
{
    QPixmap dot(12, 12);
    // A new pixmap starts with undefined pixels, so it is cleared first; otherwise the corners
    // around the circle could show garbage.
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The 10 pixel circle sits one pixel inside the 12 pixel square, which leaves room for its
    // smoothed edge.
    painter.drawEllipse(QRectF(1, 1, 10, 10));
    return dot;
}

// The two entries of `values` stand for the box cleared and the box checked, in that order. A
// write is followed by an upload of the shared settings.
PrefRow addAlertRow()
{
    PrefRow row;
    row.name = QStringLiteral("addAlertButton");
    row.caption = PrefNewTaskPane::tr("Add Alert when Due Date is Set");
    row.control = PrefControl::CheckBox;
    row.keys = {{SettingsKey::alertMatchDueDate, {}}};
    row.values = {{false}, {true}};
    row.afterWrite = [] { PrefRows::uploadOthers(); };
    return row;
}

// `items` and `values` run in parallel: "Next Hour" is stored as 0 and "No Time" as 1, so a new
// entry has to be added to both at the same position.
PrefRow dueTimeRow()
{
    PrefRow row;
    row.name = QStringLiteral("dueTimeButton");
    row.caption = PrefNewTaskPane::tr("Due Time when Due Date is Set");
    row.items = {PrefNewTaskPane::tr("Next Hour"), PrefNewTaskPane::tr("No Time")};
    row.keys = {{SettingsKey::dueTimeWhenAddingDueDate, {}}};
    row.values = {{0}, {1}};
    // Anything but 1 is the next hour.
    row.show = [](const QVariantList &stored) { return stored.value(0).toInt() == 1 ? 1 : 0; };
    // The settings are synchronized before the upload is requested; keep the two calls in this
    // order.
    row.afterWrite = [] {
        JVUser::shared().defaults().synchronize();
        PrefRows::uploadOthers();
    };
    return row;
}

} // namespace

// Builds the form with its two plain rows, then inserts the other rows around them by position.
// The summaries are filled last because they need the loaded defaults, and the date rows are shown
// or hidden at the very end because that needs the finished form and the start date row.
PrefNewTaskPane::PrefNewTaskPane(QWidget *parent)
    : QWidget(parent)
    , m_snippetsDescription(new QLabel(this))
    , m_templatesDescription(new QLabel(this))
    , m_contextualDescription(new QLabel(this))
    , m_startDateDescription(new QLabel(this))
    , m_dueDateDescription(new QLabel(this))
    , m_alertDateDescription(new QLabel(this))
    , m_listButton(new QComboBox(this))
{
    setObjectName(QStringLiteral("PrefNewTaskPane"));
    setWindowTitle(tr("New Task"));
    // This copy is what the date sheets and the list pop-up change and write back whole. It has to
    // be loaded before any summary is refreshed.
    m_newTaskDefault = PrefNewTaskRules::read();

    auto *layout = new QVBoxLayout(this);
    m_form = new PrefForm({addAlertRow(), dueTimeRow()}, PrefForm::Writes::Immediately, this);
    layout->addWidget(m_form);
    layout->addStretch();
    QFormLayout *grid = m_form->formLayout();

    // A value with an Edit button beside it.
    const auto edited = [this](QLabel *value, const char *valueName, const char *buttonName,
                               std::function<void()> open) {
        // Puts the label and its button into one holder widget. The holder becomes the field of
        // the form row, so hiding it by way of the layout hides label, button and caption
        // together.
        value->setObjectName(QLatin1String(valueName));
        auto *holder = new QWidget(this);
        auto *line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(value);
        auto *button = new QPushButton(tr("Edit"), holder);
        button->setObjectName(QLatin1String(buttonName));
        connect(button, &QPushButton::clicked, this, std::move(open));
        line->addWidget(button);
        line->addStretch();
        return holder;
    };

    // Counts the position at which the next row goes in. Rows inserted here push the form's own
    // two rows down, so the order of these calls is the order on screen.
    int at = 0;
    grid->insertRow(at++, PrefRows::caption(tr("Text Snippets")),
                    edited(m_snippetsDescription, "snippetsDescription", "snippetsButton",
                           [this] { openSnippets(); }));
    grid->insertRow(at++, PrefRows::caption(tr("Templates")),
                    edited(m_templatesDescription, "templatesDescription", "templatesButton",
                           [this] { openTemplates(); }));
    grid->insertRow(at++, PrefRows::caption(tr("Contextual")),
                    edited(m_contextualDescription, "contextualDescription", "contextualButton",
                           [this] { openContextual(); }));
    auto *heading = new QLabel(tr("Default"), this);
    heading->setObjectName(QStringLiteral("defaultLabel"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->insertRow(at++, heading);
    m_listButton->setObjectName(QStringLiteral("listButton"));
    grid->insertRow(at++, PrefRows::caption(tr("List")), m_listButton);
    m_startDateRow = edited(m_startDateDescription, "startDateDescription", "startDateButton",
                            [this] { openRelativeDate(StartDate); });
    grid->insertRow(at++, PrefRows::caption(tr("Start Date")), m_startDateRow);
    grid->insertRow(at++, PrefRows::caption(tr("Due Date")),
                    edited(m_dueDateDescription, "dueDateDescription", "dueDateButton",
                           [this] { openRelativeDate(DueDate); }));
    // Seven rows, 0 to 6, now stand before the form's own first row, which has moved to position
    // 7. Skipping it puts the alert time at 8, between that row and the due time row, which ends
    // up at 9. A row inserted above must advance the counter too, or this step skips the wrong
    // one.
    ++at; // the add-alert row
    grid->insertRow(at++, PrefRows::caption(tr("Alert Time for No Timed Task")),
                    edited(m_alertDateDescription, "alertDateDescription", "alertDateButton",
                           [this] { openRelativeDate(Alert); }));
    auto *addMore = new QPushButton(tr("Edit"), this);
    addMore->setObjectName(QStringLiteral("addMoreButton"));
    connect(addMore, &QPushButton::clicked, this, &PrefNewTaskPane::openAddMore);
    auto *addMoreHolder = new QWidget(this);
    auto *addMoreLine = new QHBoxLayout(addMoreHolder);
    addMoreLine->setContentsMargins(0, 0, 0, 0);
    addMoreLine->addWidget(addMore);
    addMoreLine->addStretch();
    // Appended rather than inserted, so it lands after the due time row.
    grid->addRow(PrefRows::caption(tr("Add More")), addMoreHolder);

    refreshSnippetsDescription();
    refreshTemplatesDescription();
    refreshContextualDescription();
    refreshStartDateDescription();
    refreshDueDateDescription();
    refreshAlertTimeDescription();
    fillListButton();
    // `activated` fires only when the user picks an entry, so setting the current entry from code
    // while filling the pop-up writes and uploads nothing.
    connect(m_listButton, &QComboBox::activated, this, &PrefNewTaskPane::listButtonAction);
    refreshDateRows();
}

// Works on the whole row that holds the field, caption included. Calling hide on the field alone
// would leave its caption standing.
void PrefNewTaskPane::setRowShown(QWidget *field, bool shown)
{
    m_form->formLayout()->setRowVisible(field, shown);
}

// The simple date type wins over the start date setting: with both on, the start date row and the
// add-alert row are hidden. With both off, only the start date row is hidden. It runs again on
// each selection of the tab, since these settings can change elsewhere.
void PrefNewTaskPane::refreshDateRows()
{
    const JVUser &user = JVUser::shared();
    const bool simple = user.boolValue(SettingsKey::dateTypeSimple);
    const bool advanced = !simple && user.boolValue(SettingsKey::v3UseStartDate);
    setRowShown(m_startDateRow, advanced);
    setRowShown(m_form->control(QStringLiteral("addAlertButton")), !simple);
}

void PrefNewTaskPane::refreshSnippetsDescription()
{
    m_snippetsDescription->setText(JVUser::shared().boolValue(SettingsKey::v3SmartAdd) ? tr("On")
                                                                                       : tr("Off"));
}

// The sheet's `closed` signal brings the template count up to date, so it is connected before the
// sheet is presented.
void PrefNewTaskPane::openTemplates()
{
    auto *sheet = new PrefTemplatesDialog(this);
    connect(sheet, &PrefTemplatesDialog::closed, this,
            &PrefNewTaskPane::refreshTemplatesDescription);
    present(sheet);
}

// Shows the number of stored templates. When the stored value is not a list, the label keeps the
// text it had.
void PrefNewTaskPane::refreshTemplatesDescription()
{
    const QVariant templates = JVUser::shared().object(SettingsKey::templates);
    if (templates.metaType().id() == QMetaType::QVariantList)
        m_templatesDescription->setText(QString::number(templates.toList().size()));
}

void PrefNewTaskPane::refreshContextualDescription()
{
    m_contextualDescription->setText(PrefNewTaskRules::contextualSummary());
}

void PrefNewTaskPane::refreshStartDateDescription()
{
    m_startDateDescription->setText(PrefNewTaskRules::startLabel(m_newTaskDefault));
}

void PrefNewTaskPane::refreshDueDateDescription()
{
    m_dueDateDescription->setText(PrefNewTaskRules::dueLabel(m_newTaskDefault));
}

void PrefNewTaskPane::refreshAlertTimeDescription()
{
    m_alertDateDescription->setText(
        PrefNewTaskRules::alertTimeLabel(JVUser::shared().string(SettingsKey::alertTimeString)));
}

// Fills `m_listsArray` and the pop-up in step, so that an entry's index is also the index of its
// calendar; `listButtonAction` relies on this. If the reminder lists can't be fetched, both stay
// empty.
void PrefNewTaskPane::fillListButton()
{
    m_listButton->clear();
    m_listsArray.clear();
    JVDB &db = JVDB::shared();
    const std::optional<QList<calstore::Calendar>> all = db.getAllRemindersLists();
    if (!all)
        return;
    QList<calstore::Calendar> candidates;
    if (const std::optional<CalendarSelection> selected = db.selectedRemindersLists())
        candidates = selected->resolve(*all);
    // With no selection, or one that matches none of the existing lists, every reminder list is
    // offered instead of an empty pop-up.
    if (candidates.isEmpty())
        candidates = *all;
    const QMap<QString, QString> &map = db.calendarMaps().calendarIdentifiers;
    // The order holds the store's own list identifiers, while the candidates are known by calendar
    // identifier, so each one is translated through the map. Lists without a mapping, or whose
    // calendar is not a candidate, are left out.
    for (const QString &list : db.refreshListOrder()) {
        const auto mapped = map.constFind(list);
        if (mapped == map.constEnd())
            continue;
        for (const calstore::Calendar &calendar : std::as_const(candidates)) {
            if (calendar.calendarIdentifier == *mapped) {
                m_listsArray.append(calendar);
                break;
            }
        }
    }
    const QPixmap dot = menuItemDot();
    for (int i = 0; i < m_listsArray.size(); ++i) {
        const calstore::Calendar &calendar = m_listsArray.at(i);
        // A missing or unreadable colour gives an invalid `QColor`, and the dot then stays black.
        const QColor color(calendar.color.value_or(QString()));
        m_listButton->addItem(QIcon(color.isValid() ? ListIconImages::tinted(dot, color) : dot),
                              calendar.title, i);
    }
    // Selects the default calendar if it is among the entries. Otherwise the pop-up stays on its
    // first entry, which Qt makes current when it is added to an empty box.
    if (const std::optional<calstore::Calendar> target = db.defaultCalendarForNewTasks()) {
        for (int i = 0; i < m_listsArray.size(); ++i) {
            if (m_listsArray.at(i).calendarIdentifier == target->calendarIdentifier)
                m_listButton->setCurrentIndex(i);
        }
    }
}

// Turns the chosen calendar back into a list identifier, since that is what the defaults store
// under "list". A bad index or a calendar with no list identifier leaves the defaults unwritten.
void PrefNewTaskPane::listButtonAction(int index)
{
    if (index < 0 || index >= m_listsArray.size())
        return;
    const std::optional<QString> list = JVDB::shared().listIdentifierForCalendarIdentifier(
        m_listsArray.at(index).calendarIdentifier);
    if (!list)
        return;
    m_newTaskDefault.insert(QStringLiteral("list"), *list);
    PrefNewTaskRules::write(m_newTaskDefault);
    PrefRows::uploadOthers();
}

// The sheet deletes itself when closed, and `m_sheet`, a `QPointer`, then becomes null by itself.
// Callers make their connections before calling this. `open` returns at once, so results arrive
// through signals and not as a return value.
void PrefNewTaskPane::present(QWidget *sheet)
{
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    if (auto *dialog = qobject_cast<QDialog *>(sheet))
        dialog->open();
    else
        sheet->show();
}

// Loads the sheet with the stored value for `which` and keeps `which` as its tag, by which
// `relativeDateSelected` later knows what to change.
RelativeDateTimeSheet *PrefNewTaskPane::openRelativeDate(int which)
{
    auto *sheet = new RelativeDateTimeSheet(this);
    sheet->tag = which;
    // The sheet takes a full date and time, so the time is placed on a fixed day that carries no
    // meaning; only hour and minute are read back. "18:30" becomes 1110 minutes and then 18:30 on
    // that day, and an empty text gives no date.
    const auto timeOf = [](const QString &text) -> std::optional<QDateTime> {
        const std::optional<int> minutes = PrefNewTaskRules::minutesOfDay(text);
        if (!minutes)
            return std::nullopt;
        return QDateTime(QDate(2001, 1, 1), QTime(*minutes / 60, *minutes % 60));
    };
    switch (which) {
    case StartDate:
        sheet->titleString = tr("Start Date");
        sheet->relativeDateNumber = m_newTaskDefault.value(QStringLiteral("startDate")).toInt();
        sheet->date = timeOf(m_newTaskDefault.value(QStringLiteral("startTime")).toString());
        break;
    case DueDate:
        sheet->titleString = tr("Due Date");
        sheet->relativeDateNumber = m_newTaskDefault.value(QStringLiteral("dueDate")).toInt();
        sheet->date = timeOf(m_newTaskDefault.value(QStringLiteral("dueTime")).toString());
        break;
    default: {
        // The alert time is a setting of its own, not part of `m_newTaskDefault`. It has no day,
        // so the sheet's relative date and None choices are hidden, and an empty text is shown as
        // no time.
        const QString alertTime = JVUser::shared().string(SettingsKey::alertTimeString);
        sheet->titleString = tr("Alert");
        sheet->date = timeOf(alertTime);
        sheet->isNoTime = alertTime.isEmpty();
        sheet->hideNone = true;
        sheet->hideRelativeDate = true;
        break;
    }
    }
    // Called after the fields above are filled in, so that the sheet is set up with them.
    sheet->setup();
    connect(sheet, &RelativeDateTimeSheet::timeChosen, this,
            &PrefNewTaskPane::relativeDateSelected);
    present(sheet);
    return sheet;
}

// Applies the sheet's choice to the value named by its tag, saves it, refreshes the summaries it
// can affect and uploads once at the end. A sheet without a date means None for the start and due
// dates.
void PrefNewTaskPane::relativeDateSelected(RelativeDateTimeSheet *sheet)
{
    const int day = static_cast<int>(sheet->relativeDateNumber);
    const std::optional<int> minutes =
        sheet->date
            ? std::optional<int>(sheet->date->time().hour() * 60 + sheet->date->time().minute())
            : std::nullopt;
    switch (sheet->tag) {
    case StartDate:
        if (minutes)
            PrefNewTaskRules::startSelected(m_newTaskDefault, day, *minutes);
        else
            PrefNewTaskRules::startCleared(m_newTaskDefault);
        PrefNewTaskRules::write(m_newTaskDefault);
        // Both summaries are refreshed because choosing a start can move the due date, and the
        // start reads "-" whenever it equals the due date.
        refreshStartDateDescription();
        refreshDueDateDescription();
        break;
    case DueDate:
        if (minutes)
            PrefNewTaskRules::dueSelected(m_newTaskDefault, day, *minutes);
        else
            PrefNewTaskRules::dueCleared(m_newTaskDefault);
        PrefNewTaskRules::write(m_newTaskDefault);
        refreshStartDateDescription();
        refreshDueDateDescription();
        refreshAlertTimeDescription();
        break;
    case Alert:
        // Without a time there is nothing to store, so this returns before the write and the
        // upload. No time is a different case: it arrives with a date and `isNoTime` set, and is
        // stored as an empty text.
        if (!minutes)
            return;
        JVUser::shared().setValue(SettingsKey::alertTimeString,
                                  sheet->isNoTime ? QString()
                                                  : PrefNewTaskRules::timeString(*minutes));
        refreshAlertTimeDescription();
        break;
    default:
        return;
    }
    PrefRows::uploadOthers();
}

// `saved` is emitted only when Done follows a click on a box, so Cancel leaves the summary alone.
void PrefNewTaskPane::openContextual()
{
    auto *sheet = new PrefContextualDialog(this);
    connect(sheet, &PrefContextualDialog::saved, this,
            &PrefNewTaskPane::refreshContextualDescription);
    present(sheet);
}

void PrefNewTaskPane::openAddMore()
{
    present(new PrefSheet(PrefNewTaskSheets::addMore(), this));
}

// `finished` comes however the dialog ends, so the On or Off summary is read again after a cancel
// too.
void PrefNewTaskPane::openSnippets()
{
    auto *sheet = new PrefSnippetsDialog(this);
    connect(sheet, &QDialog::finished, this, &PrefNewTaskPane::refreshSnippetsDescription);
    present(sheet);
}

} // namespace jv
