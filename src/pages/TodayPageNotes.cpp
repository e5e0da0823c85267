// SPDX-License-Identifier: GPL-3.0-or-later

// The Today page's notes: the start and end notes in the text sheet, the stage that asks for the
// start notes, and the notes row of the day.

#include "TodayPage.h"
#include "TodayPageParts.h"

#include "TodayStages.h"

#include "compute/EventConditions.h"
#include "editors/TextEditingSheet.h"
#include "itemstore/JVDB.h"
#include "itemstore/PerformScheduler.h"
#include "platform/Clock.h"

namespace jv {

using namespace todaypage;

// --- the notes row

void TodayPage::buildTodayTopLabel()
{
    // Events are gathered only in the Day stage with their switch on; in other cases the list
    // stays empty and m_topText holds the notes alone.
    QStringList events;
    if (currentViewState() == TodayStage::Day && switchOn(SettingsKey::todayShowEvents)) {
        QList<JVItem> source;
        const QString identifier = nonEmptyText(SettingsKey::todayListIdentifier);
        // An empty identifier, or one that no list has, falls through to the events of the whole
        // store.
        if (const std::optional<List> list =
                identifier.isEmpty() ? std::nullopt : listWithIdentifier(identifier))
            source = EventConditions::eventsForList(*list, false);
        else
            source = QList<JVItem>(JVDB::shared().eventsArray().begin(),
                                   JVDB::shared().eventsArray().end());
        // An event with time 09:00 and title Standup becomes "• 09:00 Standup"; without a time it
        // is "• Standup".
        for (const TodayGroups::EventLine &line :
             TodayGroups::eventLines(source, Clock::currentDateTime()))
            events << QStringLiteral("\u2022 ") +
                          (line.time.isEmpty() ? QString() : line.time + QLatin1Char(' ')) +
                          line.title;
    }
    // The blank line goes in only when both parts have text, so neither notes nor events alone
    // carry a stray separator.
    const QString notes = m_day.text(TodayDayData::kStartNotes);
    const QString eventText = events.join(QLatin1Char('\n'));
    if (!notes.isEmpty() && !eventText.isEmpty())
        m_topText = notes + QStringLiteral("\n\n") + eventText;
    else if (!notes.isEmpty())
        m_topText = notes;
    else
        m_topText = eventText;
}

// --- the stages

void TodayPage::showStartNotesStage()
{
    setCurrentViewState(TodayStage::Preparing);
    showCurrentStage();
    // 999 is no stage: it marks the start notes as the running task. openNotes and
    // notesEditorDidClose test for it, so it must be set before the delayed calls below run.
    m_targetViewState = 999;
    // A second finishing run (after a restart) waits for both halves again.
    m_finalizeProcessNotes = false;
    m_finalizeProcessTasks = false;
    PerformScheduler &scheduler = PerformScheduler::shared();
    if (switchOn(SettingsKey::todayStartNotes))
        scheduler.perform(this, kOpenNotes, 1.0, [this] { openNotes(); });
    else
        scheduler.perform(this, kFinishNoNotes, 1.0, [this] { finishWhenNoNotes(); });
    // The tasks half starts after 0.1 seconds and the notes half after 1.0, but either may end
    // first; the Day stage waits for both flags.
    scheduler.perform(this, kFinalize, 0.1, [this] { finalizeProcessAction(); });
}

void TodayPage::finishWhenNoNotes()
{
    // With the start notes switched off there is nothing to wait for, so the notes half counts as
    // done at once.
    m_finalizeProcessNotes = true;
    finishSetupWhenReady();
}

void TodayPage::finishSetupWhenReady()
{
    // Both halves call this when they end. The first call finds the other flag still false and
    // returns; the second one opens the Day stage.
    if (!m_finalizeProcessNotes || !m_finalizeProcessTasks)
        return;
    setCurrentViewState(TodayStage::Day);
    showCurrentStage();
    emit dayStateChanged();
}

// --- the notes sheet

void TodayPage::openNotes()
{
    // The text stays empty for a target that is neither the end notes nor 999.
    QString text;
    if (m_targetViewState == TodayStage::EndNotes)
        text = m_day.text(TodayDayData::kEndNotes);
    else if (m_targetViewState == 999)
        text = m_day.text(TodayDayData::kStartNotes);
    presentNotesEditor(text, m_targetViewState == TodayStage::EndNotes);
}

void TodayPage::presentNotesEditor(const QString &text, bool endNotes)
{
    // One sheet at a time: a further request is dropped while an editor is open.
    if (m_notesEditor)
        return;
    auto *sheet = new TextEditingSheet(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // The words of the page's settings for the two notes.
    sheet->setTitle(tr("Notes") + QStringLiteral(" - ") + (endNotes ? tr("End") : tr("Start")));
    sheet->setPreText(text);
    m_notesEditor = sheet;
    // Shared by both handlers below, which run after this method has returned. It lets the
    // finished handler tell an answered sheet from one that was dismissed.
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
    // The stage is read once, before anything below changes it.
    const int stage = currentViewState();
    if (changed) {
        QString key;
        // The key follows the situation: the Day stage edits only start notes, the Finished stage
        // goes by m_editingNotesIndex as clickRow set it, and any other stage goes by
        // m_targetViewState.
        if (stage == TodayStage::Day)
            key = TodayDayData::kStartNotes;
        else if (stage == TodayStage::Finished)
            key = m_editingNotesIndex == 1 ? TodayDayData::kStartNotes : TodayDayData::kEndNotes;
        else
            key = m_targetViewState == 999 ? TodayDayData::kStartNotes : TodayDayData::kEndNotes;
        m_day.setText(key, text);
    }
    // Comes after setText, since the label reads the start notes back from m_day.
    buildTodayTopLabel();
    if (stage == TodayStage::Day || stage == TodayStage::Finished) {
        reloadRows();
        return;
    }
    // Closing the start notes, changed or not, completes the notes half; the Day stage still waits
    // if templates are being added.
    if (m_targetViewState == 999) {
        m_finalizeProcessNotes = true;
        finishSetupWhenReady();
        return;
    }
    // What remains is the end notes: closing them finishes the day even when nothing was written.
    m_targetViewState = TodayStage::Finished;
    setCurrentViewState(TodayStage::Finished);
    showCurrentStage();
}

} // namespace jv
