// SPDX-License-Identifier: GPL-3.0-or-later

// The option controls both list editors share, offscreen: previous colours, undated tasks,
// calendars, default view and sort.

#include "itemstore/ViewState.h"
#include "lists/ListEditorOptions.h"
#include "lists/ListEditorSheets.h"
#include "lists/ListOptionsPanel.h"
#include "model/ColorStrings.h"
#include "model/JVUser.h"
#include "testmain/ProcessState.h"
#include "testmain/TestMain.h"

#include "model/SettingsKeys.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace jv;
using namespace jv::test;

// Hands a ListOptionsPanel a prepared ListOptionsState, works its controls and reads the outcome
// back from state() and the widgets. Stored values are set before the panel is built, because the
// tests check what it displays straight away. Colours and sort orders live in JVUser::shared() and
// the sort order sheet in a static hook; both outlive a panel, so init() and cleanup() reset them
// around each test.
class TestListOptionsPanel : public QObject
{
    Q_OBJECT

private:
    // The view state the sheets are handed.
    ViewState m_viewState;

private slots:
    // The reset comes first, then the defaults, and the three keys go last so that no colour or
    // order is stored: noPreviousColoursHidesTheRow() and the one-entry check in customSortOrder()
    // depend on that.
    void init()
    {
        resetProcessState();
        JVUser::shared().registerDefaults();
        JVUser::shared().remove(SettingsKey::prevColors);
        JVUser::shared().remove(SettingsKey::prevSortOptions);
        JVUser::shared().remove(SettingsKey::v3Sorts);
    }
    // An installed sheet can capture a test's locals by reference, as in customSortOrder(). Qt
    // Test calls this even after a failed check, so the hook never outlives those locals into the
    // next test.
    void cleanup()
    {
        ListEditorSheets::setCustomSortOrderSheet({});
        init();
    }

    // Three stored colours show three dots; a dot sets the colour and the fourth is hidden.
    void previousColourDots()
    {
        // Green is the middle of the three, so dot 2 is green whichever end the newest colour
        // takes.
        for (const QColor &c : {QColor(255, 0, 0), QColor(0, 128, 0), QColor(0, 0, 255)})
            ListEditorOptions::recordPreviousColor(c);
        ListOptionsState state;
        state.currentColor = QColor(10, 10, 10);
        ListOptionsPanel panel(m_viewState, state);
        panel.show();
        QVERIFY(panel.previouslyUsedColors()->isVisible());
        QVERIFY(panel.previousColor(3)->isVisible());
        QVERIFY(!panel.previousColor(4)->isVisible());
        panel.previousColor(2)->click();
        // Colours are stored as text with rounded parts, 128/255 becoming 0.502, so the expected
        // value makes the same trip through text instead of being compared with the exact QColor.
        QCOMPARE(panel.wellColor(),
                 ColorStrings::colorFromString(ColorStrings::colorString(QColor(0, 128, 0))));
        QCOMPARE(*panel.state().currentColor, panel.wellColor());
    }

    void noPreviousColoursHidesTheRow()
    {
        ListOptionsPanel panel(m_viewState, ListOptionsState{});
        // A child of a window that was never shown is not visible either, so without show() the
        // check below would pass for the wrong reason.
        panel.show();
        QVERIFY(!panel.previouslyUsedColors()->isVisible());
    }

    void undatedAndCalendarsChoices()
    {
        ListOptionsState state;
        state.showCalendars = true;
        // Two of the three views is neither "absent" nor "all", so the button must open on index
        // 2, the choice with a status text.
        state.currentHideUndatedTasks = QList<int>{1, 2};
        ListOptionsPanel panel(m_viewState, state);
        panel.show();
        QCOMPARE(panel.undatedTasksPopUpButton()->currentIndex(), 2);
        QCOMPARE(panel.undatedTasksStatus()->text(), QStringLiteral("Month, List"));
        panel.undatedTasksPopUpButtonAction(1);
        QCOMPARE(panel.state().currentHideUndatedTasks, std::optional<QList<int>>({1, 2, 3}));
        QVERIFY(!panel.undatedTasksStatus()->isVisible());
        panel.undatedTasksPopUpButtonAction(0);
        // Index 0 drops the optional itself; an empty list would still count as a value and fail
        // here.
        QVERIFY(!panel.state().currentHideUndatedTasks);

        // The index runs against the flag: 0 goes with showCalendars on, 1 with it off.
        QCOMPARE(panel.calendarsPopUpButton()->currentIndex(), 0);
        panel.calendarsPopUpButtonAction(1);
        QVERIFY(!panel.state().showCalendars);
        panel.calendarsPopUpButtonAction(0);
        QVERIFY(panel.state().showCalendars);
    }

    void defaultViewAndSortOptions()
    {
        ListOptionsState state;
        // A view's number is not its position in the button: 21 is found at index 6.
        state.currentDefaultView = 21;
        state.currentSorts = QStringList{"tag", "dateA", "priority", "sort", "createdTimeA"};
        ListOptionsPanel panel(m_viewState, state);
        QCOMPARE(panel.defaultViewPopUpButton()->currentIndex(), 6);
        QCOMPARE(panel.sortOptionButton()->currentIndex(), 4);
        // Five keys give three names: the first, "tag", and the last, "createdTimeA", are left
        // out, and the text starts with an arrow.
        QCOMPARE(panel.sortOptionDescription()->text(),
                 QString::fromUtf8(" → Due Date → Priority → Manual sort"));
        panel.sortOptionButton()->setCurrentIndex(2);
        panel.sortOptionButtonAction(2);
        QCOMPARE(panel.state().currentSorts, ListEditorOptions::sortPreset(2));
        panel.sortOptionButtonAction(0);
        // Index 0 removes the list's own order, leaving no value in the state and a single entry
        // in the sort order button.
        QVERIFY(!panel.state().currentSorts);
        QCOMPARE(panel.sortOrderButton()->count(), 1);
    }

    // "Custom" opens the sort order sheet the preferences installed; its answer becomes the
    // list's order and the newest previous order, listed after a separator.
    void customSortOrder()
    {
        // Stays without a value unless the hook runs, so the later comparison also proves that the
        // sheet was opened.
        std::optional<QStringList> started;
        ListEditorSheets::setCustomSortOrderSheet([&](QWidget *,
                                                      const std::optional<QStringList> &start,
                                                      const ListEditorSheets::Answer &answer) {
            started = start;
            // Answering inside the hook means the panel has its new order before
            // sortOptionButtonAction() returns, with no event loop needed.
            answer(QStringList{"priority"});
        });
        // Without an order of its own the sheet starts from the general one.
        JVUser::shared().setValue(SettingsKey::v3Sorts, QVariantList{"alphabetA", "tag"});
        ListOptionsPanel panel(m_viewState, ListOptionsState{});
        panel.sortOptionButton()->setCurrentIndex(5);
        panel.sortOptionButtonAction(5);
        QCOMPARE(started, std::optional<QStringList>(QStringList{"alphabetA", "tag"}));
        QCOMPARE(panel.state().currentSorts, std::optional<QStringList>(QStringList{"priority"}));
        QCOMPARE(ListEditorOptions::previousSortOptions(), QList<QStringList>{{"priority"}});
        // A separator counts as an item of a QComboBox: "Custom" is 5, the separator 6 and the
        // previous order 7, which makes 8.
        QCOMPARE(panel.sortOptionButton()->count(), 8);
        QCOMPARE(panel.sortOptionButton()->itemText(7), QStringLiteral("Priority."));
        QCOMPARE(panel.sortOptionButton()->currentIndex(), 5);

        // A cancelled sheet puts back the option that matches the order.
        ListEditorSheets::setCustomSortOrderSheet(
            [](QWidget *, const std::optional<QStringList> &,
               const ListEditorSheets::Answer &answer) { answer(std::nullopt); });
        // Gives the list preset 1 first; the button is then moved to 5, so only the cancelled
        // answer can bring it back to 1.
        panel.sortOptionButtonAction(1);
        panel.sortOptionButton()->setCurrentIndex(5);
        panel.sortOptionButtonAction(5);
        QCOMPARE(panel.sortOptionButton()->currentIndex(), 1);
    }
};

JV_TEST_MAIN(TestListOptionsPanel)
#include "tst_listoptionspanel.moc"
