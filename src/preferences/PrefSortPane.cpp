// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefSortPane.h"

#include "PrefForm.h"
#include "PrefRows.h"
#include "PrefSortSheets.h"

#include "itemstore/JVDB.h"
#include "itemstore/TagOrder.h"
#include "itemstore/ViewState.h"
#include "lists/ListEditorOptions.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace jv {

namespace {

// Turns the user's sort settings and the device's drag-and-drop options into form rows and
// pop-ups, and stores what is chosen there. Row builders describe a setting as keys, values and a
// hook that runs after a write, while the rule functions map stored values to pop-up positions
// without changing them. The custom order and tag order sheets open without blocking, so their
// results are stored in the slots that receive their signals. A sort order is stored before the
// controls are read back from JVUser, and those refreshes have a fixed order: fill the pop-up,
// select the current item, then describe it.
const QString kArrow = QStringLiteral(" \u2192 ");

QStringList preset(int index)
{
    // The pane's presets are the list editors' 1-4.
    return ListEditorOptions::sortPreset(index + 1);
}

// A list of texts as the property lists keep it.
QVariantList textsValue(const QStringList &texts)
{
    QVariantList value;
    // Every text becomes a separate QVariant holding a QString, the entry type storedSorts insists
    // on when it reads the list back.
    for (const QString &text : texts)
        value.append(text);
    return value;
}

// Callers store the changed setting first, so that the refresh starts with the new value in place.
void fetchAgain()
{
    JVDB &store = JVDB::shared();
    store.scheduleEventStoreRefresh();
    store.refreshData();
}

void post(QLatin1StringView name)
{
    NotificationCenter::defaultCenter().post(QString(name));
}

// Builds a check box bound to one key. Entry 0 of the values is the unticked state and entry 1 the
// ticked one, so a tick stores true. The caller adds the afterWrite hook.
PrefRow onOff(const char *name, const QString &caption, SettingsKey key)
{
    PrefRow row;
    row.name = QLatin1String(name);
    row.caption = caption;
    row.control = PrefControl::CheckBox;
    row.keys = {{key, {}}};
    row.values = {{false}, {true}};
    return row;
}

// A drag-and-drop pop-up: "Ask", "Copy", "Move" keep the option, "Off" only the off key.
PrefRow dndPopUp(const char *name, const QString &caption, SettingsKey option, SettingsKey off)
{
    PrefRow row;
    row.name = QLatin1String(name);
    row.caption = caption;
    row.items = {QObject::tr("Ask"), QObject::tr("Copy"), QObject::tr("Move"), QObject::tr("Off")};
    row.keys = {{option, {}}, {off, {}}};
    // Each inner list lines up with the keys: option first, off flag second. Move stores 2 and
    // false, which also clears an earlier Off; Off stores true and has an empty QVariant in the
    // option's place.
    row.values = {{qint64(0), false}, {qint64(1), false}, {qint64(2), false}, {QVariant(), true}};
    row.show = [](const QVariantList &stored) {
        // The off flag is tested first because the option outlives it: stored {2, true} shows item
        // 3, Off, while {2, false} shows item 2, Move. An option other than 1 or 2, say 7 or none
        // stored, shows Ask.
        if (stored.value(1).toBool())
            return 3;
        const qint64 value = stored.value(0).toLongLong();
        return value == 1 || value == 2 ? int(value) : 0;
    };
    row.afterWrite = [] { Defaults::standard().synchronize(); };
    return row;
}

// These are settings of the user, so each hook calls uploadOthers, which the drag-and-drop rows do
// not.
QList<PrefRow> sortRows(PrefSortPane *pane)
{
    PrefRow events = onOff("separateCalendarEventsButton", QObject::tr("Separate Calendar Events"),
                           SettingsKey::v3SeparateCalendarEvents);
    events.afterWrite = [pane] {
        JVUser::shared().defaults().synchronize();
        post(NotificationNames::MoveToToday);
        // The section order items are built from this very setting, so the pop-up has to be filled
        // again after a change.
        pane->refreshSortOrderButton();
        PrefRows::uploadOthers();
    };
    PrefRow completed =
        onOff("separateCompletedButton", QObject::tr("Separate Completed on List View"),
              SettingsKey::separateCompleted);
    completed.afterWrite = [] {
        JVUser::shared().defaults().synchronize();
        post(NotificationNames::MoveToToday);
        PrefRows::uploadOthers();
    };
    PrefRow timed;
    timed.name = QStringLiteral("timedFirstButton");
    timed.caption = QObject::tr("No Time");
    timed.items = {QObject::tr("First"), QObject::tr("Last")};
    timed.keys = {{SettingsKey::timedFirst, {}}};
    // The key speaks of timed items but the caption of items without a time, so false reads as
    // First and true as Last.
    timed.values = {{false}, {true}};
    timed.afterWrite = [] {
        JVUser::shared().defaults().synchronize();
        post(NotificationNames::MoveToToday);
        PrefRows::uploadOthers();
    };
    PrefRow tagType;
    tagType.name = QStringLiteral("tagTypeButton");
    tagType.caption = QObject::tr("Tag") + QStringLiteral(" - ") + QObject::tr("Type");
    tagType.items = {QObject::tr("All"), QStringLiteral("#"), QStringLiteral("@"),
                     QStringLiteral("#, @")};
    tagType.keys = {{SettingsKey::tagType, {}}};
    tagType.values = {{qint64(0)}, {qint64(1)}, {qint64(2)}, {qint64(3)}};
    // Values 0 to 3 are also the item positions. Anything outside 1 to 3 shows All, without
    // correcting the stored number.
    tagType.show = [](const QVariantList &stored) {
        const qint64 value = stored.value(0).toLongLong();
        return value >= 1 && value <= 3 ? int(value) : 0;
    };
    tagType.afterWrite = [] {
        PrefRows::uploadOthers();
        TagOrder::refreshTagsArray();
    };
    return {events, completed, timed, tagType};
}

QList<PrefRow> dndRows()
{
    const QString task = QObject::tr("Task");
    const QString subtask = QObject::tr("Subtask");
    PrefRow reorder;
    reorder.name = QStringLiteral("dnd0Button");
    reorder.section = QObject::tr("Drag and Drop");
    reorder.caption = task + QStringLiteral(" - ") + QObject::tr("Reorder");
    reorder.control = PrefControl::CheckBox;
    reorder.keys = {{SettingsKey::dndTaskReorderOff, {}}};
    // The key is an off flag while the box offers the feature, so the values are reversed: a tick
    // stores false. The keepList row below has the usual direction.
    reorder.values = {{true}, {false}};
    reorder.afterWrite = [] { Defaults::standard().synchronize(); };
    // Composes the captions, for example "Task → Task (Subtask)": what is dragged, where it is
    // dropped, and what it becomes.
    const auto label = [](const QString &from, const QString &to,
                          const QString &becomes) -> QString {
        return from + kArrow + to + QStringLiteral(" (") + becomes + QLatin1Char(')');
    };
    PrefRow taskOnTask = dndPopUp("dnd1Button", label(task, task, subtask),
                                  SettingsKey::dndTaskToTaskOption, SettingsKey::dndTaskToTaskOff);
    PrefRow subtaskOnTask =
        dndPopUp("dnd2Button", label(subtask, task, subtask), SettingsKey::dndSubtaskToTaskOption,
                 SettingsKey::dndSubtaskToTaskOff);
    PrefRow subtaskOnList =
        dndPopUp("dnd3Button", label(subtask, QObject::tr("Tasks List"), task),
                 SettingsKey::dndSubtaskToTasksListOption, SettingsKey::dndSubtaskToTasksListOff);
    PrefRow keepList;
    keepList.name = QStringLiteral("dnd4Button");
    keepList.caption = QObject::tr("Don't change list");
    keepList.control = PrefControl::CheckBox;
    keepList.boxTitle = QObject::tr("except when 'List Order' is initial sort option");
    keepList.keys = {{SettingsKey::dndListOff, {}}};
    keepList.values = {{false}, {true}};
    keepList.afterWrite = [] { Defaults::standard().synchronize(); };
    return {reorder, taskOnTask, subtaskOnTask, subtaskOnList, keepList};
}

} // namespace

// --- the rules

QStringList PrefSortRules::storedSorts()
{
    const QVariant value = JVUser::shared().object(SettingsKey::v3Sorts);
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        bool texts = true;
        // One entry that is not a text rejects the whole list, and the default preset is used
        // instead. An empty list passes this test and is returned empty, so callers must cope with
        // having no keys.
        for (const QVariant &entry : value.toList())
            texts = texts && entry.typeId() == QMetaType::QString;
        if (texts)
            return value.toStringList();
    }
    return preset(0);
}

QString PrefSortRules::optionDescription(int index, const QStringList &sorts)
{
    if (index >= 0 && index <= 3) {
        QString chain;
        // The first key is left out because the pop-up item already names it. A preset of keys a,
        // b, c, d gives the descriptions of b, c and d, each after an arrow.
        const QStringList keys = preset(index).mid(1, 3);
        for (const QString &key : keys)
            chain += kArrow + ListEditorOptions::sortKeysDescription({key});
        return chain;
    }
    // Only position 4 describes the stored keys. The separator, the previous orders and -1 give an
    // empty text, which is why a chosen previous order is first switched to position 4.
    if (index == 4)
        return ListEditorOptions::sortKeysDescription(sorts);
    return {};
}

int PrefSortRules::optionIndex(const QStringList &sorts)
{
    for (int index = 0; index < 4; ++index) {
        // The lists must match in both keys and order; a preset with two keys swapped counts as
        // Custom.
        if (sorts == preset(index))
            return index;
    }
    return 4;
}

// Reverses the 10 + index that sortOrderButtonAction stores. With six items 12 gives index 2, and
// 16 gives -1, which leaves nothing selected. With two items 11 gives 1 and any other number gives
// 0.
int PrefSortRules::sectionOrderIndex(int count, qint64 stored)
{
    if (count == 6)
        return stored >= 10 && stored <= 15 ? int(stored - 10) : -1;
    if (count == 2)
        return stored == 11 ? 1 : 0;
    return -1;
}

// --- the pane

PrefSortPane::PrefSortPane(ViewState &viewState, QWidget *parent)
    : QWidget(parent)
    , m_viewState(viewState)
{
    setObjectName(QStringLiteral("PrefSortPane"));
    setWindowTitle(tr("Sort"));
    auto *layout = new QVBoxLayout(this);
    // As wide as the other tabs (and the window's opening size), whatever the rows need.
    layout->addItem(new QSpacerItem(600, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    auto *top = new QFormLayout;
    m_sortOption = new QComboBox(this);
    m_sortOption->setObjectName(QStringLiteral("sortOptionButton"));
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("sortOptionDescription"));
    m_description->setWordWrap(true);
    m_sortOrder = new QComboBox(this);
    m_sortOrder->setObjectName(QStringLiteral("sortOrderButton"));
    top->addRow(PrefRows::caption(tr("Sort Options")), m_sortOption);
    top->addRow(QString(), m_description);
    top->addRow(QString(), m_sortOrder);
    layout->addLayout(top);
    m_form = new PrefForm(sortRows(this), PrefForm::Writes::Immediately, this);
    layout->addWidget(m_form);
    auto *editTags = new QPushButton(tr("Edit") + QStringLiteral(": ") + tr("Tags"), this);
    editTags->setObjectName(QStringLiteral("editTagsButton"));
    // The button is placed in the form's own layout so that it lines up under the rows of that
    // form.
    m_form->formLayout()->addRow(QString(), editTags);
    m_dnd = new PrefForm(dndRows(), PrefForm::Writes::Immediately, this);
    layout->addWidget(m_dnd);
    layout->addStretch();

    // `activated` fires only for a choice made by the user. The refresh methods call
    // setCurrentIndex freely, and with currentIndexChanged they would store settings while the
    // pane is merely being shown.
    connect(m_sortOption, &QComboBox::activated, this, &PrefSortPane::sortOptionButtonAction);
    connect(m_sortOrder, &QComboBox::activated, this, &PrefSortPane::sortOrderButtonAction);
    connect(editTags, &QPushButton::clicked, this, &PrefSortPane::editTagsButtonAction);
    refreshForTab();
}

// The order matters: filling the pop-up loses the selection, and the description is taken from the
// selected position.
void PrefSortPane::refreshForTab()
{
    setupSortOptionButton();
    selectCurrentSortOption();
    refreshSortOptionDescription();
}

void PrefSortPane::setupSortOptionButton()
{
    m_sortOption->clear();
    // The positions of these five items are fixed: 0 to 3 are passed to preset() and 4 stands for
    // Custom throughout the pane.
    m_sortOption->addItems(
        {tr("Due Date"), tr("Priority"), tr("List Order"), tr("Tag"), tr("Custom")});
    const QList<QStringList> previous = ListEditorOptions::previousSortOptions();
    if (previous.isEmpty())
        return;
    // The separator takes position 5, so the first previous order lands on 6, the value of
    // kFirstPrevious.
    m_sortOption->insertSeparator(m_sortOption->count());
    for (const QStringList &keys : previous) {
        QString title = ListEditorOptions::sortKeysDescription(keys);
        // The full stop sets an order of one key apart from the plain description of that key.
        if (keys.size() == 1)
            title += QLatin1Char('.');
        m_sortOption->addItem(title);
    }
}

void PrefSortPane::selectCurrentSortOption()
{
    m_sortOption->setCurrentIndex(PrefSortRules::optionIndex(PrefSortRules::storedSorts()));
}

void PrefSortPane::refreshSortOptionDescription()
{
    m_description->setText(PrefSortRules::optionDescription(m_sortOption->currentIndex(),
                                                            PrefSortRules::storedSorts()));
    // The section order items depend on the stored keys too, so both displays are renewed
    // together.
    refreshSortOrderButton();
}

void PrefSortPane::refreshSortOrderButton()
{
    m_sortOrder->clear();
    const QStringList sorts = PrefSortRules::storedSorts();
    // Without any keys there is nothing to build sections from, and the pop-up stays empty.
    if (sorts.isEmpty())
        return;
    const QStringList items = ListEditorOptions::sectionOrderItems(
        sorts, JVUser::shared().boolValue(SettingsKey::v3SeparateCalendarEvents));
    m_sortOrder->addItems(items);
    // The number of items picks the mapping, so the items must be added before the position is
    // worked out.
    m_sortOrder->setCurrentIndex(PrefSortRules::sectionOrderIndex(
        int(items.size()), JVUser::shared().integer(SettingsKey::v3SortOrder)));
}

void PrefSortPane::sortOptionButtonAction(int index)
{
    JVUser &user = JVUser::shared();
    // Nothing is stored here for Custom. The sheet starts from the stored keys, and its finish or
    // cancel signal does the rest.
    if (index == 4) {
        auto *sheet = new PrefCustomSortOrderDialog(PrefSortRules::storedSorts(), this);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        connect(sheet, &PrefCustomSortOrderDialog::customSortOrderDidFinish, this,
                &PrefSortPane::customSortOrderDidFinish);
        connect(sheet, &PrefCustomSortOrderDialog::customSortOrderDidCancel, this,
                &PrefSortPane::customSortOrderDidCancel);
        // The sheet deletes itself on closing; m_sheet is a QPointer and becomes null then, so
        // openSheet never returns a dangling pointer.
        m_sheet = sheet;
        sheet->open();
    } else {
        if (index >= 0 && index <= 3) {
            user.setValue(SettingsKey::v3Sorts, textsValue(preset(index)));
        } else {
            const QList<QStringList> previous = ListEditorOptions::previousSortOptions();
            // Position 7, for example, means previous.at(1). The upper bound covers a list that
            // has become shorter since the pop-up was filled.
            if (index >= kFirstPrevious && index - kFirstPrevious < previous.size())
                user.setValue(SettingsKey::v3Sorts,
                              textsValue(previous.at(index - kFirstPrevious)));
            // A previous order is shown as Custom, so the description below lists its full chain
            // of keys.
            m_sortOption->setCurrentIndex(4);
        }
        refreshSortOptionDescription();
        fetchAgain();
        PrefRows::uploadOthers();
    }
    // This covers Custom as well, at the moment its sheet opens; customSortOrderDidFinish does not
    // set it.
    m_viewState.setWidgetStatusChanged(true);
}

void PrefSortPane::customSortOrderDidFinish(const QStringList &keys)
{
    // Confirming the sheet with unchanged keys stores, records and uploads nothing.
    if (PrefSortRules::storedSorts() != keys) {
        ListEditorOptions::recordPreviousSortOption(keys);
        // Filled again after the new order has been recorded, so that the pop-up can list it at
        // once.
        setupSortOptionButton();
        JVUser::shared().setValue(SettingsKey::v3Sorts, textsValue(keys));
        PrefRows::uploadOthers();
        fetchAgain();
    }
    // Needed even when nothing changed, as the pop-up still stands on Custom. Keys equal to the
    // second preset move it to position 1.
    selectCurrentSortOption();
    refreshSortOptionDescription();
}

// Puts the pop-up back from Custom to the item that matches the stored keys, which the sheet has
// left alone.
void PrefSortPane::customSortOrderDidCancel()
{
    selectCurrentSortOption();
    refreshSortOptionDescription();
}

void PrefSortPane::sortOrderButtonAction(int index)
{
    // Clearing the pop-up can leave it at -1, which must not be stored as 9.
    if (index < 0)
        return;
    JVUser::shared().setValue(SettingsKey::v3SortOrder, qint64(10 + index));
    fetchAgain();
    PrefRows::uploadOthers();
}

void PrefSortPane::editTagsButtonAction()
{
    QStringList tags;
    const QVariant stored = JVUser::shared().object(SettingsKey::v3Tags);
    // A missing value, or one that is not a list, leaves the tags empty, and the sheet then opens
    // with Automatic ticked.
    if (stored.typeId() == QMetaType::QVariantList || stored.typeId() == QMetaType::QStringList)
        tags = stored.toStringList();
    auto *sheet = new PrefSortTagsDialog(tags, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    connect(sheet, &PrefSortTagsDialog::sortTagsDidClose, this, &PrefSortPane::sortTagsDidClose);
    m_sheet = sheet;
    sheet->open();
}

void PrefSortPane::sortTagsDidClose(const QStringList &tags)
{
    JVUser &user = JVUser::shared();
    // An empty list means automatic order, which is kept as the absence of the key.
    // editTagsButtonAction reads that absence back as an empty list.
    if (tags.isEmpty())
        user.remove(SettingsKey::v3Tags);
    else
        user.setValue(SettingsKey::v3Tags, textsValue(tags));
    fetchAgain();
    m_viewState.requestItemsRefresh();
    PrefRows::uploadOthers();
}

} // namespace jv
