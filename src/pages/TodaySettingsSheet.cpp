// SPDX-License-Identifier: GPL-3.0-or-later

#include "TodaySettingsSheet.h"

#include "SelectTemplateDialog.h"

#include "TodayStages.h"

#include "editors/RelativeDateTimeSheet.h"
#include "itemstore/JVDB.h"
#include "itemstore/SyncWriterServices.h"
#include "model/JVFormatter.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SyncServices.h"
#include "platform/DateFormatter.h"
#include "window/MainWindowServices.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

namespace {

// Builds the Today preferences dialog and writes each choice into the user settings as it is made,
// so there is no cancelling: closing keeps what was stored. The constructor creates the widgets,
// fills the list popups and connects the buttons, and the update methods then show the stored
// values. Later edits store first and refresh their label from the settings afterwards. Two flags,
// m_changed and m_changedList, collect what finishClosing needs to decide what to upload and
// whether to tell the page.
JVUser &user()
{
    return JVUser::shared();
}

QString storedText(SettingsKey key)
{
    // A missing value, one that is no text and an empty text all come back empty. Callers that
    // must tell them apart, such as updateName and editTime, read the raw value.
    const QVariant value = user().object(key);
    return SettingsValue::isText(value) ? value.toString() : QString();
}

std::optional<QTime> readTime(const QString &text)
{
    // Accepts only the form setNotificationTime writes. Empty text and impossible times such as
    // "25:00" give no value, so a damaged setting shows as "None".
    if (text.isEmpty())
        return std::nullopt;
    const QTime time = QTime::fromString(text, QStringLiteral("HH:mm"));
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

} // namespace

QList<SettingsKey> TodaySettingsSheet::switchKeys()
{
    // The order matters: the constructor pairs these keys with its captions by position, so a new
    // key needs a caption at the same place.
    return {SettingsKey::todayProcessOverdue,  SettingsKey::todayProcessRandom,
            SettingsKey::todayProcessTemplate, SettingsKey::todayStartNotes,
            SettingsKey::todayEndNotes,        SettingsKey::todayAutoAdd,
            SettingsKey::todayShowEvents};
}

TodaySettingsSheet::TodaySettingsSheet(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("todaySettingsSheet"));
    setWindowTitle(tr("Preferences"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    layout->addLayout(form);

    const auto row = [this](QWidget *field, QPushButton *button) {
        auto *box = new QWidget(this);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(field, 1);
        if (button)
            line->addWidget(button);
        return box;
    };
    const auto editButton = [this] { return new QPushButton(tr("Edit"), this); };

    m_name = new QLineEdit(this);
    // The field only displays the name; changes go through editName, so an empty one can be
    // refused.
    m_name->setReadOnly(true);
    QPushButton *nameEdit = editButton();
    form->addRow(tr("Name") + QStringLiteral(":"), row(m_name, nameEdit));
    connect(nameEdit, &QPushButton::clicked, this, &TodaySettingsSheet::editName);

    form->addRow(heading(tr("Notifications"), this));
    m_startTime = new QLabel(this);
    m_startTime->setObjectName(QStringLiteral("startTheDayTextField"));
    QPushButton *startEdit = editButton();
    form->addRow(tr("Start the day") + QStringLiteral(":"), row(m_startTime, startEdit));
    connect(startEdit, &QPushButton::clicked, this, [this] { editTime(true); });
    m_finishTime = new QLabel(this);
    m_finishTime->setObjectName(QStringLiteral("finishTheDayTextField"));
    QPushButton *finishEdit = editButton();
    form->addRow(tr("Finish the day") + QStringLiteral(":"), row(m_finishTime, finishEdit));
    connect(finishEdit, &QPushButton::clicked, this, [this] { editTime(false); });
    m_notifications = new QPushButton(this);
    form->addRow(QString(), m_notifications);
    connect(m_notifications, &QPushButton::clicked, this, &TodaySettingsSheet::toggleNotifications);

    form->addRow(heading(tr("Filters"), this));
    m_listPopup = new QComboBox(this);
    m_randomPopup = new QComboBox(this);
    form->addRow(tr("List") + QStringLiteral(":"), m_listPopup);
    form->addRow(tr("Random Tasks") + QStringLiteral(" - ") + tr("List") + QStringLiteral(":"),
                 m_randomPopup);
    m_templates = new QLabel(this);
    m_templates->setObjectName(QStringLiteral("templatesTextField"));
    QPushButton *templatesEdit = editButton();
    form->addRow(tr("Templates") + QStringLiteral(":"), row(m_templates, templatesEdit));
    connect(templatesEdit, &QPushButton::clicked, this, &TodaySettingsSheet::editTemplates);

    form->addRow(heading(tr("Process"), this));
    // One caption for each key of switchKeys, in the same order; the loop below reads both with
    // one index.
    const QStringList captions = {
        tr("Overdue Tasks") + QStringLiteral(":"),
        tr("Random Tasks") + QStringLiteral(" - ") + tr("Suggestions") + QStringLiteral(":"),
        tr("Templates") + QStringLiteral(":"),
        tr("Notes") + QStringLiteral(" - ") + tr("Start") + QStringLiteral(":"),
        tr("Notes") + QStringLiteral(" - ") + tr("End") + QStringLiteral(":"),
        tr("Add today's newly added tasks") + QStringLiteral(":"),
        tr("Calendar Events") + QStringLiteral(":")};
    const QList<SettingsKey> keys = switchKeys();
    for (int i = 0; i < keys.size(); ++i) {
        auto *button = new QPushButton(this);
        button->setCheckable(true);
        button->setObjectName(settingsKeyName(keys.at(i)));
        // Stored under the key's number, which is how updateSwitch and toggleSwitch find the
        // button again.
        m_switches.insert(int(keys.at(i)), button);
        form->addRow(captions.at(i), button);
        // Copied for the handler, which outlives the loop and the local key list.
        const SettingsKey key = keys.at(i);
        connect(button, &QPushButton::clicked, this, [this, key] { toggleSwitch(key); });
    }

    m_close = new QPushButton(tr("Close"), this);
    m_close->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
    connect(m_close, &QPushButton::clicked, this, &TodaySettingsSheet::closeSheet);
    m_close->setFocus();

    // The lists: every list with an identifier, except the members of "Recent Searches".
    const QList<List> &all = JVDB::shared().listsArray();
    // Stays -1 when there is no such folder, and then no list is left out.
    qsizetype recentFolder = -1;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all.at(i).type == ListType::Folder && all.at(i).title == tr("Recent Searches")) {
            recentFolder = i;
            break;
        }
    }
    // The lists are flat: a folder's members simply follow it until the next single list, folder
    // or blank. For "Recent Searches", A, B, a folder Work and C, the entries A and B are passed
    // over and the walk resumes normally at Work.
    bool inRecent = false;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const List &list = all.at(i);
        if (i == recentFolder) {
            inRecent = true;
        } else if (inRecent && (list.type == ListType::Single || list.type == ListType::Folder ||
                                list.type == ListType::Blank)) {
            // This entry ends the folder and is itself a candidate, so it goes on to the
            // identifier test below.
            inRecent = false;
        } else if (inRecent) {
            continue;
        }
        // The identifier is what the settings store, so a list without one cannot be offered.
        if (list.identifier && i != recentFolder)
            m_lists << list;
    }
    for (QComboBox *popup : {m_listPopup, m_randomPopup}) {
        // Index 0 stands for no list, which shifts the rest by one: m_lists entry 2 is popup entry
        // 3. The selection below and saveListSelection both count on this.
        popup->addItem(QStringLiteral("-"));
        // A list without a title still gets an entry, a single space, or the later positions would
        // no longer match m_lists.
        for (const List &list : std::as_const(m_lists))
            popup->addItem(list.title && !list.title->isEmpty() ? *list.title
                                                                : QStringLiteral(" "));
    }
    const auto select = [this](QComboBox *popup, SettingsKey key) {
        const QString stored = storedText(key);
        // Stays on "-" when nothing is stored or the stored list is no longer offered; the setting
        // itself is not changed by that.
        int index = 0;
        for (int i = 0; i < m_lists.size(); ++i) {
            if (!stored.isEmpty() && m_lists.at(i).identifier == stored && m_lists.at(i).title) {
                index = i + 1;
                break;
            }
        }
        popup->setCurrentIndex(index);
    };
    select(m_listPopup, SettingsKey::todayListIdentifier);
    select(m_randomPopup, SettingsKey::todayRandomListIdentifier);
    // activated is emitted only when the user picks an entry, so the preselection above does not
    // count as a change.
    connect(m_listPopup, &QComboBox::activated, this,
            [this] { saveListSelection(m_listPopup, SettingsKey::todayListIdentifier); });
    connect(m_randomPopup, &QComboBox::activated, this,
            [this] { saveListSelection(m_randomPopup, SettingsKey::todayRandomListIdentifier); });

    // The fields are filled last, when the widgets they write to exist.
    updateName();
    updateTimes();
    updateTemplatesCount();
    for (const SettingsKey key : keys)
        updateSwitch(key);
}

void TodaySettingsSheet::updateName()
{
    const QVariant stored = user().object(SettingsKey::todayName);
    // Tests the raw value, so "-" stands for a name that was never stored as text.
    m_name->setText(SettingsValue::isText(stored) ? stored.toString() : QStringLiteral("-"));
}

void TodaySettingsSheet::editName()
{
    // Opened without blocking, so the dialog lives on the heap and deletes itself when it closes.
    auto *dialog = new QInputDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setLabelText(tr("Name"));
    dialog->setOkButtonText(tr("Edit"));
    dialog->setCancelButtonText(tr("Cancel"));
    // Starts from the stored name and not from the field, which may show the placeholder "-".
    dialog->setTextValue(storedText(SettingsKey::todayName));
    // Emitted only when the dialog is accepted, so Cancel leaves the name alone.
    connect(dialog, &QInputDialog::textValueSelected, this,
            [this](const QString &text) { setName(text); });
    dialog->open();
}

void TodaySettingsSheet::setName(const QString &name)
{
    // An empty entry is ignored and the earlier name stays; the name cannot be erased here.
    if (name.isEmpty())
        return;
    user().setValue(SettingsKey::todayName, name);
    m_changed = true;
    updateName();
}

void TodaySettingsSheet::updateTimes()
{
    const auto shown = [](SettingsKey key) {
        const std::optional<QTime> time = readTime(storedText(key));
        // The formatter needs a full date and time. The day is a fixed filler, as only the time is
        // shown.
        return time ? JVFormatter::shared().timeFormatter().string(
                          QDateTime(QDate(2001, 1, 1), *time))
                    : tr("None");
    };
    m_startTime->setText(shown(SettingsKey::todayNotificationsStart));
    m_finishTime->setText(shown(SettingsKey::todayNotificationsEnd));
    // The start time alone decides the caption, by the same test as toggleNotifications. With no
    // start but a finish at 20:00 the button reads "Turn On".
    m_notifications->setText(storedText(SettingsKey::todayNotificationsStart).isEmpty()
                                 ? tr("Turn On")
                                 : tr("Turn off"));
}

void TodaySettingsSheet::toggleNotifications()
{
    if (!storedText(SettingsKey::todayNotificationsStart).isEmpty()) {
        // Turning off stores empty text instead of removing the keys, and editTime reads empty
        // text as an explicit "no time".
        user().setValue(SettingsKey::todayNotificationsStart, QString());
        user().setValue(SettingsKey::todayNotificationsEnd, QString());
        // The notices already waiting or shown go at once, not at the next rebuild.
        MainWindowServices::shared().removeDeliveredTodayNotices();
        MainWindowServices::shared().scheduleTodayNotifications();
    } else {
        // Turning on sets both times to their defaults, so a finish time stored on its own before
        // is overwritten.
        user().setValue(SettingsKey::todayNotificationsStart, QStringLiteral("08:00"));
        user().setValue(SettingsKey::todayNotificationsEnd, QStringLiteral("20:00"));
    }
    updateTimes();
}

void TodaySettingsSheet::editTime(bool start)
{
    auto *sheet = new RelativeDateTimeSheet(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->titleString = start ? tr("Start the day") : tr("Finish the day");
    const QString stored = storedText(start ? SettingsKey::todayNotificationsStart
                                            : SettingsKey::todayNotificationsEnd);
    // The raw value is needed because storedText returns empty both for a stored empty text and
    // for a setting that was never made.
    const QVariant raw = user().object(start ? SettingsKey::todayNotificationsStart
                                             : SettingsKey::todayNotificationsEnd);
    // Three cases: a stored empty text opens the sheet at "no time", a readable time opens it at
    // that time, and anything else leaves the sheet's own starting value.
    if (SettingsValue::isText(raw) && stored.isEmpty())
        sheet->isNoTime = true;
    else if (const std::optional<QTime> time = readTime(stored))
        sheet->date = QDateTime(QDate::currentDate(), *time);
    sheet->hideNoTime = false;
    sheet->hideNone = true;
    sheet->hideRelativeDate = true;
    sheet->setup();
    connect(sheet, &RelativeDateTimeSheet::timeChosen, this,
            [this, start](RelativeDateTimeSheet *chosen) {
                // Neither a time nor "no time" was chosen, so the stored value is kept.
                if (!chosen->date && !chosen->isNoTime)
                    return;
                // "No time" wins over a date the sheet may still carry, and of a date only the
                // time of day is used.
                setNotificationTime(start, chosen->isNoTime || !chosen->date
                                               ? std::nullopt
                                               : std::optional<QTime>(chosen->date->time()));
            });
    sheet->open();
}

void TodaySettingsSheet::setNotificationTime(bool start, const std::optional<QTime> &time)
{
    // Written in the pattern readTime expects, with leading zeros: five past nine becomes "09:05".
    // No time becomes empty text.
    const QString value = time ? time->toString(QStringLiteral("HH:mm")) : QString();
    user().setValue(
        start ? SettingsKey::todayNotificationsStart : SettingsKey::todayNotificationsEnd, value);
    updateTimes();
    MainWindowServices::shared().scheduleTodayNotifications();
}

void TodaySettingsSheet::saveListSelection(QComboBox *popup, SettingsKey key)
{
    const int index = popup->currentIndex();
    // Covers the "-" entry and the -1 of a popup without a selection. The key is removed, so later
    // reads find no list named.
    if (index <= 0) {
        user().remove(key);
        m_changedList = true;
        return;
    }
    if (index - 1 >= m_lists.size())
        return;
    // One less than the popup index, because of the leading "-": entry 3 is m_lists entry 2.
    const QString identifier = m_lists.at(index - 1).identifier.value_or(QString());
    // Picking the list already stored is no change, so it alone causes no upload and no reload on
    // closing.
    if (identifier == storedText(key))
        return;
    user().setValue(key, identifier);
    m_changedList = true;
}

void TodaySettingsSheet::updateSwitch(SettingsKey key)
{
    // value() gives null for a key that has no button, and such a key is ignored.
    QPushButton *button = m_switches.value(int(key));
    if (!button)
        return;
    // The stored value decides, not the button's own state, so a setting that was never made shows
    // as TodayStages::switchOn reads it.
    const bool on = TodayStages::switchOn(user().object(key));
    button->setChecked(on);
    button->setText(on ? tr("On") : tr("Off"));
}

void TodaySettingsSheet::toggleSwitch(SettingsKey key)
{
    QPushButton *button = m_switches.value(int(key));
    if (!button)
        return;
    // The button has already changed its state.
    user().setValue(key, qlonglong(button->isChecked() ? 0 : 1));
    m_changed = true;
    updateSwitch(key);
}

void TodaySettingsSheet::updateTemplatesCount()
{
    const std::optional<QStringList> titles =
        SettingsValue::textList(user().object(SettingsKey::todayTemplates));
    // Shows how many titles are stored, for example "3"; a value that is no list of texts shows
    // "-" like an empty list.
    m_templates->setText(titles && !titles->isEmpty() ? QString::number(titles->size())
                                                      : QStringLiteral("-"));
}

void TodaySettingsSheet::editTemplates()
{
    openTemplatePicker();
}

SelectTemplateDialog *TodaySettingsSheet::openTemplatePicker()
{
    // The picker deletes itself when it closes, so the returned pointer may be used only while it
    // is open.
    auto *picker = new SelectTemplateDialog(this);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // The picker stores the choice; the sheet counts it again either way.
    connect(picker, &SelectTemplateDialog::done, this, [this](const std::optional<QStringList> &) {
        // Set whenever the picker reports, even without a new choice, so closing this sheet then
        // counts as a change.
        m_changed = true;
        updateTemplatesCount();
    });
    picker->open();
    return picker;
}

void TodaySettingsSheet::setTemplates(const QStringList &titles)
{
    // Stores the titles itself, unlike the picker's handler, which finds the choice already
    // stored.
    user().setValue(SettingsKey::todayTemplates, titles);
    m_changed = true;
    updateTemplatesCount();
}

void TodaySettingsSheet::closeSheet()
{
    // Comes before accept(), so the uploads are started and the page is told before the dialog
    // ends.
    finishClosing();
    accept();
}

void TodaySettingsSheet::reject()
{
    // Escape and the window's close button close the sheet as Close does: what changed is
    // uploaded and the page reloads.
    finishClosing();
    QDialog::reject();
}

void TodaySettingsSheet::finishClosing()
{
    // Several ways of closing lead here and one may follow another; the flag makes the uploads and
    // the signal happen at most once.
    if (m_closing)
        return;
    m_closing = true;
    const bool autoSync = user().boolValue(SettingsKey::v3AutoSync);
    // Uploads need automatic sync, and each flag has its own: a new name uploads the other
    // settings, a new list choice saves and uploads the lists, and both may happen.
    if (m_changed && autoSync)
        SyncServices::shared().uploadOthers();
    if (m_changedList && autoSync) {
        JVDB::shared().saveLists();
        SyncWriterServices::shared().uploadLists();
    }
    // Independent of automatic sync, because the page has to reload for a local change too. With
    // neither flag set the sheet closes silently.
    if (m_changed || m_changedList)
        emit closedWithChanges();
}

} // namespace jv
