// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefTaskDisplayDialog.h"

#include "PrefAppServices.h"
#include "PrefRows.h"

#include "itemstore/ViewState.h"
#include "lists/SegmentedControl.h"
#include "model/JVUser.h"
#include "platform/Defaults.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

namespace jv {

namespace {

// Reads, edits and stores task display options, which are variant maps of integer switches kept in
// JVUser. PrefTaskDisplayRules turns an index into an option and back, and a table of switches
// supplies the reading of a missing or unreadable value. The editor works on its own copy of one
// option: its controls write into that copy, and Done passes it to save(), which coerces, stores
// and uploads it. The presets sheet lists the options in index order, so a row number doubles as
// the editor's index, and it rebuilds its rows from storage after a save or a deletion.
QString tr(const char *text)
{
    return QCoreApplication::translate("PrefTaskDisplay", text);
}

// One entry ties a switch's key in the option map to its fallback. value(), newOption() and
// coerced() all walk the same table, so a switch added here is read, created and saved without
// further code; its control in the editor is separate.
struct Switch
{
    const char *key;
    qint64 reading; // the value a missing or non-integer switch reads as
};

// The integer switches; "attachment" and "link" are absent (shown) or 10 (hidden).
const Switch kSwitches[] = {{"title", 2},          {"notes", 1},          {"notesLineBreak", 0},
                            {"dateStatus", 0},     {"dateFormat", 0},     {"duration", 0},
                            {"subtasks", 1},       {"subtasksDetail", 3}, {"iconStatus", 0},
                            {"listNameHidden", 0}, {"tagsType", 0}};

// Accepts the shapes a stored number may come back in: true gives 1, 2.0 gives 2, "3" gives 3,
// while 2.5 and "x" are refused. Text that does not parse still sets *out to 0, so callers must go
// by the returned flag and not by *out.
bool integerValue(const QVariant &value, qint64 *out)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        *out = value.toLongLong();
        return true;
    case QMetaType::Bool:
        *out = value.toBool() ? 1 : 0;
        return true;
    case QMetaType::Double: {
        const double number = value.toDouble();
        // Only whole numbers pass; a fraction is refused, not rounded, and the caller then falls
        // back to the switch's default.
        if (number != qint64(number))
            return false;
        *out = qint64(number);
        return true;
    }
    case QMetaType::QString: {
        bool ok = false;
        *out = value.toString().toLongLong(&ok);
        return ok;
    }
    default:
        return false;
    }
}

// An entry that is not a map becomes an empty map instead of being skipped. That keeps positions
// in this list equal to positions in storage, which the index - 2 arithmetic depends on.
QList<QVariantMap> userOptions()
{
    QList<QVariantMap> options;
    for (const QVariant &entry : JVUser::shared().array(SettingsKey::userTaskDisplayOptions))
        options.append(entry.toMap());
    return options;
}

// Replaces the whole stored list, so callers read it with userOptions(), change that copy and pass
// all of it back.
void writeUserOptions(const QList<QVariantMap> &options)
{
    QVariantList list;
    for (const QVariantMap &option : options)
        list.append(option);
    JVUser::shared().setValue(SettingsKey::userTaskDisplayOptions, list);
}

} // namespace

// A missing "title" reads as 2 and a "subtasksDetail" of "x" as 3, both from the table. A key
// outside the table, such as "attachment", reads as 0 unless it holds an integer.
qint64 PrefTaskDisplayRules::value(const QVariantMap &option, const QString &key)
{
    qint64 stored = 0;
    if (integerValue(option.value(key), &stored))
        return stored;
    for (const Switch &entry : kSwitches) {
        if (key == QLatin1String(entry.key))
            return entry.reading;
    }
    return 0;
}

// Holds every switch of the table, "dateFormat" included, so coerced() keeps that key for a new
// option. "attachment" and "link" are not set, which means both are shown.
QVariantMap PrefTaskDisplayRules::newOption()
{
    QVariantMap option;
    for (const Switch &entry : kSwitches)
        option.insert(QLatin1String(entry.key), entry.reading);
    return option;
}

QVariantMap PrefTaskDisplayRules::option(int index)
{
    JVUser &user = JVUser::shared();
    if (index == 0)
        return user.dictionary(SettingsKey::v3Appearance);
    if (index == 1)
        return user.dictionary(SettingsKey::v3AppearanceBoard);
    // Index 2 is entry 0. QList::value() gives an empty map past the end, and each switch of an
    // empty map then reads as its default.
    if (index >= 2)
        return userOptions().value(index - 2);
    return newOption();
}

// A new option (-1) and a user option whose name is not text both give an empty title, so the name
// field starts blank.
QString PrefTaskDisplayRules::title(int index, const QVariantMap &option)
{
    if (index == 0)
        return tr("Default");
    if (index == 1)
        return tr("Default") + QStringLiteral(" - ") + tr("Board");
    if (index >= 2 && option.value(QStringLiteral("name")).typeId() == QMetaType::QString)
        return option.value(QStringLiteral("name")).toString();
    return {};
}

QStringList PrefTaskDisplayRules::durationItems(QVariantMap &option)
{
    // The option is taken by reference because this call may change it. With "dateFormat" 0 and
    // "duration" 2 it writes "duration" 1 and returns two items, so the stored number never points
    // at an item that is not offered.
    if (value(option, QStringLiteral("dateFormat")) == 1)
        return {tr("Hide"), tr("Default"), tr("Date")};
    if (value(option, QStringLiteral("duration")) == 2)
        option.insert(QStringLiteral("duration"), qint64(1));
    return {tr("Hide"), tr("Default")};
}

QVariantMap PrefTaskDisplayRules::coerced(const QVariantMap &option, bool userOption)
{
    // Keys the editor does not know stay as they are.
    QVariantMap result = option;
    // Each switch is rewritten as an integer: {"title": "1"} comes out with "title" 1 and, as
    // "notes" is missing, "notes" 1.
    for (const Switch &entry : kSwitches) {
        const QString key = QLatin1String(entry.key);
        // "dateFormat" is left out of an option that never had it, as the registered ones.
        if (!option.contains(key) && key == QLatin1String("dateFormat"))
            continue;
        result.insert(key, value(option, key));
    }
    // For these two keys presence itself carries the meaning. A stored "10" becomes the integer
    // 10, and any other value drops the key, which reads as shown.
    for (const char *hidden : {"attachment", "link"}) {
        const QString key = QLatin1String(hidden);
        if (option.contains(key) && value(option, key) == 10)
            result.insert(key, qint64(10));
        else
            result.remove(key);
    }
    if (userOption) {
        result.insert(QStringLiteral("name"), option.value(QStringLiteral("name")).toString());
        result.insert(QStringLiteral("uuid"), option.value(QStringLiteral("uuid")).toString());
    } else {
        result.remove(QStringLiteral("name"));
        result.remove(QStringLiteral("uuid"));
    }
    return result;
}

// The option comes by value, so adding the name and "uuid" leaves the caller's map alone. For
// index 0 and 1 the name is ignored, since coerced() strips it from the two defaults.
void PrefTaskDisplayRules::save(int index, QVariantMap option, const QString &name)
{
    JVUser &user = JVUser::shared();
    if (index == 0 || index == 1) {
        user.setValue(index == 0 ? SettingsKey::v3Appearance : SettingsKey::v3AppearanceBoard,
                      coerced(option, false));
    } else {
        // A user option is not stored without a name; an empty field becomes the translated word
        // "Name".
        option.insert(QStringLiteral("name"), name.isEmpty() ? tr("Name") : name);
        QList<QVariantMap> options = userOptions();
        if (index < 0) {
            option.insert(QStringLiteral("uuid"),
                          QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
            // The position and the "uuid" come from the list as stored now: index 3 replaces entry
            // 1 and takes over that entry's "uuid", whatever the edited map holds.
            options.append(coerced(option, true));
        } else if (index - 2 < options.size()) {
            option.insert(QStringLiteral("uuid"),
                          options.at(index - 2).value(QStringLiteral("uuid")));
            options[index - 2] = coerced(option, true);
        } else {
            // An index past the end means the entry is no longer in the list. Returning here skips
            // both the write and the upload.
            return;
        }
        writeUserOptions(options);
    }
    PrefUploads::uploadAppearance();
}

// --- the editor

PrefTaskDisplayDialog::PrefTaskDisplayDialog(int currentIndex, QWidget *parent)
    : QDialog(parent)
    , m_index(currentIndex)
    , m_option(PrefTaskDisplayRules::option(currentIndex))
{
    setObjectName(QStringLiteral("PrefTaskDisplayDialog"));
    setWindowTitle(tr("Task Display"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    m_name = new QLineEdit(PrefTaskDisplayRules::title(currentIndex, m_option), this);
    m_name->setObjectName(QStringLiteral("nameTextField"));
    // The titles of the two defaults are fixed text that save() does not store, so typing is
    // blocked for them.
    m_name->setReadOnly(currentIndex == 0 || currentIndex == 1);
    m_name->setFrame(currentIndex != 0);
    form->addRow(PrefRows::caption(tr("Name")), m_name);

    // The item order is the encoding: item n stands for switch value n, so reordering the items
    // would change what stored options mean. The handlers use activated, which fires on the user's
    // choice and not on setCurrentIndex(). A "title" of 7 therefore shows "All" but stays 7 in
    // m_option until an item is picked.
    const auto popUp = [this, form](const char *key, const QString &caption,
                                    const QStringList &items) {
        auto *box = new QComboBox(this);
        box->setObjectName(QLatin1String(key) + QStringLiteral("Button"));
        box->addItems(items);
        const qint64 stored = PrefTaskDisplayRules::value(m_option, QLatin1String(key));
        const int count = int(items.size());
        // Three-item pop-ups show their last item for a value out of range; the others none.
        int index = stored >= 0 && stored < count ? int(stored) : (count == 3 ? 2 : -1);
        box->setCurrentIndex(index);
        m_popUps.insert(QLatin1String(key), box);
        form->addRow(caption, box);
        return box;
    };
    const auto checkBox = [this, form](const char *key, const QString &caption, bool on) {
        auto *box = new QCheckBox(on ? tr("On") : tr("Off"), this);
        box->setObjectName(QLatin1String(key) + QStringLiteral("Button"));
        box->setChecked(on);
        m_checks.insert(QLatin1String(key), box);
        form->addRow(caption, box);
        return box;
    };
    // The handlers below copy this lambda instead of referring to it, because they run long after
    // the constructor's locals are gone.
    const auto setSwitch = [this](const char *key, qint64 value) {
        m_option.insert(QLatin1String(key), value);
    };
    const QStringList lines = {tr("None"), tr("1 Line"), tr("3 Lines"), tr("All")};
    const QStringList placement = {tr("Bottom"), tr("Right"), tr("Hide")};

    QComboBox *title =
        popUp("title", PrefRows::caption(tr("Title")), {tr("1 Line"), tr("3 Lines"), tr("All")});
    // Item 2 and anything unexpected store 2, the last item, in line with how the pop-up shows a
    // value out of range.
    connect(title, &QComboBox::activated, this,
            [setSwitch](int index) { setSwitch("title", index == 0 || index == 1 ? index : 2); });
    QComboBox *notes = popUp("notes", PrefRows::caption(tr("Notes")), lines);
    connect(notes, &QComboBox::activated, this, [setSwitch](int index) {
        if (index >= 0 && index <= 3)
            setSwitch("notes", index);
    });
    // The on and off values are passed in because not every switch counts upwards: a checked
    // "listNameHidden" box stores 0. The label is updated here too, as it spells out the state.
    const auto onOff = [this, setSwitch](QCheckBox *box, const char *key, qint64 on, qint64 off) {
        connect(box, &QCheckBox::clicked, this, [box, key, on, off, setSwitch](bool checked) {
            setSwitch(key, checked ? on : off);
            box->setText(checked ? tr("On") : tr("Off"));
        });
    };
    onOff(checkBox("notesLineBreak", PrefRows::caption(tr("Notes"), tr("Line Break")),
                   PrefTaskDisplayRules::value(m_option, QStringLiteral("notesLineBreak")) == 1),
          "notesLineBreak", 1, 0);
    QComboBox *date = popUp("dateStatus", PrefRows::caption(tr("Date")), placement);
    connect(date, &QComboBox::activated, this, [setSwitch](int index) {
        setSwitch("dateStatus", index == 0 || index == 1 ? index : 2);
    });
    QComboBox *dateType = popUp("dateFormat", PrefRows::caption(tr("Date"), tr("Type")),
                                {tr("Default"), tr("Relative Date")});
    // Replaces the index popUp() chose: every value but 1 counts as "Default", which is also how
    // durationItems() reads it. Without this a value of 5 would show no item.
    dateType->setCurrentIndex(
        PrefTaskDisplayRules::value(m_option, QStringLiteral("dateFormat")) == 1 ? 1 : 0);
    // Built without popUp() because its items depend on "dateFormat". It has to be in m_popUps
    // before refreshDurationButton() runs, as that call looks it up there and uses it unchecked.
    auto *duration = new QComboBox(this);
    duration->setObjectName(QStringLiteral("durationButton"));
    m_popUps.insert(QStringLiteral("duration"), duration);
    form->addRow(PrefRows::caption(tr("Duration")), duration);
    connect(dateType, &QComboBox::activated, this, [this, setSwitch](int index) {
        setSwitch("dateFormat", index == 1 ? 1 : 0);
        // The date type must be stored first, since the refresh reads it. Going from "Relative
        // Date" back to "Default" with "duration" 2 leaves "duration" 1 and two items.
        refreshDurationButton();
    });
    connect(duration, &QComboBox::activated, this, [this, setSwitch](int index) {
        setSwitch("duration", index == 0 || index == 1 ? index : 2);
        refreshDurationButton();
    });
    onOff(checkBox("subtasks", PrefRows::caption(tr("Subtasks")),
                   PrefTaskDisplayRules::value(m_option, QStringLiteral("subtasks")) == 1),
          "subtasks", 1, 0);
    QComboBox *detail = popUp(
        "subtasksDetail",
        tr("Subtasks") + QStringLiteral(" (") + tr("Show Details") + QStringLiteral("):"), lines);
    connect(detail, &QComboBox::activated, this, [setSwitch](int index) {
        if (index >= 0 && index <= 3)
            setSwitch("subtasksDetail", index);
    });
    QComboBox *icon = popUp("iconStatus", PrefRows::caption(tr("Icon")), placement);
    connect(icon, &QComboBox::activated, this, [setSwitch](int index) {
        setSwitch("iconStatus", index == 0 || index == 1 ? index : 2);
    });
    // The box says whether the name is shown while the switch says whether it is hidden, hence the
    // inverted test and the swapped 0 and 1.
    onOff(checkBox("listNameHidden", PrefRows::caption(tr("List Name")),
                   PrefTaskDisplayRules::value(m_option, QStringLiteral("listNameHidden")) != 1),
          "listNameHidden", 0, 1);
    QComboBox *tags = popUp("tagsType", PrefRows::caption(tr("Tags")),
                            {tr("Separate"), tr("At Place"), tr("Hide")});
    connect(tags, &QComboBox::activated, this, [setSwitch](int index) {
        setSwitch("tagsType", index == 0 || index == 1 ? index : 2);
    });
    // These boxes bypass setSwitch because on is stored as no key at all; only off writes a value,
    // 10.
    for (const auto &[key, caption] :
         {std::pair{"attachment", tr("Attachments")}, std::pair{"link", tr("Link")}}) {
        const QString name = QLatin1String(key);
        QCheckBox *box = checkBox(
            key, PrefRows::caption(caption),
            !(m_option.contains(name) && PrefTaskDisplayRules::value(m_option, name) == 10));
        connect(box, &QCheckBox::clicked, this, [this, box, name](bool checked) {
            if (checked)
                m_option.remove(name);
            else
                m_option.insert(name, qint64(10));
            box->setText(checked ? tr("On") : tr("Off"));
        });
    }
    // Fills the duration pop-up for the first time. It may already turn a "Date" duration into
    // "Default" in m_option, which is stored only if Done is pressed.
    refreshDurationButton();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    auto *done = new QPushButton(currentIndex == -1 ? tr("Add") : tr("Done"), this);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(done);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(done, &QPushButton::clicked, this, &PrefTaskDisplayDialog::doneButtonAction);
}

// Gives nullptr for a key that has no pop-up. The keys are the switch names, "duration" among
// them.
QComboBox *PrefTaskDisplayDialog::popUp(const QString &key) const
{
    return m_popUps.value(key);
}

QCheckBox *PrefTaskDisplayDialog::checkBox(const QString &key) const
{
    return m_checks.value(key);
}

void PrefTaskDisplayDialog::refreshDurationButton()
{
    QComboBox *duration = m_popUps.value(QStringLiteral("duration"));
    duration->clear();
    // durationItems() may rewrite "duration" in m_option, so the value is read after this call and
    // not before.
    duration->addItems(PrefTaskDisplayRules::durationItems(m_option));
    const qint64 value = PrefTaskDisplayRules::value(m_option, QStringLiteral("duration"));
    // With three items, anything but 0 and 1 shows "Date"; with two, such a value shows no item.
    // Setting the index does not emit activated, so this can be called from that signal's own
    // handlers without looping.
    if (duration->count() == 3)
        duration->setCurrentIndex(value == 0 || value == 1 ? int(value) : 2);
    else
        duration->setCurrentIndex(value == 0 || value == 1 ? int(value) : -1);
}

void PrefTaskDisplayDialog::doneButtonAction()
{
    // Saving comes before the signal because the presets sheet rebuilds its rows from storage when
    // it hears it.
    PrefTaskDisplayRules::save(m_index, m_option, m_name->text());
    emit taskDisplayDidSave();
    accept();
}

// --- the presets

PrefTaskDisplayHeaderDialog::PrefTaskDisplayHeaderDialog(ViewState &viewState, QWidget *parent)
    : QDialog(parent)
    , m_viewState(viewState)
{
    setObjectName(QStringLiteral("PrefTaskDisplayHeaderDialog"));
    setWindowTitle(tr("Task Display"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    m_table = new QListWidget(this);
    m_table->setObjectName(QStringLiteral("taskDisplayTable"));
    layout->addWidget(m_table);
    auto *bottom = new QHBoxLayout;
    m_segments = new SegmentedControl({QStringLiteral("+"), QStringLiteral("−")}, true, this);
    m_segments->setObjectName(QStringLiteral("taskDisplaySegments"));
    // Delete starts disabled, as no row is selected yet, and the handler of currentRowChanged
    // takes over from there.
    m_segments->setSegmentEnabled(1, false);
    bottom->addWidget(m_segments);
    bottom->addStretch();
    auto *done = new QPushButton(tr("Done"), this);
    done->setObjectName(QStringLiteral("doneButton"));
    bottom->addWidget(done);
    layout->addLayout(bottom);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_segments, &SegmentedControl::activated, this, [this](int segment) {
        // The segments act as push buttons, so the pressed one is unselected again before its
        // action runs.
        m_segments->setSelected(segment, false);
        if (segment == 0)
            openEditor(-1);
        else if (segment == 1)
            deleteSelected();
    });
    // Rows 0 and 1 are the defaults and cannot be deleted, so the segment is enabled from row 2
    // on; row -1, no selection, disables it as well.
    connect(m_table, &QListWidget::currentRowChanged, this,
            [this](int row) { m_segments->setSegmentEnabled(1, row > 1); });
    connect(m_table, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { openEditor(m_table->row(item)); });
    reload();
}

// The row order has to follow the index scheme of PrefTaskDisplayRules, since double click and
// delete use the row number as it is.
void PrefTaskDisplayHeaderDialog::reload()
{
    m_table->clear();
    m_table->addItem(tr("Default"));
    m_table->addItem(tr("Default") + QStringLiteral(" - ") + tr("Board"));
    for (const QVariantMap &option : userOptions())
        m_table->addItem(option.value(QStringLiteral("name")).toString());
}

void PrefTaskDisplayHeaderDialog::openEditor(int index)
{
    auto *editor = new PrefTaskDisplayDialog(index, this);
    // open() returns at once and the editor deletes itself when closed; m_editor is a QPointer, so
    // it turns null then instead of dangling.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &PrefTaskDisplayDialog::taskDisplayDidSave, this,
            &PrefTaskDisplayHeaderDialog::taskDisplayDidSave);
    m_editor = editor;
    editor->open();
}

void PrefTaskDisplayHeaderDialog::deleteSelected()
{
    const int row = m_table->currentRow();
    if (row < 2)
        return;
    QList<QVariantMap> options = userOptions();
    // The rows may be older than the stored list, so the position is checked against the list just
    // read. Row 2 removes entry 0.
    if (row - 2 >= options.size())
        return;
    options.removeAt(row - 2);
    writeUserOptions(options);
    reload();
    PrefUploads::uploadAppearance();
    m_segments->setSegmentEnabled(1, false);
    m_viewState.announceItemsRefresh();
}

// The upload has already been made by save(), so just the rows here and the task rows elsewhere
// need refreshing.
void PrefTaskDisplayHeaderDialog::taskDisplayDidSave()
{
    reload();
    m_viewState.announceItemsRefresh();
}

} // namespace jv
