// SPDX-License-Identifier: GPL-3.0-or-later

#include "preferences/PreferencesTestSupport.h"

#include "itemstore/ViewState.h"
#include "model/DeviceDefaults.h"
#include "model/JVFormatter.h"
#include "platform/DateFormatter.h"
#include "platform/Defaults.h"
#include "preferences/PrefSyncPane.h"
#include "sync/PropertyListXml.h"
#include "sync/SettingsSync.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace jv;
using namespace jv::test;

namespace {

// A fixed instant in UTC. The status line test converts it with toLocalTime() before formatting,
// so its expected text holds in whatever time zone the machine runs.
const QDateTime kDate(QDate(2026, 3, 27), QTime(18, 45), QTimeZone::utc());

// Plays the part of another device that has synced: a plist named after the category, holding the
// device name and, only if the date is valid, the date. An invalid QDateTime leaves the key out
// altogether. QVERIFY returns from this helper alone, so after a failed open the calling test is
// marked as failed but runs on.
void writeCategory(const QString &root, const QString &name, const QString &device,
                   const QDateTime &date)
{
    const QString folder = root + QStringLiteral("/Documents/Settings");
    QDir().mkpath(folder);
    QVariantMap content{{QStringLiteral("device"), device}};
    if (date.isValid())
        content.insert(QStringLiteral("date"), date);
    // The destructor closes the file on return, which puts the content on disk before the caller
    // builds its pane.
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".plist"));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(PropertyListXml::write(content));
}

// Clicks the button with the given text in the pane's open message box. The wait runs the event
// loop, so a question that opens only after the triggering click has returned is still found.
void answer(PrefSyncPane &pane, const QString &title)
{
    QTRY_VERIFY(pane.openQuestion());
    for (QAbstractButton *button : pane.openQuestion()->buttons())
        if (button->text() == title) {
            // Returns straight after the click, since answering may end the box whose buttons the
            // loop is walking.
            button->click();
            return;
        }
    QFAIL("no such answer");
}

} // namespace

// The Sync tab: the status line of each category, the data-found question, the category
// switches and the tab without a sync folder.
class TestSyncPane : public QObject
{
    Q_OBJECT

private:
    // The view state the pane is handed.
    ViewState m_viewState;

private:
    ProcessStateGuard m_state{Wiring::ItemStore};
    QTemporaryDir m_root;

private slots:
    // Qt Test calls this before each test function. removeRecursively() deletes the root itself as
    // well, hence the mkpath() that follows; the variable then names an empty but existing folder.
    void init()
    {
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
        qputenv("JORVANE_SYNC_DIR", m_root.path().toUtf8());
        DeviceDefaults::registerLocalDefaults();
    }
    // Runs after a failed test too, so the missing path set by withoutASyncFolder() does not
    // outlive it.
    void cleanup() { qunsetenv("JORVANE_SYNC_DIR"); }

    void withoutASyncFolder()
    {
        PreferencesFixture fixture;
        // Replaces the path from init() before the pane is built, because the checks read the
        // labels right after construction.
        qputenv("JORVANE_SYNC_DIR", (m_root.path() + QStringLiteral("/missing")).toUtf8());
        PrefSyncPane pane(m_viewState);
        QVERIFY(pane.folderLabel()->text().startsWith(QStringLiteral("No sync folder")));
        QVERIFY(!pane.uploadButton()->isEnabled());
        QVERIFY(!pane.downloadButton()->isEnabled());
        for (int index = 0; index < PrefSyncPane::kCategoryCount; ++index)
            QVERIFY(pane.statusLabel(index)->text().isEmpty());
        // Opening the pane must not create the folder it failed to find.
        QVERIFY(!QFileInfo::exists(m_root.path() + QStringLiteral("/missing")));
    }

    void statusLinesNameTheWriter()
    {
        PreferencesFixture fixture;
        // The files have to exist before the pane is built. "lists" is shown at index 0 and
        // "others" at index 5; index 1 has no file and stays empty.
        writeCategory(m_root.path(), QStringLiteral("lists"), QStringLiteral("work-laptop"), kDate);
        writeCategory(m_root.path(), QStringLiteral("others"), QStringLiteral("desktop"),
                      QDateTime());
        PrefSyncPane pane(m_viewState);
        QCOMPARE(pane.folderLabel()->text(), m_root.path());
        QCOMPARE(pane.statusLabel(0)->text(),
                 QStringLiteral("work-laptop. ") +
                     JVFormatter::shared().dateTimeFormatter().string(kDate.toLocalTime()));
        // Without a date the line is the bare device name, with no ". " after it.
        QCOMPARE(pane.statusLabel(5)->text(), QStringLiteral("desktop"));
        QVERIFY(pane.statusLabel(1)->text().isEmpty());
    }

    void switchingAutoSyncOnAsksWhenFilesExist()
    {
        PreferencesFixture fixture;
        PreferencesFixture::setAutoSync(false);
        writeCategory(m_root.path(), QStringLiteral("badge"), QStringLiteral("desktop"), kDate);
        PrefSyncPane pane(m_viewState);
        QVERIFY(!pane.autoSyncPreferencesButton()->isChecked());
        pane.autoSyncPreferencesButton()->click();
        // The setting is already on while the question is still open. Cancel therefore has to take
        // it back, in the stored value as well as in the button's state and text.
        QVERIFY(JVUser::shared().boolValue(SettingsKey::v3AutoSync));
        answer(pane, QStringLiteral("Cancel"));
        QVERIFY(!JVUser::shared().boolValue(SettingsKey::v3AutoSync));
        QVERIFY(!pane.autoSyncPreferencesButton()->isChecked());
        QCOMPARE(pane.autoSyncPreferencesButton()->text(), QStringLiteral("Off"));

        // Cancel left the existing file in place, so the second click asks again.
        pane.autoSyncPreferencesButton()->click();
        answer(pane, QStringLiteral("Use current"));
        // Only badge.plist was there before, so others.plist proves that this answer wrote the
        // current settings. The file must exist once answer() returns, whereas the status label
        // below gets time to catch up.
        QVERIFY(
            QFileInfo::exists(m_root.path() + QStringLiteral("/Documents/Settings/others.plist")));
        QTRY_VERIFY(pane.statusLabel(1)->text().startsWith(SettingsSync::shared().deviceName() +
                                                           QStringLiteral(". ")));
    }

    void aSwitchedOffCategoryKeepsItsFileOnUpload()
    {
        PreferencesFixture fixture;
        writeCategory(m_root.path(), QStringLiteral("themes"), QStringLiteral("desktop"), kDate);
        PrefSyncPane pane(m_viewState);
        // Index 3 is the themes category; its switch starts on, and the click stores false under
        // syncThemes.
        pane.includeButton(3)->click();
        QCOMPARE(Defaults::standard().boolForKey(QStringLiteral("syncThemes")), false);
        pane.uploadButton()->click();
        answer(pane, QStringLiteral("Upload"));
        // lists.plist shows that the upload ran at all; themes.plist still naming "desktop" then
        // shows that this category was skipped.
        QVERIFY(
            QFileInfo::exists(m_root.path() + QStringLiteral("/Documents/Settings/lists.plist")));
        QCOMPARE(SettingsSync::readSettingsFile(m_root.path() +
                                                QStringLiteral("/Documents/Settings/themes.plist"))
                     .value(QStringLiteral("device"))
                     .toString(),
                 QStringLiteral("desktop"));
        Defaults::standard().setBool(QStringLiteral("syncThemes"), true);
    }

    void theAttachmentsSwitchIsStored()
    {
        PreferencesFixture fixture;
        PrefSyncPane pane(m_viewState);
        QVERIFY(pane.syncAttachmentsButton()->isChecked());
        // Two clicks check both directions and leave the setting on, as the test found it.
        pane.syncAttachmentsButton()->click();
        QCOMPARE(Defaults::standard().boolForKey(QStringLiteral("syncAttachments")), false);
        pane.syncAttachmentsButton()->click();
        QCOMPARE(Defaults::standard().boolForKey(QStringLiteral("syncAttachments")), true);
    }
};

JV_TEST_MAIN(TestSyncPane)
#include "tst_syncpane.moc"
