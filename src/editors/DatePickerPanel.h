// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editors/PickerPanel.h"

#include <QDateTime>

#include <optional>

class QCalendarWidget;
class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;

namespace jv {

// The date-picker panel: one date of a task or an event (its kind, see `DatePickerKind`) as
// text and as a calendar, a check box that switches the date off ("None") and, for a task's
// due and start dates, "No Time", which makes it a whole day (00:00 of the day).
//
// Done answers `dateSelected` (no date when switched off) with the kind it was opened for;
// Cancel answers `cancelled`. Either closes the panel. The detail editor runs it modally beside
// the clicked row.
class DatePickerPanel : public PickerPanel
{
    Q_OBJECT

public:
    explicit DatePickerPanel(QWidget *parent = nullptr);

    void setupPicker(int kind, const std::optional<QDateTime> &date);
    // Sets the panel up, places it and runs it modally; returns when it was closed.
    int runModalAsChildWindow(QWidget *parent, int kind, const std::optional<QDateTime> &date,
                              const QPoint &topLeft);
    // Closes the panel without an answer (the opener shows other items).
    void closePanel();

    int kind() const { return m_kind; }
    QDateTime date() const;

    QLabel *titleLabel() const { return m_title; }
    QCheckBox *checkBox() const { return m_checkBox; }
    QDateTimeEdit *textualPicker() const { return m_textual; }
    QCalendarWidget *graphicalPicker() const { return m_graphical; }
    QCheckBox *noTimeCheckBox() const { return m_noTime; }
    QPushButton *doneButton() const { return m_done; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void dateSelected(const std::optional<QDateTime> &date, int kind);
    void cancelled();

private:
    void setTextualDateOnly(bool dateOnly);
    void updateNoTimeState(const QDateTime &date);
    void textualChanged();
    void graphicalChanged();
    void noTimeToggled(bool on);
    void checkBoxToggled(bool on);

    QLabel *m_title;
    QDateTimeEdit *m_textual;
    QCheckBox *m_checkBox;
    QCalendarWidget *m_graphical;
    QCheckBox *m_noTime;
    QPushButton *m_done;
    QPushButton *m_cancel;
    int m_kind = 0;
    bool m_hasNoTimeFeature = true;
    bool m_syncing = false;
};

} // namespace jv
