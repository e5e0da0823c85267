// SPDX-License-Identifier: GPL-3.0-or-later

#include "DetailSections.h"

#include "editors/DetailLocationMap.h"
#include "editors/DetailRowButton.h"
#include "editors/DetailTextField.h"
#include "editors/QuickActionStrip.h"
#include "editors/SubtaskTableModel.h"
#include "editors/SubtaskTableView.h"
#include "window/SymbolIcons.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace jv {

namespace {

// Builds the blocks of widgets that make up the detail pane: title, notes, form, quick actions,
// subtasks, link row and bottom bar. The constructors create, name and lay out the widgets but
// read no item; the widgets stay in members for other code to fill and show. Shared helpers give
// them a common look, and detailBarButton() serves both the subtask actions and the bottom bar. In
// the form, code that shows or hides a control has to call updateRows() afterwards so that row and
// label follow. Font and palette changes reach the form's labels through changeEvent().
QFrame *line(QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Plain);
    frame->setForegroundRole(QPalette::Mid);
    return frame;
}

// The line under a title or notes field that says its text is shown in part; hidden while
// the text is shown whole.
QLabel *truncationNote(DetailTextField *field, QWidget *parent)
{
    auto *note = new QLabel(parent);
    // The name is derived from the field's, as in "titleFieldTruncationNote", so the field has to
    // be named before this is called.
    note->setObjectName(field->objectName() + QStringLiteral("TruncationNote"));
    note->setWordWrap(true);
    note->setForegroundRole(QPalette::PlaceholderText);
    note->hide();
    // The note is the connection's context object, so the connection ends with the note. The field
    // the lambda reads is the sender itself, so it exists whenever the lambda runs.
    QObject::connect(field, &DetailTextField::truncationChanged, note, [field, note](bool cut) {
        note->setText(field->truncationNote());
        note->setVisible(cut);
    });
    return note;
}

// Installs the layout on the widget right away, so the caller just adds to it. Zero margins keep
// stacked sections flush with each other's edges.
QVBoxLayout *column(QWidget *widget, int spacing)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

DetailRowButton *valueButton(const QString &name, QWidget *parent)
{
    auto *button = new DetailRowButton(parent);
    button->setObjectName(name);
    return button;
}

// A control beside a value: its icon when the theme has one, else its text; compact while the
// value is shown (the editor decides).
DetailRowButton *fieldButton(const QString &name, const QString &iconName, const QString &label,
                             QWidget *parent)
{
    auto *button = valueButton(name, parent);
    button->setIcon(SymbolIcons::icon(iconName));
    button->setAccessibleName(label);
    // Setting the accessible name does not run the button's updateToolTip(), so the tooltip is set
    // by hand; a later setText() or setCompact() that takes effect replaces it with the computed
    // one.
    button->setToolTip(label);
    button->setMaximumLines(1);
    return button;
}

} // namespace

// An icon alone says nothing to a screen reader, so the label goes into the accessible name as
// well as the tooltip. The fallback stands on the button when the icon is null, so the button is
// not left blank.
QPushButton *detailBarButton(const QString &iconName, const QString &fallback, const QString &label,
                             QWidget *parent)
{
    auto *button = new QPushButton(parent);
    const QIcon icon = SymbolIcons::icon(iconName);
    if (icon.isNull())
        button->setText(fallback);
    else
        button->setIcon(icon);
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setFlat(true);
    // A click leaves the keyboard focus where it is, for instance in a text field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// --- title and notes

DetailTitleSection::DetailTitleSection(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("titleSection"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    QVBoxLayout *layout = column(this, 0);
    field = new DetailTextField(DetailTextField::Kind::Title, this);
    field->setObjectName(QStringLiteral("titleField"));
    field->setPlaceholderText(tr("Title"));
    layout->addWidget(field);
    layout->addWidget(truncationNote(field, this));
    layout->addSpacing(2);
}

DetailNotesSection::DetailNotesSection(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("notesSection"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    QVBoxLayout *layout = column(this, 4);
    layout->addWidget(line(this));
    field = new DetailTextField(DetailTextField::Kind::Notes, this);
    field->setObjectName(QStringLiteral("notesField"));
    field->setPlaceholderText(tr("Notes"));
    layout->addWidget(field);
    layout->addWidget(truncationNote(field, this));
}

// --- the form

DetailFieldsSection::DetailFieldsSection(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("generalSection"));
    // As tall as its rows: the pane's space below goes to the stretch under the sections.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    QVBoxLayout *layout = column(this, 4);
    topLine = line(this);
    layout->addWidget(topLine);

    form = new QWidget(this);
    form->setObjectName(QStringLiteral("generalForm"));
    form->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *grid = new QGridLayout(form);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    // The values take all the spare width, while the labels in column 0 keep to what their texts
    // need.
    grid->setColumnStretch(1, 1);
    layout->addWidget(form);

    // The controls start under the form because their rows do not exist yet; the loop over the
    // specs below moves each one into its row.
    dateRow = valueButton(QStringLiteral("dateRow"), form);
    alertRow = valueButton(QStringLiteral("alertRow"), form);
    repeatRow = valueButton(QStringLiteral("repeatRow"), form);
    completedDateButton = fieldButton(QStringLiteral("completedDateButton"),
                                      QStringLiteral("checkmark"), tr("Completed Date"), form);
    startDateButton = fieldButton(QStringLiteral("startDateButton"),
                                  QStringLiteral("media-playback-start"), tr("Start Date"), form);
    dueDateButton = fieldButton(QStringLiteral("dueDateButton"), QStringLiteral("view-calendar"),
                                tr("Due Date"), form);
    alertButton = fieldButton(QStringLiteral("alertButton"), QStringLiteral("alarm-symbolic"),
                              tr("Alert"), form);
    repeatButton = fieldButton(QStringLiteral("repeatButton"), QStringLiteral("view-refresh"),
                               tr("Repeat"), form);
    locationButton = fieldButton(QStringLiteral("locationButton"), QStringLiteral("mark-location"),
                                 tr("Location"), form);
    attachmentsButton = fieldButton(QStringLiteral("attachmentsButton"),
                                    QStringLiteral("mail-attachment"), tr("Attachments"), form);
    // These three get no icon here; the reserved room lines their text up with values that can
    // have one, such as the start date.
    for (DetailRowButton *row : {dateRow, alertRow, repeatRow})
        row->setReservesIconSpace(true);
    // An event's start and end stand in these two, wrapped rather than cut.
    for (DetailRowButton *button : {startDateButton, dueDateButton})
        button->setMaximumLines(2);
    listButton = valueButton(QStringLiteral("listButton"), form);
    listButton->setAccessibleName(tr("Select List"));
    listButton->setMaximumLines(1);

    const QString titles[4] = {QStringLiteral("\u2022"), QStringLiteral("!"), QStringLiteral("!!"),
                               QStringLiteral("!!!")};
    const QString labels[4] = {tr("No Priority"), tr("Low Priority"), tr("Mid Priority"),
                               tr("High Priority")};
    // The index is the button number that DetailRows::priorityButtonFor() answers and
    // priorityValue() takes, so the order of titles and labels matters: "priority2" shows "!!" and
    // stands for the value 5.
    for (int i = 0; i < 4; ++i) {
        auto *button = new QPushButton(titles[i], form);
        button->setObjectName(QStringLiteral("priority%1").arg(i));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        button->setToolTip(labels[i]);
        button->setAccessibleName(labels[i]);
        button->setFixedWidth(34);
        priorityButtons[i] = button;
    }

    // One line of the form. The field picks the slot in m_rows and m_labels, while the position in
    // the list below decides the grid row, so rows can be reordered there without touching the
    // slots.
    struct RowSpec
    {
        Field field;
        const char *name;
        QString label;
        QList<QWidget *> controls;
    };
    // Each slot below kFieldCount needs an entry, since updateRows(), alignLabels() and
    // colourLabels() use the slots without a null test. A control belongs in one entry, as it is
    // moved into that row. The completed date can share the alert's row because
    // DetailRows::buttonsFor() never asks for both at once.
    const RowSpec specs[] = {
        {Field::Start, "startField", tr("Start"), {startDateButton}},
        {Field::Due, "dueField", tr("Due"), {dateRow, dueDateButton}},
        {Field::Alert, "alertField", tr("Alert"), {alertRow, alertButton, completedDateButton}},
        {Field::Repeat, "repeatField", tr("Repeat"), {repeatRow, repeatButton}},
        {Field::Place, "placeField", tr("Place"), {locationButton}},
        {Field::Files, "filesField", tr("Files"), {attachmentsButton}},
        {Field::Priority,
         "priorityField",
         tr("Priority"),
         {priorityButtons[0], priorityButtons[1], priorityButtons[2], priorityButtons[3]}},
        {Field::List, "listField", tr("List"), {listButton}},
    };
    int at = 0;
    for (const RowSpec &spec : specs) {
        auto *label = new QLabel(spec.label, form);
        label->setObjectName(QString::fromLatin1(spec.name) + QStringLiteral("Label"));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // Level with the first line of the value beside it.
        label->setContentsMargins(0, 4, 0, 0);
        auto *row = new QWidget(form);
        row->setObjectName(QString::fromLatin1(spec.name));
        auto *controls = new QHBoxLayout(row);
        controls->setContentsMargins(0, 0, 0, 0);
        controls->setSpacing(2);
        for (QWidget *control : spec.controls) {
            control->setParent(row);
            // The values share the row; a compact control keeps its own small width.
            controls->addWidget(control, spec.field == Field::Priority ? 0 : 1);
        }
        // The stretch takes the free width, so the four fixed-width buttons stay together at the
        // left.
        if (spec.field == Field::Priority)
            controls->addStretch(1);
        grid->addWidget(label, at, 0);
        grid->addWidget(row, at, 1);
        m_rows[int(spec.field)] = row;
        m_labels[int(spec.field)] = label;
        ++at;
    }
    // The controls beside a value stay at the right edge of their row.
    for (DetailRowButton *button : {dueDateButton, alertButton, completedDateButton, repeatButton})
        button->setCompact(true);

    // The map and the attachments lie below the grid, not in it, so they are not confined to the
    // value column. Both stay hidden until other code shows them.
    locationMap = new DetailLocationMap(this);
    locationMap->hide();
    layout->addWidget(locationMap);

    attachmentsHolder = new QWidget(this);
    attachmentsHolder->setObjectName(QStringLiteral("attachmentsHolder"));
    attachmentsLayout = column(attachmentsHolder, 0);
    attachmentsHolder->hide();
    layout->addWidget(attachmentsHolder);
    // These come last because both need the labels stored by the loop above, and alignLabels()
    // reads dateRow as well. The margin it works out replaces the 4 each label was given at first.
    alignLabels();
    colourLabels();
}

void DetailFieldsSection::setLabel(Field field, const QString &text)
{
    m_labels[int(field)]->setText(text);
}

void DetailFieldsSection::updateRows()
{
    for (int i = 0; i < kFieldCount; ++i) {
        bool any = false;
        for (QObject *child : m_rows[i]->children()) {
            auto *widget = qobject_cast<QWidget *>(child);
            // isHidden() tells whether the control itself is hidden. isVisible() would also be
            // false while its row or the pane is hidden, so a row once hidden would never come
            // back. The cast leaves out the row's layout, which is among the children too.
            any = any || (widget && !widget->isHidden());
        }
        m_rows[i]->setVisible(any);
        m_labels[i]->setVisible(any);
    }
}

void DetailFieldsSection::alignLabels()
{
    // Level with the first text line of the value: the value's padding plus the difference of
    // the two fonts' heights.
    for (int i = 0; i < kFieldCount; ++i) {
        // dateRow's font stands for that of all values. A value font 20 high beside a label font
        // 16 high gives 3 + (20 - 16) / 2 = 5; a label font as tall or taller gets the plain 3,
        // the padding DetailRowButton has above its text.
        const int value = QFontMetrics(dateRow->font()).height();
        const int own = m_labels[i]->fontMetrics().height();
        m_labels[i]->setContentsMargins(0, 3 + std::max(0, (value - own) / 2), 0, 0);
    }
}

void DetailFieldsSection::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        alignLabels();
    // Recolouring changes the labels' palettes and not this widget's, so it does not bring the
    // event back here.
    if (event->type() == QEvent::PaletteChange)
        colourLabels();
}

void DetailFieldsSection::colourLabels()
{
    // Quieter than the values, yet readable on the theme's background.
    const QColor secondary = DetailRowButton::secondaryTextColor(palette());
    for (QLabel *label : m_labels) {
        // One role is replaced in a copy of the label's palette and the others stay as they were.
        // A label with its own WindowText no longer takes that colour from its parent, so each
        // palette change has to run this again.
        QPalette own = label->palette();
        own.setColor(QPalette::WindowText, secondary);
        label->setPalette(own);
    }
}

// --- quick actions and subtasks

DetailQuickActionsSection::DetailQuickActionsSection(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("quickActionsSection"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    QVBoxLayout *layout = column(this, 4);
    layout->addWidget(line(this));
    strip = new QuickActionStrip(this);
    layout->addWidget(strip);
}

DetailSubtasksSection::DetailSubtasksSection(QObject *modelOwner, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("subtasksSection"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    QVBoxLayout *layout = column(this, 4);
    layout->addWidget(line(this));
    // The model is created with modelOwner and not with this section, so the caller chooses the
    // object that stands behind it.
    model = new SubtaskTableModel(modelOwner);
    table = new SubtaskTableView(this);
    table->setModel(model);
    layout->addWidget(table);
    newSubtask = new QLineEdit(this);
    newSubtask->setObjectName(QStringLiteral("newSubtaskField"));
    newSubtask->setPlaceholderText(QStringLiteral("\u253C   ") + tr("Add New Subtask"));
    newSubtask->setFrame(false);
    layout->addWidget(newSubtask);
    layout->addWidget(line(this));
    actions = new QWidget(this);
    actions->setObjectName(QStringLiteral("subtaskActions"));
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    showCompletedButton = detailBarButton(QStringLiteral("checkbox"), tr("Completed"),
                                          tr("Show/Hide Completed"), actions);
    showCompletedButton->setCheckable(true);
    pasteButton =
        detailBarButton(QStringLiteral("edit-paste"), tr("Paste"), tr("Clipboard"), actions);
    row->addWidget(showCompletedButton);
    row->addStretch(1);
    row->addWidget(pasteButton);
    layout->addWidget(actions);
    bottomLabel = new QLabel(this);
    bottomLabel->setObjectName(QStringLiteral("tableBottomLabel"));
    bottomLabel->setForegroundRole(QPalette::PlaceholderText);
    // Two dates on a line of their own each when the pane is narrow.
    bottomLabel->setWordWrap(true);
    QFont small = bottomLabel->font();
    // One point smaller, but not below 8: 10 gives 9, 8.5 gives 8. A font sized in pixels answers
    // -1 for its point size and so gets 8 as well.
    small.setPointSizeF(std::max(8.0, small.pointSizeF() - 1));
    bottomLabel->setFont(small);
    layout->addWidget(bottomLabel);
}

// --- link row and bottom bar

DetailLinkSection::DetailLinkSection(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("linkRow"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 0, 2);
    icon = new QLabel(this);
    button = new DetailRowButton(this);
    button->setObjectName(QStringLiteral("linkButton"));
    button->setAccessibleName(tr("Open URL"));
    // A long link is elided on its single line; the stretch given below hands the button the width
    // that the icon and the menu button leave.
    button->setMaximumLines(1);
    moreButton = new QToolButton(this);
    moreButton->setObjectName(QStringLiteral("linkMoreButton"));
    moreButton->setAccessibleName(tr("Open URL") + tr("More"));
    moreButton->setText(QStringLiteral("\u2026"));
    moreButton->setAutoRaise(true);
    moreButton->setPopupMode(QToolButton::InstantPopup);
    // setMenu() does not take ownership, so the menu gets the button as its parent and is deleted
    // with it. It starts empty and has to be filled by other code.
    moreButton->setMenu(new QMenu(moreButton));
    layout->addWidget(icon);
    layout->addWidget(button, 1);
    layout->addWidget(moreButton);
    // Hidden from the start, so the row takes no room in the pane until other code shows it.
    hide();
}

DetailBottomBar::DetailBottomBar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("detailBottomBar"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 2, 8, 4);
    focusButton =
        detailBarButton(QStringLiteral("view-fullscreen"), tr("Focus"), tr("Focus"), this);
    // Being checkable, the button holds the on or off state itself, and a click flips it.
    focusButton->setCheckable(true);
    moreButton = detailBarButton(QStringLiteral("overflow-menu"), tr("More"), tr("More"), this);
    layout->addWidget(focusButton);
    layout->addStretch(1);
    layout->addWidget(moreButton);
    hide();
}

} // namespace jv
