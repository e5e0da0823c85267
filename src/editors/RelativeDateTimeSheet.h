// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDate>
#include <QDateTime>
#include <QDialog>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTimeEdit;

namespace jv {

// The sheet that edits one relative date: a day counted from a base day (-100 "-" to +100,
// "3 Days After") with a time of day or No Time, or None; with `showType` it offers a relative
// time of 1 to 1440 minutes or hours instead. The opener sets the inputs (and `tag`, which
// value it edits), calls `setup()` and opens the sheet. Done and None answer `timeChosen`
// (None with no date and `selectedNumber` -1) and close; Cancel answers nothing. The sheet
// stores nothing itself. The Today page settings use it for the times of their start- and
// end-of-day notices, the New Task and Templates preferences for their dates and alerts.
class RelativeDateTimeSheet : public QDialog
{
    Q_OBJECT

public:
    explicit RelativeDateTimeSheet(QWidget *parent = nullptr);

    // Inputs, read by `setup()`.
    int tag = 0; // the opener's own mark of the value edited
    QString titleString;
    bool hideNoTime = false;
    bool hideNone = false;
    bool hideRelativeDate = false;
    int negativeCount = 100;
    std::optional<QDateTime> maxDate;
    bool showType = false;
    // In and out.
    qint64 relativeDateNumber = 0;
    std::optional<QDateTime> date; // none after None
    bool isNoTime = false;
    bool isRelativeTime = false;
    int selectedNumber = 10; // 1-1440; -1 after None
    int selectedNumber2 = 0; // 0 minutes, 1 hours

    void setup();

    QLabel *titleLabel() const { return m_title; }
    QComboBox *daysButton() const { return m_days; }
    QTimeEdit *timePicker() const { return m_time; }
    QCheckBox *noTimeButton() const { return m_noTime; }
    QPushButton *noneButton() const { return m_none; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *doneButton() const { return m_done; }
    QComboBox *typePopUpButton() const { return m_type; }
    QComboBox *relativeTimePopUpButton() const { return m_count; }
    QComboBox *relativeTimePopUpButton2() const { return m_unit; }
    QWidget *defaultView() const { return m_defaultView; }
    QWidget *relativeTimeView() const { return m_relativeTimeView; }

    void doneButtonAction();
    void noneButtonAction();

signals:
    void timeChosen(jv::RelativeDateTimeSheet *sheet);

private:
    void updateNoTimeState();
    void refreshTypeViews();
    QDateTime pickerValue() const;

    QLabel *m_title;
    QComboBox *m_type;
    QWidget *m_defaultView;
    QComboBox *m_days;
    QTimeEdit *m_time;
    QCheckBox *m_noTime;
    QWidget *m_relativeTimeView;
    QComboBox *m_count;
    QComboBox *m_unit;
    QPushButton *m_none;
    QPushButton *m_cancel;
    QPushButton *m_done;
    QDate m_day; // the day of `date`; the picker edits its time
};

} // namespace jv
