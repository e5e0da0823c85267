// SPDX-License-Identifier: GPL-3.0-or-later

// The preferences window and its panes and sheets offscreen, on the real widgets: the window's
// sizes, what a control writes and uploads, what Done and Cancel of a sheet write and post, the
// Notifications tab's controls and the shortcut recorders, and the close sequence.

#include "PreferencesTestSupport.h"
#include "itemstore/JVData.h"

#include "preferences/PrefForm.h"
#include "preferences/PrefGeneralPane.h"
#include "preferences/PrefNotiPane.h"
#include "preferences/PrefSheet.h"
#include "preferences/PrefSheets.h"
#include "preferences/PrefShortcutDialog.h"
#include "preferences/PrefTabs.h"

#include "model/DeviceDefaults.h"
#include "model/NotificationNames.h"
#include "platform/NotificationCenter.h"
#include "sync/SettingsSync.h"
#include "testmain/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace jv;
using namespace jv::test;

namespace {

// The names of the notifications posted while it lives, in order.
class PostRecorder : public QObject
{
public:
    // With `requests`: that view state's refresh requests too, as "itemsRefreshRequested".
    explicit PostRecorder(const QList<QLatin1StringView> &names, ViewState *requests = nullptr)
    {
        for (const QLatin1StringView name : names) {
            NotificationCenter::defaultCenter().addObserver(
                QString(name), this,
                [this](const Notification &notification) { posts << notification.name; });
        }
        if (requests)
            connect(requests, &ViewState::itemsRefreshRequested, this,
                    [this] { posts << QStringLiteral("itemsRefreshRequested"); });
    }
    QStringList takePosts()
    {
        QCoreApplication::processEvents();
        return std::exchange(posts, {});
    }
    QStringList posts;
};

template<typename Control>
Control *controlOf(PrefForm *form, const char *name)
{
    auto *control = qobject_cast<Control *>(form->control(QLatin1String(name)));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

} // namespace

class TestPreferencesWindow : public QObject
{
    Q_OBJECT

private:
    // The dates and view state the panes are handed.
    JVData m_data;

private slots:
    // Each opening starts at 630 × 545 (wider when the tab labels need it); a tab's second
    // selection restores the size of its first, whatever was selected in between, and the top edge
    // stays.
    void windowSizes()
    {
        PreferencesFixture fixture;
        for (int opening = 0; opening < 2; ++opening) {
            PrefTabs window(m_data);
            window.move(40, 60);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QCOMPARE(window.size(), window.openingSize());
            QCOMPARE(window.size().height(), PrefTabs::kOpeningSize.height());
            QVERIFY(window.size().width() >= PrefTabs::kOpeningSize.width());
            QCOMPARE(window.tabWidget()->count(), 9);
            QCOMPARE(window.tabWidget()->tabText(0), QStringLiteral("General"));
            QCOMPARE(window.tabWidget()->tabText(1), QStringLiteral("Notifications"));
            QCOMPARE(window.tabWidget()->tabText(2), QStringLiteral("New Task"));
            QCOMPARE(window.tabWidget()->tabText(3), QStringLiteral("Sort"));
            QCOMPARE(window.tabWidget()->tabText(4), QStringLiteral("Lists"));
            QCOMPARE(window.tabWidget()->tabText(5), QStringLiteral("Appearance"));
            QCOMPARE(window.tabWidget()->tabText(6), QStringLiteral("Quick Actions"));
            QCOMPARE(window.tabWidget()->tabText(7), QStringLiteral("Sync"));
            QCOMPARE(window.tabWidget()->tabText(8), QStringLiteral("Advanced"));
            const int top = window.geometry().top();

            window.selectTab(QStringLiteral("Notifications"));
            QCOMPARE(window.windowTitle(), QStringLiteral("Notifications"));
            const QSize notifications = window.size();
            QCOMPARE(window.geometry().top(), top);
            window.selectTab(QStringLiteral("General"));
            const QSize general = window.size();
            QVERIFY(general != notifications);
            // Every tab label shows, whichever tab is selected: the bar never scrolls.
            for (const QString &label : {QStringLiteral("Sync"), QStringLiteral("Notifications")}) {
                window.selectTab(label);
                QVERIFY2(window.tabWidget()->tabBar()->width() >=
                             window.tabWidget()->tabBar()->sizeHint().width(),
                         qPrintable(label));
            }
            window.selectTab(QStringLiteral("Notifications"));
            QCOMPARE(window.size(), notifications);
            QCOMPARE(window.geometry().top(), top);
            QCOMPARE(window.originalSizes().size(), 3); // Notifications, General, Sync
            window.close();
        }
    }

    // The window stays whole on its screen: opened low on it, and with panes taller than the
    // screen (a large font), every tab selected in turn leaves its frame inside the screen's
    // available area; a tab whose pane fits below the top edge keeps that edge where it was.
    void everyTabKeepsTheWindowOnItsScreen_data()
    {
        QTest::addColumn<double>("fontScale");
        QTest::newRow("the desktop's font") << 1.0;
        QTest::newRow("a large font") << 2.0;
    }

    void everyTabKeepsTheWindowOnItsScreen()
    {
        QFETCH(double, fontScale);
        PreferencesFixture fixture;
        const QFont font = QApplication::font();
        QFont large = font;
        large.setPointSizeF(font.pointSizeF() * fontScale);
        QApplication::setFont(large);
        const auto restore = qScopeGuard([font] { QApplication::setFont(font); });
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const auto describe = [](const QRect &r) {
            return QStringLiteral("%1,%2 %3x%4")
                .arg(r.x())
                .arg(r.y())
                .arg(r.width())
                .arg(r.height());
        };
        PrefTabs window(m_data);
        window.move(available.left() + 20, available.top() + available.height() / 2);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(available.contains(window.frameGeometry()),
                 qPrintable(describe(window.frameGeometry())));
        for (int round = 0; round < 2; ++round) {
            for (int index = 0; index < window.tabWidget()->count(); ++index) {
                const QRect before = window.frameGeometry();
                window.tabWidget()->setCurrentIndex(index);
                const QRect after = window.frameGeometry();
                const QString label = window.tabWidget()->tabText(index);
                QVERIFY2(available.contains(after),
                         qPrintable(label + QLatin1Char(' ') + describe(after)));
                if (before.top() + after.height() - 1 <= available.bottom())
                    QCOMPARE(after.top(), before.top());
            }
        }
        window.close();
    }

    // Closing hands the edits on: the dates back to today, then the three notifications in
    // this order.
    void closeSequence()
    {
        PreferencesFixture fixture;
        JVData &data = m_data;
        const QDateTime today = QDate(2026, 3, 10).startOfDay();
        data.setToday(today);
        data.viewState().setSelectedDate(today.addDays(5));
        data.setCurrentDate(today.addDays(-9));
        PostRecorder recorder({NotificationNames::RefreshTopView, NotificationNames::RefreshItems,
                               NotificationNames::CurrentSelectedItemChanged});
        PrefTabs window(m_data);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.close();
        QCOMPARE(recorder.takePosts(),
                 (QStringList{"RefreshTopViewNotification", "RefreshItemsNotification",
                              "CurrentSelectedItemChangedNotification"}));
        QCOMPARE(data.viewState().selectedDate(), std::optional<QDateTime>(today));
        QCOMPARE(data.currentDate(), std::optional<QDateTime>(today));
        // No quick action was edited: none is written.
        QVERIFY(!PreferencesFixture::storedValue(SettingsKey::jvQuickActions2).isValid());

        // Edited ones are saved once, on closing.
        JVDB::shared().setNeedSaveQuickActions(true);
        PrefTabs edited(m_data);
        edited.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edited));
        edited.close();
        QVERIFY(PreferencesFixture::storedValue(SettingsKey::jvQuickActions2).isValid());
        QVERIFY(!JVDB::shared().needSaveQuickActions());
    }

    // Simple with "v3AutoSync" on writes the three keys and uploads "others" once; off, never.
    void generalUploadsOnce_data()
    {
        QTest::addColumn<bool>("autoSync");
        QTest::newRow("sync on") << true;
        QTest::newRow("sync off") << false;
    }

    void generalUploadsOnce()
    {
        QFETCH(bool, autoSync);
        PreferencesFixture fixture;
        PreferencesFixture::setAutoSync(autoSync);
        PrefGeneralPane pane(m_data);
        auto *dateType = controlOf<QComboBox>(pane.form(), "dateTypePopUpButton");
        QCOMPARE(dateType->currentText(), QStringLiteral("General"));
        dateType->setCurrentIndex(0);
        emit dateType->activated(0);
        QCOMPARE(fixture.sync->calls.size(), autoSync ? 1 : 0);
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::dateTypeSimple), QVariant(true));
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::v3UseStartDate), QVariant(false));
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::alertMatchDueDate), QVariant(true));

        // A check box's title follows its state.
        auto *next7 = controlOf<QCheckBox>(pane.form(), "nextSevenDaysButton");
        QCOMPARE(next7->text(), QStringLiteral("Off"));
        next7->click();
        QCOMPARE(next7->text(), QStringLiteral("On"));
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::v3Next7Days), QVariant(true));
    }

    // A settings file applied from another computer shows in the open window at once; the
    // selected tab stays.
    void aFetchedSettingsFileShowsInTheOpenPanes()
    {
        PreferencesFixture fixture;
        DeviceDefaults::registerLocalDefaults();
        QTemporaryDir folder;
        qputenv("JORVANE_SYNC_DIR", folder.path().toUtf8());
        PrefTabs window(m_data);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.selectTab(QStringLiteral("General"));
        const auto next7 = [&window] {
            auto *pane = qobject_cast<PrefGeneralPane *>(window.pane("General"));
            return pane ? controlOf<QCheckBox>(pane->form(), "nextSevenDaysButton") : nullptr;
        };
        QVERIFY(next7());
        QCOMPARE(next7()->text(), QStringLiteral("Off"));

        QVERIFY(QDir().mkpath(folder.filePath(QStringLiteral("Documents/Settings"))));
        QFile file(folder.filePath(QStringLiteral("Documents/Settings/others.plist")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                   "<key>device</key><string>other-computer</string>"
                   "<key>date</key><date>2030-01-01T00:00:00Z</date>"
                   "<key>v3Next7Days</key><true/>"
                   "</dict></plist>\n");
        file.close();
        QVERIFY(!SettingsSync::shared().fetch(QStringLiteral("others"), false, false));
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::v3Next7Days), QVariant(true));
        QVERIFY(next7());
        QCOMPARE(next7()->text(), QStringLiteral("On"));
        QVERIFY(next7()->isChecked());
        QCOMPARE(window.tabWidget()->tabText(window.tabWidget()->currentIndex()),
                 QStringLiteral("General"));
        qunsetenv("JORVANE_SYNC_DIR");
    }

    // Done without a change writes nothing; the board sheet still asks the board to redraw,
    // the list-view sheet does not. Cancel after changes writes nothing.
    void sheetsWithoutChange()
    {
        PreferencesFixture fixture;
        PreferencesFixture::setAutoSync(true);
        PostRecorder recorder({NotificationNames::CurrentSelectedItemChanged}, &m_data.viewState());
        const QStringList before = PreferencesFixture::storedKeys();

        PrefSheet board(PrefSheets::boardView(m_data.viewState()));
        board.doneButtonAction();
        QCOMPARE(PreferencesFixture::storedKeys(), before);
        QCOMPARE(recorder.takePosts(),
                 (QStringList{"itemsRefreshRequested", "CurrentSelectedItemChangedNotification"}));

        PrefSheet list(PrefSheets::listView(m_data.viewState()));
        list.doneButtonAction();
        QCOMPARE(PreferencesFixture::storedKeys(), before);
        QVERIFY(recorder.takePosts().isEmpty());
        QVERIFY(fixture.sync->calls.isEmpty());

        PrefSheet cancelled(PrefSheets::boardView(m_data.viewState()));
        controlOf<QComboBox>(cancelled.form(), "dateDaysButton")->setCurrentIndex(9);
        controlOf<QCheckBox>(cancelled.form(), "tagEmptyBoardCheck")->setChecked(false);
        cancelled.cancelButton()->click();
        QCOMPARE(PreferencesFixture::storedKeys(), before);
        QVERIFY(recorder.takePosts().isEmpty());
    }

    // Changing only the add button writes only that key, uploads and redraws.
    void listViewChange()
    {
        PreferencesFixture fixture;
        PreferencesFixture::setAutoSync(true);
        PostRecorder recorder({NotificationNames::CurrentSelectedItemChanged}, &m_data.viewState());
        PrefSheet sheet(PrefSheets::listView(m_data.viewState()));
        auto *add = controlOf<QComboBox>(sheet.form(), "addButtonButton");
        QCOMPARE(add->currentText(), QStringLiteral("Off"));
        QVERIFY(!controlOf<QCheckBox>(sheet.form(), "showEmptySectionsButton")->isChecked());
        QVERIFY(controlOf<QCheckBox>(sheet.form(), "showRelativeDateButton")->isChecked());
        add->setCurrentIndex(0);
        QStringList expected = PreferencesFixture::storedKeys();
        expected << settingsKeyName(SettingsKey::listViewAddButton);
        expected.sort();
        sheet.doneButton()->click();
        QCOMPARE(PreferencesFixture::storedKeys(), expected);
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::listViewAddButton).toInt(), 0);
        QCOMPARE(fixture.sync->calls, QStringList{QStringLiteral("others")});
        QCOMPARE(recorder.takePosts(),
                 (QStringList{"itemsRefreshRequested", "CurrentSelectedItemChangedNotification"}));
    }

    // The sound sheet: only what changed is written, and the General pane's box follows.
    void soundSheetRefreshesThePane()
    {
        PreferencesFixture fixture;
        PreferencesFixture::setAutoSync(false);
        PrefGeneralPane pane(m_data);
        auto *sounds = controlOf<QCheckBox>(pane.form(), "soundEffectsButton");
        QVERIFY(sounds->isChecked());
        pane.openSoundEffects();
        auto *sheet = qobject_cast<PrefSheet *>(pane.openSheet());
        QVERIFY(sheet);
        for (const char *name : {"firstCheck", "secondCheck", "thirdCheck"})
            controlOf<QCheckBox>(sheet->form(), name)->setChecked(false);
        sheet->doneButton()->click();
        QVERIFY(!sounds->isChecked());
        QCOMPARE(sounds->text(), QStringLiteral("Off"));
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::sound2), QVariant(false));
    }

    // With "notifications" off the dependent controls are disabled until it is switched on.
    void notificationsSwitch()
    {
        PreferencesFixture fixture;
        JVUser::shared().setValue(SettingsKey::notifications, false);
        PrefNotiPane pane;
        const auto dependents = [&pane] {
            return QList<QWidget *>{pane.soundButton(),  pane.snoozeField(0),   pane.snoozeField(1),
                                    pane.snoozeField(2), pane.locationButton(), pane.listsButton()};
        };
        for (QWidget *control : dependents())
            QVERIFY(!control->isEnabled());
        QCOMPARE(pane.notificationButton()->text(), QStringLiteral("Off"));
        pane.notificationButton()->click();
        for (QWidget *control : dependents())
            QVERIFY(control->isEnabled());
        QCOMPARE(fixture.services->calls, QStringList{QStringLiteral("schedule:1")});
        pane.notificationButton()->click();
        QCOMPARE(fixture.services->calls.last(), QStringLiteral("remove:1"));
        QVERIFY(!pane.soundButton()->isEnabled());
        // The notification settings are never uploaded.
        QVERIFY(fixture.sync->calls.isEmpty());
    }

    // A snooze field stores what it reads and says "Minute" for one; the stored value again
    // writes nothing.
    void snoozeField()
    {
        PreferencesFixture fixture;
        PrefNotiPane pane;
        QLineEdit *field = pane.snoozeField(1);
        QCOMPARE(field->text(), QStringLiteral("30"));
        field->setText(QStringLiteral("abc"));
        pane.snoozeFieldAction(1);
        QCOMPARE(field->text(), QStringLiteral("0"));
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::notificationsSnooze2).toInt(), 0);
        QCOMPARE(pane.snoozeUnitLabel(1)->text(), QStringLiteral("Minutes"));
        field->setText(QStringLiteral("1"));
        pane.snoozeFieldAction(1);
        QCOMPARE(pane.snoozeUnitLabel(1)->text(), QStringLiteral("Minute"));
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::notificationsSnooze2).toInt(), 1);
    }

    // Turning the badge off hides it at once and disables its options; on again recounts and
    // shows the stored mode.
    void badgeSwitch()
    {
        PreferencesFixture fixture;
        PreferencesFixture::setAutoSync(true);
        QVariantMap badge = JVUser::shared().dictionary(SettingsKey::v3AppIconBadge);
        badge.insert(QStringLiteral("appIconBadge"), false);
        badge.insert(QStringLiteral("isDate"), true);
        JVUser::shared().setValue(SettingsKey::v3AppIconBadge, badge);
        PrefNotiPane pane;
        QCOMPARE(pane.badgeOptionButton()->currentIndex(), 0);
        QVERIFY(!pane.badgeOptionButton()->isEnabled());
        pane.badgeButton()->click();
        QCOMPARE(pane.badgeOptionButton()->currentIndex(), 3);
        QVERIFY(!pane.includeButton(0)->isEnabled());
        QCOMPARE(fixture.services->calls, QStringList{QStringLiteral("recountBadge")});
        pane.badgeOptionButton()->setCurrentIndex(0);
        emit pane.badgeOptionButton()->activated(0);
        QVERIFY(pane.includeButton(0)->isEnabled());
        pane.badgeButton()->click();
        QCOMPARE(fixture.services->calls.last(), QStringLiteral("clearBadge"));
        QVERIFY(!pane.badgeListButton()->isEnabled());
        QVERIFY(!pane.includeButton(1)->isEnabled());
        QCOMPARE(fixture.sync->calls, (QStringList{QStringLiteral("badge"), QStringLiteral("badge"),
                                                   QStringLiteral("badge")}));
    }

    // "Today Page: Turn off" empties both times and takes the day notices away.
    void todayPageTurnOff()
    {
        PreferencesFixture fixture;
        {
            PrefNotiPane pane;
            QVERIFY(pane.todayPageButton()->isHidden());
        }
        JVUser::shared().setValue(SettingsKey::todayNotificationsStart, QStringLiteral("08:00"));
        PrefNotiPane pane;
        QVERIFY(!pane.todayPageButton()->isHidden());
        pane.todayPageButton()->click();
        QCOMPARE(JVUser::shared().string(SettingsKey::todayNotificationsStart), QString());
        QCOMPARE(JVUser::shared().string(SettingsKey::todayNotificationsEnd), QString());
        QCOMPARE(fixture.services->calls, QStringList{QStringLiteral("removeTodayNotices")});
        QVERIFY(!pane.todayPageButton()->isEnabled());
        QVERIFY(!pane.todayPageButton()->isHidden());
    }

    // The notified lists: a smart list stores only its identifier; "All" removes it and stores
    // an empty list and no exclusion; the picker's empty answer shows "All"; a cancel shows what
    // was shown before.
    void notifiedLists()
    {
        PreferencesFixture fixture;
        JVUser &user = JVUser::shared();
        user.setValue(SettingsKey::notificationsLists, QStringList{QStringLiteral("L9")});
        PrefNotiPane pane;
        QComboBox *lists = pane.listsButton();
        QCOMPARE(lists->currentIndex(), 1);
        QVERIFY(lists->count() > 3);
        lists->setCurrentIndex(3);
        pane.notificationListsButtonAction();
        QVERIFY(!user.string(SettingsKey::notificationsListsSmart).isEmpty());
        QCOMPARE(user.array(SettingsKey::notificationsLists), QVariantList{QStringLiteral("L9")});
        QCOMPARE(fixture.services->calls.last(), QStringLiteral("schedule:0"));

        lists->setCurrentIndex(0);
        pane.notificationListsButtonAction();
        QVERIFY(!PreferencesFixture::storedValue(SettingsKey::notificationsListsSmart).isValid());
        QCOMPARE(user.array(SettingsKey::notificationsLists), QVariantList{});
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::notificationsListsExclude),
                 QVariant(false));

        user.setValue(SettingsKey::notificationsListsSmart, QStringLiteral("no such list"));
        PrefNotiPane unknown;
        QCOMPARE(unknown.listsButton()->currentIndex(), 3);
        unknown.selectListsDidFinish({}, true);
        QCOMPARE(unknown.listsButton()->currentIndex(), 0);
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::notificationsListsExclude),
                 QVariant(true));
        unknown.listsButton()->setCurrentIndex(1);
        unknown.selectListsDidCancel();
        QCOMPARE(unknown.listsButton()->currentIndex(), 0);
    }

    // A sound's preview plays and stops the one before; leaving the pane stops it.
    void soundPreview()
    {
        PreferencesFixture fixture;
        PrefNotiPane pane;
        pane.show();
        pane.soundButton()->setCurrentIndex(2);
        pane.soundButtonAction();
        pane.soundButton()->setCurrentIndex(6);
        pane.soundButtonAction();
        pane.hide();
        QCOMPARE(fixture.services->calls,
                 (QStringList{"play:Notify_A_10.wav", "stop:1", "play:Notify_B_10.wav", "stop:2"}));
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::notificationsSound).toInt(), 6);
    }

    // Location on without a position source falls back to off and stores false.
    void locationUnavailable()
    {
        PreferencesFixture fixture;
        fixture.services->location = false;
        PrefNotiPane pane;
        pane.locationButton()->click();
        QVERIFY(!pane.locationButton()->isChecked());
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::notificationsLocation),
                 QVariant(false));
        QVERIFY(!fixture.services->calls.contains(QStringLiteral("schedule:1")));
        fixture.services->location = true;
        pane.locationButton()->click();
        QVERIFY(pane.locationButton()->isChecked());
        QCOMPARE(fixture.services->calls.last(), QStringLiteral("schedule:1"));
    }

    // A recorded combination is stored in the form the hot keys read and grabbed at once; the
    // other recorder's combination, or one the desktop refuses, is taken.
    void shortcutRecorders()
    {
        PreferencesFixture fixture;
        PrefShortcutDialog sheet;
        const QKeySequence combination(Qt::CTRL | Qt::ALT | Qt::Key_Space);
        QVERIFY(sheet.record(1, combination));
        const QVariantMap stored = PrefShortcutDialog::stored(1).toMap();
        QCOMPARE(stored.value(QStringLiteral("keyCode")).toInt(), int(Qt::Key_Space));
        QCOMPARE(stored.value(QStringLiteral("modifierFlags")).toUInt(),
                 uint((Qt::ControlModifier | Qt::AltModifier).toInt()));
        QCOMPARE(fixture.services->calls, QStringList{QStringLiteral("hotKey:1")});

        QVERIFY(!sheet.record(2, combination));
        QVERIFY(!PrefShortcutDialog::stored(2).isValid());
        QVERIFY(sheet.recorder(2)->keySequence().isEmpty());
        QVERIFY(!sheet.refusal()->isHidden());

        fixture.services->refuseHotKeys = true;
        QVERIFY(!sheet.record(2, QKeySequence(Qt::CTRL | Qt::Key_F8)));
        QVERIFY(!PrefShortcutDialog::stored(2).isValid());
        fixture.services->refuseHotKeys = false;

        // Clearing leaves the hot key without a combination.
        QVERIFY(sheet.record(1, QKeySequence()));
        QVERIFY(!PrefShortcutDialog::stored(1).isValid());
    }

    // Keys typed into a recorder: a combination without Ctrl, Alt or Super would be grabbed for
    // the whole desktop and take that key from every program, so it is refused and the sheet
    // says why; function keys may stand alone.
    void recorderNeedsModifier_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("q") << int(Qt::Key_Q) << int(Qt::NoModifier) << false;
        QTest::newRow("shift+q") << int(Qt::Key_Q) << int(Qt::ShiftModifier) << false;
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier) << false;
        QTest::newRow("f8") << int(Qt::Key_F8) << int(Qt::NoModifier) << true;
        QTest::newRow("ctrl+shift+q")
            << int(Qt::Key_Q) << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
        QTest::newRow("alt+q") << int(Qt::Key_Q) << int(Qt::AltModifier) << true;
        QTest::newRow("super+q") << int(Qt::Key_Q) << int(Qt::MetaModifier) << true;
    }

    void recorderNeedsModifier()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, allowed);
        PreferencesFixture fixture;
        PrefShortcutDialog sheet;
        sheet.show();
        QKeySequenceEdit *recorder = sheet.recorder(1);
        recorder->setFocus();
        QTest::keyClick(recorder, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // The recorder finishes its edit a moment after the last key.
        if (allowed) {
            QTRY_VERIFY(PrefShortcutDialog::stored(1).isValid());
            QCOMPARE(fixture.services->calls, QStringList{QStringLiteral("hotKey:1")});
            QVERIFY(sheet.refusal()->isHidden());
            return;
        }
        QTRY_VERIFY(!sheet.refusal()->isHidden());
        QVERIFY(sheet.refusal()->text().contains(QStringLiteral("Ctrl, Alt or Super")));
        QVERIFY(!PrefShortcutDialog::stored(1).isValid());
        QVERIFY(recorder->keySequence().isEmpty());
        QVERIFY(fixture.services->calls.isEmpty());
    }
};

JV_TEST_MAIN(TestPreferencesWindow)
#include "tst_preferenceswindow.moc"
