// SPDX-License-Identifier: GPL-3.0-or-later

// The Appearance tab and its sheets offscreen: the theme and font tables, the font sizes written
// without an upload, the bottom bar's codes, the dock icons, the task display editor and
// presets, and the task-detail order.

#include "PreferencesTestSupport.h"
#include "itemstore/JVData.h"

#include "lists/SegmentedControl.h"
#include "platform/Defaults.h"
#include "platform/Paths.h"
#include "platform/WidgetReloadStamp.h"
#include "preferences/PrefAppServices.h"
#include "preferences/PrefAppearancePane.h"
#include "preferences/PrefAppearanceSheets.h"
#include "preferences/PrefForm.h"
#include "preferences/PrefReorder.h"
#include "preferences/PrefTaskDisplayDialog.h"

#include "testmain/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace jv;
using namespace jv::test;

namespace {

// Operates the appearance pane and its sheets as a user would, then compares three results: what
// reached the settings storage, which application calls were recorded, and whether an upload was
// requested. A slot creates its fixture first, because that clears the settings and installs the
// recording services. It then seeds values, and only then builds the pane or sheet, which reads
// its starting state from them. The recorded calls are plain strings in call order, so one list
// comparison checks the kind, arguments, number and order of calls.
class RecordingAppServices : public PrefAppServices
{
public:
    void setTheme(int value) override { calls << QStringLiteral("theme:%1").arg(value); }
    void setFonts(int title, int detail, int menu) override
    {
        // The sizes are joined in the order title, detail, menu, so 20, 18 and 20 are recorded as
        // "fonts:20/18/20".
        calls << QStringLiteral("fonts:%1/%2/%3").arg(title).arg(detail).arg(menu);
    }
    void reloadMainWindowKeepingList(QWidget *) override { calls << QStringLiteral("reload"); }
    void selectList(const QString &identifier) override
    {
        calls << QStringLiteral("select:") + identifier;
    }
    void setApplicationIcon(const QIcon &icon) override
    {
        // A null icon is how the caller asks for the standard one, so the two cases get different
        // entries.
        calls << (icon.isNull() ? QStringLiteral("icon:standard") : QStringLiteral("icon"));
    }
    void setAnalyticsCollection(bool on) override
    {
        // The Boolean is formatted as a number: "analytics:1" for on, "analytics:0" for off.
        calls << QStringLiteral("analytics:%1").arg(on);
    }
    void runLoadingJob(int type, QWidget *) override
    {
        calls << QStringLiteral("job:%1").arg(type);
    }
    QStringList calls;
};

// Adds the application services to the base fixture. The base constructor has already cleared the
// settings when app is installed, and the destructor uninstalls app before the base clears them
// again.
struct AppearanceFixture : PreferencesFixture
{
    AppearanceFixture() { PrefAppServices::install(app); }
    ~AppearanceFixture() { PrefAppServices::install(nullptr); }
    std::shared_ptr<RecordingAppServices> app = std::make_shared<RecordingAppServices>();
};

// Gives null when the form has no control of that name or the control is not a combo box. Callers
// use the result unchecked, so a renamed control crashes the test instead of failing a comparison.
QComboBox *popUp(const PrefForm *form, const char *name)
{
    return qobject_cast<QComboBox *>(form->control(QLatin1String(name)));
}

// Imitates a choice by the user. setCurrentIndex alone does not emit activated, which Qt keeps for
// user interaction, so the signal is sent by hand for the handlers that listen to it.
void choose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Wraps the numbers as qint64, the integer type these tests also use when they seed settings.
QVariantList integers(std::initializer_list<qint64> values)
{
    QVariantList list;
    for (const qint64 value : values)
        list.append(value);
    return list;
}

} // namespace

class TestAppearancePane : public QObject
{
    Q_OBJECT

private:
    // The dates and view state the panes are handed.
    JVData m_data;

private slots:
    // The items 0 and 1 match their stored numbers, an absent value selects item 3, and other
    // numbers fall to item 2. Absent and 0 must stay distinct, since 0 is a real choice.
    void themeItems_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("item");
        // An invalid QVariant is what a lookup gives for a key that is not stored.
        QTest::newRow("absent: Default") << QVariant() << 3;
        QTest::newRow("light") << QVariant(qint64(0)) << 0;
        QTest::newRow("dark") << QVariant(qint64(1)) << 1;
        QTest::newRow("vibrant") << QVariant(qint64(2)) << 2;
        QTest::newRow("other values: the third") << QVariant(qint64(7)) << 2;
    }

    void themeItems()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, item);
        QCOMPARE(PrefAppearanceRules::themeIndex(stored), item);
    }

    void largePlusWritesAllThreeSizesAndUploadsNothing()
    {
        AppearanceFixture fixture;
        // Auto-sync is on so that the empty upload list at the end says something about font
        // sizes. With it off, the list would be empty for any setting.
        PreferencesFixture::setAutoSync(true);
        // A size no item stands for shows none; any choice rewrites all three.
        JVUser::shared().setValue(SettingsKey::v3TitleFontSizeMac, qint64(14));
        PrefAppearancePane pane(m_data.viewState());
        QComboBox *font = popUp(pane.form(), "fontSizeButton");
        QCOMPARE(font->currentIndex(), -1);
        // The stamp is removed first, so finding it afterwards proves that this choice wrote it.
        QFile::remove(WidgetReloadStamp::path());
        choose(font, 3);
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::v3TitleFontSizeMac).toLongLong(), 20);
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::v3DetailFontSizeMac).toLongLong(),
                 18);
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::v3MenuFontSizeMac).toLongLong(), 20);
        QCOMPARE(fixture.app->calls, QStringList{"fonts:20/18/20"});
        QVERIFY(fixture.sync->calls.isEmpty());
        // The widgets are asked to reload.
        QVERIFY(QFile::exists(WidgetReloadStamp::path()));
    }

    void themeIsStoredOnThisDeviceAndNotUploaded()
    {
        AppearanceFixture fixture;
        // As with the fonts, auto-sync has to be on for the missing upload to mean anything.
        PreferencesFixture::setAutoSync(true);
        PrefAppearancePane pane(m_data.viewState());
        QComboBox *theme = popUp(pane.form(), "themeButton");
        // Nothing is stored yet, so the pop-up shows item 3, as in the absent row of
        // themeItems_data.
        QCOMPARE(theme->currentIndex(), 3);
        choose(theme, 1);
        // The theme goes to the device's own defaults under a separate key, not to the settings
        // that storedValue reads.
        QCOMPARE(Defaults::standard().integerForKey(QStringLiteral("themeMac")), 1);
        QCOMPARE(fixture.app->calls, QStringList{"theme:1"});
        QVERIFY(fixture.sync->calls.isEmpty());
    }

    void showCountEnablesCompletedCountAndUploads()
    {
        AppearanceFixture fixture;
        PreferencesFixture::setAutoSync(true);
        PrefAppearancePane pane(m_data.viewState());
        QWidget *completed = pane.form()->control(QStringLiteral("listsShowCompletedCountButton"));
        auto *count =
            qobject_cast<QCheckBox *>(pane.form()->control(QStringLiteral("listsShowCountButton")));
        // A fresh install starts with the count shown and the dependent box enabled. The two
        // clicks below switch it off and on again.
        QVERIFY(count->isChecked());
        QVERIFY(completed->isEnabled());
        count->click();
        QVERIFY(!completed->isEnabled());
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::showListCount).toBool(), false);
        QCOMPARE(fixture.app->calls, QStringList{"reload"});
        QCOMPARE(fixture.sync->calls, QStringList{"appearance"});
        // With auto-sync off nothing is uploaded.
        PreferencesFixture::setAutoSync(false);
        count->click();
        QVERIFY(completed->isEnabled());
        // This is still the one entry from the first click, as a second upload would have added
        // another.
        QCOMPARE(fixture.sync->calls, QStringList{"appearance"});
    }

    void compactModeStaysOnThisDevice()
    {
        AppearanceFixture fixture;
        PreferencesFixture::setAutoSync(true);
        PrefAppearancePane pane(m_data.viewState());
        qobject_cast<QCheckBox *>(pane.form()->control(QStringLiteral("compactModeButton")))
            ->click();
        // The click writes the device's defaults only. The key of the same name in the shared
        // settings has to stay absent, or the choice could travel to other computers.
        QVERIFY(Defaults::standard().boolForKey(QStringLiteral("isCompactMode")));
        QVERIFY(!PreferencesFixture::storedValue(SettingsKey::isCompactMode).isValid());
        QVERIFY(fixture.sync->calls.isEmpty());
    }

    // --- the bottom bar

    void bottomBar_data()
    {
        // The checks are Qt::CheckState numbers: 0 is off, 1 partial and 2 on. The stored codes do
        // not follow the box order: Add is code 4, Goals 0 and Reports 1.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QList<int>>("checks"); // Add, Goals, Reports, Today, Next, Settings
        QTest::addColumn<QList<int>>("after");
        const auto states = [](std::initializer_list<int> on) { return QList<int>(on); };
        // Add is newly on, so its code 4 goes to the end. Goals and Reports were already stored as
        // 0 and 1 and keep their places, which gives [0, 1, 4].
        QTest::newRow("Add on in [0, 1]")
            << QVariant(integers({0, 1})) << states({2, 2, 2, 0, 0, 0}) << QList<int>{0, 1, 4};
        QTest::newRow("Goals off in [0, 1, 4]")
            << QVariant(integers({0, 1, 4})) << states({2, 0, 2, 0, 0, 0}) << QList<int>{1, 4};
        // Code 9 belongs to none of the six boxes and survives the edit. Goals is appended as 0
        // after it, so the result is [1, 9, 0] and not a sorted list.
        QTest::newRow("Goals on in [1, 9]")
            << QVariant(integers({1, 9})) << states({0, 2, 2, 0, 0, 0}) << QList<int>{1, 9, 0};
        // With nothing stored and all boxes off, the result is an empty list. That differs from an
        // absent value, for which a new sheet shows all six boxes checked.
        QTest::newRow("all off") << QVariant() << states({0, 0, 0, 0, 0, 0}) << QList<int>{};
        // A list without usable integers is read like the full set, so six checked boxes yield the
        // codes 0 to 5 in order.
        QTest::newRow("not integers: all six")
            << QVariant(QVariantList{QStringLiteral("x")}) << states({2, 2, 2, 2, 2, 2})
            << QList<int>{0, 1, 2, 3, 4, 5};
        // A partial state neither adds nor removes a code: 1 stays, and the other five are not
        // added.
        QTest::newRow("a partial check changes nothing")
            << QVariant(integers({1})) << states({1, 1, 1, 1, 1, 1}) << QList<int>{1};
    }

    void bottomBar()
    {
        QFETCH(QVariant, stored);
        QFETCH(QList<int>, checks);
        QFETCH(QList<int>, after);
        QList<Qt::CheckState> states;
        for (const int state : checks)
            states.append(Qt::CheckState(state));
        // The stored value is first turned into a list of codes, and the box states are then
        // applied to that list.
        QCOMPARE(PrefBottomBarRules::applied(PrefBottomBarRules::stored(stored), states), after);
    }

    void bottomBarDoneWithoutChangesWritesNothing()
    {
        AppearanceFixture fixture;
        PreferencesFixture::setAutoSync(true);
        PrefBottomBarDialog sheet;
        // All six boxes are checked although nothing is stored. Done must not turn this default
        // into a written list.
        for (int i = 0; i < 6; ++i)
            QVERIFY(sheet.check(i)->isChecked());
        sheet.doneButtonAction();
        // The key must be absent from the file itself, not merely equal to the default when looked
        // up.
        QVERIFY(fixture.storedKeys().isEmpty() || !fixture.storedKeys().contains("bottomBarLists"));
        QVERIFY(fixture.app->calls.isEmpty());
        // Only the list name: this device's key, a rebuild and the upload.
        PrefBottomBarDialog again;
        again.listInfoCheck()->setChecked(false);
        again.doneButtonAction();
        // The key has the opposite sense of the box: unchecking the list name stores true for
        // hiding it.
        QVERIFY(Defaults::standard().boolForKey(QStringLiteral("hideListNameBottomBar")));
        // The button codes were not touched in this sheet either, so their key stays absent even
        // though Done had something to save.
        QVERIFY(!PreferencesFixture::storedValue(SettingsKey::bottomBarLists).isValid());
        QCOMPARE(fixture.app->calls, QStringList{"reload"});
        QCOMPARE(fixture.sync->calls, QStringList{"appearance"});
    }

    // --- the dock icon

    void dockIconsKeepTheirPositions()
    {
        AppearanceFixture fixture;
        PrefDockIconDialog sheet;
        // Position 0 is the standard icon and positions 1 to 23 are the alternates, 24 in total.
        QCOMPARE(sheet.collectionView()->count(), 24);
        QCOMPARE(sheet.currentIcon(), 0);
        // The position is also the number in the resource name and the number stored on the
        // device. Reordering the icons would therefore change what a saved choice shows.
        for (int position = 1; position <= 23; ++position)
            QCOMPARE(PrefDockIcons::resource(position),
                     QStringLiteral(":/icons/AltIcon%1.svg").arg(position));
        sheet.select(2);
        QCOMPARE(Defaults::standard().integerForKey(QStringLiteral("dockIcon")), 2);
        QCOMPARE(sheet.currentIcon(), 2);
        sheet.select(0);
        // Going back to the standard icon removes the key instead of storing 0.
        QVERIFY(!Defaults::standard().objectForKey(QStringLiteral("dockIcon")).isValid());
        QCOMPARE(fixture.app->calls, (QStringList{"icon", "icon:standard"}));
        // A missing alternate shows the standard icon in its own place.
        QCOMPARE(PrefDockIcons::resource(24), QStringLiteral(":/icons/jorvane.svg"));
    }

    // --- the task display options

    void relativeWithTheDefaultDateTypeSavesDuration1()
    {
        AppearanceFixture fixture;
        PreferencesFixture::setAutoSync(true);
        // The second registered option, "Relative".
        PrefTaskDisplayDialog editor(3);
        QCOMPARE(editor.nameTextField()->text(), QStringLiteral("Relative"));
        // The number of duration items depends on the date format. Choosing format 0 below cuts
        // them from three to two, and the selection has to land on an item that still exists.
        QCOMPARE(editor.popUp(QStringLiteral("duration"))->count(), 3);
        choose(editor.popUp(QStringLiteral("dateFormat")), 0);
        QCOMPARE(editor.popUp(QStringLiteral("duration"))->count(), 2);
        QCOMPARE(editor.popUp(QStringLiteral("duration"))->currentIndex(), 1);
        editor.doneButtonAction();
        const QVariantList options =
            PreferencesFixture::storedValue(SettingsKey::userTaskDisplayOptions).toList();
        QCOMPARE(options.size(), 2);
        // The editor counts the two built-in displays first, so its index 3 is entry 3 - 2 = 1 of
        // the stored options.
        const QVariantMap relative = options.at(1).toMap();
        QCOMPARE(relative.value(QStringLiteral("duration")).toLongLong(), 1);
        QCOMPARE(relative.value(QStringLiteral("dateFormat")).toLongLong(), 0);
        // The edit has to keep the option's identifier, since the saved entry replaces the old one
        // instead of becoming a new preset.
        QCOMPARE(relative.value(QStringLiteral("uuid")).toString(),
                 QStringLiteral("RelativeUUIDExample"));
        QCOMPARE(fixture.sync->calls, QStringList{"appearance"});
    }

    void attachmentsOffStore10AndOnRemovesTheKey()
    {
        AppearanceFixture fixture;
        {
            PrefTaskDisplayDialog editor(0);
            QCheckBox *attachments = editor.checkBox(QStringLiteral("attachment"));
            QVERIFY(attachments->isChecked());
            attachments->click();
            editor.doneButtonAction();
        }
        QVariantMap stored = PreferencesFixture::storedValue(SettingsKey::v3Appearance).toMap();
        // Off is stored as 10, not as 0 or false, and on is stored by leaving the entry out. Code
        // that reads this map has to treat a missing entry as on.
        QCOMPARE(stored.value(QStringLiteral("attachment")).toLongLong(), 10);
        // The built-in display is saved without a name entry.
        QVERIFY(!stored.contains(QStringLiteral("name")));
        {
            PrefTaskDisplayDialog editor(0);
            QCheckBox *attachments = editor.checkBox(QStringLiteral("attachment"));
            QVERIFY(!attachments->isChecked());
            attachments->click();
            editor.doneButtonAction();
        }
        stored = PreferencesFixture::storedValue(SettingsKey::v3Appearance).toMap();
        QVERIFY(!stored.contains(QStringLiteral("attachment")));
    }

    void defaultOptionsAreSavedAsIntegers()
    {
        AppearanceFixture fixture;
        // A stored text or Boolean is coerced, nothing is dropped.
        QVariantMap board = JVUser::shared().dictionary(SettingsKey::v3AppearanceBoard);
        board.insert(QStringLiteral("title"), QStringLiteral("1"));
        board.insert(QStringLiteral("subtasks"), true);
        // No control stands for this key. It has to pass through the editor unchanged, so that
        // saving here does not drop an entry the editor does not know.
        board.insert(QStringLiteral("futureSwitch"), qint64(4));
        JVUser::shared().setValue(SettingsKey::v3AppearanceBoard, board);
        PrefTaskDisplayDialog editor(1);
        // The stored text "1" already selects item 1, so the conversion works when reading and not
        // only when saving.
        QCOMPARE(editor.popUp(QStringLiteral("title"))->currentIndex(), 1);
        editor.doneButtonAction();
        const QVariantMap stored =
            PreferencesFixture::storedValue(SettingsKey::v3AppearanceBoard).toMap();
        // The type is checked on its own because toLongLong would also turn a text "1" into 1 and
        // hide a missing conversion.
        QCOMPARE(stored.value(QStringLiteral("title")).typeId(), int(QMetaType::LongLong));
        QCOMPARE(stored.value(QStringLiteral("title")).toLongLong(), 1);
        QCOMPARE(stored.value(QStringLiteral("subtasks")).toLongLong(), 1);
        QCOMPARE(stored.value(QStringLiteral("futureSwitch")).toLongLong(), 4);
        // Cancel writes nothing.
        const QVariant before = PreferencesFixture::storedValue(SettingsKey::v3Appearance);
        PrefTaskDisplayDialog cancelled(0);
        // The pop-up is changed before the sheet is rejected, so there is an edit that could
        // wrongly be saved.
        choose(cancelled.popUp(QStringLiteral("title")), 0);
        cancelled.reject();
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::v3Appearance), before);
    }

    void presetsAddEditAndDelete()
    {
        AppearanceFixture fixture;
        PrefTaskDisplayHeaderDialog presets(m_data.viewState());
        // The table lists the two built-in displays first and the two registered options after
        // them.
        QCOMPARE(presets.tableView()->count(), 4);
        QCOMPARE(presets.tableView()->item(1)->text(), QStringLiteral("Default - Board"));
        QCOMPARE(presets.tableView()->item(2)->text(), QStringLiteral("Simple"));
        // Button 1 is the delete segment. It is disabled while no row that can be deleted is
        // selected.
        QVERIFY(!presets.segmentedControl()->button(1)->isEnabled());
        // Index -1 opens the editor for a new preset. Done without typing keeps the placeholder
        // title "Name", and the preset lands in row 4.
        presets.openEditor(-1);
        QVERIFY(presets.editor());
        presets.editor()->doneButtonAction();
        QCOMPARE(presets.tableView()->count(), 5);
        QCOMPARE(presets.tableView()->item(4)->text(), QStringLiteral("Name"));
        const QVariantList options =
            PreferencesFixture::storedValue(SettingsKey::userTaskDisplayOptions).toList();
        // Row 4 of the table is entry 4 - 2 = 2 of the stored options.
        const QString uuid = options.at(2).toMap().value(QStringLiteral("uuid")).toString();
        // 36 characters are 32 hexadecimal digits and 4 hyphens, so the identifier has no braces.
        // The next check requires upper case.
        QCOMPARE(uuid.size(), 36);
        QCOMPARE(uuid, uuid.toUpper());
        presets.tableView()->setCurrentRow(1);
        QVERIFY(!presets.segmentedControl()->button(1)->isEnabled());
        // The call bypasses the disabled button, so the refusal to delete a built-in row has to be
        // in deleteSelected itself.
        presets.deleteSelected();
        QCOMPARE(presets.tableView()->count(), 5);
        presets.tableView()->setCurrentRow(2);
        QVERIFY(presets.segmentedControl()->button(1)->isEnabled());
        presets.deleteSelected();
        // Row 2 held "Simple", and with it gone the following preset moves up into its place.
        QCOMPARE(presets.tableView()->item(2)->text(), QStringLiteral("Relative"));
        QVERIFY(!presets.segmentedControl()->button(1)->isEnabled());
    }

    // --- the task-detail order

    void taskDetailOrder()
    {
        AppearanceFixture fixture;
        PreferencesFixture::setAutoSync(true);
        // 9 is more than the sheet offers, and the pop-up shows 3 for it.
        JVUser::shared().setValue(SettingsKey::quickActionRows, qint64(9));
        PrefTaskDetailDialog sheet;
        // The default order is not ascending: code 2, the quick actions, comes second, which is
        // why item 1 below carries that title.
        QCOMPARE(sheet.currentOrder(), (QList<int>{0, 2, 1, 3}));
        QCOMPARE(sheet.tableView()->item(1)->text(), QStringLiteral("Quick Actions"));
        QCOMPARE(sheet.quickActionRowButton()->currentText(), QStringLiteral("3"));
        QCOMPARE(sheet.quickActionRowLabel()->text(), QStringLiteral("Quick Actions - Rows:"));
        // Moving row 3 before row 0 turns 0, 2, 1, 3 into 3, 0, 2, 1. The new order is stored at
        // once, before Done.
        sheet.tableView()->dropRows({3}, 0);
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::taskDetailOrder).toList(),
                 integers({3, 0, 2, 1}));
        choose(sheet.quickActionButton(), 1);
        QCOMPARE(sheet.quickActionRowLabel()->text(), QStringLiteral("Quick Actions - Columns:"));
        QCOMPARE(PreferencesFixture::storedValue(SettingsKey::quickActionIsVertical).toBool(),
                 true);
        // The changes are already stored but not yet uploaded. Done sends one upload for both of
        // them.
        QVERIFY(fixture.sync->calls.isEmpty());
        sheet.doneButtonAction();
        QCOMPARE(fixture.sync->calls, QStringList{"appearance"});
        // A stored order of another length shows the default.
        QCOMPARE(PrefTaskDetailRules::storedOrder(integers({1, 2})), (QList<int>{0, 2, 1, 3}));
    }

    void theSheetsOpenFromThePane()
    {
        AppearanceFixture fixture;
        PrefAppearancePane pane(m_data.viewState());
        for (const char *name :
             {"taskDisplayButton", "taskDetailButton", "dockIconButton", "bottomBarButton"}) {
            // The buttons are found by object name and used unchecked, so renaming one in the pane
            // breaks this line.
            pane.findChild<QPushButton *>(QLatin1String(name))->click();
            QVERIFY2(pane.openSheet() && pane.openSheet()->isVisible(), name);
            // Each sheet is closed before the next button is clicked, so openSheet always refers
            // to the sheet just asked for.
            pane.openSheet()->close();
        }
    }
};

JV_TEST_MAIN(TestAppearancePane)
#include "tst_appearancepane.moc"
