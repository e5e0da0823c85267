// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefNotiPane.h"

#include "BadgeSettings.h"
#include "PrefRows.h"
#include "PreferencesServices.h"

#include "itemstore/JVDB.h"
#include "lists/SelectListsDialog.h"
#include "model/JVUser.h"
#include "platform/position/LocationServiceAlert.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

namespace PrefNotiRules {

// Fills the notification controls from the stored settings and turns each user action into an
// immediate write to BadgeSettings or JVUser, followed where needed by a call to
// PreferencesServices that reschedules, removes or plays something. The handlers hang on
// `clicked`, `activated` and `editingFinished`, which Qt does not emit for setChecked(),
// setCurrentIndex() or setText(), so code may update a widget without triggering a write. Combo
// positions carry meaning: they index m_showingLists, m_smartLists, the badge modes and the sound
// files, so entries and lists must keep the same order. m_countType and the m_current... members
// mirror the stored choice, so that the controls can be restored after a cancelled or switched-off
// state.
qint64 snoozeMinutes(const QString &text)
{
    bool ok = false;
    const qint64 minutes = text.trimmed().toLongLong(&ok);
    // Text that is empty, fractional or too large for 64 bits fails the conversion, and a negative
    // number fails the second test. So " 15 " gives 15, while "1.5", "-5" and "abc" all give 0,
    // the value that stands for no snooze button.
    return ok && minutes > 0 ? minutes : 0;
}

QString snoozeUnit(qint64 minutes)
{
    return minutes == 1 ? QCoreApplication::translate("PrefNotiPane", "Minute")
                        : QCoreApplication::translate("PrefNotiPane", "Minutes");
}

QString soundFileName(int index)
{
    static const char *const names[] = {"Notify",  "Notify_A_5", "Notify_A_10", "Notify2",
                                        "Notify3", "Notify_B_5", "Notify_B_10"};
    // The bound 7, the length of `names` and the seven entries of the sound combo belong together.
    // Index 0 is "Sound #1" and gives "Notify.wav"; index 7 or -1 gives an empty string, for which
    // soundButtonAction() plays nothing.
    return index >= 0 && index < 7 ? QLatin1String(names[index]) + QStringLiteral(".wav")
                                   : QString();
}

} // namespace PrefNotiRules

namespace {

// The order is shared with includeTitles and includeNames in the constructor, and the position is
// what includeButtonAction() receives. Index 2, for example, ties "includeToday" to the box titled
// "Today - Later Tasks", so a change in one array must be made in all three.
const char *const kIncludeKeys[4] = {"includeUndated", "includeTodayNoTime", "includeToday",
                                     "includeEvents"};
const SettingsKey kSnoozeKeys[3] = {SettingsKey::notificationsSnooze,
                                    SettingsKey::notificationsSnooze2,
                                    SettingsKey::notificationsSnooze3};

// Turns a badge mode into the number kept in m_countType, which showBadgeMode() maps back to a
// combo position. Overdue leaves the switch and shares the final 1 with any value outside the
// enum; without a default label the compiler can still warn about an enumerator that is not
// handled.
int countTypeOf(BadgeSettings::Mode mode)
{
    switch (mode) {
    case BadgeSettings::Mode::Date:
        return 99;
    case BadgeSettings::Mode::AllTasks:
        return 0;
    case BadgeSettings::Mode::AllItems:
        return 10;
    case BadgeSettings::Mode::Overdue:
        break;
    }
    return 1;
}

// Keeps the tick and the On/Off text together. Handlers call it for the box that was just clicked;
// setChecked() does not emit `clicked`, so that does not start the handler again.
void setOnOff(QCheckBox *box, bool on)
{
    box->setChecked(on);
    box->setText(on ? QCoreApplication::translate("PrefNotiPane", "On")
                    : QCoreApplication::translate("PrefNotiPane", "Off"));
}

} // namespace

PrefNotiPane::PrefNotiPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PrefNotiPane"));
    setWindowTitle(tr("Notifications"));
    JVUser &user = JVUser::shared();
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight);
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    layout->addLayout(form);

    // --- the badge
    const QVariantMap badge = BadgeSettings::stored();
    m_badge = new QCheckBox(this);
    m_badge->setObjectName(QStringLiteral("appIconBadgeButton"));
    connect(m_badge, &QCheckBox::clicked, this, &PrefNotiPane::badgeButtonAction);
    form->addRow(tr("App Icon Badge") + QLatin1Char(':'), m_badge);
    m_badgeList = new QComboBox(this);
    m_badgeList->setObjectName(QStringLiteral("appIconBadgeListButton"));
    m_showingLists = BadgeSettings::offeredLists(
        JVDB::shared().listsArray(), QCoreApplication::translate("Jorvane", "Recent Searches"));
    // Position 0 stays selected when the stored identifier matches none of the offered lists. A
    // list without an identifier never matches, because an empty optional differs from every
    // string, even an empty one.
    const QString badgeList = badge.value(QStringLiteral("listIdentifier")).toString();
    int badgeListIndex = 0;
    for (int i = 0; i < m_showingLists.size(); ++i) {
        const List &list = m_showingLists.at(i);
        m_badgeList->addItem(*list.title);
        // Lists other than single ones are collected on the way, because the notification Lists
        // combo further down offers exactly these, in this order.
        if (list.type != ListType::Single)
            m_smartLists.append(list);
        if (list.identifier == badgeList)
            badgeListIndex = i;
    }
    m_badgeList->setCurrentIndex(badgeListIndex);
    connect(m_badgeList, &QComboBox::activated, this, &PrefNotiPane::badgeListButtonAction);
    form->addRow(tr("List") + QLatin1Char(':'), m_badgeList);
    m_badgeOption = new QComboBox(this);
    m_badgeOption->setObjectName(QStringLiteral("appIconBadgeOptionButton"));
    // The order must fit the numeric values of BadgeSettings::Mode, since
    // badgeOptionButtonAction() casts the position straight to a mode, and also the positions
    // written out in showBadgeMode().
    m_badgeOption->addItems({tr("Overdue"), tr("All Tasks"), tr("All Items"), tr("Date")});
    connect(m_badgeOption, &QComboBox::activated, this, &PrefNotiPane::badgeOptionButtonAction);
    form->addRow(QString(), m_badgeOption);
    const QString includeTitles[4] = {
        tr("Undated Tasks"), tr("Today") + QStringLiteral(" - ") + tr("No Time"),
        tr("Today") + QStringLiteral(" - ") + tr("Later Tasks"), tr("Calendar Events")};
    const char *const includeNames[4] = {"includeUndatedButton", "includeTodayNoTimeButton",
                                         "includeTodayLaterButton", "includeEventsButton"};
    auto *includes = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_includes[i] = new QCheckBox(includeTitles[i], this);
        m_includes[i]->setObjectName(QLatin1String(includeNames[i]));
        m_includes[i]->setChecked(
            BadgeSettings::flag(badge, QLatin1String(kIncludeKeys[i]), false));
        // `i` is captured by value, so each box keeps its own index after the loop has ended.
        connect(m_includes[i], &QCheckBox::clicked, this, [this, i] { includeButtonAction(i); });
        includes->addWidget(m_includes[i]);
    }
    form->addRow(tr("Include") + QLatin1Char(':'), includes);
    // The mode has to be known and the badge box set before the calls below: showBadgeMode() reads
    // both m_countType and the tick of m_badge. With the badge off the option combo stays at its
    // first entry, and badgeButtonAction() selects the stored mode once the badge is turned on.
    m_countType = countTypeOf(BadgeSettings::mode(badge));
    const bool badgeOn = BadgeSettings::flag(badge, QStringLiteral("appIconBadge"), true);
    setOnOff(m_badge, badgeOn);
    if (badgeOn)
        showBadgeMode();
    enableBadgeControls(badgeOn);

    // --- the notices
    m_notifications = new QCheckBox(this);
    m_notifications->setObjectName(QStringLiteral("notificationButton"));
    connect(m_notifications, &QCheckBox::clicked, this, &PrefNotiPane::notificationButtonAction);
    m_todayPage = new QPushButton(tr("Today Page") + QStringLiteral(": ") + tr("Turn off"), this);
    m_todayPage->setObjectName(QStringLiteral("todayPageNotificationButton"));
    connect(m_todayPage, &QPushButton::clicked, this, &PrefNotiPane::todayPageButtonAction);
    // Either a start or an end time is enough to offer the button. Once todayPageButtonAction()
    // has emptied both, a newly built pane hides it.
    const bool dayNotices = !user.string(SettingsKey::todayNotificationsStart).isEmpty() ||
                            !user.string(SettingsKey::todayNotificationsEnd).isEmpty();
    m_todayPage->setVisible(dayNotices);
    m_todayPage->setEnabled(dayNotices);
    auto *noticeLine = new QHBoxLayout;
    noticeLine->addWidget(m_notifications);
    noticeLine->addWidget(m_todayPage);
    noticeLine->addStretch();
    form->addRow(tr("Notifications") + QLatin1Char(':'), noticeLine);

    m_lists = new QComboBox(this);
    m_lists->setObjectName(QStringLiteral("notificationListsButton"));
    m_lists->addItems({tr("All"), tr("Specific")});
    // The separator takes up position 2 itself, so the smart lists start at 3.
    // notificationListsButtonAction() subtracts that 3 and selectCurrentListsItem() adds it.
    m_lists->insertSeparator(2);
    for (const List &list : m_smartLists)
        m_lists->addItem(*list.title);
    m_currentReminderListsSmart = user.string(SettingsKey::notificationsListsSmart);
    for (const QVariant &identifier : user.array(SettingsKey::notificationsLists))
        m_currentReminderLists.append(identifier.toString());
    m_currentExcludeLists = user.boolValue(SettingsKey::notificationsListsExclude);
    selectCurrentListsItem();
    connect(m_lists, &QComboBox::activated, this, &PrefNotiPane::notificationListsButtonAction);
    form->addRow(tr("Lists") + QLatin1Char(':'), m_lists);

    m_sound = new QComboBox(this);
    m_sound->setObjectName(QStringLiteral("notificationSoundButton"));
    for (int i = 1; i <= 7; ++i)
        m_sound->addItem(tr("Sound") + QStringLiteral(" #") + QString::number(i));
    // The setting counts from 0 while the titles count from 1, so a stored 4 shows as "Sound #5".
    m_sound->setCurrentIndex(int(user.integer(SettingsKey::notificationsSound)));
    connect(m_sound, &QComboBox::activated, this, &PrefNotiPane::soundButtonAction);
    form->addRow(QString(), m_sound);

    auto *snooze = new QHBoxLayout;
    const char *const snoozeNames[3] = {"snoozeTextField", "snoozeTextField2", "snoozeTextField3"};
    for (int i = 0; i < 3; ++i) {
        const qint64 minutes = user.integer(kSnoozeKeys[i]);
        m_snooze[i] = new QLineEdit(QString::number(minutes), this);
        m_snooze[i]->setObjectName(QLatin1String(snoozeNames[i]));
        m_snooze[i]->setMaximumWidth(60);
        // `editingFinished` comes with Return and again when the field loses focus;
        // snoozeFieldAction() tolerates the second call because the value then equals the stored
        // one.
        connect(m_snooze[i], &QLineEdit::editingFinished, this,
                [this, i] { snoozeFieldAction(i); });
        m_snoozeUnit[i] = new QLabel(PrefNotiRules::snoozeUnit(minutes), this);
        snooze->addWidget(m_snooze[i]);
        snooze->addWidget(m_snoozeUnit[i]);
    }
    snooze->addStretch();
    form->addRow(tr("Snooze") + QLatin1Char(':'), snooze);
    auto *snoozeDescription = new QLabel(tr("Snooze time is added on current time when you click "
                                            "'Snooze'. You can set it to '0' to remove button."),
                                         this);
    snoozeDescription->setWordWrap(true);
    snoozeDescription->setMinimumWidth(360);
    form->addRow(QString(), snoozeDescription);

    m_location = new QCheckBox(this);
    m_location->setObjectName(QStringLiteral("locationButton"));
    setOnOff(m_location, user.boolValue(SettingsKey::notificationsLocation));
    connect(m_location, &QCheckBox::clicked, this, &PrefNotiPane::locationButtonAction);
    form->addRow(tr("Location") + QLatin1Char(':'), m_location);

    // Applied last because enableNotificationControls() dereferences the sound, snooze, location
    // and list widgets, which are null until the lines above have created them.
    const bool noticesOn = user.boolValue(SettingsKey::notifications);
    setOnOff(m_notifications, noticesOn);
    enableNotificationControls(noticesOn);
    layout->addStretch();
}

// Stops a sound that is still playing, so that it does not outlast the pane holding its id.
PrefNotiPane::~PrefNotiPane()
{
    stopPreview();
}

// Selects the option entry for m_countType: 1 gives position 0, 99 gives 3, 10 gives 2 and
// anything else gives 1. The Include boxes are usable only for the overdue count, and only while
// the badge is on.
void PrefNotiPane::showBadgeMode()
{
    const bool overdue = m_countType == 1;
    if (overdue)
        m_badgeOption->setCurrentIndex(0);
    else
        m_badgeOption->setCurrentIndex(m_countType == 99 ? 3 : m_countType == 10 ? 2 : 1);
    for (QCheckBox *box : m_includes)
        box->setEnabled(m_badge->isChecked() && overdue);
}

void PrefNotiPane::enableBadgeControls(bool on)
{
    m_badgeList->setEnabled(on);
    m_badgeOption->setEnabled(on);
    for (QCheckBox *box : m_includes)
        box->setEnabled(on && m_countType == 1);
}

void PrefNotiPane::enableNotificationControls(bool on)
{
    m_sound->setEnabled(on);
    for (QLineEdit *field : m_snooze)
        field->setEnabled(on);
    m_location->setEnabled(on);
    m_lists->setEnabled(on);
}

// m_countType keeps its value while the badge is off, so turning it on again brings back the
// former mode. enableBadgeControls() runs in both cases and greys out the list, the option and the
// Include boxes when the badge goes off.
void PrefNotiPane::badgeButtonAction()
{
    const bool on = m_badge->isChecked();
    BadgeSettings::setOn(on);
    setOnOff(m_badge, on);
    if (on)
        showBadgeMode();
    enableBadgeControls(on);
}

void PrefNotiPane::badgeListButtonAction()
{
    const int index = m_badgeList->currentIndex();
    // A list without an identifier cannot be stored as the choice; picking one leaves the setting
    // as it was.
    if (index < 0 || index >= m_showingLists.size() || !m_showingLists.at(index).identifier)
        return;
    BadgeSettings::setListIdentifier(*m_showingLists.at(index).identifier);
}

void PrefNotiPane::badgeOptionButtonAction()
{
    const int index = m_badgeOption->currentIndex();
    if (index < 0 || index > 3)
        return;
    const auto mode = BadgeSettings::Mode(index);
    // m_countType must follow the new mode, because enableBadgeControls() and showBadgeMode()
    // decide from it, not from the combo, whether the Include boxes are usable.
    m_countType = countTypeOf(mode);
    // The badge switch is not looked at here, since this combo is itself disabled while the badge
    // is off.
    for (QCheckBox *box : m_includes)
        box->setEnabled(mode == BadgeSettings::Mode::Overdue);
    BadgeSettings::setMode(mode);
}

void PrefNotiPane::includeButtonAction(int index)
{
    BadgeSettings::setInclude(QLatin1String(kIncludeKeys[index]), m_includes[index]->isChecked());
}

void PrefNotiPane::notificationButtonAction()
{
    const bool on = m_notifications->isChecked();
    // Stored before the service is called, so that anything reading the setting during scheduling
    // or removal already finds the new value.
    JVUser::shared().setValue(SettingsKey::notifications, on);
    if (on)
        PreferencesServices::shared().scheduleNotifications(true);
    else
        PreferencesServices::shared().removeScheduledNotifications(true);
    enableNotificationControls(on);
    setOnOff(m_notifications, on);
}

// Acts on three kinds of entry: position 0 drops every restriction, position 1 opens the sheet for
// picking lists, and positions from 3 on choose one smart list. The members change along with the
// settings because selectCurrentListsItem() works from the members alone.
void PrefNotiPane::notificationListsButtonAction()
{
    JVUser &user = JVUser::shared();
    const int index = m_lists->currentIndex();
    if (index == 0) {
        m_currentReminderLists.clear();
        m_currentReminderListsSmart.clear();
        m_currentExcludeLists = false;
        user.setValue(SettingsKey::notificationsLists, QVariantList());
        user.setValue(SettingsKey::notificationsListsExclude, false);
        user.remove(SettingsKey::notificationsListsSmart);
        PreferencesServices::shared().scheduleNotifications(false);
        return;
    }
    if (index == 1) {
        // The sheet works with calendar identifiers, whereas the setting holds list identifiers,
        // so the choice is translated here and translated back in selectListsDidFinish(). A list
        // that has no calendar in the map is left out of the sheet's preselection.
        QStringList calendars;
        const QMap<QString, QString> &map = JVDB::shared().calendarMaps().calendarIdentifiers;
        for (const QString &identifier : std::as_const(m_currentReminderLists)) {
            if (map.contains(identifier))
                calendars.append(map.value(identifier));
        }
        auto *picker = new SelectListsDialog(calendars, m_currentExcludeLists, this);
        picker->setAttribute(Qt::WA_DeleteOnClose);
        // Nothing is stored until the sheet answers. By now the combo already shows "Specific",
        // which is why cancelling also needs a handler: it puts the entry back to the choice still
        // in force.
        connect(picker, &SelectListsDialog::finished, this, [this](SelectListsDialog *chosen) {
            selectListsDidFinish(chosen->currentReminderLists(), chosen->isExcludeLists());
        });
        connect(picker, &SelectListsDialog::cancelled, this, &PrefNotiPane::selectListsDidCancel);
        // open() returns at once, so the sheet has to live on the heap; WA_DeleteOnClose frees it
        // when it closes.
        picker->open();
        return;
    }
    // Position 4 becomes smart list 1. The separator at position 2 would give -1 and is turned
    // away by the range test.
    const int smart = index - 3;
    if (smart < 0 || smart >= m_smartLists.size() || !m_smartLists.at(smart).identifier)
        return;
    m_currentReminderLists.clear();
    m_currentExcludeLists = false;
    m_currentReminderListsSmart = *m_smartLists.at(smart).identifier;
    user.setValue(SettingsKey::notificationsListsSmart, m_currentReminderListsSmart);
    PreferencesServices::shared().scheduleNotifications(false);
}

// Replaces the whole former choice, including a smart list, because selectCurrentListsItem() lets
// a smart list win over picked lists. Calendars that belong to no list are skipped. If no list
// remains, the combo goes back to "All", as an empty m_currentReminderLists selects position 0.
void PrefNotiPane::selectListsDidFinish(const QStringList &calendarIdentifiers, bool exclude)
{
    JVUser &user = JVUser::shared();
    m_currentReminderLists.clear();
    for (const QString &calendar : calendarIdentifiers) {
        if (const std::optional<QString> list =
                JVDB::shared().listIdentifierForCalendarIdentifier(calendar))
            m_currentReminderLists.append(*list);
    }
    user.setValue(SettingsKey::notificationsLists, m_currentReminderLists);
    m_currentExcludeLists = exclude;
    user.setValue(SettingsKey::notificationsListsExclude, exclude);
    user.remove(SettingsKey::notificationsListsSmart);
    m_currentReminderListsSmart.clear();
    PreferencesServices::shared().scheduleNotifications(false);
    selectCurrentListsItem();
}

void PrefNotiPane::selectListsDidCancel()
{
    selectCurrentListsItem();
}

// Makes the combo show what the members say. A smart list takes precedence; without one, "All" or
// "Specific" depends on whether any list is picked. If the second smart list is the stored one,
// `found` is 1 and position 4 is selected.
void PrefNotiPane::selectCurrentListsItem()
{
    if (m_currentReminderListsSmart.isEmpty()) {
        m_lists->setCurrentIndex(m_currentReminderLists.isEmpty() ? 0 : 1);
        return;
    }
    int found = -1;
    for (int i = 0; i < m_smartLists.size(); ++i) {
        if (m_smartLists.at(i).identifier == m_currentReminderListsSmart)
            found = i;
    }
    // An unknown smart list shows the first one, or "Specific" without any.
    if (found >= 0)
        m_lists->setCurrentIndex(3 + found);
    else
        m_lists->setCurrentIndex(m_smartLists.isEmpty() ? 1 : 3);
}

void PrefNotiPane::locationButtonAction()
{
    PreferencesServices &services = PreferencesServices::shared();
    if (!m_location->isChecked()) {
        JVUser::shared().setValue(SettingsKey::notificationsLocation, false);
        services.stopMonitoringRegions();
        setOnOff(m_location, false);
        return;
    }
    // Without a usable location service the click is undone: the setting and the box are both off
    // before the alert appears, so they agree whatever the user does with it.
    if (!services.locationServicesAvailable()) {
        JVUser::shared().setValue(SettingsKey::notificationsLocation, false);
        setOnOff(m_location, false);
        // The program's one alert for a location service it may not use.
        LocationServiceAlert::show(this);
        return;
    }
    JVUser::shared().setValue(SettingsKey::notificationsLocation, true);
    services.scheduleNotifications(true);
    setOnOff(m_location, true);
}

void PrefNotiPane::soundButtonAction()
{
    const int index = m_sound->currentIndex();
    JVUser::shared().setValue(SettingsKey::notificationsSound, qint64(index));
    // The former preview ends first, so that stepping quickly through the entries does not play
    // several sounds over each other, and its id is not overwritten while it is still needed for
    // stopping.
    stopPreview();
    const QString file = PrefNotiRules::soundFileName(index);
    if (!file.isEmpty())
        m_soundId = PreferencesServices::shared().playSound(file);
}

void PrefNotiPane::stopPreview()
{
    if (m_soundId != 0)
        PreferencesServices::shared().stopSound(m_soundId);
    // 0 means that no preview is held. Resetting it makes repeated calls harmless, as when the
    // pane is hidden and then destroyed.
    m_soundId = 0;
}

void PrefNotiPane::todayPageButtonAction()
{
    JVUser &user = JVUser::shared();
    user.setValue(SettingsKey::todayNotificationsStart, QString());
    user.setValue(SettingsKey::todayNotificationsEnd, QString());
    // Notices already scheduled or shown would otherwise keep coming.
    PreferencesServices::shared().removeTodayNotices();
    // The button is only greyed out, not hidden, so the line keeps its layout while the pane is
    // open.
    m_todayPage->setEnabled(false);
}

void PrefNotiPane::snoozeFieldAction(int index)
{
    const qint64 minutes = PrefNotiRules::snoozeMinutes(m_snooze[index]->text());
    // The field is rewritten before the comparison, so unusable input is corrected on screen even
    // when nothing has to be stored: with 0 stored, "abc" turns into "0" and the method returns.
    m_snooze[index]->setText(QString::number(minutes));
    if (minutes == JVUser::shared().integer(kSnoozeKeys[index]))
        return;
    JVUser::shared().setValue(kSnoozeKeys[index], minutes);
    m_snoozeUnit[index]->setText(PrefNotiRules::snoozeUnit(minutes));
}

void PrefNotiPane::hideEvent(QHideEvent *event)
{
    stopPreview();
    // A QLineEdit emits `editingFinished` when it loses focus, so clearing the focus stores
    // minutes that were typed but not yet confirmed. The isAncestorOf() test leaves the focus
    // alone when it belongs to a widget outside this pane.
    if (QWidget *focus = window()->focusWidget(); focus && isAncestorOf(focus))
        focus->clearFocus();
    QWidget::hideEvent(event);
}

} // namespace jv
