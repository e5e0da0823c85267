// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace jv {

class NewTaskSubtaskTableView;
class NewTaskSubtasksModel;
class PopoverDateField;

// The parts of the new-task sheet, top to bottom, each a widget with an object name of its
// own. They hold the controls in their font; the sheet fills them and answers them.

// The check icon and the title, with the link field under them (shown when asked for).
class NewTaskTitleSection : public QWidget
{
    Q_OBJECT

public:
    NewTaskTitleSection(const QFont &font, QWidget *parent = nullptr);
    QLabel *checkIcon = nullptr;
    QLineEdit *title = nullptr;
    QWidget *urlRow = nullptr;
    QLineEdit *url = nullptr;
};

// The notes, two lines high and growing with their text up to eight.
class NewTaskNotesSection : public QWidget
{
    Q_OBJECT

public:
    NewTaskNotesSection(const QFont &font, QWidget *parent = nullptr);
    QPlainTextEdit *notes = nullptr;
};

// The line for a new subtask and the table of those entered.
class NewTaskSubtasksSection : public QWidget
{
    Q_OBJECT

public:
    NewTaskSubtasksSection(const QFont &font, QObject *modelOwner, QWidget *parent = nullptr);
    QLineEdit *line = nullptr;
    NewTaskSubtasksModel *model = nullptr;
    NewTaskSubtaskTableView *table = nullptr;
};

// The list, the due date with its clear and "No Due Date" buttons, the alert, the priority and
// the quick-action button.
class NewTaskDatesSection : public QWidget
{
    Q_OBJECT

public:
    NewTaskDatesSection(const QFont &font, QWidget *parent = nullptr);
    QComboBox *list = nullptr;
    PopoverDateField *due = nullptr;
    QToolButton *clearDue = nullptr;
    QPushButton *noDue = nullptr;
    QToolButton *alarm = nullptr;
    QToolButton *priority = nullptr;
    QToolButton *quickAction = nullptr;
    QMenu *quickActionMenu = nullptr;
};

// The notice and the Cancel, Add More and Add buttons.
class NewTaskButtonsSection : public QWidget
{
    Q_OBJECT

public:
    NewTaskButtonsSection(const QFont &font, QWidget *parent = nullptr);
    QLabel *notice = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *addMore = nullptr;
    QPushButton *done = nullptr;
};

} // namespace jv
