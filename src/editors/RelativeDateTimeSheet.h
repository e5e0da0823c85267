// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTime>
#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimeEdit;

namespace jv {

// A sheet that asks for a time of day and, where the opener wants it, a day relative to
// another date ("3 Days After"). The opener sets the inputs and calls `setup()` before it
// opens the sheet; Done and None answer `timeChosen` (None with no date), Cancel answers
// nothing. The Today page settings use it for the times of their start- and end-of-day notices.
class RelativeDateTimeSheet : public QDialog
{
    Q_OBJECT

public:
    explicit RelativeDateTimeSheet(QWidget *parent = nullptr);

    // Inputs, read by `setup()`.
    QString titleString;
    bool hideNoTime = false;
    bool hideNone = false;
    bool hideRelativeDate = false;
    int negativeCount = 100;
    std::optional<QDateTime> maxDate;
    // In and out.
    std::optional<QDateTime> date; // none: "None"
    int relativeDateNumber = 0;
    bool isNoTime = false;

    void setup();

    QLabel *titleLabel() const { return m_title; }
    QComboBox *daysButton() const { return m_days; }
    QTimeEdit *timePicker() const { return m_time; }
    QCheckBox *noTimeButton() const { return m_noTime; }
    QPushButton *noneButton() const { return m_none; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *doneButton() const { return m_done; }

signals:
    void timeChosen(jv::RelativeDateTimeSheet *sheet);

private:
    void updateNoTimeState();
    QDateTime pickerValue() const;

    QLabel *m_title;
    QComboBox *m_days;
    QTimeEdit *m_time;
    QCheckBox *m_noTime;
    QPushButton *m_none;
    QPushButton *m_cancel;
    QPushButton *m_done;
    QDate m_day; // the day of `date`; the picker edits its time
};

} // namespace jv
