// SPDX-License-Identifier: GPL-3.0-or-later

// Printing the task list page (TaskListPage): the print options sheet, then the rows the
// table shows rendered by `TaskRendering` and laid out by `PagePrinter` on a QPrinter (a PDF
// file as well).

#include "TaskListPage.h"

#include "PrintOptionsSheet.h"

#include "compute/ViewTexts.h"
#include "itemstore/JVData.h"
#include "rendering/PagePrinter.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QSet>

namespace jv {

// Takes a print request from the options sheet through the system's print dialog to the printer.
// Both windows are opened without blocking, so each step returns at once and the next one is
// started by a signal: the sheet's choice opens the dialog, and an accepted dialog prints. Rows
// and switches are read from the table's model only at that last step, so the page shows the table
// as it is when the dialog is accepted.
QWidget *TaskListPage::printOptionsSheet() const
{
    return m_printSheet;
}

void TaskListPage::openPrintOptions()
{
    // While a sheet is still held here, another request does nothing, so two sheets cannot both
    // send a choice.
    if (m_printSheet)
        return;
    auto *sheet = new PrintOptionsSheet(PrintOptions::stored(), window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &PrintOptionsSheet::printChosen, this, &TaskListPage::printOptionsChosen);
    m_printSheet = sheet;
    sheet->open();
}

void TaskListPage::printOptionsChosen(const PrintOptions &options)
{
    // Stored before the list check, so the choice is kept even when there is no list to print or
    // the dialog is cancelled later.
    options.store();
    if (!viewData().currentList())
        return;
    auto *printer = new QPrinter(QPrinter::HighResolution);
    auto *dialog = new QPrintDialog(printer, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // The printer lives as long as the dialog that uses it.
    connect(dialog, &QObject::destroyed, [printer] { delete printer; });
    // The options are captured by copy because this method has long returned when the dialog
    // finishes. With the page as context, nothing is printed once the page is gone, while the
    // printer's deletion above has no context and still happens.
    connect(dialog, &QDialog::finished, this, [this, printer, options](int result) {
        if (result == QDialog::Accepted)
            printTo(*printer, options);
    });
    dialog->open();
}

QList<PageEntry> TaskListPage::printableRows() const
{
    QList<PageEntry> rows;
    for (int row = 0; row < m_model->rowCount(); ++row) {
        switch (m_model->kind(row)) {
        case TaskListModel::Kind::Memo:
            rows.append(PageEntry::memo(m_model->contents().memo));
            break;
        case TaskListModel::Kind::Header:
            rows.append(PageEntry::section(
                m_model->sectionTitle(m_model->rows().sectionAndRowForRow(row).section)));
            break;
        case TaskListModel::Kind::Item:
            if (const JVItem *item = m_model->item(row))
                rows.append(PageEntry::ofItem(*item));
            break;
        case TaskListModel::Kind::NotLoaded:
        case TaskListModel::Kind::Empty:
            break;
        }
    }
    return rows;
}

PageSwitches TaskListPage::printPageSwitches(const PrintOptions &options) const
{
    const QMap<QString, qint64> &display = m_model->settings().appearance;
    // True only when the list sets the key to that value. An unset key gives false, so with no
    // "notes" entry showNotes is !false and the notes are printed.
    const auto is = [&display](const char *key, qint64 value) {
        const auto it = display.constFind(QLatin1String(key));
        return it != display.cend() && *it == value;
    };
    PageSwitches page;
    page.showMemo = options.showListMemo;
    page.showSectionTitles = options.showSectionTitle;
    page.showFooter = options.showWatermark;
    page.showNotes = !is("notes", 0);
    page.showSubtasks = !is("subtasks", 0);
    page.showDates = !is("dateStatus", 2);
    page.showDayNotes = false;
    // Names help only when the items come from different lists: three items of one list leave a
    // single identifier in the set, and no names are printed.
    QSet<QString> lists;
    for (const JVItem &item : viewData().currentListItems())
        lists.insert(item.calendarJVIdentifier);
    page.showListNames = lists.size() > 1 && !is("listNameHidden", 1);
    page.hideCompletedSubtasks = !m_showCompleted;
    return page;
}

void TaskListPage::printTo(QPrinter &printer, const PrintOptions &options) const
{
    const QString html = TaskRendering::printStringsForSections(
                             ViewTexts::currentViewTitle().value_or(QString()),
                             ViewTexts::currentViewCountText().value_or(QString()), printableRows(),
                             printPageSwitches(options))
                             .htmlString;
    PagePrinter::print(
        html,
        QMarginsF(options.leftMargin, options.topMargin, options.rightMargin, options.bottomMargin),
        printer);
}

} // namespace jv
