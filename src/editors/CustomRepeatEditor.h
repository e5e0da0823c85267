// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "editors/CustomRepeatState.h"

#include <QDialog>

#include <array>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace jv {

// The custom repeat editor, a sheet: a frequency, its interval, the weekdays of a weekly rule
// and, for a monthly rule, days of the month, one weekday of one week, or the n-th weekday or
// weekend day. OK answers `ruleSelected` with the rule built (`CustomRepeatState`), Cancel
// answers `cancelled`; either closes the sheet. The weekday row starts on the first day of the
// week of the setting "v3StartWeek".
class CustomRepeatEditor : public QDialog
{
    Q_OBJECT

public:
    // Preferred size of each frequency's pane.
    static QSize paneSize(int frequency);

    explicit CustomRepeatEditor(QWidget *parent = nullptr);

    // The rule shown (none: a new daily rule) and the end the built rule gets.
    void setRule(const std::optional<calstore::RecurrenceRule> &rule,
                 const std::optional<calstore::RecurrenceEnd> &savedEnd);

    const CustomRepeatState &state() const { return m_state; }

    QComboBox *frequencyButton() const { return m_frequency; }
    QLineEdit *intervalField(int frequency) const { return m_intervals[size_t(frequency)]; }
    QToolButton *weekdaySegment(int segment) const { return m_weekdays[size_t(segment)]; }
    QToolButton *monthDayButton(int day) const;
    QRadioButton *monthModeButton(CustomRepeatState::MonthMode mode) const;
    QComboBox *monthWeekButton() const { return m_monthWeek; }
    QComboBox *monthWeekdayButton() const { return m_monthWeekday; }
    QComboBox *monthPositionButton() const { return m_monthPosition; }
    QComboBox *monthDayKindButton() const { return m_monthDayKind; }
    QAbstractButton *okButton() const;
    QAbstractButton *cancelButton() const;

signals:
    void ruleSelected(const calstore::RecurrenceRule &rule);
    void cancelled();

private:
    QWidget *makeIntervalRow(int frequency, const QString &unit);
    QWidget *makeMonthPane();
    void showState();
    void showPane(int frequency);
    void showMonthMode();

    CustomRepeatState m_state;
    QComboBox *m_frequency;
    QStackedWidget *m_panes;
    std::array<QLineEdit *, 4> m_intervals = {};
    std::array<QToolButton *, 7> m_weekdays = {};
    QList<QToolButton *> m_monthDays; // in the order of MonthGrid::order()
    std::array<QRadioButton *, 4> m_modes = {};
    QComboBox *m_monthWeek = nullptr;
    QComboBox *m_monthWeekday = nullptr;
    QComboBox *m_monthPosition = nullptr;
    QComboBox *m_monthDayKind = nullptr;
    QList<QAbstractButton *> m_buttons; // OK, Cancel
};

} // namespace jv
