// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "CalendarPickerDialog.h"

class QCheckBox;

namespace jv {

// The sheet that picks reminder lists (calendar identifiers), with "Exclude" turning the choice
// into every list but those. Every list or none ticked both mean no restriction.
class SelectListsDialog : public CalendarPickerDialog
{
    Q_OBJECT

public:
    // The rows are the reminder lists the item store offers, in the user's list order.
    SelectListsDialog(const QStringList &currentReminderLists, bool isExcludeLists,
                      QWidget *parent = nullptr);
    // The same on rows of the caller's choosing.
    SelectListsDialog(const QList<calstore::Calendar> &rows,
                      const QStringList &currentReminderLists, bool isExcludeLists,
                      QWidget *parent = nullptr);

    static QList<calstore::Calendar> offeredLists();

    const QStringList &currentReminderLists() const { return m_currentReminderLists; }
    bool isExcludeLists() const { return m_isExcludeLists; }
    QCheckBox *excludeListsCheckButton() const { return m_excludeCheck; }

    void doneButtonAction() override;
    void cancelButtonAction() override;

signals:
    void finished(jv::SelectListsDialog *picker);
    void cancelled(jv::SelectListsDialog *picker);

private:
    QStringList m_currentReminderLists;
    bool m_isExcludeLists = false;
    QCheckBox *m_excludeCheck = nullptr;
};

} // namespace jv
