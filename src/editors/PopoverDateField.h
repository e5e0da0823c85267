// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDateTimeEdit>
#include <QPointer>

class QCalendarWidget;
class QCheckBox;
class QFrame;
class QTimeEdit;

namespace jv {

class PopoverDateField;

// What the owner of a popover date field is asked and told; every answer defaults to yes.
class PopoverDateFieldDelegate
{
public:
    virtual ~PopoverDateFieldDelegate() = default;
    virtual bool datePickerShouldShowPopover(PopoverDateField *) { return true; }
    virtual bool datePickerShouldDismissPopover(PopoverDateField *) { return true; }
    virtual void datePickerWillDismissPopover(PopoverDateField *) {}
    virtual void datePickerDidDismissPopover(PopoverDateField *) {}
    virtual void datePickerChanged(PopoverDateField *) {}
    virtual void datePickerPopUpChanged(PopoverDateField *) {}
};

// A date field that shows its value as text and, while it has the keyboard focus, opens a
// popup below it with a calendar, a time field and an optional "No Time" check. A value whose
// hour and minute are 0 is a date without a time of day.
class PopoverDateField : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit PopoverDateField(QWidget *parent = nullptr);
    ~PopoverDateField() override;

    bool hasNoTimeFeature = false;
    bool dateOnly = false;
    PopoverDateFieldDelegate *tmbDelegate = nullptr;

    QDateTime dateValue() const { return dateTime(); }
    void setDateValue(const QDateTime &value);
    // Shows the elements the flags and the value ask for; owners call it after a change.
    void refreshDatePickerElements();

    bool isPopoverShown() const;
    void showPopover();
    void closePopover();
    QFrame *popover() const { return m_popover; }
    QCalendarWidget *popoverCalendar() const { return m_calendar; }
    QTimeEdit *popoverTime() const { return m_time; }
    QCheckBox *noTimeCheck() const { return m_noTime; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPopover();
    void popoverDateAction();
    void dateAction();
    void setElements(bool withTime);
    void checkPopoverDismiss();

    QFrame *m_popover = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    QTimeEdit *m_time = nullptr;
    QCheckBox *m_noTime = nullptr;
    bool m_settingValue = false;
    bool m_showingPopover = false;
};

} // namespace jv
