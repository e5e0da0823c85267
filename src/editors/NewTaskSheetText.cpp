// SPDX-License-Identifier: GPL-3.0-or-later

// The new-task sheet's title, notes and subtasks sections and its keys.

#include "editors/NewTaskSheet.h"
#include "editors/NewTaskSheetParts.h"

#include "actions/TaskEdits.h"
#include "editors/CustomRepeatEditor.h"
#include "editors/NewTaskQuickActions.h"
#include "editors/NewTaskSubtasks.h"
#include "editors/URLOpenAddPrefill.h"
#include "platform/DateConversion.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace jv {

using namespace newtasksheet;

namespace {

// A link in the link field: a web address with or without its scheme.
bool looksLikeLink(const QString &text)
{
    static const QRegularExpression link(
        QStringLiteral("^(https?://)?[\\w-]+(\\.[\\w-]+)+(:[0-9]+)?(/\\S*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return link.match(text.trimmed()).hasMatch();
}

} // namespace

// --- text and keys

void NewTaskSheet::setTitleText(const QString &text)
{
    m_title->setText(text);
    QTimer::singleShot(10, this, &NewTaskSheet::deselectTitleTextField);
}

void NewTaskSheet::deselectTitleTextField()
{
    if (m_title->hasFocus())
        m_title->setCursorPosition(int(m_title->text().size()));
    m_title->deselect();
}

void NewTaskSheet::focusField(QWidget *field, bool atEnd)
{
    field->setFocus(Qt::OtherFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        line->deselect();
        line->setCursorPosition(atEnd ? int(line->text().size()) : 0);
    } else if (auto *text = qobject_cast<QPlainTextEdit *>(field)) {
        QTextCursor cursor = text->textCursor();
        cursor.movePosition(atEnd ? QTextCursor::End : QTextCursor::Start);
        text->setTextCursor(cursor);
    }
}

void NewTaskSheet::addSubtaskFromLine()
{
    const QString text = m_subtaskLine->text();
    if (text.isEmpty())
        return;
    m_subtasks << Subtask(text.left(URLOpenAddPrefill::kMaxSubtaskTitle), false);
    refreshSubtasksTable();
    m_subtaskLine->clear();
}

void NewTaskSheet::deleteSelectedSubtasks()
{
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    QList<Subtask> chosen;
    for (const int row : rows)
        if (row < m_subtasks.size())
            chosen << m_subtasks.at(row);
    bool removed = false;
    for (const Subtask &subtask : chosen) {
        for (qsizetype i = 0; i < m_subtasks.size(); ++i) {
            if (m_subtasks.at(i).title == subtask.title) {
                m_subtasks.removeAt(i);
                removed = true;
                break;
            }
        }
    }
    if (removed)
        refreshSubtasksTable();
}

void NewTaskSheet::refreshSubtasksTable()
{
    m_subtasksModel->setSubtasks(m_subtasks);
    m_table->setVisible(!m_subtasks.isEmpty());
    int height = 0;
    for (int row = 0; row < m_subtasksModel->rowCount(); ++row)
        height += m_table->sizeHintForRow(row) + 3;
    m_table->setFixedHeight(std::min(height + 4, 240));
    if (QWidget *w = window(); w && w != this && w->isVisible())
        w->resize(w->width(), std::max(w->height(), w->sizeHint().height()));
}

void NewTaskSheet::checkURLField()
{
    const QString link = m_url->text();
    if (!m_currentItem || link.isEmpty())
        return;
    const bool otherScheme = link.contains(QLatin1Char(':')) &&
                             !link.contains(QStringLiteral("http:")) &&
                             !link.contains(QStringLiteral("https:"));
    if (otherScheme) {
        addTextToNotes(link);
        return;
    }
    m_url->clear();
    if (looksLikeLink(link)) {
        m_url->setText(link);
        addTextToNotes(link);
    }
}

void NewTaskSheet::addTextToNotes(const QString &text)
{
    JVItem &item = *m_currentItem;
    if (item.realNotes.contains(text))
        return;
    edits().changeNotes(
        item, item.realNotes.isEmpty() ? text : item.realNotes + QStringLiteral("\n\n") + text);
    m_notes->setPlainText(item.realNotes);
}

void NewTaskSheet::storeNotes()
{
    if (!m_currentItem)
        return;
    const QString text = m_notes->toPlainText().left(URLOpenAddPrefill::kMaxNotes);
    if (text != m_currentItem->realNotes)
        edits().changeNotes(*m_currentItem, text);
}

void NewTaskSheet::quickActionButtonAction()
{
    m_notice->clear();
    m_quickActionMenu->popup(m_quickAction->mapToGlobal(QPoint(0, m_quickAction->height())));
}

// A quick action of the menu, run on the task as composed so far.
void NewTaskSheet::runQuickAction(QAction *action)
{
    const QString identifier = action->data().toString();
    if (identifier.isEmpty() || !m_currentItem)
        return;
    const QString title = action->text();
    // The quick action works on the task as composed so far: what was typed into the
    // title, the notes and the subtasks is the task's before its steps change it.
    m_currentItem->title = m_title->text().left(URLOpenAddPrefill::kMaxTitle);
    storeNotes();
    if (m_currentItem->subtasks != m_subtasks)
        edits().changeSubtasks(*m_currentItem, m_subtasks);
    QPointer<NewTaskSheet> self(this);
    NewTaskQuickActions::shared().run(identifier, m_currentItem, window(), [self, title] {
        if (!self || !self->m_currentItem)
            return;
        // The sheet shows what the quick action changed in the task it composes.
        self->showNoti(title);
        self->m_title->setText(self->m_currentItem->title);
        self->m_notes->setPlainText(self->m_currentItem->realNotes);
        self->m_subtasks = self->m_currentItem->subtasks;
        self->refreshSubtasksTable();
        self->setDueDate(self->m_currentItem->dueDateInt != 0
                             ? std::optional(fromReferenceSeconds(self->m_currentItem->dueDateInt))
                             : std::nullopt,
                         false);
        self->refreshPriorityButton();
        self->refreshAlarmButton();
        self->refreshIcons();
    });
}

bool NewTaskSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == m_notes) {
        storeNotes();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool control = key->modifiers() & Qt::ControlModifier;
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && control && !shift) {
        doneButtonAction();
        return true;
    }
    if (enter && control && shift) {
        addMoreButtonAction();
        return true;
    }
    if (key->key() == Qt::Key_O && control) {
        quickActionButtonAction();
        return true;
    }
    if (watched == m_title) {
        if (enter) {
            doneButtonAction();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            closeWindow();
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            focusField(showsURLField ? static_cast<QWidget *>(m_url) : m_notes, showsURLField);
            return true;
        }
    } else if (watched == m_url) {
        if (enter) {
            focusField(m_notes, true);
            return true;
        }
        if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Up) {
            focusField(m_title, true);
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            focusField(m_notes, false);
            return true;
        }
    } else if (watched == m_notes) {
        const QTextCursor cursor = m_notes->textCursor();
        if (key->key() == Qt::Key_Escape) {
            focusField(m_title, true);
            return true;
        }
        if (key->key() == Qt::Key_Up && !cursor.hasSelection() && cursor.position() == 0) {
            focusField(showsURLField ? static_cast<QWidget *>(m_url) : m_title, true);
            return true;
        }
        if (key->key() == Qt::Key_Down && !cursor.hasSelection() &&
            cursor.position() == m_notes->toPlainText().size()) {
            focusField(m_subtaskLine, true);
            return true;
        }
    } else if (watched == m_subtaskLine) {
        if (enter) {
            if (m_subtaskLine->text().isEmpty())
                return false;
            addSubtaskFromLine();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            focusField(m_title, true);
            return true;
        }
        if (key->key() == Qt::Key_Up) {
            focusField(m_notes, true);
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            if (m_subtasks.isEmpty())
                return false;
            m_table->setFocus(Qt::OtherFocusReason);
            m_table->setCurrentIndex(m_subtasksModel->index(0));
            m_table->selectionModel()->select(m_subtasksModel->index(0),
                                              QItemSelectionModel::ClearAndSelect);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NewTaskSheet::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & Qt::ControlModifier) &&
        !(event->modifiers() & Qt::ShiftModifier)) {
        doneButtonAction();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        focusField(m_title, true);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace jv
