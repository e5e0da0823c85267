// SPDX-License-Identifier: GPL-3.0-or-later

// The Next page's focus periods: the panel with the start time, the counts and the elapsed time,
// its one-second tick, starting, resuming and stopping a period.

#include "NextPage.h"
#include "NextPageParts.h"

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "itemstore/PerformScheduler.h"
#include "model/JVFormatter.h"
#include "model/JVUserValues.h"
#include "platform/Clock.h"
#include "platform/DateConversion.h"
#include "platform/DateFormatter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace jv {

using namespace nextpage;

// --- the page

// The focus panel: start time, counts, elapsed time and the stop button; hidden until a focus
// period starts.
void NextPage::buildFocusPanel()
{
    // The grid has two columns and six rows: start time, tasks, subtasks, the Elapsed caption, the
    // clock and the stop button. Every row but the first and the caption spans both columns.
    m_focusPanel = new QWidget(this);
    m_focusPanel->setObjectName(QStringLiteral("nextFocusPanel"));
    auto *panel = new QGridLayout(m_focusPanel);
    panel->setContentsMargins(24, 12, 24, 12);
    panel->setVerticalSpacing(6);
    const auto caption = [this](const QString &text) {
        auto *label = new QLabel(text, m_focusPanel);
        // A dynamic property common to all captions, by which a style sheet can tell them from the
        // value labels.
        label->setProperty("focusCaption", true);
        return label;
    };
    const auto detail = [this](const char *name) {
        auto *label = new QLabel(m_focusPanel);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    m_startTimeDetail = detail("nextStartTime");
    panel->addWidget(caption(tr("Start Time")), 0, 0);
    panel->addWidget(m_startTimeDetail, 0, 1);
    // Caption and number sit in a widget of their own because a plain layout cannot be hidden;
    // updateFocusSummary hides the whole line while the count is zero. The subtask line below is
    // built the same way.
    m_taskStack = new QWidget(m_focusPanel);
    auto *tasks = new QHBoxLayout(m_taskStack);
    tasks->setContentsMargins(0, 0, 0, 0);
    m_taskDetail = detail("nextTaskCount");
    tasks->addWidget(caption(tr("Tasks")));
    tasks->addStretch(1);
    tasks->addWidget(m_taskDetail);
    panel->addWidget(m_taskStack, 1, 0, 1, 2);
    m_subtaskStack = new QWidget(m_focusPanel);
    auto *subtasks = new QHBoxLayout(m_subtaskStack);
    subtasks->setContentsMargins(0, 0, 0, 0);
    m_subtaskDetail = detail("nextSubtaskCount");
    subtasks->addWidget(caption(tr("Subtasks")));
    subtasks->addStretch(1);
    subtasks->addWidget(m_subtaskDetail);
    panel->addWidget(m_subtaskStack, 2, 0, 1, 2);
    panel->addWidget(caption(tr("Elapsed")), 3, 0, Qt::AlignTop);
    auto *elapsed = new QHBoxLayout;
    elapsed->addStretch(1);
    m_elapsedDetail = detail("nextElapsedTime");
    QFont clock = m_elapsedDetail->font();
    clock.setPixelSize(44);
    clock.setBold(true);
    m_elapsedDetail->setFont(clock);
    m_elapsedSeconds = detail("nextElapsedSeconds");
    // Copied from the clock font after bold was set, so the seconds are bold too and differ only
    // in size.
    QFont seconds = clock;
    seconds.setPixelSize(20);
    m_elapsedSeconds->setFont(seconds);
    // Replaces the right alignment that detail() gives, so the small seconds stand directly after
    // the clock, level with its bottom.
    m_elapsedSeconds->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    elapsed->addWidget(m_elapsedDetail);
    elapsed->addWidget(m_elapsedSeconds, 0, Qt::AlignBottom);
    panel->addLayout(elapsed, 4, 0, 1, 2);
    m_stopButton = new QPushButton(tr("Stop"), m_focusPanel);
    m_stopButton->setObjectName(QStringLiteral("nextStopButton"));
    connect(m_stopButton, &QPushButton::clicked, this, &NextPage::stopFocus);
    panel->addWidget(m_stopButton, 5, 0, 1, 2);
    m_focusPanel->hide();
}

// --- focus periods

void NextPage::startFocus(int index, bool animated)
{
    Q_UNUSED(animated) // the panel appears at once
    if (index < 0 || index >= m_entries.size())
        return;
    // Each period starts with an empty list of completed tasks, so ticks made before it do not
    // carry over.
    m_completedIdentifiers.clear();
    m_focusListIndex = index;
    // A copy, so the period keeps its own entry even when m_entries is read again.
    m_focusList = m_entries.at(index);
    // The period must be running before the rows are rebuilt, because from then on the page shows
    // the focused entry alone.
    beginFocusPeriod();
    reloadRows();
    showFocusPanel(true);
    scheduleWidgetReload();
}

void NextPage::beginFocusPeriod()
{
    m_focus.begin(m_focusList.entry, JVDB::shared().listsArray(), Clock::currentDateTime());
    m_data.saveActiveFocus();
    updateFocusSummary();
    // This first call also starts the one-second tick. It has to come after begin, since
    // updateElapsedTime returns without scheduling anything while no period is running.
    updateElapsedTime();
    emit focusRunningChanged(true);
}

void NextPage::stopFocus()
{
    // The period ends first, so the rows are rebuilt for a page that is no longer in focus.
    endFocusPeriod();
    reloadRows();
    showFocusPanel(false);
    scheduleWidgetReload();
}

// Ends the period without touching rows or panel. stopFocus adds those steps; resumeFocusPeriod
// calls this alone, when the panel has not been shown.
void NextPage::endFocusPeriod()
{
    PerformScheduler::shared().cancel(this, kTick);
    m_focus.end(Clock::currentDateTime());
    emit focusRunningChanged(false);
}

// Picks up a period that the view state marks as running, by finding the entry that its record
// names.
void NextPage::resumeFocusPeriod()
{
    if (!m_data.viewState().isFocusRunning())
        return;
    m_focus.takeCountsFromRecord();
    const QVariantMap record = m_data.currentFocusData();
    const QVariant identifier = record.value(QStringLiteral("identifier"));
    const auto view = SettingsValue::integer(record.value(QStringLiteral("view")));
    for (int index = 0; index < m_entries.size(); ++index) {
        const NextEntry &entry = m_entries.at(index);
        // List and view must both match, since one list can have several entries. With a list
        // entered as Day (1) and as Week (2), a record with view 2 picks the second. A record
        // lacking a text identifier or a whole-number view matches no entry.
        if (!SettingsValue::isText(identifier) || entry.identifier() != identifier.toString() ||
            !view || entry.view() != int(*view))
            continue;
        // Without a next task there is nothing to focus on, so the period is ended instead of
        // resumed.
        if (entry.item)
            startFocus(index, false);
        else
            endFocusPeriod();
    }
}

// Panel and page header take turns. The settings button goes with the header, so it cannot be
// clicked during a period.
void NextPage::showFocusPanel(bool shown)
{
    m_focusPanel->setVisible(shown);
    m_header->setVisible(!shown);
    m_settingsButton->setVisible(!shown);
    m_top->setVisible(!shown);
}

void NextPage::updateFocusSummary()
{
    // Without a start time the label keeps its former text.
    if (const auto start = m_focus.startTime())
        m_startTimeDetail->setText(
            JVFormatter::shared().timeFormatter().string(fromReferenceSeconds(*start)));
    // A line appears only once its count is above zero: after one ticked subtask the panel shows
    // Subtasks 1 and no Tasks line.
    m_taskStack->setVisible(m_focus.taskCount() != 0);
    m_subtaskStack->setVisible(m_focus.subtaskCount() != 0);
    m_taskDetail->setText(QString::number(m_focus.taskCount()));
    m_subtaskDetail->setText(QString::number(m_focus.subtaskCount()));
}

// Schedules itself again on each run, which makes the tick. The time is worked out from the clock
// and not by counting runs, so a late tick does not make the display lag for good.
void NextPage::updateElapsedTime()
{
    const std::optional<qint64> seconds = m_focus.elapsedSeconds(Clock::currentDateTime());
    // Returning here also ends the chain, as the next tick is scheduled only further down.
    if (!seconds || !isOnFocus())
        return;
    const auto [clock, rest] = FocusPeriod::elapsedTimeStrings(*seconds);
    m_elapsedDetail->setText(clock);
    m_elapsedSeconds->setText(rest);
    PerformScheduler &scheduler = PerformScheduler::shared();
    // Drops a tick still pending, so calling this directly while one waits does not leave two
    // chains running.
    scheduler.cancel(this, kTick);
    scheduler.perform(this, kTick, 1.0, [this] { updateElapsedTime(); });
}

} // namespace jv
