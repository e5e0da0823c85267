// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefGeneralPane.h"

#include "PrefAutomationDialog.h"

#include "PrefForm.h"
#include "PrefGeneralRows.h"
#include "PrefRows.h"
#include "PrefSheets.h"
#include "PrefShortcutDialog.h"

#include "itemstore/JVDB.h"
#include "itemstore/JVData.h"
#include "model/JVUser.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace jv {

namespace {

// A row's control with more beside it, in the form's place of the control.
void addBeside(PrefForm *form, const QString &name, const QList<QWidget *> &beside)
{
    // Only a control that still sits directly in the form layout is found. Once this has run, the
    // control sits inside `holder`, so a second call for the same row gets -1 and changes nothing.
    // Put all the extra widgets of a row into one call.
    QWidget *control = form->control(name);
    QFormLayout *layout = form->formLayout();
    int row = -1;
    QFormLayout::ItemRole role;
    layout->getWidgetPosition(control, &row, &role);
    if (row < 0)
        return;
    auto *holder = new QWidget(form);
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    // The cell has to be empty before `holder` goes in, because QFormLayout refuses a widget for
    // an occupied cell. Taking the control out leaves the row and its caption in place, so `row`
    // is still right for setWidget below.
    layout->removeWidget(control);
    line->addWidget(control);
    for (QWidget *widget : beside)
        line->addWidget(widget);
    line->addStretch();
    layout->setWidget(row, QFormLayout::FieldRole, holder);
}

} // namespace

// The form is made first because the icon, the Edit buttons and the Today Widget row are all
// placed by looking up its controls. `data` is kept by reference, here and in the callbacks of the
// rows, so it must outlive the pane.
PrefGeneralPane::PrefGeneralPane(JVData &data, QWidget *parent)
    : QWidget(parent)
    , m_data(data)
{
    setObjectName(QStringLiteral("PrefGeneralPane"));
    setWindowTitle(tr("General"));
    // The calendars' colours and lookups are read again for what the pane changes.
    data.cachedExchangeBool().clear();
    data.cachedURLs().clear();
    data.readOnlyCachedCalendarColor().clear();
    data.clearCalendarColors();

    auto *layout = new QVBoxLayout(this);
    m_form = new PrefForm(PrefGeneralRows::rows(data), PrefForm::Writes::Immediately, this);
    layout->addWidget(m_form);

    m_dateTypeDescription = new QLabel(this);
    m_dateTypeDescription->setObjectName(QStringLiteral("dateTypeDescription"));
    m_dateTypeDescription->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(16, 16));
    m_dateTypeDescription->setToolTip(PrefGeneralRows::dateTypeDescription());
    // The control is found by the row name set in PrefGeneralRows::rows, so the two strings have
    // to stay equal.
    addBeside(m_form, QStringLiteral("dateTypePopUpButton"), {m_dateTypeDescription});

    auto *soundsEdit = new QPushButton(tr("Edit"), this);
    soundsEdit->setObjectName(QStringLiteral("soundEffectsEditButton"));
    connect(soundsEdit, &QPushButton::clicked, this, &PrefGeneralPane::openSoundEffects);
    addBeside(m_form, QStringLiteral("soundEffectsButton"), {soundsEdit});

    // The Today widget's summary, before the delay row.
    m_widgetDescription = new QLabel(this);
    m_widgetDescription->setObjectName(QStringLiteral("widgetDescription"));
    auto *widgetEdit = new QPushButton(tr("Edit"), this);
    widgetEdit->setObjectName(QStringLiteral("widgetButton"));
    connect(widgetEdit, &QPushButton::clicked, this, &PrefGeneralPane::openTodayWidget);
    auto *widgetRow = new QWidget(this);
    auto *widgetLine = new QHBoxLayout(widgetRow);
    widgetLine->setContentsMargins(0, 0, 0, 0);
    widgetLine->addWidget(m_widgetDescription);
    widgetLine->addWidget(widgetEdit);
    widgetLine->addStretch();
    // The position is asked of the layout because its rows are not the indexes of PrefForm::rows:
    // a section heading takes a layout row too. Inserting at the delay row's place pushes that row
    // down by one, and PrefForm::rowOf is not affected since the new row is no PrefRow.
    int delayRow = -1;
    QFormLayout::ItemRole role;
    m_form->formLayout()->getWidgetPosition(
        m_form->control(QStringLiteral("delayAfterCompletionSegmentedControl")), &delayRow, &role);
    m_form->formLayout()->insertRow(delayRow, PrefRows::caption(tr("Today Widget")), widgetRow);
    refreshWidgetDescription();

    auto *buttons = new QHBoxLayout;
    const auto addButton = [this, buttons](const char *name, const QString &title,
                                           void (PrefGeneralPane::*open)()) {
        auto *button = new QPushButton(title, this);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, open);
        buttons->addWidget(button);
    };
    addButton("listViewButton", tr("List View"), &PrefGeneralPane::openListView);
    addButton("boardViewButton", tr("Board View"), &PrefGeneralPane::openBoardView);
    addButton("recurringTasksButton", tr("Recurring Tasks"), &PrefGeneralPane::openRecurringTasks);
    addButton("subtasksButton", tr("Subtasks"), &PrefGeneralPane::openSubtasks);
    addButton("shortcutButton", tr("Global Keyboard Shortcut"), &PrefGeneralPane::openShortcuts);
    addButton("automationButton", tr("Automation"), &PrefGeneralPane::openAutomation);
    layout->addLayout(buttons);
    layout->addStretch();
}

// Shows the stored state through setIndex, which does not write. A write would flatten a mixed
// choice: with only sound1 on, the box shows index 1, and writing index 1 would turn on sound2 and
// sound3 as well.
void PrefGeneralPane::refreshSoundEffectsButton()
{
    const int row = m_form->rowOf(QStringLiteral("soundEffectsButton"));
    m_form->setIndex(row, PrefRows::shownIndex(m_form->rows().at(row)));
}

// Reads the stored widget settings and the current lists on each call and keeps neither, so it has
// to run again after a change; the callback of the Today widget sheet does that.
void PrefGeneralPane::refreshWidgetDescription()
{
    m_widgetDescription->setText(PrefGeneralRows::widgetDescription(
        JVUser::shared().dictionary(SettingsKey::v3Widget), JVDB::shared().listsArray()));
}

// Takes a sheet made with new, which deletes itself when it closes; m_sheet is a QPointer and
// turns null then. QDialog::open returns at once, so a caller can't expect the user's choices to
// be made when this returns. Results come back through the callbacks given to the sheet.
void PrefGeneralPane::present(QWidget *sheet)
{
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    if (auto *dialog = qobject_cast<QDialog *>(sheet))
        dialog->open();
    else
        sheet->show();
}

void PrefGeneralPane::openSoundEffects()
{
    // The callback holds a QPointer and not a bare `this`, so a call after the pane is destroyed
    // does nothing.
    present(new PrefSheet(PrefSheets::soundEffects([pane = QPointer(this)] {
                              if (pane)
                                  pane->refreshSoundEffectsButton();
                          }),
                          this));
}

void PrefGeneralPane::openTodayWidget()
{
    // The lists are read at the click, so a list added since the pane was made is passed to the
    // sheet too.
    present(new PrefSheet(PrefSheets::todayWidget(JVDB::shared().listsArray(),
                                                  [pane = QPointer(this)] {
                                                      if (pane)
                                                          pane->refreshWidgetDescription();
                                                  }),
                          this));
}

void PrefGeneralPane::openListView()
{
    present(new PrefSheet(PrefSheets::listView(m_data.viewState()), this));
}

void PrefGeneralPane::openBoardView()
{
    present(new PrefSheet(PrefSheets::boardView(m_data.viewState()), this));
}

void PrefGeneralPane::openRecurringTasks()
{
    present(new PrefSheet(PrefSheets::recurringTasks(), this));
}

void PrefGeneralPane::openSubtasks()
{
    present(new PrefSheet(PrefSheets::subtasks(), this));
}

void PrefGeneralPane::openAutomation()
{
    present(new PrefAutomationDialog(this));
}

void PrefGeneralPane::openShortcuts()
{
    present(new PrefShortcutDialog(this));
}

} // namespace jv
