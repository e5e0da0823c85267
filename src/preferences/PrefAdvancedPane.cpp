// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefAdvancedPane.h"

#include "PrefAppServices.h"
#include "PrefForm.h"
#include "PrefRows.h"

#include "itemstore/CalendarUserAddresses.h"
#include "itemstore/JVDB.h"
#include "model/ColorUtils.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsLookups.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "storewriter/StoreWriter.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace jv {

namespace {

// Builds the advanced preferences tab and carries out what its controls start. The constructor
// lays out the analytics box, a grid of maintenance buttons, a form of switches that write
// immediately, and the address field. The maintenance buttons go through ask(), which opens a
// question and returns at once; the work is done later, in the callback that receives the chosen
// button's index. The analytics choice is kept in this device's defaults, while the switches write
// settings and then run a hook that uploads them and, for several, refreshes the data.
void refetch()
{
    JVDB::shared().refreshData();
}

// Makes the row of one on/off setting. `after` is the row's hook for work that follows the write,
// such as uploading; it is moved in, so each row owns its copy.
PrefRow lab(const char *name, const QString &title, SettingsKey key, std::function<void()> after)
{
    PrefRow row;
    row.name = QLatin1String(name);
    row.control = PrefControl::CheckBox;
    row.boxTitle = title;
    row.keys = {{key, {}}};
    row.values = {{false}, {true}};
    row.afterWrite = std::move(after);
    return row;
}

// Reading and writing the opt-out keys both go through this name, so the two sides can't drift
// apart.
QString deviceKey(SettingsKey key)
{
    return settingsKeyName(key);
}

} // namespace

// One set key is enough to opt out, so opting in again has to clear both, as
// analyticsOptOutButtonAction does.
bool PrefAdvancedPane::analyticsOn()
{
    const Defaults &device = Defaults::standard();
    return !device.boolForKey(deviceKey(SettingsKey::analyticsOptOut)) &&
           !device.boolForKey(deviceKey(SettingsKey::analyticsOptOutD));
}

PrefAdvancedPane::PrefAdvancedPane(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PrefAdvancedPane"));
    setWindowTitle(tr("Advanced"));
    auto *layout = new QVBoxLayout(this);
    // As wide as the other tabs (and the window's opening size), whatever the rows need.
    layout->addItem(new QSpacerItem(600, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));

    m_analytics = new QCheckBox(tr("Send Anonymous Data for Analytics"), this);
    m_analytics->setObjectName(QStringLiteral("analyticsSendButton"));
    m_analytics->setChecked(analyticsOn());
    // `clicked` comes from the user and not from setChecked, so ticking the box again after a
    // cancelled opt-out doesn't start the action a second time.
    connect(m_analytics, &QCheckBox::clicked, this, &PrefAdvancedPane::analyticsOptOutButtonAction);
    layout->addWidget(m_analytics);

    auto *grid = new QGridLayout;
    // Besides connecting the button, this puts it in m_redButtons, which is how applyColours finds
    // it. The cell follows from the number of items already in the grid, two to a row: the fourth
    // button has index 3 and lands in row 1, column 1.
    const auto add = [this, grid](const char *name, const QString &title,
                                  void (PrefAdvancedPane::*action)()) {
        auto *button = new QPushButton(title, this);
        button->setObjectName(QLatin1String(name));
        m_redButtons << button;
        connect(button, &QPushButton::clicked, this, action);
        const int index = grid->count();
        grid->addWidget(button, index / 2, index % 2);
    };
    add("moveURLButton", tr("Move URL to Notes"), &PrefAdvancedPane::moveURLButtonAction);
    add("convertButton", tr("Convert Data of the Previous Version"),
        &PrefAdvancedPane::deleteJV3RelatedButtonAction);
    add("deleteAllCompletedButton", tr("Delete All Completed Tasks"),
        &PrefAdvancedPane::deleteAllCompletedButtonAction);
    add("deleteCompletedOptionButton", tr("Delete Completed Tasks with Options"),
        &PrefAdvancedPane::deleteCompletedOptionButtonAction);
    add("deletePrevUsedButton", tr("Delete Local Cache Files"),
        &PrefAdvancedPane::deletePrevUsedButtonAction);
    add("resetCalendarButton", tr("Reset Calendar Connection"),
        &PrefAdvancedPane::resetCalendarButtonAction);
    layout->addLayout(grid);

    const auto upload = [] { PrefRows::uploadOthers(); };
    const auto uploadAndRefetch = [] {
        PrefRows::uploadOthers();
        refetch();
    };
    PrefRow pastEvents = lab("labCheckButton2", tr("Always Show Past Events"),
                             SettingsKey::v3AlwaysShowPastEvents, uploadAndRefetch);
    pastEvents.section = tr("Lab");
    PrefRow lastUrl =
        lab("labCheckButton3", tr("Fetch Last URL from Notes field"), SettingsKey::urlFromNotesLast,
            [] {
                PrefRows::uploadOthers();
                NotificationCenter::defaultCenter().post(QString(NotificationNames::MoveToToday));
            });
    PrefRow declined = lab("labCheckButton4", tr("Show Declined Events"),
                           SettingsKey::showDeclinedEvents, uploadAndRefetch);
    PrefRow phone = lab("labCheckButton5", tr("Ignore Phone Number"),
                        SettingsKey::ignorePhoneNumber, uploadAndRefetch);
    PrefRow exchange =
        lab("labCheckButton7", tr("New Task in an Outlook Account Gets Default Mid Priority"),
            SettingsKey::outlookMidPriority, upload);
    PrefRow pastCompleted =
        lab("labCheckButton8", tr("Hide Past Completed Tasks"), SettingsKey::hidePastCompletedTasks,
            [] {
                // The hook reads the setting after the write, so false means the switch was just
                // turned off. The completed tasks cache is then cleared before the refetch, which
                // so starts without the old entries.
                if (!JVUser::shared().boolValue(SettingsKey::hidePastCompletedTasks))
                    JVDB::shared().clearCompletedTasksCache();
                PrefRows::uploadOthers();
                refetch();
            });
    PrefRow noConfirm = lab("deleteNotConfirmCheckButton", tr("Do not confirm when deleting"),
                            SettingsKey::v3DeleteNoPopUp, upload);
    noConfirm.section = tr("Delete");
    m_form =
        new PrefForm({pastEvents, lastUrl, declined, phone, exchange, pastCompleted, noConfirm},
                     PrefForm::Writes::Immediately, this);
    layout->addWidget(m_form);
    // Puts a note in a row of its own below the named control. The position is looked up at each
    // call because every inserted note moves the rows after it down by one; row stays -1 when the
    // control isn't found in the form layout, and nothing is inserted.
    const auto describe = [this](const QString &name, const QString &text) {
        QWidget *box = m_form->control(name);
        auto *label = new QLabel(text, this);
        label->setWordWrap(true);
        m_descriptions << label;
        int row = -1;
        QFormLayout::ItemRole role;
        m_form->formLayout()->getWidgetPosition(box, &row, &role);
        if (row >= 0)
            m_form->formLayout()->insertRow(row + 1, QString(), label);
    };
    describe(QStringLiteral("labCheckButton2"),
             tr("Shows past calendar events on current date even when hiding completed tasks"));
    describe(QStringLiteral("labCheckButton3"),
             tr("When URL field is empty, fill with URL in notes field (First/Last)"));

    // The user's own addresses: the attendee at one of them is the user, who can answer the
    // invitation. Taken when the field is left or Return is pressed.
    m_addresses = new QLineEdit(CalendarUserAddresses::saved().join(QStringLiteral(", ")), this);
    m_addresses->setObjectName(QStringLiteral("calendarAddressesField"));
    m_addresses->setPlaceholderText(tr("name@example.org"));
    m_addresses->setClearButtonEnabled(true);
    m_addresses->setMinimumWidth(320);
    connect(m_addresses, &QLineEdit::editingFinished, this,
            &PrefAdvancedPane::calendarAddressesAction);
    auto *addressesHeading = new QLabel(tr("Invitations"), this);
    QFont headingFont = addressesHeading->font();
    headingFont.setBold(true);
    addressesHeading->setFont(headingFont);
    m_form->formLayout()->addRow(addressesHeading);
    m_form->formLayout()->addRow(tr("Your Addresses:"), m_addresses);
    auto *addressesNote =
        new QLabel(tr("Invitations to these addresses can be answered: Accept, Maybe or Decline. "
                      "Separate several addresses with commas."),
                   this);
    addressesNote->setTextFormat(Qt::PlainText);
    addressesNote->setWordWrap(true);
    m_descriptions << addressesNote;
    m_form->formLayout()->addRow(QString(), addressesNote);
    layout->addStretch();
    // Has to come after the last button and label are collected, since it colours just what the
    // two lists hold at that moment.
    applyColours();
}

void PrefAdvancedPane::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new style can bring other colours as well as a new palette does, so both events lead to a
    // fresh calculation. The base class handles the event first.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        applyColours();
}

void PrefAdvancedPane::applyColours()
{
    // Setting palettes below can cause further change events; the flag turns away a call that
    // comes back here while a pass is still running.
    if (m_applyingColours)
        return;
    m_applyingColours = true;
    const QPalette shown = palette();
    // The disabled group is left out, so a disabled button or label keeps the colours of its
    // theme.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        // Styles shade a dark button's face lighter than the button colour: red readable on both.
        const QColor button = shown.color(group, QPalette::Button);
        // lighter(130) raises the colour's value by 30 percent: a dark grey of 50 gives a face of
        // 65. From a lightness of 128 up the face is taken to be the button colour itself.
        const QColor face = button.lightness() < 128 ? button.lighter(130) : button;
        const QColor red =
            withContrast(withContrast(QColor(Qt::red), face, kTextContrast), button, kTextContrast);
        // A secondary text, not a disabled one, on the window or the tab page behind it (which
        // styles shade from the button colour, as the button's face).
        QColor grey = shown.color(group, QPalette::PlaceholderText);
        // Each step starts from the grey the previous one returned, so the adjustments add up over
        // the three grounds.
        for (const QColor &ground : {shown.color(group, QPalette::Window), button, face})
            grey = withContrast(grey, ground, kTextContrast);
        for (QPushButton *redButton : std::as_const(m_redButtons)) {
            // Copies the button's present palette and replaces one role in one group, so the pass
            // for the inactive group keeps the red set for the active one.
            QPalette own = redButton->palette();
            own.setColor(group, QPalette::ButtonText, red);
            redButton->setPalette(own);
        }
        for (QLabel *label : std::as_const(m_descriptions)) {
            QPalette own = label->palette();
            own.setColor(group, QPalette::WindowText, grey);
            label->setPalette(own);
        }
    }
    m_applyingColours = false;
}

// The parsed addresses, not the typed text, are both shown and stored, so the field displays
// exactly what was taken. setText doesn't emit editingFinished, so writing the field here doesn't
// call this again.
void PrefAdvancedPane::calendarAddressesAction()
{
    const QStringList addresses = CalendarUserAddresses::parse(m_addresses->text());
    m_addresses->setText(addresses.join(QStringLiteral(", ")));
    CalendarUserAddresses::choose(addresses);
}

// Searches by the object name given in the constructor, through nested children too; gives null
// when no push button has that name.
QPushButton *PrefAdvancedPane::button(const QString &name) const
{
    return findChild<QPushButton *>(name);
}

// Doesn't wait for the reply: open() returns while the box is still up, so whatever depends on the
// choice belongs in `answer`. `buttons` needs at least one entry, because the first becomes the
// default and the escape button. A `destructive` of -1 marks none of them.
void PrefAdvancedPane::ask(const QString &title, const QString &text, const QStringList &buttons,
                           int destructive, std::function<void(int)> answer)
{
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("question"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    QList<QAbstractButton *> added;
    for (int i = 0; i < buttons.size(); ++i) {
        // With "Cancel" and "Delete" and a `destructive` of 1 the roles are reject and
        // destructive; with -1 the second button gets the accept role instead.
        const QMessageBox::ButtonRole role = i == 0             ? QMessageBox::RejectRole
                                             : i == destructive ? QMessageBox::DestructiveRole
                                                                : QMessageBox::AcceptRole;
        added.append(box->addButton(buttons.at(i), role));
    }
    box->setDefaultButton(qobject_cast<QPushButton *>(added.first()));
    box->setEscapeButton(added.first());
    // The index is the position in `buttons`, whatever order the platform's style shows them in.
    // `added` and `answer` are held by the lambda because this function has returned by the time
    // of the click.
    connect(box, &QMessageBox::buttonClicked, this,
            [added, answer = std::move(answer)](QAbstractButton *clicked) {
                answer(int(added.indexOf(clicked)));
            });
    // The box deletes itself on closing, and the QPointer then turns null, which is what
    // question() reports when nothing is being asked.
    m_question = box;
    box->open();
}

void PrefAdvancedPane::analyticsOptOutButtonAction()
{
    Defaults &device = Defaults::standard();
    // The box has already changed when this runs, so isChecked() is the state the user wants.
    // Opting in takes effect at once; opting out waits for the answer.
    if (m_analytics->isChecked()) {
        device.setValue(deviceKey(SettingsKey::analyticsOptOut), false);
        device.setValue(deviceKey(SettingsKey::analyticsOptOutD), false);
        PrefAppServices::shared().setAnalyticsCollection(true);
        return;
    }
    ask(tr("Jorvane"),
        tr("Analytics are sent anonymously with minimal activities such as sessions and certain "
           "page views. Keeping it will help improving Jorvane. Are you sure you want to opt out?"),
        {tr("Cancel"), tr("Yes")}, 1, [this](int chosen) {
            if (chosen != 1) {
                // The click had already cleared the box, so Cancel ticks it again; up to here
                // neither the stored keys nor the collection has changed.
                m_analytics->setChecked(true);
                return;
            }
            PrefAppServices::shared().setAnalyticsCollection(false);
            Defaults &standard = Defaults::standard();
            standard.setValue(deviceKey(SettingsKey::analyticsOptOut), true);
            standard.setValue(deviceKey(SettingsKey::analyticsOptOutD), true);
        });
}

void PrefAdvancedPane::moveURLButtonAction()
{
    ask(tr("Move URL to Notes"), tr("Each task's URL is moved into its notes. Are you sure?"),
        {tr("Cancel"), tr("Move")}, -1, [this](int chosen) {
            if (chosen == 1)
                PrefAppServices::shared().runLoadingJob(1, this);
        });
}

void PrefAdvancedPane::deleteJV3RelatedButtonAction()
{
    ask(tr("Convert Data of the Previous Version"),
        tr("The data the previous version kept in each task's notes is converted. Are you sure?"),
        {tr("Cancel"), tr("Convert")}, -1, [this](int chosen) {
            if (chosen == 1)
                PrefAppServices::shared().runLoadingJob(0, this);
        });
}

void PrefAdvancedPane::deleteAllCompletedButtonAction()
{
    ask(tr("Jorvane"),
        tr("Are you sure you want to delete all completed tasks? This can't be undone."),
        {tr("Cancel"), tr("Delete")}, 1, [](int chosen) {
            if (chosen == 1)
                StoreWriter::shared().deleteAllCompletedTasks();
        });
}

void PrefAdvancedPane::deleteCompletedOptionButtonAction()
{
    ask(tr("Delete Completed Tasks"),
        tr("Are you sure?") + QLatin1Char(' ') + tr("This can't be undone."),
        {tr("Cancel"), tr("Older than previous month"), tr("Older than 3 months"),
         tr("Older than this year")},
        -1, [](int chosen) {
            // The three ages are buttons 1 to 3 and are passed on as 0 to 2: "Older than 3 months"
            // is button 2 and gives 1. Reordering the buttons would therefore change which tasks
            // are deleted.
            if (chosen >= 1 && chosen <= 3)
                StoreWriter::shared().deleteCompletedTasksOlderThan(chosen - 1);
        });
}

// The order matters: cache files, completed tasks and hidden events are reset first, and only then
// are the calendars reloaded and the data refreshed, so these work from the cleared state. The
// upload comes last, after both settings have been emptied.
void PrefAdvancedPane::deleteLocalCacheFiles()
{
    JVDB &store = JVDB::shared();
    store.deleteCacheFiles();
    store.clearCompletedTasksCache();
    store.mergeDuplicateConnectedLists();
    SettingsLookups::resetHiddenCalendarEvents();
    store.reloadCalendars();
    store.refreshData();
    SettingsLookups::deleteGoalsFile();
    JVUser &user = JVUser::shared();
    user.setValue(SettingsKey::prevSortOptions, QVariantList());
    user.setValue(SettingsKey::prevColors, QVariantList());
    PrefRows::uploadOthers();
}

void PrefAdvancedPane::deletePrevUsedButtonAction()
{
    ask(tr("Jorvane"), tr("Are you sure?"), {tr("Cancel"), tr("Delete")}, -1, [](int chosen) {
        if (chosen == 1)
            deleteLocalCacheFiles();
    });
}

void PrefAdvancedPane::resetCalendarButtonAction()
{
    ask(tr("Reset Calendar Connection"),
        tr("The hidden lists and calendars and the list order are forgotten and the calendars "
           "are read again. Are you sure?"),
        {tr("Cancel"), tr("Reset")}, -1, [this](int chosen) {
            if (chosen != 1)
                return;
            PrefAppServices::shared().runLoadingJob(10, this);
            // The pane is the timer's context, so the call is dropped if the pane is destroyed
            // within the two seconds.
            QTimer::singleShot(2000, this, &PrefAdvancedPane::resetCalendarButtonFinishAction);
        });
}

// window() is the top-level widget that holds the pane, so the service is handed that window and
// not the tab.
void PrefAdvancedPane::resetCalendarButtonFinishAction()
{
    PrefAppServices::shared().reloadMainWindowKeepingList(window());
}

} // namespace jv
