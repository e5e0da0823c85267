// SPDX-License-Identifier: GPL-3.0-or-later

// The detail editor's title and notes: saving them at the end of an edit onto the task as it is
// now, and the focus moves between them.

#include "DetailEditor.h"
#include "DetailEditorParts.h"

#include "actions/LatestTask.h"
#include "actions/TaskEdits.h"
#include "editors/CustomRepeatEditor.h"
#include "editors/DetailSections.h"
#include "editors/DetailTextField.h"
#include "editors/EditorLinks.h"
#include "editors/NotesMerge.h"
#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/NotificationNames.h"
#include "storewriter/StoreWriter.h"
#include "window/PaneState.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace jv {

using namespace detaileditor;

// --- title and notes

// Titles and notes save when their editing ends; their keys move the focus.
void DetailEditor::connectTitleAndNotes()
{
    // The flag marks typed but unsaved text; titleEditingEnded clears it, as notesEditingEnded
    // does for the notes.
    connect(m_title, &DetailTextField::userEdited, this, [this] { m_isEditingTitle = true; });
    // Only the caret is kept in view while the notes are typed: the pane does not scroll to
    // the top of the notes at each key.
    connect(m_notes, &DetailTextField::userEdited, this, [this] { m_isEditingNotes = true; });
    connect(m_title, &DetailTextField::editingEnded, this, &DetailEditor::titleEditingEnded);
    connect(m_notes, &DetailTextField::editingEnded, this, &DetailEditor::notesEditingEnded);
    connect(m_title, &DetailTextField::editingStarted, this, [this] {
        if (inWindowTaskDetail()) {
            viewData().viewState().setFocusOn(FocusOnType::right);
            PaneState::shared().setIgnoreOnBoard(true);
        }
        m_scroll->verticalScrollBar()->setValue(0);
    });
    connect(m_notes, &DetailTextField::editingStarted, this, [this] {
        if (inWindowTaskDetail()) {
            viewData().viewState().setFocusOn(FocusOnType::right);
            PaneState::shared().setIgnoreOnBoard(true);
        }
    });
    connect(m_notes, &QTextEdit::cursorPositionChanged, this, [this] {
        // The signal also comes when the text is set by code, as at the end of a notes edit;
        // without the focus test that would scroll the pane.
        if (!m_notes->hasFocus())
            return;
        const QRect caret = m_notes->cursorRect();
        // The caret's rectangle is in the viewport's coordinates, while ensureVisible expects
        // those of the scrolled widget. The margin of 40 keeps some room above and below the
        // caret.
        const QPoint at = m_notes->viewport()->mapTo(m_scroll->widget(), caret.center());
        m_scroll->ensureVisible(at.x(), at.y(), 0, 40);
    });
    connect(m_title, &DetailTextField::returnPressed, this, [this] {
        endEditing();
        emit focusMidPaneRequested();
    });
    connect(m_title, &DetailTextField::escapePressed, this, [this] {
        // The edit ends before the signal, so the title is saved before the window is asked to
        // close.
        endEditing();
        if (inWindowTaskDetail())
            emit focusMidPaneRequested();
        else
            emit closeWindowRequested();
    });
    connect(m_notes, &DetailTextField::escapePressed, this, [this] {
        // In a window of its own the notes' Escape just ends the edit; the window closes from the
        // title's Escape.
        endEditing();
        if (inWindowTaskDetail())
            emit focusMidPaneRequested();
    });
    connect(m_notes, &DetailTextField::linkClicked, this,
            [this](const QUrl &url) { emit openLinkRequested(EditorLinks::linkToOpen(url)); });
}

void DetailEditor::saveTitleFor(JVItem &item, const QString &text)
{
    // Only a title the user changed is written: leaving the field with the text it was given
    // keeps whatever another program has written since.
    if (text == m_titleBase || text == item.title)
        return;
    if (item.isTask) {
        // The caller passes *m_item, so the assignment below also moves the shown item to the
        // newest state. After a refusal both the item and m_titleBase stay as they were.
        std::optional<JVItem> newest = newestForWrite(item);
        if (!newest) {
            refuseEditOfDeletedTask(item);
            return;
        }
        item = std::move(*newest);
        // Once the text is the base, leaving the field again with the same text writes nothing.
        // The next test covers another program having already given the task this title.
        m_titleBase = text;
        if (text == item.title)
            return;
        m_edits.changeTitle(item, text);
    } else {
        // An event is not read again first: the shown item is changed directly and the edit sent
        // to the store names the title alone.
        item.title = text;
        StoreWriter::shared().saveEventEdits(item.identifier, {.title = text}, item.startDateInt);
    }
    requestItemsRefresh();
}

void DetailEditor::saveNotesFor(JVItem &item, const QString &text)
{
    if (text == m_notesBase)
        return;
    // A task's field holds realNotes, without the checklist lines, while an event's field holds
    // notes whole, so each branch compares with its own text.
    if (item.isTask) {
        if (text == item.realNotes)
            return;
        // The user's text replaces the real notes of the task as it is now; the checklist
        // lines stay as they are on disk.
        std::optional<JVItem> newest = newestForWrite(item);
        if (!newest) {
            refuseEditOfDeletedTask(item);
            return;
        }
        item = std::move(*newest);
        m_notesBase = text;
        if (text == item.realNotes)
            return;
        m_edits.changeNotes(item, text);
    } else {
        if (text == item.notes)
            return;
        item.notes = text;
        StoreWriter::shared().saveEventEdits(item.identifier, {.notes = text}, item.startDateInt);
    }
    requestItemsRefresh();
}

std::optional<JVItem> DetailEditor::newestForWrite(const JVItem &shown) const
{
    // Callers take an empty result to mean that the task was deleted and refuse the edit.
    return LatestTask::of(shown);
}

bool DetailEditor::rebaseForWrite()
{
    // Meant to run before a change to *m_item is written. False covers both no item and a deleted
    // task, and the caller must then drop its change.
    if (!m_item)
        return false;
    std::optional<JVItem> newest = newestForWrite(*m_item);
    if (!newest) {
        refuseEditOfDeletedTask(*m_item);
        return false;
    }
    m_item = std::move(newest);
    return true;
}

void DetailEditor::refuseEditOfDeletedTask(const JVItem &item)
{
    m_droppedEdit = LatestTask::deletedMessage(item.title);
    qWarning("An edit of \"%s\" was not saved: another program deleted the task.",
             qPrintable(item.title));
    NotificationCenter::defaultCenter().post(
        NotificationNames::EditDropped, nullptr,
        {{QStringLiteral("itemIdentifier"), item.identifier},
         {QStringLiteral("title"), item.title},
         {QStringLiteral("reason"), QStringLiteral("deleted in another program")}});
    // While the form is visible the message is just kept in m_droppedEdit; with the form hidden,
    // the description label shows it at once.
    if (m_scroll->isHidden())
        m_description->setText(m_droppedEdit);
}

void DetailEditor::titleEditingEnded()
{
    if (m_item)
        saveTitleFor(*m_item, m_title->fieldText());
    // Cleared after the save, so the flag still reads true while saveTitleFor asks for its
    // refresh.
    m_isEditingTitle = false;
}

void DetailEditor::notesEditingEnded()
{
    if (m_item)
        saveNotesFor(*m_item, m_notes->fieldText());
    m_isEditingNotes = false;
    if (m_item) {
        // Read after the save, because a task's save may have replaced the item with a newer one.
        // The field is filled again so that links in the new text are marked up, and its base
        // follows. After a refused save the field returns to the notes the item had.
        const QString notes = m_item->isTask ? m_item->realNotes : m_item->notes;
        m_notes->setLinkedText(notes, &EditorLinks::notesHtml);
        m_notesBase = notes;
    }
}

void DetailEditor::endEditing()
{
    // Clearing the focus is what saves: it ends the field's edit, and the handlers connected to
    // editingEnded do the writing.
    for (QWidget *field : std::initializer_list<QWidget *>{m_title, m_notes, m_newSubtask}) {
        if (field->hasFocus())
            field->clearFocus();
    }
}

void DetailEditor::exitTextFieldIfFocused()
{
    endEditing();
}

void DetailEditor::focusTitle()
{
    m_scroll->verticalScrollBar()->setValue(0);
    m_title->setFocus(Qt::OtherFocusReason);
    // textCursor returns a copy, so the moved cursor must be set back. The move carries the anchor
    // along and leaves no selection.
    QTextCursor cursor = m_title->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_title->setTextCursor(cursor);
}

void DetailEditor::focusNotesField()
{
    // The focus comes first because the cursorPositionChanged handler ignores caret moves without
    // it, and that handler scrolls the caret into view.
    m_notes->setFocus(Qt::OtherFocusReason);
    QTextCursor cursor = m_notes->textCursor();
    cursor.movePosition(QTextCursor::End);
    m_notes->setTextCursor(cursor);
}

} // namespace jv
