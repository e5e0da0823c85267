// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/List.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jv {

// The rules of the Notifications tab that need no widget.
namespace PrefNotiRules {
// A snooze field's text as minutes: anything but a non-negative whole number is 0.
qint64 snoozeMinutes(const QString &text);
// "Minute" for 1, "Minutes" otherwise.
QString snoozeUnit(qint64 minutes);
// The sound files of "notificationsSound" 0 to 6.
QString soundFileName(int index);
} // namespace PrefNotiRules

// The "Notifications" tab: the launcher badge (through BadgeSettings), the local notices (on or
// off, which lists, the sound, three snooze durations), location alarms, and turning off the
// Today page's day notices. Every control writes at once; the notification settings are never
// uploaded.
class PrefNotiPane : public QWidget
{
    Q_OBJECT

public:
    explicit PrefNotiPane(QWidget *parent = nullptr);
    ~PrefNotiPane() override;

    QCheckBox *badgeButton() const { return m_badge; }
    QComboBox *badgeListButton() const { return m_badgeList; }
    QComboBox *badgeOptionButton() const { return m_badgeOption; }
    QCheckBox *includeButton(int index) const { return m_includes[index]; }
    QCheckBox *notificationButton() const { return m_notifications; }
    QPushButton *todayPageButton() const { return m_todayPage; }
    QComboBox *listsButton() const { return m_lists; }
    QComboBox *soundButton() const { return m_sound; }
    QLineEdit *snoozeField(int index) const { return m_snooze[index]; }
    QLabel *snoozeUnitLabel(int index) const { return m_snoozeUnit[index]; }
    QCheckBox *locationButton() const { return m_location; }

    // The actions of the controls (the widgets call them; tests too).
    void badgeButtonAction();
    void badgeListButtonAction();
    void badgeOptionButtonAction();
    void includeButtonAction(int index);
    void notificationButtonAction();
    void notificationListsButtonAction();
    void locationButtonAction();
    void soundButtonAction();
    void todayPageButtonAction();
    void snoozeFieldAction(int index);
    // The "Specific" sheet's answer: calendar identifiers and the exclude switch.
    void selectListsDidFinish(const QStringList &calendarIdentifiers, bool exclude);
    void selectListsDidCancel();

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void showBadgeMode();
    void enableBadgeControls(bool on);
    void enableNotificationControls(bool on);
    void selectCurrentListsItem();
    void stopPreview();

    QCheckBox *m_badge = nullptr;
    QComboBox *m_badgeList = nullptr;
    QComboBox *m_badgeOption = nullptr;
    QCheckBox *m_includes[4] = {};
    QCheckBox *m_notifications = nullptr;
    QPushButton *m_todayPage = nullptr;
    QComboBox *m_lists = nullptr;
    QComboBox *m_sound = nullptr;
    QLineEdit *m_snooze[3] = {};
    QLabel *m_snoozeUnit[3] = {};
    QCheckBox *m_location = nullptr;

    QList<List> m_showingLists;
    QList<List> m_smartLists;
    QStringList m_currentReminderLists;
    bool m_currentExcludeLists = false;
    QString m_currentReminderListsSmart;
    int m_countType = 1;
    int m_soundId = 0;
};

} // namespace jv
