// SPDX-License-Identifier: GPL-3.0-or-later

#include "ReportsSheet.h"

#include "ReportRowDelegate.h"
#include "ReportRowsModel.h"
#include "ReportsRefresh.h"

#include "compute/ComputeServices.h"
#include "itemstore/JVDB.h"
#include "model/DateTexts.h"
#include "model/JVFormatter.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"
#include "platform/DateFormatter.h"
#include "platform/Defaults.h"
#include "rendering/PagePrinter.h"
#include "rendering/ReportDayFile.h"
#include "rendering/ReportFocusTime.h"
#include "rendering/TaskRendering.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>

namespace jv {

namespace {

// Shows the completed tasks of a day, week or month in a dialog and keeps that list current.
// Navigation changes m_period, startRefresh hands its days to m_refresh, and the finished signal
// leads back to refreshDone, which fills the model, labels and controls. A publication of the
// store's tasks takes the same way back; one that arrives during a run is remembered and followed
// by a further run. The period must not change while a run is under way, because m_refresh refuses
// a second start and the labels would no longer match the rows. openOn finds an already open sheet
// through a shared QPointer.
QPointer<ReportsSheet> &openSheet()
{
    static QPointer<ReportsSheet> sheet;
    return sheet;
}

QString key(SettingsKey setting)
{
    return settingsKeyName(setting);
}

// A missing value, or one not stored as a boolean, counts as on: a device that never touched the
// switch shows everything, and a stored integer 0 also gives true.
bool storedSwitch(SettingsKey setting)
{
    const QVariant value = Defaults::standard().objectForKey(key(setting));
    return value.typeId() == QMetaType::Bool ? value.toBool() : true;
}

QToolButton *toolButton(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    return button;
}

} // namespace

// `data` serves only to build the calendar; the other constructor does the rest.
ReportsSheet::ReportsSheet(const JVData &data, QWidget *parent)
    : ReportsSheet(ReportPeriod::Calendar::current(data), parent)
{}

// Builds the widgets, then connects the signals, then loads the stored switches and range, and
// starts the first refresh last. That order matters: startRefresh reads m_showDailyNotes and
// m_period, and the end of its run has to reach refreshDone.
ReportsSheet::ReportsSheet(ReportPeriod::Calendar calendar, QWidget *parent)
    : QDialog(parent)
    , m_period(std::move(calendar))
    , m_refresh(new ReportsRefresh(this))
    , m_model(new ReportRowsModel(this))
{
    setObjectName(QStringLiteral("reportMacViewController"));
    setWindowTitle(tr("Reports"));
    setWindowModality(Qt::WindowModal);
    resize(560, 640);

    auto *header = new QLabel(tr("Reports"), this);
    header->setObjectName(QStringLiteral("headerLabel"));
    QFont headerFont = header->font();
    headerFont.setPointSizeF(headerFont.pointSizeF() + 4);
    headerFont.setBold(true);
    header->setFont(headerFont);
    auto *close = toolButton(QStringLiteral("\u2715"), "closeButton", this);
    close->setToolTip(tr("Close"));
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    m_rangeControl = new QWidget(this);
    m_rangeControl->setObjectName(QStringLiteral("rangeSegmentedControl"));
    auto *rangeLayout = new QHBoxLayout(m_rangeControl);
    rangeLayout->setContentsMargins(0, 0, 0, 0);
    rangeLayout->setSpacing(0);
    m_ranges = new QButtonGroup(this);
    m_ranges->setExclusive(true);
    const QStringList titles{tr("Daily"), tr("Weekly"), tr("Monthly")};
    // The button ids 0, 1 and 2 are also the range numbers that selectRange accepts and the
    // setting stores, so reordering the titles would change what a stored value opens.
    for (int range = 0; range < 3; ++range) {
        auto *button = new QPushButton(titles.at(range), m_rangeControl);
        button->setObjectName(QStringLiteral("range%1").arg(range));
        button->setCheckable(true);
        // A focused button in an exclusive group would use the arrow keys to step through the
        // group, and they would not reach movePeriod.
        button->setFocusPolicy(Qt::NoFocus);
        m_ranges->addButton(button, range);
        rangeLayout->addWidget(button);
    }
    connect(m_ranges, &QButtonGroup::idClicked, this, [this](int range) {
        // The click has already checked its button, so a refused choice has to be undone:
        // updateControls checks the button of the unchanged period again.
        if (isRefreshRunning()) {
            updateControls();
            return;
        }
        selectRange(range);
    });

    m_left = toolButton(QStringLiteral("\u2039"), "leftButton", this);
    m_today = toolButton(tr("Today"), "todayButton", this);
    m_right = toolButton(QStringLiteral("\u203A"), "rightButton", this);
    connect(m_left, &QToolButton::clicked, this, [this] { movePeriod(-1); });
    connect(m_right, &QToolButton::clicked, this, [this] { movePeriod(1); });
    connect(m_today, &QToolButton::clicked, this, &ReportsSheet::goToCurrentPeriod);

    m_dateLabel = new QLabel(this);
    m_dateLabel->setObjectName(QStringLiteral("dateLabel"));
    QFont dateFont = m_dateLabel->font();
    dateFont.setBold(true);
    dateFont.setPointSizeF(dateFont.pointSizeF() + 2);
    m_dateLabel->setFont(dateFont);
    m_dateDescLabel = new QLabel(this);
    m_dateDescLabel->setObjectName(QStringLiteral("dateDescLabel"));
    m_dateDescLabel->setForegroundRole(QPalette::PlaceholderText);
    m_activity = new QProgressBar(this);
    m_activity->setObjectName(QStringLiteral("activityIndicator"));
    // An equal minimum and maximum turn the bar into a busy indicator; the refresh reports only
    // its end, no progress.
    m_activity->setRange(0, 0);
    m_activity->setTextVisible(false);
    m_activity->setMaximumSize(60, 8);

    m_table = new QTreeView(this);
    m_table->setObjectName(QStringLiteral("tableView"));
    m_table->setRootIsDecorated(false);
    m_table->setHeaderHidden(true);
    // Wrapped text gives rows different heights, so the view may not take the first row's height
    // for the others.
    m_table->setUniformRowHeights(false);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setModel(m_model);
    m_table->setItemDelegate(new ReportRowDelegate(m_table));

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    auto *share = toolButton(tr("Print"), "shareButton", this);
    share->setToolTip(tr("Print the report"));
    connect(share, &QToolButton::clicked, this, &ReportsSheet::printReport);
    m_more = toolButton(tr("More"), "moreButton", this);
    connect(m_more, &QToolButton::clicked, this, &ReportsSheet::showMoreMenu);

    auto *top = new QHBoxLayout;
    top->addWidget(header);
    top->addStretch();
    top->addWidget(close);
    auto *navigation = new QHBoxLayout;
    navigation->addWidget(m_rangeControl);
    navigation->addStretch();
    navigation->addWidget(m_left);
    navigation->addWidget(m_today);
    navigation->addWidget(m_right);
    auto *dates = new QHBoxLayout;
    auto *dateColumn = new QVBoxLayout;
    dateColumn->setSpacing(2);
    dateColumn->addWidget(m_dateLabel);
    dateColumn->addWidget(m_dateDescLabel);
    dates->addLayout(dateColumn);
    dates->addStretch();
    dates->addWidget(m_activity, 0, Qt::AlignVCenter);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_statusLabel, 1);
    bottom->addWidget(share);
    bottom->addWidget(m_more);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(navigation);
    layout->addLayout(dates);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottom);

    // The arrows move the period even while the table has the focus.
    m_table->installEventFilter(this);
    // Rows wrap to the table's width: a new width measures them again.
    m_table->viewport()->installEventFilter(this);

    connect(m_refresh, &ReportsRefresh::finished, this, &ReportsSheet::refreshDone);
    connect(&JVDB::shared(), &JVDB::tasksPublished, this, &ReportsSheet::followPublishedTasks);

    m_showNotes = storedSwitch(SettingsKey::reportsShowNotes);
    m_showSubtasks = storedSwitch(SettingsKey::reportsShowSubtasks);
    m_showDailyNotes = storedSwitch(SettingsKey::reportsShowDailyNotes);
    m_model->setShown(m_showNotes, m_showSubtasks);
    const std::optional<qint64> range = SettingsValue::integer(
        Defaults::standard().objectForKey(key(SettingsKey::reportsSelectedRange)));
    // An absent or out-of-range value falls back to 0: a stored 2 is used as it is, while 3 or -1
    // opens range 0.
    m_period.setUp(range && *range >= 0 && *range <= 2 ? int(*range) : 0);
    updateLabels();
    startRefresh();
}

ReportsSheet *ReportsSheet::openOn(const JVData &data, QWidget *window)
{
    // When a sheet is open, `data` and `window` are ignored: it keeps the calendar and the parent
    // it was made with.
    if (ReportsSheet *sheet = openSheet()) {
        sheet->raise();
        sheet->activateWindow();
        return sheet;
    }
    auto *sheet = new ReportsSheet(data, window);
    // Closing deletes the sheet, which also empties the QPointer behind openSheet(), so a later
    // call builds a new sheet that reads the settings again.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    openSheet() = sheet;
    // open() returns at once instead of waiting for the dialog to close, so the caller gets a
    // sheet that is still showing.
    sheet->open();
    return sheet;
}

bool ReportsSheet::isRefreshRunning() const
{
    return m_refresh->isRunning();
}

QString ReportsSheet::dateText() const
{
    return m_dateLabel->text();
}

QString ReportsSheet::dateDescriptionText() const
{
    return m_dateDescLabel->text();
}

QString ReportsSheet::statusText() const
{
    return m_statusLabel->text();
}

void ReportsSheet::selectRange(int range)
{
    // Checked before anything changes: otherwise the period and the stored setting would move on
    // while startRefresh was refused.
    if (isRefreshRunning() || range < 0 || range > 2)
        return;
    m_period.applyRange(range);
    Defaults::standard().setInteger(key(SettingsKey::reportsSelectedRange), range);
    startRefresh();
}

bool ReportsSheet::eventFilter(QObject *watched, QEvent *event)
{
    // The event isn't consumed here; it goes on to the base class below, so the viewport still
    // handles its own resize.
    if (m_table && watched == m_table->viewport() && event->type() == QEvent::Resize)
        m_table->doItemsLayout();
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() == Qt::NoModifier &&
            (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right)) {
            movePeriod(key->key() == Qt::Key_Left ? -1 : 1);
            // Returning true keeps the key from the tree view, which would otherwise act on it as
            // well. An arrow with a modifier, such as Shift+Left, still goes to the table.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Handles the arrows when the key reaches the dialog itself; eventFilter covers the table. Other
// keys must go on to QDialog, which closes on Escape.
void ReportsSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        movePeriod(event->key() == Qt::Key_Left ? -1 : 1);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ReportsSheet::focusNextPrevChild(bool next)
{
    // Tab steps the range: Daily, Weekly, Monthly and back to Daily.
    if (next) {
        if (!isRefreshRunning())
            selectRange((m_period.range() + 1) % 3);
        // True tells Qt that the focus change was dealt with, so the focus stays where it is. Tab
        // is swallowed during a refresh too, where it steps nothing. From Monthly, (2 + 1) % 3
        // gives 0, the first range again. Shift+Tab keeps its usual meaning.
        return true;
    }
    return QDialog::focusNextPrevChild(next);
}

void ReportsSheet::movePeriod(int delta)
{
    // The order of the two tests matters: move() changes the period, so it may run only once no
    // refresh is known to be running. When it returns false, no refresh starts.
    if (!isRefreshRunning() && m_period.move(delta))
        startRefresh();
}

void ReportsSheet::goToCurrentPeriod()
{
    if (!isRefreshRunning() && m_period.goToCurrent())
        startRefresh();
}

// Starts a run for the current period and empties the table. The rows are cleared only if the run
// is still going after start() returns: had it ended inside that call, refreshDone would already
// have set the new rows, and clearing would wipe them.
void ReportsSheet::startRefresh()
{
    // The Today page's notes belong to a single day, so week and month runs never ask for them.
    const bool dailyNotes = m_showDailyNotes && m_period.range() == ReportPeriod::Daily;
    if (!m_refresh->start(m_period.days(), dailyNotes))
        return;
    // The rows of the earlier period go at once; the new ones come when the refresh ends.
    if (m_refresh->isRunning())
        m_model->setRows({}, {}, {}, m_period.range() == ReportPeriod::Daily);
    // Called after start(), so that the new period's labels appear with the counts left at zero
    // until the run ends.
    updateLabels();
    updateControls();
}

// Relies on m_refresh no longer counting as running when it emits finished: updateLabels would
// otherwise show zero counts, and followPublishedTasks would only set its flag again.
void ReportsSheet::refreshDone()
{
    reloadTable();
    updateLabels();
    updateControls();
    // The refresh merged the tasks published when its days finished: a publication that came
    // meanwhile may hold more, so the period is read once more (and that refresh's end says
    // the sheet is done).
    if (std::exchange(m_publishedDuringRefresh, false)) {
        // The flag was cleared before this call, so a publication during the extra run can set it
        // anew. However many publications came during one run, they lead to a single further run.
        followPublishedTasks();
        return;
    }
    emit refreshFinished();
}

// Unlike startRefresh, this neither clears the rows nor updates the labels, so the table doesn't
// flash empty with each publication; refreshDone replaces both.
void ReportsSheet::followPublishedTasks()
{
    if (isRefreshRunning()) {
        m_publishedDuringRefresh = true;
        return;
    }
    // The same period again: its rows stay shown until the new ones come.
    const bool dailyNotes = m_showDailyNotes && m_period.range() == ReportPeriod::Daily;
    if (m_refresh->start(m_period.days(), dailyNotes))
        updateControls();
}

void ReportsSheet::reloadTable()
{
    m_model->setShown(m_showNotes, m_showSubtasks);
    m_model->setRows(m_refresh->rows(), m_refresh->startNotes(), m_refresh->endNotes(),
                     m_period.range() == ReportPeriod::Daily);
}

// Brings the busy bar and range buttons in line with the run. The arrows and Today stay enabled
// and depend on the checks in their own methods. setChecked doesn't emit idClicked, so no new
// range selection starts from here.
void ReportsSheet::updateControls()
{
    const bool running = isRefreshRunning();
    m_activity->setVisible(running);
    m_rangeControl->setEnabled(!running);
    if (QAbstractButton *button = m_ranges->button(m_period.range()))
        button->setChecked(true);
}

// Writes the date texts from m_period and the status from the last run's rows. While a run is
// under way the rows and the focus time count as none, since they may not belong to the period
// shown.
void ReportsSheet::updateLabels()
{
    const JVFormatter &formatter = JVFormatter::shared();
    const QDate selected = m_period.selectedDate();
    const QDateTime start = selected.startOfDay();
    switch (m_period.range()) {
    case ReportPeriod::Daily:
        m_dateLabel->setText(formatter.fullDayFormatter().string(start));
        m_dateDescLabel->setText(relativeDateText(start) + QStringLiteral(", ") +
                                 formatter.weekdayLongFormatter().string(start));
        break;
    case ReportPeriod::Weekly:
        // The selected date is taken as the first of seven days, so the last is six days on: 2
        // March gives 8 March as the end.
        m_dateLabel->setText(formatter.dateFormatter().string(start) + QStringLiteral(" ~ ") +
                             formatter.dateFormatter().string(selected.addDays(6).startOfDay()));
        m_dateDescLabel->setText(ComputeServices::shared().relativeWeekText(start));
        break;
    default:
        m_dateLabel->setText(formatter.monthDateFormatter().string(start));
        m_dateDescLabel->setText(ComputeServices::shared().relativeMonthText(start));
        break;
    }
    // Either branch yields a temporary list, which the const reference keeps alive until the
    // function ends.
    const QList<ReportItem> &rows =
        m_refresh->isRunning() ? QList<ReportItem>() : m_refresh->rows();
    QString status = tr("Tasks") + QStringLiteral(": ") + QString::number(rows.size());
    qsizetype subtasks = 0;
    for (const ReportItem &row : rows)
        subtasks += row.subtasks.size();
    if (subtasks > 0 && m_showSubtasks)
        status += QStringLiteral(", ") + tr("Subtasks") + QStringLiteral(": ") +
                  QString::number(subtasks);
    const qint64 focus = m_refresh->isRunning() ? 0 : m_refresh->focusSeconds();
    // Less than a full minute is left out: 59 seconds show nothing, 60 are the first to appear.
    if (focus > 59)
        status += QStringLiteral(", ") + tr("Focus") + QStringLiteral(": ") +
                  ReportFocusTime::durationText(focus);
    m_statusLabel->setText(status);
}

void ReportsSheet::deleteAndRefreshData()
{
    if (isRefreshRunning() || m_period.range() != ReportPeriod::Daily)
        return;
    // The file has to go before the run starts, because a refresh begins with the local day file
    // and would carry its old rows over.
    ReportDayFile::remove(m_period.selectedDate());
    startRefresh();
}

// Only the display changes, so the model is told and no new run is needed. The status line doesn't
// count notes and stays as it is.
void ReportsSheet::toggleShowHideNotes()
{
    m_showNotes = !m_showNotes;
    Defaults::standard().setBool(key(SettingsKey::reportsShowNotes), m_showNotes);
    m_model->setShown(m_showNotes, m_showSubtasks);
}

void ReportsSheet::toggleShowHideSubtasks()
{
    m_showSubtasks = !m_showSubtasks;
    Defaults::standard().setBool(key(SettingsKey::reportsShowSubtasks), m_showSubtasks);
    m_model->setShown(m_showNotes, m_showSubtasks);
    // The status line names the subtask count only while subtasks are shown, so it has to be
    // written again.
    updateLabels();
}

// Reads or drops the notes directly, without gathering the day's tasks again.
void ReportsSheet::toggleShowHideDailyNotes()
{
    m_showDailyNotes = !m_showDailyNotes;
    Defaults::standard().setBool(key(SettingsKey::reportsShowDailyNotes), m_showDailyNotes);
    if (m_showDailyNotes && m_period.range() == ReportPeriod::Daily)
        m_refresh->readDailyNotes(m_period.selectedDate());
    else
        m_refresh->clearDailyNotes();
    // During a run the table is left alone; refreshDone loads it with the switches as they stand
    // then.
    if (!isRefreshRunning())
        reloadTable();
    updateLabels();
}

void ReportsSheet::showMoreMenu()
{
    // Built anew for each opening, so that the action texts follow the current switches and range;
    // closing deletes it.
    auto *menu = new QMenu(QStringLiteral("More"), this);
    menu->setObjectName(QStringLiteral("moreMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(m_showNotes ? tr("Hide Notes") : tr("Show Notes"), this,
                    &ReportsSheet::toggleShowHideNotes);
    menu->addAction(m_showSubtasks ? tr("Hide Subtasks") : tr("Show Subtasks"), this,
                    &ReportsSheet::toggleShowHideSubtasks);
    if (m_period.range() == ReportPeriod::Daily) {
        menu->addAction(m_showDailyNotes ? tr("Hide Daily Notes") : tr("Show Daily Notes"), this,
                        &ReportsSheet::toggleShowHideDailyNotes);
        QAction *refresh =
            menu->addAction(tr("Refresh"), this, &ReportsSheet::deleteAndRefreshData);
        // This is the state at opening time only. A run may start while the menu is up, so
        // deleteAndRefreshData checks again.
        refresh->setEnabled(!isRefreshRunning());
    }
    menu->popup(m_more->mapToGlobal(QPoint(0, m_more->height())));
}

// Builds the page from the refresh's data, not from the table: start notes, task rows, then end
// notes. During a run the rows are left out, which agrees with the zero count in statusText.
QString ReportsSheet::printHtml() const
{
    QList<PageEntry> entries;
    const QString startNotes = m_showDailyNotes ? m_refresh->startNotes() : QString();
    const QString endNotes = m_showDailyNotes ? m_refresh->endNotes() : QString();
    const bool daily = m_period.range() == ReportPeriod::Daily;
    if (daily && !startNotes.isEmpty())
        entries.append(PageEntry::startNotes(startNotes));
    if (!isRefreshRunning()) {
        for (const ReportItem &row : m_refresh->rows())
            entries.append(PageEntry::ofReport(row));
    }
    if (daily && !endNotes.isEmpty())
        entries.append(PageEntry::endNotes(endNotes));
    PageSwitches switches;
    switches.showMemo = false;
    switches.showSectionTitles = false;
    switches.showNotes = m_showNotes;
    switches.showSubtasks = m_showSubtasks;
    switches.hideCompletedSubtasks = false;
    switches.showListNames = true;
    switches.showDayNotes = m_showDailyNotes;
    switches.showDates = true;
    switches.showFooter = true;
    // The subtitle takes two lines, the date description above the status line, so the printed
    // totals are those on the sheet.
    return TaskRendering::printStringsForSections(
               dateText(), dateDescriptionText() + QLatin1Char('\n') + statusText(), entries,
               switches)
        .htmlString;
}

void ReportsSheet::printTo(QPrinter &printer) const
{
    PagePrinter::print(printHtml(), PagePrinter::storedMargins(), printer);
}

void ReportsSheet::printReport()
{
    // The dialog holds only a plain pointer to the printer and outlives this function. The copy
    // captured by the lambda below keeps the printer alive until the dialog is deleted and its
    // connection goes with it.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    auto *dialog = new QPrintDialog(printer.get(), this);
    dialog->setObjectName(QStringLiteral("reportsPrintDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // The page is built on acceptance, so it shows the report as it stands then, not as it was
    // when the dialog opened.
    connect(dialog, &QDialog::accepted, this, [this, printer] { printTo(*printer); });
    dialog->open();
}

} // namespace jv
