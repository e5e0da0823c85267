// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefAppearancePane.h"

#include "PrefAppServices.h"
#include "PrefAppearanceSheets.h"
#include "PrefForm.h"
#include "PrefRows.h"
#include "PrefTaskDisplayDialog.h"

#include "itemstore/JVDB.h"
#include "itemstore/ViewState.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"
#include "platform/WidgetReloadStamp.h"
#include "window/PaneState.h"

#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace jv {

namespace {

// Describes the tab as a list of rows, each with its settings keys, its choices and a closure to
// run after a write, and hands them to one form that writes at once. The closures apply what was
// stored, mostly along three shared paths: rebuild the main window, refresh its rows, or refresh
// the rows and ask for a widget reload. Two rule functions turn stored numbers back into pop-up
// positions. The sheets opened by the buttons are created on demand and tracked only while they
// are open.
void post(QLatin1StringView name)
{
    NotificationCenter::defaultCenter().post(QString(name));
}

// Gives an empty string both when no list is current and when the current list has no identifier;
// the theme row takes either as nothing to reselect.
QString currentListIdentifier(const ViewState &viewState)
{
    const std::optional<List> &list = viewState.currentList();
    return list ? list->identifier.value_or(QString()) : QString();
}

// The three shared paths call this first, so the settings are flushed before a rebuild, refresh or
// upload starts from them.
void synchronise()
{
    JVUser::shared().defaults().synchronize();
}

// A check box is a row with one key and two values, where the position is the state: 0 unticked
// writes false, 1 ticked writes true. The caption, section and closure are left to the caller.
PrefRow check(const char *name, const QString &title, SettingsKey key)
{
    PrefRow row;
    row.name = QLatin1String(name);
    row.control = PrefControl::CheckBox;
    row.boxTitle = title;
    row.keys = {{key, {}}};
    row.values = {{false}, {true}};
    return row;
}

} // namespace

// The titles 13, 15, 17 and 20 must agree with the table in fontIndex(), or a size chosen here
// would come back as no item. Index 1 has no case of its own and takes the default branch, as does
// an index outside 0-3.
PrefAppearanceRules::FontSizes PrefAppearanceRules::fontSizes(int index)
{
    switch (index) {
    case 0:
        return {13, 10, 16};
    case 2:
        return {17, 15, 17};
    case 3:
        return {20, 18, 20};
    default:
        return {15, 11, 16};
    }
}

// Only the title size decides: 17 shows item 2 whatever the detail and menu sizes are, and 14
// shows none.
int PrefAppearanceRules::fontIndex(qint64 titleSize)
{
    const qint64 sizes[] = {13, 15, 17, 20};
    for (int index = 0; index < 4; ++index) {
        if (titleSize == sizes[index])
            return index;
    }
    return -1;
}

// An absent value counts as 3, the "Default" item, while an unknown number such as 7 falls to item
// 2. Text that is no number converts to 0 and so shows "Light".
int PrefAppearanceRules::themeIndex(const QVariant &stored)
{
    const qint64 value = stored.isValid() ? stored.toLongLong() : 3;
    return value == 0 || value == 1 || value == 3 ? int(value) : 2;
}

// The closures keep a reference to `viewState` for as long as the form lives, so it must outlive
// the pane.
PrefAppearancePane::PrefAppearancePane(ViewState &viewState, QWidget *parent)
    : QWidget(parent)
    , m_viewState(viewState)
{
    setObjectName(QStringLiteral("PrefAppearancePane"));
    setWindowTitle(tr("Appearance"));
    // For settings that need the main window rebuilt. window() is looked up when the closure runs,
    // not here, because the pane may not yet sit in its final window during construction.
    const auto reloadPath = [this] {
        synchronise();
        PrefAppServices::shared().reloadMainWindowKeepingList(window());
        PrefUploads::uploadAppearance();
    };
    // For settings that change only how rows are drawn: the main window stays and its items are
    // refreshed.
    const auto rowPath = [&viewState] {
        synchronise();
        viewState.announceItemsRefresh();
        PrefUploads::uploadAppearance();
    };
    // Like the row path, plus a widget reload, for the icon settings.
    const auto widgetPath = [&viewState] {
        synchronise();
        viewState.announceItemsRefresh();
        PrefUploads::uploadAppearance();
        WidgetReloadStamp::request({});
    };

    PrefRow theme;
    theme.name = QStringLiteral("themeButton");
    theme.caption = tr("Theme");
    theme.items = {tr("Light"), tr("Dark"), tr("Dark") + QStringLiteral(" (Vibrant)"),
                   tr("Default")};
    theme.keys = {{SettingsKey::themeMac, {}}};
    // In the order of the items above, so "Dark (Vibrant)" writes 2 and "Default" writes 3.
    theme.values = {{qint64(0)}, {qint64(1)}, {qint64(2)}, {qint64(3)}};
    theme.show = [](const QVariantList &stored) {
        return PrefAppearanceRules::themeIndex(stored.value(0));
    };
    // The list identifier is taken before setTheme(), so the selection can be restored even if the
    // theme change disturbs it. The theme is read back from the settings, and this window is
    // brought to the front again before the list is reselected.
    theme.afterWrite = [this, &viewState] {
        const QString list = currentListIdentifier(viewState);
        PrefAppServices::shared().setTheme(
            int(PrefRows::read({SettingsKey::themeMac, {}}).toLongLong()));
        window()->raise();
        window()->activateWindow();
        if (!list.isEmpty())
            PrefAppServices::shared().selectList(list);
    };

    PrefRow font;
    font.name = QStringLiteral("fontSizeButton");
    font.caption = tr("Font Size");
    font.items = {tr("Small"), tr("Default"), tr("Large"), tr("Large") + QLatin1Char('+')};
    // The keys stand in the order title, detail, menu, and each value list below must keep that
    // order; `show` relies on the title being first.
    font.keys = {{SettingsKey::v3TitleFontSizeMac, {}},
                 {SettingsKey::v3DetailFontSizeMac, {}},
                 {SettingsKey::v3MenuFontSizeMac, {}}};
    // Builds the choices from the same rule that defines the sizes: index 0 gives the stored
    // triple 13, 10, 16.
    for (int index = 0; index < 4; ++index) {
        const PrefAppearanceRules::FontSizes sizes = PrefAppearanceRules::fontSizes(index);
        font.values.append(
            QVariantList{qint64(sizes.title), qint64(sizes.detail), qint64(sizes.menu)});
    }
    font.show = [](const QVariantList &stored) {
        return PrefAppearanceRules::fontIndex(stored.value(0).toLongLong());
    };
    // All three sizes are read back from the settings and applied before the lists and items are
    // told to redraw, so they redraw with the new fonts.
    font.afterWrite = [&viewState] {
        const JVUser &user = JVUser::shared();
        PrefAppServices::shared().setFonts(int(user.integer(SettingsKey::v3TitleFontSizeMac)),
                                           int(user.integer(SettingsKey::v3DetailFontSizeMac)),
                                           int(user.integer(SettingsKey::v3MenuFontSizeMac)));
        post(NotificationNames::RefreshLists);
        viewState.announceItemsRefresh();
        // The widgets draw with the same sizes.
        WidgetReloadStamp::request({});
    };

    PrefRow icon = check("listsShowIconButton", tr("Show Icon"), SettingsKey::showListIcon);
    icon.caption = tr("Lists");
    icon.afterWrite = reloadPath;
    PrefRow count = check("listsShowCountButton", tr("Show Count"), SettingsKey::showListCount);
    // Switching the counts on recomputes them before the rebuild, so the new window has current
    // numbers to show; switching them off skips that work. `reloadPath` is captured by copy
    // because the local closure ends with the constructor.
    count.afterWrite = [this, reloadPath] {
        if (JVUser::shared().boolValue(SettingsKey::showListCount))
            JVDB::shared().refreshAllListCounts(JVDB::shared().tasksArray());
        updateCompletedCountButton();
        reloadPath();
    };
    PrefRow completedCount = check("listsShowCompletedCountButton", tr("Show Completed Count"),
                                   SettingsKey::v3ShowCompletedCount);
    completedCount.afterWrite = reloadPath;

    PrefRow overdue = check("highlightOverdueTitleButton", tr("Highlight Overdue Title"),
                            SettingsKey::highlightOverdueTitle);
    overdue.section = tr("Highlights");
    overdue.afterWrite = rowPath;
    PrefRow today = check("highlightTodaySectionButton", tr("Highlight Today Section"),
                          SettingsKey::highlightTodaySection);
    today.afterWrite = rowPath;
    // Unlike the two highlights above, this one rebuilds the main window instead of refreshing its
    // rows.
    PrefRow weekend =
        check("highlightWeekendButton", tr("Highlight Weekend"), SettingsKey::highlightWeekend);
    weekend.afterWrite = reloadPath;

    PrefRow taskIcon;
    taskIcon.name = QStringLiteral("iconTaskButton");
    taskIcon.section = tr("Icons");
    taskIcon.caption = tr("Icon") + QStringLiteral(" - ") + tr("Task");
    taskIcon.items = {tr("Default"), tr("Thick"), tr("Checkmark")};
    taskIcon.keys = {{SettingsKey::taskIcon, {}}};
    taskIcon.values = {{qint64(0)}, {qint64(1)}, {qint64(2)}};
    // An absent value converts to 0 and shows "Default"; a number outside 0-2 shows no item.
    taskIcon.show = [](const QVariantList &stored) {
        const qint64 value = stored.value(0).toLongLong();
        return value >= 0 && value <= 2 ? int(value) : -1;
    };
    taskIcon.afterWrite = widgetPath;
    PrefRow eventIcon;
    eventIcon.name = QStringLiteral("iconCalendarEventButton");
    eventIcon.caption = tr("Icon") + QStringLiteral(" - ") + tr("Calendar Event");
    eventIcon.items = {tr("Default"), tr("Calendar")};
    eventIcon.keys = {{SettingsKey::v3JV2EventIcon, {}}};
    eventIcon.values = {{false}, {true}};
    eventIcon.show = [](const QVariantList &stored) { return stored.value(0).toBool() ? 1 : 0; };
    eventIcon.afterWrite = widgetPath;
    PrefRow hideIcon = check("hideTaskIconButton", tr("Icon") + QStringLiteral(" - ") + tr("Hide"),
                             SettingsKey::hideTaskIcon);
    hideIcon.afterWrite = widgetPath;
    PrefRow compact = check("compactModeButton", tr("Compact"), SettingsKey::isCompactMode);
    // The pane state must hold the new mode before the items are refreshed, or the rows would be
    // laid out again in the old one.
    compact.afterWrite = [&viewState] {
        PaneState::shared().setCompact(PrefRows::read({SettingsKey::isCompactMode, {}}).toBool());
        viewState.announceItemsRefresh();
    };

    auto *layout = new QVBoxLayout(this);
    // As wide as the other tabs (and the window's opening size), whatever the rows need.
    layout->addItem(new QSpacerItem(600, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    // The order in this list is the order of the rows on the tab.
    m_form = new PrefForm({theme, font, icon, count, completedCount, overdue, today, weekend,
                           taskIcon, eventIcon, hideIcon, compact},
                          PrefForm::Writes::Immediately, this);
    layout->addWidget(m_form);
    QFormLayout *form = m_form->formLayout();
    // The member pointer is connected directly to clicked(), so each button opens its own sheet;
    // the object name is for looking the button up.
    const auto button = [this](const char *name, const QString &title,
                               void (PrefAppearancePane::*open)()) {
        auto *push = new QPushButton(title, this);
        push->setObjectName(QLatin1String(name));
        connect(push, &QPushButton::clicked, this, open);
        return push;
    };
    form->addRow(PrefRows::caption(tr("Task Display")),
                 button("taskDisplayButton", tr("Edit"), &PrefAppearancePane::taskDisplayAction));
    form->addRow(PrefRows::caption(tr("Task Detail")),
                 button("taskDetailButton", tr("Edit"), &PrefAppearancePane::taskDetailAction));
    auto *sheets = new QHBoxLayout;
    sheets->addWidget(
        button("dockIconButton", tr("Taskbar Icon"), &PrefAppearancePane::dockIconAction));
    sheets->addWidget(
        button("bottomBarButton", tr("Bottom Bar"), &PrefAppearancePane::bottomBarAction));
    sheets->addStretch();
    layout->addLayout(sheets);
    layout->addStretch();
    // Sets the starting state of the dependent box, which needs `m_form` to exist already.
    updateCompletedCountButton();
}

// Runs at construction and after each "Show Count" write. It reads the setting, not the other box,
// so it must follow the write.
void PrefAppearancePane::updateCompletedCountButton()
{
    if (QWidget *box = m_form->control(QStringLiteral("listsShowCompletedCountButton")))
        box->setEnabled(JVUser::shared().boolValue(SettingsKey::showListCount));
}

// Takes over a sheet created with new: it deletes itself when closed, and the guarded pointer then
// turns null, so openSheet() never returns a deleted widget. A dialog is opened without blocking
// the caller; a plain widget is just shown.
void PrefAppearancePane::present(QWidget *sheet)
{
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;
    if (auto *dialog = qobject_cast<QDialog *>(sheet))
        dialog->open();
    else
        sheet->show();
}

void PrefAppearancePane::taskDisplayAction()
{
    present(new PrefTaskDisplayHeaderDialog(m_viewState, this));
}

void PrefAppearancePane::taskDetailAction()
{
    present(new PrefTaskDetailDialog(this));
}

void PrefAppearancePane::dockIconAction()
{
    present(new PrefDockIconDialog(this));
}

void PrefAppearancePane::bottomBarAction()
{
    present(new PrefBottomBarDialog(this));
}

} // namespace jv
