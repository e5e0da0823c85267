// SPDX-License-Identifier: GPL-3.0-or-later

#include "NewTaskSections.h"

#include "editors/NewTaskSubtasks.h"
#include "editors/PopoverDateField.h"

#include <QComboBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace jv {

namespace {

// A layout constructed with a widget is installed on it at once and owned by it, so callers only
// add their controls. The zero margins leave the outer spacing to the sheet.
QHBoxLayout *line(QWidget *widget)
{
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    return layout;
}

QVBoxLayout *column(QWidget *widget)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    return layout;
}

// A flat button draws no frame, and so no sign of the keyboard focus: it is drawn as a
// button while it has the focus.
class FramedWhileFocused : public QObject
{
public:
    using QObject::QObject;

protected:
    // The event is only observed: the base class returns false, so the button still handles its
    // own focus change. Watched objects that are not push buttons pass through untouched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (auto *button = qobject_cast<QPushButton *>(watched)) {
            if (event->type() == QEvent::FocusIn)
                button->setFlat(false);
            else if (event->type() == QEvent::FocusOut)
                button->setFlat(true);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

NewTaskTitleSection::NewTaskTitleSection(const QFont &font, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("titleSection"));
    QVBoxLayout *layout = column(this);
    auto *titleRow = new QWidget(this);
    QHBoxLayout *titleLine = line(titleRow);
    checkIcon = new QLabel(titleRow);
    checkIcon->setFixedSize(18, 18);
    title = new QLineEdit(titleRow);
    title->setObjectName(QStringLiteral("titleTextField"));
    title->setFont(font);
    title->setPlaceholderText(tr("Title"));
    title->setFrame(false);
    titleLine->addWidget(checkIcon);
    // The stretch gives the title all the width that the 18-pixel icon leaves.
    titleLine->addWidget(title, 1);
    layout->addWidget(titleRow);
    // The link field has a row widget of its own so that the sheet can show or hide it as a whole,
    // which it does in setup().
    urlRow = new QWidget(this);
    urlRow->setObjectName(QStringLiteral("urlRow"));
    QHBoxLayout *urlLine = line(urlRow);
    url = new QLineEdit(urlRow);
    url->setObjectName(QStringLiteral("urlTextField"));
    url->setFont(font);
    url->setPlaceholderText(tr("URL"));
    url->setFrame(false);
    urlLine->addWidget(url, 1);
    layout->addWidget(urlRow);
}

NewTaskNotesSection::NewTaskNotesSection(const QFont &font, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("notesSection"));
    QVBoxLayout *layout = column(this);
    notes = new QPlainTextEdit(this);
    notes->setObjectName(QStringLiteral("notesTextField"));
    notes->setFont(font);
    // Tab moves on to the next control instead of typing a tab character into the notes.
    notes->setTabChangesFocus(true);
    // Two lines plus 12 pixels: with a line spacing of 16 this is 44. The sheet's handler for
    // growing notes uses the same sum, so the two must change together or the field jumps at the
    // first edit.
    notes->setFixedHeight(QFontMetrics(font).lineSpacing() * 2 + 12);
    notes->setPlaceholderText(tr("Notes"));
    notes->setFrameShape(QFrame::NoFrame);
    layout->addWidget(notes);
}

// Inside this class `line` names the text field and hides the file's helper of the same name. The
// model is a child of `modelOwner`, not of this section, so its lifetime follows that object.
NewTaskSubtasksSection::NewTaskSubtasksSection(const QFont &font, QObject *modelOwner,
                                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("subtasksSection"));
    QVBoxLayout *layout = column(this);
    line = new QLineEdit(this);
    line->setObjectName(QStringLiteral("subtasksTextField"));
    line->setFont(font);
    line->setPlaceholderText(tr("Subtasks"));
    line->setFrame(false);
    model = new NewTaskSubtasksModel(modelOwner);
    table = new NewTaskSubtaskTableView(this);
    table->setObjectName(QStringLiteral("subtasksTable"));
    // setModel() does not take ownership; the table only refers to the model.
    table->setModel(model);
    table->setFont(font);
    // The table starts hidden, so an empty sheet shows just the entry line.
    table->setVisible(false);
    layout->addWidget(line);
    layout->addWidget(table);
}

// The controls are created in the order they stand in the row. Qt's default Tab order follows
// creation, so a control added here should be created at its place in the row too.
NewTaskDatesSection::NewTaskDatesSection(const QFont &font, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("datesSection"));
    list = new QComboBox(this);
    list->setObjectName(QStringLiteral("listSelectionButton"));
    // The pop-up takes the focus from Tab or a click but not from the mouse wheel, which a combo
    // box accepts by default.
    list->setFocusPolicy(Qt::StrongFocus);
    // A long list name is elided in the pop-up button rather than widening the sheet.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(8);
    due = new PopoverDateField(this);
    due->setObjectName(QStringLiteral("dueDatePicker"));
    clearDue = new QToolButton(this);
    clearDue->setObjectName(QStringLiteral("clearDueDateButton"));
    clearDue->setText(QStringLiteral("\u2715"));
    clearDue->setToolTip(tr("Remove Due Date"));
    clearDue->setAutoRaise(true);
    noDue = new QPushButton(tr("No Due Date"), this);
    noDue->setObjectName(QStringLiteral("noDueDateButton"));
    noDue->setFlat(true);
    // installEventFilter() does not take ownership, so the filter is made a child of the button
    // and is deleted with it.
    noDue->installEventFilter(new FramedWhileFocused(noDue));
    alarm = new QToolButton(this);
    alarm->setObjectName(QStringLiteral("alarmButton"));
    alarm->setAutoRaise(true);
    alarm->setToolButtonStyle(Qt::ToolButtonIconOnly);
    alarm->setIconSize(QSize(16, 16));
    // The button owns the effect. A new opacity effect starts at 0.7, so the alert looks dimmed
    // until its opacity is set. Changing the opacity, unlike hiding the button, leaves the row's
    // layout alone.
    alarm->setGraphicsEffect(new QGraphicsOpacityEffect(alarm));
    priority = new QToolButton(this);
    priority->setObjectName(QStringLiteral("priorityButton"));
    priority->setAutoRaise(true);
    priority->setMinimumWidth(32);
    quickAction = new QToolButton(this);
    quickAction->setObjectName(QStringLiteral("quickActionButton"));
    quickAction->setAutoRaise(true);
    quickAction->setText(QStringLiteral("\u2026"));
    quickAction->setToolTip(tr("Quick Actions"));
    // The menu is not attached to the button with setMenu(); a click arrives as an ordinary
    // `clicked` signal, which the sheet handles.
    quickActionMenu = new QMenu(this);
    quickActionMenu->setTitle(QStringLiteral("QuickActionMenu"));
    // The buttons left out show only a symbol or an icon and keep the default font.
    for (QWidget *control : std::initializer_list<QWidget *>{list, due, noDue, priority})
        control->setFont(font);
    QHBoxLayout *layout = line(this);
    for (QWidget *control :
         std::initializer_list<QWidget *>{list, due, clearDue, noDue, alarm, priority, quickAction})
        layout->addWidget(control);
    layout->addStretch();
}

NewTaskButtonsSection::NewTaskButtonsSection(const QFont &font, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("bottomBackgroundView"));
    // Without this the bar would not paint its own background, and the shade the sheet gives it in
    // applyAppearance() would not show.
    setAutoFillBackground(true);
    notice = new QLabel(this);
    notice->setObjectName(QStringLiteral("notiTextField"));
    notice->setGraphicsEffect(new QGraphicsOpacityEffect(notice));
    cancel = new QPushButton(tr("Cancel"), this);
    addMore = new QPushButton(tr("Add More"), this);
    done = new QPushButton(tr("Add"), this);
    done->setDefault(true);
    for (QWidget *control : std::initializer_list<QWidget *>{notice, cancel, addMore, done})
        control->setFont(font);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 12, 6);
    // The notice takes the spare width, which keeps the three buttons at the right edge whether or
    // not it has text.
    layout->addWidget(notice, 1);
    layout->addWidget(cancel);
    layout->addWidget(addMore);
    layout->addWidget(done);
}

} // namespace jv
