// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefSyncPane.h"

#include "itemstore/JVDB.h"
#include "itemstore/ViewState.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "model/SettingsKeys.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "sync/SettingsSync.h"
#include "sync/SyncFolder.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace jv {

namespace {

// Builds the settings page for syncing preferences through a shared folder and turns its clicks
// into stored switches and calls on SettingsSync. One table drives the category rows: an index
// into it selects the switch, the checkbox, the status label and the file key alike. Actions that
// may overwrite data go through a non-blocking question whose callback does the work, so they
// return before the user has answered. Status lines are read again from SettingsSync after such
// work, some of them after a delay.
struct CategoryRow
{
    const char *title;
    SettingsKey switchKey;
    // Serves both as the key for lastSyncText() and as the ending of the widgets' object names:
    // "quickactions2" gives "include_quickactions2" and "status_quickactions2".
    const char *file;
};

// Position matters: includeButtonAction() and refreshSyncStatus() use the same index here and in
// m_includes and m_status. A change in the number of rows needs kCategoryCount to change with it.
const CategoryRow kRows[PrefSyncPane::kCategoryCount] = {
    {QT_TRANSLATE_NOOP("PrefSyncPane", "Lists"), SettingsKey::syncLists, "lists"},
    {QT_TRANSLATE_NOOP("PrefSyncPane", "App Icon Badge"), SettingsKey::syncAppIconBadge, "badge"},
    {QT_TRANSLATE_NOOP("PrefSyncPane", "Appearance"), SettingsKey::syncAppearance, "appearance"},
    {QT_TRANSLATE_NOOP("PrefSyncPane", "Theme"), SettingsKey::syncThemes, "themes"},
    {QT_TRANSLATE_NOOP("PrefSyncPane", "Quick Actions"), SettingsKey::syncQuickActions,
     "quickactions2"},
    {QT_TRANSLATE_NOOP("PrefSyncPane", "Others"), SettingsKey::syncOthers, "others"},
};

// The category switches, the attachments switch and the folder live in these defaults, whereas
// v3AutoSync is read and written through JVUser.
Defaults &device()
{
    return Defaults::standard();
}

QString onOff(bool on)
{
    return on ? PrefSyncPane::tr("On") : PrefSyncPane::tr("Off");
}

} // namespace

PrefSyncPane::PrefSyncPane(ViewState &viewState, QWidget *parent)
    : QWidget(parent)
    , m_viewState(viewState)
{
    setObjectName(QStringLiteral("PrefSyncPane"));
    setWindowTitle(tr("Sync"));
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // The last column takes the spare width, so the captions and checkboxes keep their natural
    // width.
    grid->setColumnStretch(2, 1);
    int row = 0;

    grid->addWidget(new QLabel(tr("Sync Folder") + QLatin1Char(':'), this), row, 0,
                    Qt::AlignRight | Qt::AlignVCenter);
    m_folderLabel = new QLabel(this);
    m_folderLabel->setObjectName(QStringLiteral("folderLabel"));
    m_folderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_folderLabel->setWordWrap(true);
    grid->addWidget(m_folderLabel, row, 1, 1, 2);
    ++row;
    m_chooseFolder = new QPushButton(tr("Choose…"), this);
    m_chooseFolder->setObjectName(QStringLiteral("chooseFolderButton"));
    // The dialog opens without blocking and deletes itself on close. fileSelected comes only when
    // a choice is accepted, so cancelling leaves the stored folder alone.
    connect(m_chooseFolder, &QPushButton::clicked, this, [this] {
        auto *dialog = new QFileDialog(this, tr("Sync Folder"), Paths::syncFolder());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setWindowModality(Qt::WindowModal);
        connect(dialog, &QFileDialog::fileSelected, this,
                [this](const QString &folder) { chooseFolder(folder); });
        dialog->open();
    });
    grid->addWidget(m_chooseFolder, row, 1, Qt::AlignLeft);
    ++row;

    grid->addWidget(new QLabel(tr("Automatic Preferences Sync") + QLatin1Char(':'), this), row, 0,
                    Qt::AlignRight | Qt::AlignVCenter);
    m_autoSync = new QCheckBox(this);
    m_autoSync->setObjectName(QStringLiteral("autoSyncPreferencesButton"));
    const bool autoSync = JVUser::shared().boolValue(SettingsKey::v3AutoSync);
    m_autoSync->setChecked(autoSync);
    m_autoSync->setText(onOff(autoSync));
    // clicked, unlike toggled, is not emitted by setChecked(), so startAutoSync() can untick the
    // box on Cancel without running this action again.
    connect(m_autoSync, &QCheckBox::clicked, this, &PrefSyncPane::autoSyncPreferencesButtonAction);
    grid->addWidget(m_autoSync, row, 1, Qt::AlignLeft);
    ++row;

    auto *buttons = new QHBoxLayout;
    m_upload = new QPushButton(tr("Upload"), this);
    m_upload->setObjectName(QStringLiteral("uploadButton"));
    connect(m_upload, &QPushButton::clicked, this, &PrefSyncPane::uploadButtonAction);
    m_download = new QPushButton(tr("Download"), this);
    m_download->setObjectName(QStringLiteral("downloadButton"));
    connect(m_download, &QPushButton::clicked, this, &PrefSyncPane::downloadButtonAction);
    buttons->addWidget(m_upload);
    buttons->addWidget(m_download);
    buttons->addStretch();
    grid->addLayout(buttons, row, 1, 1, 2);
    ++row;

    grid->addWidget(new QLabel(tr("Include") + QLatin1Char(':'), this), row, 0,
                    Qt::AlignRight | Qt::AlignVCenter);
    // The row counter stands at 4 here, beside the "Include" caption: index 0 lands in row 4,
    // index 5 in row 9, and the attachments box follows in row 10.
    for (int index = 0; index < kCategoryCount; ++index) {
        auto *box = new QCheckBox(tr(kRows[index].title), this);
        box->setObjectName(QStringLiteral("include_") + QLatin1String(kRows[index].file));
        box->setChecked(device().boolForKey(settingsKeyName(kRows[index].switchKey)));
        connect(box, &QCheckBox::clicked, this, [this, index] { includeButtonAction(index); });
        auto *status = new QLabel(this);
        status->setObjectName(QStringLiteral("status_") + QLatin1String(kRows[index].file));
        QPalette palette = status->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        status->setPalette(palette);
        m_includes[index] = box;
        m_status[index] = status;
        grid->addWidget(box, row, 1);
        grid->addWidget(status, row, 2);
        ++row;
    }
    m_attachments = new QCheckBox(tr("Attachments"), this);
    m_attachments->setObjectName(QStringLiteral("syncAttachmentsButton"));
    m_attachments->setChecked(device().boolForKey(settingsKeyName(SettingsKey::syncAttachments)));
    connect(m_attachments, &QCheckBox::clicked, this, &PrefSyncPane::syncAttachmentsButtonAction);
    grid->addWidget(m_attachments, row, 1);
    layout->addLayout(grid);
    layout->addStretch();
    // Both calls dereference widgets made above, so they have to come last.
    refreshFolder();
    refreshSyncStatus();
}

// Without a usable folder the label shows a hint instead of a path, and the manual upload and
// download are disabled; the switches stay enabled.
void PrefSyncPane::refreshFolder()
{
    const bool usable = SettingsSync::isUsable();
    if (usable)
        m_folderLabel->setText(Paths::syncFolder());
    else
        m_folderLabel->setText(
            tr("No sync folder: settings are not synced. Choose a folder that a sync tool keeps "
               "in step with your other computers."));
    m_upload->setEnabled(usable);
    m_download->setEnabled(usable);
}

void PrefSyncPane::chooseFolder(const QString &folder)
{
    // Stored first, because refreshFolder() takes the path from Paths and not from the argument.
    // An empty name stores an invalid QVariant in place of a path.
    device().setValue(settingsKeyName(SettingsKey::syncFolder),
                      folder.isEmpty() ? QVariant() : QVariant(folder));
    SettingsSync &sync = SettingsSync::shared();
    // Watching is started again only if it was already running; choosing a folder does not switch
    // it on.
    if (sync.watcher().isRunning())
        sync.startWatching();
    refreshFolder();
    refreshSyncStatus();
}

// Shows a window-modal question and returns at once. `answered` later receives the position of the
// pressed button in `buttons`: with {Upload, Cancel}, Upload gives 0 and Cancel gives 1. Since
// every button has the accept role, QMessageBox finds no escape button and Esc does nothing, so
// the user has to pick an answer.
void PrefSyncPane::ask(const QString &text, const QString &informative, const QStringList &buttons,
                       std::function<void(int)> answered)
{
    auto *box = new QMessageBox(QMessageBox::Warning, text, text, QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("syncQuestion"));
    box->setInformativeText(informative);
    box->setAttribute(Qt::WA_DeleteOnClose);
    QList<QPushButton *> added;
    for (const QString &title : buttons)
        added.append(box->addButton(title, QMessageBox::AcceptRole));
    box->setDefaultButton(added.value(0));
    box->setWindowModality(Qt::WindowModal);
    m_question = box;
    connect(box, &QMessageBox::buttonClicked, this,
            [this, added, answered = std::move(answered)](QAbstractButton *button) {
                // Cleared before the callback runs, so a callback that asks a further question
                // keeps its new pointer.
                m_question = nullptr;
                answered(int(added.indexOf(static_cast<QPushButton *>(button))));
            });
    box->open();
}

// The timer is bound to this pane, so it does not fire if the pane is destroyed within the second,
// as can happen when PrefTabs rebuilds its panes after settings arrive.
void PrefSyncPane::refreshLater()
{
    QTimer::singleShot(1000, this, &PrefSyncPane::refreshSyncStatus);
}

void PrefSyncPane::autoSyncPreferencesButtonAction()
{
    const bool on = m_autoSync->isChecked();
    m_autoSync->setText(onOff(on));
    // startAutoSync() may only have opened its question when it returns; the lines below then run
    // before the answer.
    if (on)
        startAutoSync();
    else
        JVUser::shared().setValue(SettingsKey::v3AutoSync, false);
    JVUser::shared().defaults().synchronize();
    refreshSyncStatus();
    NotificationCenter::defaultCenter().post(QString(NotificationNames::MoveToToday));
}

// Turns the switch on before anything is transferred. With no category files in the folder there
// is nothing to overwrite, so the upload starts unasked; otherwise the user decides which side
// wins.
void PrefSyncPane::startAutoSync()
{
    JVUser::shared().setValue(SettingsKey::v3AutoSync, true);
    if (!SettingsSync::hasCategoryFiles()) {
        SettingsSync::shared().uploadAll();
        return;
    }
    ask(tr("Automatic Preferences Sync"),
        tr("Data found. Do you want to download below data?") + QStringLiteral("\n\n") +
            Paths::syncFolder() + QStringLiteral("/Documents/Settings"),
        {tr("Download"), tr("Use current"), tr("Cancel")}, [this](int answer) {
            if (answer == 0) {
                SettingsSync::shared().fetchAll(true);
            } else if (answer == 1) {
                SettingsSync::shared().uploadAll();
            } else {
                // Cancel undoes the early switch-on. The On/Off text does not follow the tick by
                // itself, so both are set.
                JVUser::shared().setValue(SettingsKey::v3AutoSync, false);
                m_autoSync->setChecked(false);
                m_autoSync->setText(onOff(false));
            }
            refreshLater();
        });
}

void PrefSyncPane::uploadButtonAction()
{
    ask(tr("Sync Preferences"), tr("Are you sure?"), {tr("Upload"), tr("Cancel")},
        [this](int answer) {
            // Only the first button, 0, goes ahead; Cancel arrives as 1 and changes nothing.
            if (answer != 0)
                return;
            SettingsSync::shared().uploadAll();
            refreshLater();
        });
}

void PrefSyncPane::downloadButtonAction()
{
    ask(tr("Sync Preferences"), tr("Are you sure?"), {tr("Download"), tr("Cancel")},
        [this](int answer) {
            if (answer != 0)
                return;
            SettingsSync::shared().fetchAll(true);
            NotificationCenter &center = NotificationCenter::defaultCenter();
            // The refreshes follow the fetch, so that lists and rows are asked to redraw after it
            // has been called.
            center.post(QString(NotificationNames::RefreshLists));
            m_viewState.announceItemsRefresh();
            if (QWidget *top = window()) {
                top->raise();
                top->activateWindow();
            }
            refreshLater();
        });
}

// Only records the choice and starts no transfer. `index` is not checked and must lie between 0
// and kCategoryCount - 1.
void PrefSyncPane::includeButtonAction(int index)
{
    device().setBool(settingsKeyName(kRows[index].switchKey), m_includes[index]->isChecked());
}

void PrefSyncPane::syncAttachmentsButtonAction()
{
    // Written before syncAttachments() is called, which happens on switching off as well as on.
    device().setBool(settingsKeyName(SettingsKey::syncAttachments), m_attachments->isChecked());
    SettingsSync::shared().syncAttachments();
    JVDB::shared().refreshData();
}

// Asks for each text anew and keeps none, so it can be called at any time once the constructor has
// made the labels.
void PrefSyncPane::refreshSyncStatus()
{
    const SettingsSync &sync = SettingsSync::shared();
    for (int index = 0; index < kCategoryCount; ++index)
        m_status[index]->setText(sync.lastSyncText(QLatin1String(kRows[index].file)));
}

} // namespace jv
