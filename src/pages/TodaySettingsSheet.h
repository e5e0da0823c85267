// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/List.h"
#include "model/SettingsKeys.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jv {

class SelectTemplateDialog;

// The Today page's settings, a sheet over the page: the name it greets, the times of the
// start- and end-of-day notices, the list it works on and the one it suggests from, the
// templates it offers, its stages' switches, the notes, auto-add and events. Every control
// writes its key the moment it changes; on Close (Escape and the window's close button alike)
// the changed categories are uploaded and the page is told, once, that it should reload.
class TodaySettingsSheet : public QDialog
{
    Q_OBJECT

public:
    explicit TodaySettingsSheet(QWidget *parent = nullptr);

    // The lists both popups offer, in the order of their items after "-".
    const QList<List> &listsArray() const { return m_lists; }
    bool changed() const { return m_changed; }
    bool changedList() const { return m_changedList; }

    QLineEdit *nameField() const { return m_name; }
    QLabel *startTimeField() const { return m_startTime; }
    QLabel *finishTimeField() const { return m_finishTime; }
    QPushButton *notificationsButton() const { return m_notifications; }
    QComboBox *listPopup() const { return m_listPopup; }
    QComboBox *randomListPopup() const { return m_randomPopup; }
    QLabel *templatesField() const { return m_templates; }
    QPushButton *switchButton(SettingsKey key) const { return m_switches.value(int(key)); }
    QPushButton *closeButton() const { return m_close; }

    // The actions of the controls.
    void setName(const QString &name);
    void toggleNotifications();
    // `start`: the start-of-day time; none for the no-time choice.
    void setNotificationTime(bool start, const std::optional<QTime> &time);
    void saveListSelection(QComboBox *popup, SettingsKey key);
    void toggleSwitch(SettingsKey key);
    void setTemplates(const QStringList &titles);
    // The template picker, open over the sheet.
    SelectTemplateDialog *openTemplatePicker();
    void closeSheet();

    // The seven switches, in the order they show.
    static QList<SettingsKey> switchKeys();

signals:
    void closedWithChanges();

protected:
    void reject() override;

private:
    void finishClosing();
    void updateName();
    void updateTimes();
    void updateSwitch(SettingsKey key);
    void updateTemplatesCount();
    void editName();
    void editTime(bool start);
    void editTemplates();

    bool m_changed = false;
    bool m_changedList = false;
    QList<List> m_lists;
    QLineEdit *m_name;
    QLabel *m_startTime;
    QLabel *m_finishTime;
    QPushButton *m_notifications;
    QComboBox *m_listPopup;
    QComboBox *m_randomPopup;
    QLabel *m_templates;
    QHash<int, QPushButton *> m_switches;
    QPushButton *m_close;
    bool m_closing = false;
};

} // namespace jv
