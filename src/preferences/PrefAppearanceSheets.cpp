// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefAppearanceSheets.h"

#include "PrefAppServices.h"
#include "PrefReorder.h"
#include "PrefRows.h"

#include "itemstore/JVDB.h"
#include "model/JVUser.h"
#include "model/NotificationNames.h"
#include "platform/Defaults.h"
#include "platform/NotificationCenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// The icons live in this library's resources, initialised once before the first look-up.
static void initAltIcons()
{
    // The static initialiser runs once, however often this is called. The function stands outside
    // the namespace because Q_INIT_RESOURCE declares a global function and cannot be used inside
    // one.
    static const bool done = [] {
        Q_INIT_RESOURCE(alticons);
        return true;
    }();
    (void)done;
}

namespace jv {

namespace {

// Connects Cancel to reject() but leaves Done unconnected, since each sheet does something
// different there. Done is the default button, so Enter triggers it; without a `cancel` the row
// holds Done alone.
QHBoxLayout *buttonRow(QDialog *dialog, QPushButton *done, QPushButton *cancel = nullptr)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    if (cancel) {
        cancel->setObjectName(QStringLiteral("cancelButton"));
        QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
        row->addWidget(cancel);
    }
    done->setObjectName(QStringLiteral("doneButton"));
    done->setDefault(true);
    row->addWidget(done);
    return row;
}

// An empty list passes, so an empty stored array is a real choice and not a missing one. A single
// entry of another type, such as a string, a double or a bool, rejects the whole list.
bool isIntegerArray(const QVariant &value)
{
    if (value.typeId() != QMetaType::QVariantList)
        return false;
    for (const QVariant &entry : value.toList()) {
        const int type = entry.typeId();
        if (type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::UInt &&
            type != QMetaType::ULongLong)
            return false;
    }
    return true;
}

// Writes 64-bit integers, a type isIntegerArray() accepts when the value is read again.
QVariantList integersValue(const QList<int> &values)
{
    QVariantList list;
    for (const int value : values)
        list.append(qint64(value));
    return list;
}

} // namespace

// --- the bottom bar

const QList<int> &PrefBottomBarRules::codes()
{
    static const QList<int> list = {4, 0, 1, 2, 3, 5};
    return list;
}

// An empty array stays empty, so a bar with everything switched off does not turn back into all
// six buttons.
QList<int> PrefBottomBarRules::stored(const QVariant &value)
{
    if (!isIntegerArray(value))
        return {0, 1, 2, 3, 4, 5};
    QList<int> codes;
    for (const QVariant &entry : value.toList())
        codes.append(entry.toInt());
    return codes;
}

// Works on its own copy and touches only the codes whose state differs, so the others keep their
// places. With 0, 1, 2 stored, ticking Add and unticking Goals first appends 4 and then removes 0,
// leaving 1, 2, 4. If nothing differs the result equals the input, which Done uses to detect a
// change.
QList<int> PrefBottomBarRules::applied(QList<int> stored, const QList<Qt::CheckState> &checks)
{
    for (int i = 0; i < codes().size() && i < checks.size(); ++i) {
        const int code = codes().at(i);
        if (checks.at(i) == Qt::Unchecked && stored.contains(code))
            stored.removeOne(code);
        else if (checks.at(i) == Qt::Checked && !stored.contains(code))
            stored.append(code);
    }
    return stored;
}

PrefBottomBarDialog::PrefBottomBarDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PrefBottomBarDialog"));
    setWindowTitle(tr("Bottom Bar"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(tr("Bottom Bar"), this);
    title->setObjectName(QStringLiteral("titleLabel"));
    layout->addWidget(title);
    const char *titles[] = {"Add", "Goals", "Reports", "Today Page", "Next Page", "Settings"};
    const QList<int> stored =
        PrefBottomBarRules::stored(JVUser::shared().object(SettingsKey::bottomBarLists));
    // Box i has the title at i and the code at i, so both tables must keep the same order: box 0
    // is "Add" with code 4.
    for (int i = 0; i < 6; ++i) {
        auto *box = new QCheckBox(tr(titles[i]), this);
        box->setObjectName(QStringLiteral("check%1").arg(i));
        box->setChecked(stored.contains(PrefBottomBarRules::codes().at(i)));
        m_checks.append(box);
        layout->addWidget(box);
    }
    m_listInfo = new QCheckBox(tr("List Name"), this);
    m_listInfo->setObjectName(QStringLiteral("listInfoCheck"));
    // The setting says hidden while the box says shown, hence the negation here and the crossed
    // values on Done. An unset key reads as false and ticks the box.
    m_listInfo->setChecked(
        !Defaults::standard().boolForKey(settingsKeyName(SettingsKey::hideListNameBottomBar)));
    layout->addWidget(m_listInfo);
    auto *done = new QPushButton(tr("Done"), this);
    layout->addLayout(buttonRow(this, done, new QPushButton(tr("Cancel"), this)));
    connect(done, &QPushButton::clicked, this, &PrefBottomBarDialog::doneButtonAction);
}

void PrefBottomBarDialog::doneButtonAction()
{
    // The array is read again instead of being kept from the constructor, so the boxes are applied
    // to what is stored now.
    const QList<int> before =
        PrefBottomBarRules::stored(JVUser::shared().object(SettingsKey::bottomBarLists));
    QList<Qt::CheckState> states;
    for (QCheckBox *box : std::as_const(m_checks))
        states.append(box->checkState());
    const QList<int> after = PrefBottomBarRules::applied(before, states);
    Defaults &device = Defaults::standard();
    const QString hideKey = settingsKeyName(SettingsKey::hideListNameBottomBar);
    // This flag belongs to the device and is written only when box and setting disagree, so an
    // untouched box leaves the key as it was.
    const bool hidden = device.boolForKey(hideKey);
    bool listNameChanged = false;
    if (m_listInfo->checkState() == Qt::Checked && hidden) {
        device.setValue(hideKey, false);
        listNameChanged = true;
    } else if (m_listInfo->checkState() == Qt::Unchecked && !hidden) {
        device.setValue(hideKey, true);
        listNameChanged = true;
    }
    const bool arrayChanged = after != before;
    if (arrayChanged)
        JVUser::shared().setValue(SettingsKey::bottomBarLists, integersValue(after));
    // Both settings are written before this point, so one rebuild and one upload cover them
    // together.
    if (arrayChanged || listNameChanged) {
        PrefAppServices::shared().reloadMainWindowKeepingList(window());
        PrefUploads::uploadAppearance();
    }
    accept();
}

// --- the dock icon

QString PrefDockIcons::resource(int position)
{
    // Must come before the look-up below: with the resources unregistered, no alternate would be
    // found and every position would give the standard icon.
    initAltIcons();
    if (position >= 1 && position <= kAlternates) {
        const QString alternate = QStringLiteral(":/icons/AltIcon%1.svg").arg(position);
        if (QFile::exists(alternate))
            return alternate;
    }
    return QStringLiteral(":/icons/jorvane.svg");
}

QIcon PrefDockIcons::icon(int position)
{
    return QIcon(resource(position));
}

// A stored 24 or a negative number reads as 0, so the sheet always has an existing tile to mark.
int PrefDockIcons::stored()
{
    const qint64 value = Defaults::standard().integerForKey(settingsKeyName(SettingsKey::dockIcon));
    return value >= 1 && value <= kAlternates ? int(value) : 0;
}

void PrefDockIcons::choose(int position)
{
    Defaults &device = Defaults::standard();
    const QString key = settingsKeyName(SettingsKey::dockIcon);
    // Positions outside 1-23 are treated like 0, so this function never writes a value that
    // stored() would refuse.
    if (position <= 0 || position > kAlternates) {
        device.removeObjectForKey(key);
        PrefAppServices::shared().setApplicationIcon(QIcon());
        return;
    }
    device.setValue(key, qint64(position));
    PrefAppServices::shared().setApplicationIcon(icon(position));
}

// Row numbers and icon positions are the same thing in this sheet, which is why the items are
// added from 0 up, without gaps.
PrefDockIconDialog::PrefDockIconDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PrefDockIconDialog"));
    setWindowTitle(tr("Taskbar Icon"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    m_icons = new QListWidget(this);
    m_icons->setObjectName(QStringLiteral("dockIcons"));
    m_icons->setViewMode(QListView::IconMode);
    m_icons->setIconSize(QSize(64, 64));
    m_icons->setGridSize(QSize(84, 84));
    m_icons->setResizeMode(QListView::Adjust);
    m_icons->setMovement(QListView::Static);
    // Room for 6 by 4 tiles of 84 pixels, which fits the 24 positions 0-23, plus a margin: 528 by
    // 344.
    m_icons->setMinimumSize(6 * 84 + 24, 4 * 84 + 8);
    // The list's own selection is off; reload() marks the chosen icon instead, so the mark always
    // follows `m_current`.
    m_icons->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(m_icons);
    auto *done = new QPushButton(tr("Done"), this);
    layout->addLayout(buttonRow(this, done));
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    m_current = PrefDockIcons::stored();
    for (int position = 0; position <= PrefDockIcons::kAlternates; ++position)
        m_icons->addItem(new QListWidgetItem(PrefDockIcons::icon(position), QString()));
    connect(m_icons, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { select(m_icons->row(item)); });
    reload();
}

// Ignores a row outside the list. The choice is stored and applied before the marks are redrawn.
void PrefDockIconDialog::select(int position)
{
    if (position < 0 || position >= m_icons->count())
        return;
    PrefDockIcons::choose(position);
    m_current = position;
    reload();
}

void PrefDockIconDialog::reload()
{
    // The chosen icon is marked by a tile behind it.
    for (int position = 0; position < m_icons->count(); ++position) {
        QListWidgetItem *item = m_icons->item(position);
        // The empty brush removes the mark from the tile chosen before. The accessible text below
        // tells a screen reader the same, as the tiles have no titles.
        item->setBackground(position == m_current ? palette().brush(QPalette::Highlight)
                                                  : QBrush());
        item->setData(Qt::AccessibleTextRole, position == m_current ? tr("Chosen") : QString());
    }
}

// --- the task-detail order

QList<int> PrefTaskDetailRules::storedOrder(const QVariant &value)
{
    // A list of any other length is ignored as a whole. The fallback order is Notes, Quick
    // Actions, General, Subtasks.
    if (isIntegerArray(value) && value.toList().size() == 4) {
        QList<int> order;
        for (const QVariant &entry : value.toList())
            order.append(entry.toInt());
        return order;
    }
    return {0, 2, 1, 3};
}

// An absent value fails the conversion and gives 3, as does a number outside 0-5, so the result is
// always a valid pop-up position.
int PrefTaskDetailRules::rowsIndex(const QVariant &value)
{
    bool ok = false;
    const qint64 rows = value.toLongLong(&ok);
    return ok && rows >= 0 && rows <= 5 ? int(rows) : 3;
}

// An unknown number gives an empty title, and its row in the table is then blank.
QString PrefTaskDetailRules::sectionTitle(int section)
{
    switch (section) {
    case 0:
        return QObject::tr("Notes");
    case 1:
        return QObject::tr("General");
    case 2:
        return QObject::tr("Quick Actions");
    case 3:
        return QObject::tr("Subtasks");
    default:
        return {};
    }
}

// Fills the controls from the settings first and connects the pop-ups afterwards; the label and
// table are drawn last, once everything they use exists.
PrefTaskDetailDialog::PrefTaskDetailDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PrefTaskDetailDialog"));
    setWindowTitle(tr("Task Detail"));
    setWindowModality(Qt::WindowModal);
    JVUser &user = JVUser::shared();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Order"), this));
    m_table = new PrefReorderList(QStringLiteral("jorvane.taskDetailOrder"), this);
    m_table->setObjectName(QStringLiteral("taskDetailOrderTable"));
    // Four rows of 22 pixels plus 8 for the frame, 96 in all, one row for each section.
    m_table->setFixedHeight(4 * 22 + 8);
    layout->addWidget(m_table);
    m_order = PrefTaskDetailRules::storedOrder(user.object(SettingsKey::taskDetailOrder));
    // `rows` and `gap` refer to positions in `m_order`, since the table shows it row by row. The
    // order is changed in memory, redrawn and then stored whole, so the table and the setting
    // agree after each drop.
    connect(m_table, &PrefReorderList::rowsDropped, this, [this](const QList<int> &rows, int gap) {
        PrefReorder::move(m_order, rows, gap);
        m_changed = true;
        reloadTable();
        JVUser::shared().setValue(SettingsKey::taskDetailOrder, integersValue(m_order));
        JVUser::shared().defaults().synchronize();
    });
    auto *form = new QFormLayout;
    const QVariant vertical = user.object(SettingsKey::quickActionIsVertical);
    m_vertical = new QComboBox(this);
    m_vertical->setObjectName(QStringLiteral("quickActionButton"));
    m_vertical->addItems({tr("Horizontal"), tr("Vertical")});
    // Only a stored bool counts; a number 1 shows "Horizontal", just as
    // refreshQuickActionRowLabel() reads it.
    m_vertical->setCurrentIndex(vertical.typeId() == QMetaType::Bool && vertical.toBool() ? 1 : 0);
    form->addRow(PrefRows::caption(tr("Quick Actions")), m_vertical);
    m_rowsLabel = new QLabel(this);
    m_rows = new QComboBox(this);
    m_rows->setObjectName(QStringLiteral("quickActionRowButton"));
    for (int count = 0; count <= 5; ++count)
        m_rows->addItem(QString::number(count));
    m_rows->setCurrentIndex(
        PrefTaskDetailRules::rowsIndex(user.object(SettingsKey::quickActionRows)));
    form->addRow(m_rowsLabel, m_rows);
    layout->addLayout(form);
    auto *done = new QPushButton(tr("Done"), this);
    layout->addLayout(buttonRow(this, done));
    connect(done, &QPushButton::clicked, this, &PrefTaskDetailDialog::doneButtonAction);
    // activated() comes only from the user's choice, so setCurrentIndex() above writes nothing.
    // The value is stored before the label is refreshed, because the label reads it back from the
    // settings.
    connect(m_vertical, &QComboBox::activated, this, [this](int index) {
        JVUser::shared().setValue(SettingsKey::quickActionIsVertical, index != 0);
        m_changed = true;
        refreshQuickActionRowLabel();
    });
    connect(m_rows, &QComboBox::activated, this, [this](int index) {
        JVUser::shared().setValue(SettingsKey::quickActionRows, qint64(index));
        m_changed = true;
    });
    refreshQuickActionRowLabel();
    reloadTable();
}

// Row i shows the title of `m_order` at i; the drop handler depends on this.
void PrefTaskDetailDialog::reloadTable()
{
    m_table->clear();
    for (const int section : std::as_const(m_order))
        m_table->addItem(PrefTaskDetailRules::sectionTitle(section));
}

// The same number counts columns when the strip is vertical and rows when it is horizontal, so
// only the wording changes.
void PrefTaskDetailDialog::refreshQuickActionRowLabel()
{
    const QVariant vertical = JVUser::shared().object(SettingsKey::quickActionIsVertical);
    const bool columns = vertical.typeId() == QMetaType::Bool && vertical.toBool();
    m_rowsLabel->setText(tr("Quick Actions") + QStringLiteral(" - ") +
                         (columns ? tr("Columns") : tr("Rows")) + QLatin1Char(':'));
}

void PrefTaskDetailDialog::doneButtonAction()
{
    // The values themselves were stored as they were chosen; what remains is to tell the rest of
    // the program, once for all changes. The flag is never reset, so going back to the old choice
    // still announces.
    if (m_changed) {
        PrefUploads::uploadAppearance();
        NotificationCenter &center = NotificationCenter::defaultCenter();
        center.post(QString(NotificationNames::MoveToToday));
        center.post(QString(NotificationNames::ItemDetailOrderChanged));
        JVDB::shared().refreshData();
    }
    accept();
}

} // namespace jv
