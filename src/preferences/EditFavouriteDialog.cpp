// SPDX-License-Identifier: GPL-3.0-or-later

#include "EditFavouriteDialog.h"

#include "PrefReorder.h"

#include "itemstore/JVDB.h"
#include "itemstore/SyncWriterServices.h"
#include "lists/ListIconImages.h"
#include "lists/SelectIconDialog.h"
#include "model/ColorUtils.h"
#include "model/Favourites.h"
#include "model/JVUser.h"
#include "model/JVUserValues.h"
#include "model/SettingsKeys.h"
#include "model/VariantLists.h"
#include "platform/DateConversion.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace jv {

// Edits the favourites on a working copy, m_favs, whose order is the order of the table rows. The
// form on the right either adds a record or, while m_editingIndex points at a row, replaces that
// one; reload() then rebuilds the table from the copy. The type chosen in the form decides which
// fields show and which of them go into the record. m_changed collects whether anything happened,
// and the copy is written to JVUser only when the dialog closes, whichever way it is closed.
EditFavouriteDialog::EditFavouriteDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EditFavouriteDialog"));
    setWindowTitle(tr("Edit Favorites"));
    setWindowModality(Qt::WindowModal);
    m_favs = Favourites::favoriteItems();
    m_currentColor = palette().color(QPalette::Highlight);

    auto *layout = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    m_table = new PrefReorderList(kDragType, this);
    m_table->setObjectName(QStringLiteral("favouritesTable"));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // An edit belongs to the row that was selected when it began, so another selection ends it and
    // the next save adds a record. The connection is to the table's present selection model;
    // giving the table another model would replace that object and lose this link.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        leaveEditMode();
        updateSegments();
    });
    left->addWidget(m_table);
    auto *segments = new QHBoxLayout;
    m_editSegment = new QPushButton(tr("Edit"), this);
    m_deleteSegment = new QPushButton(tr("Delete"), this);
    segments->addWidget(m_editSegment);
    segments->addWidget(m_deleteSegment);
    segments->addStretch();
    left->addLayout(segments);
    layout->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    auto *form = new QFormLayout;
    m_title = new QLineEdit(this);
    m_title->setPlaceholderText(tr("Title"));
    form->addRow(tr("Title") + QStringLiteral(":"), m_title);
    m_type = new QComboBox(this);
    m_type->setObjectName(QStringLiteral("typePopUpButton"));
    m_type->addItems(FavouriteEditing::kindTitles());
    form->addRow(tr("Type") + QStringLiteral(":"), m_type);
    m_icon = new QToolButton(this);
    m_icon->setIconSize(QSize(20, 20));
    m_color = new QPushButton(tr("Color"), this);
    auto *looks = new QHBoxLayout;
    looks->addWidget(m_icon);
    looks->addWidget(m_color);
    looks->addStretch();
    form->addRow(tr("Icon") + QStringLiteral(":"), looks);
    // The label is kept because the row's field is a layout, and refreshTypeViews() has to hide
    // the label along with the two buttons.
    m_iconLabel = form->labelForField(looks);
    right->addLayout(form);

    m_openListView = new QWidget(this);
    auto *openList = new QFormLayout(m_openListView);
    openList->setContentsMargins(0, 0, 0, 0);
    m_list = new QComboBox(m_openListView);
    m_list->setObjectName(QStringLiteral("listPopUpButton"));
    // m_lists and the combo box grow together, so item i of the box is m_lists[i]. Lists without
    // an identifier or title are left out of both, which is why saveEditedFavorite() may
    // dereference the identifier unchecked.
    for (const List &list : JVDB::shared().listsArray()) {
        if (list.identifier && list.title) {
            m_lists.append(list);
            m_list->addItem(*list.title);
        }
    }
    m_view = new QComboBox(m_openListView);
    m_view->setObjectName(QStringLiteral("viewPopUpButton"));
    m_view->addItems(FavouriteEditing::viewTitles());
    openList->addRow(tr("List") + QStringLiteral(":"), m_list);
    openList->addRow(tr("View") + QStringLiteral(":"), m_view);
    right->addWidget(m_openListView);

    m_newTaskView = new QWidget(this);
    auto *newTask = new QFormLayout(m_newTaskView);
    newTask->setContentsMargins(0, 0, 0, 0);
    m_remindersList = new QComboBox(m_newTaskView);
    // "None" takes item 0, so item n of this box stands for m_listCalendars[n - 1]; both the
    // loading and the saving of a record count on this shift.
    m_remindersList->addItem(tr("None"));
    JVDB &store = JVDB::shared();
    const QList<calstore::Calendar> all =
        store.getAllRemindersLists().value_or(QList<calstore::Calendar>());
    // When no selection of reminders lists is stored, all of them count as selected.
    const QList<calstore::Calendar> shown =
        store.selectedRemindersLists().value_or(CalendarSelection::all()).resolve(all);
    const QMap<QString, QString> &map = store.calendarMaps().calendarIdentifiers;
    // The outer loop sets the order of the items. An identifier that has no calendar in the map,
    // or whose calendar is not among the shown ones, adds no item.
    for (const QString &identifier : store.refreshListOrder()) {
        if (!map.contains(identifier))
            continue;
        for (const calstore::Calendar &calendar : shown) {
            if (calendar.calendarIdentifier == map.value(identifier)) {
                m_listCalendars << calendar.calendarIdentifier;
                m_remindersList->addItem(calendar.title);
                break;
            }
        }
    }
    m_taskDetail = new QPushButton(tr("Task Detail"), m_newTaskView);
    m_actions = new QComboBox(m_newTaskView);
    m_actions->addItems(FavouriteEditing::actionTitles());
    newTask->addRow(tr("List") + QStringLiteral(":"), m_remindersList);
    newTask->addRow(QString(), m_taskDetail);
    newTask->addRow(tr("Action") + QStringLiteral(":"), m_actions);
    right->addWidget(m_newTaskView);

    m_addEdit = new QPushButton(tr("Add"), this);
    m_addEdit->setObjectName(QStringLiteral("addEditButton"));
    right->addWidget(m_addEdit, 0, Qt::AlignRight);
    right->addStretch();
    auto *close = new QPushButton(tr("Close"), this);
    close->setObjectName(QStringLiteral("closeButton"));
    right->addWidget(close, 0, Qt::AlignRight);
    layout->addLayout(right, 1);
    resize(620, 380);

    // The activated signal comes only from a choice by the user. With currentIndexChanged, the
    // setCurrentIndex() call in editSelected() would also apply the defaults and could replace the
    // title and icon of the record being loaded.
    connect(m_type, &QComboBox::activated, this, &EditFavouriteDialog::applyTypeDefaults);
    connect(m_editSegment, &QPushButton::clicked, this, &EditFavouriteDialog::editSelected);
    connect(m_deleteSegment, &QPushButton::clicked, this, &EditFavouriteDialog::deleteSelected);
    connect(m_addEdit, &QPushButton::clicked, this, &EditFavouriteDialog::saveEditedFavorite);
    connect(close, &QPushButton::clicked, this, &EditFavouriteDialog::saveFavoritesAndClose);
    connect(m_table, &PrefReorderList::rowsDropped, this, &EditFavouriteDialog::moveRows);
    connect(m_taskDetail, &QPushButton::clicked, this, &EditFavouriteDialog::openTaskPreset);
    connect(m_icon, &QToolButton::clicked, this, [this] {
        auto *picker = new SelectIconDialog(m_currentColor, true, this);
        picker->setAttribute(Qt::WA_DeleteOnClose);
        connect(picker, &SelectIconDialog::finished, this,
                [this](SelectIconDialog *chosen) { setIcon(chosen->selectedIcon()); });
        picker->open();
    });
    connect(m_color, &QPushButton::clicked, this, [this] {
        auto *dialog = new QColorDialog(m_currentColor, this);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        connect(dialog, &QColorDialog::colorSelected, this, &EditFavouriteDialog::setColor);
        dialog->open();
    });
    reload();
    refreshTypeViews();
    refreshIconImage();
}

// Row n of the table must show m_favs[n], as editing and deleting use the row number as an index.
// An identifier that no list has any more gives the subtitle an empty list title.
void EditFavouriteDialog::reload()
{
    QStringList titles;
    QStringList subtitles;
    for (const QVariantMap &favourite : m_favs) {
        titles << favourite.value(QStringLiteral("title")).toString();
        const QString identifier = favourite.value(QStringLiteral("identifier")).toString();
        const List *list = identifier.isEmpty() ? nullptr : listWithIdentifier(identifier);
        subtitles << FavouriteEditing::subtitle(favourite,
                                                list && list->title ? *list->title : QString());
    }
    m_table->setRows(titles, subtitles);
    updateSegments();
}

// A list without an identifier never matches, not even an empty text, because an empty optional
// differs from every string.
const List *EditFavouriteDialog::listWithIdentifier(const QString &identifier) const
{
    for (const List &list : JVDB::shared().listsArray()) {
        if (list.identifier == identifier)
            return &list;
    }
    return nullptr;
}

// In single selection mode the current row is also selected, so a change of row passes through the
// selection handler and ends a running edit.
void EditFavouriteDialog::selectRow(int row)
{
    m_table->setCurrentIndex(m_table->model()->index(row, 0));
}

// The last favourite cannot be deleted: with one record left the button stays disabled even when
// its row is selected. This has to run after each change of m_favs, which reload() takes care of.
void EditFavouriteDialog::updateSegments()
{
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    m_editSegment->setEnabled(!selected.isEmpty());
    m_deleteSegment->setEnabled(!selected.isEmpty() && m_favs.size() != 1);
}

// Index -1 makes the next save append a record. The texts and choices in the form are left as they
// are.
void EditFavouriteDialog::leaveEditMode()
{
    m_editingIndex = -1;
    m_addEdit->setText(tr("Add"));
}

// Kind 0 shows the list and view fields. Kind 1 shows the icon, the colour and the reminder
// fields. Other kinds show the icon and colour only, with the three reminder fields hidden one by
// one inside their visible container.
void EditFavouriteDialog::refreshTypeViews()
{
    const int kind = m_type->currentIndex();
    m_openListView->setVisible(kind == 0);
    // An open-list favourite takes its icon and colour from its list.
    for (QWidget *widget : std::initializer_list<QWidget *>{m_icon, m_color, m_iconLabel}) {
        if (widget)
            widget->setVisible(kind != 0);
    }
    m_newTaskView->setVisible(kind != 0);
    for (QWidget *widget :
         std::initializer_list<QWidget *>{m_remindersList, m_taskDetail, m_actions})
        widget->setVisible(kind == 1);
}

void EditFavouriteDialog::refreshIconImage()
{
    // Icons 19 and 20 are drawn without the chosen colour. Numbers below 200 get size 18 and the
    // others 16, so icon 250 is drawn at 16.
    const bool plain = m_currentIcon == 19 || m_currentIcon == 20;
    m_icon->setIcon(QIcon(ListIconImages::pixmap(
        m_currentIcon, plain ? std::nullopt : std::optional<QColor>(m_currentColor),
        m_currentIcon < 200 ? 18 : 16)));
}

void EditFavouriteDialog::setIcon(int icon)
{
    m_currentIcon = icon;
    refreshIconImage();
}

void EditFavouriteDialog::setColor(const QColor &color)
{
    if (!color.isValid() || color == m_currentColor)
        return;
    m_currentColor = color;
    refreshIconImage();
}

// The strings wait in the form's state here; they get into a record only when saveEditedFavorite()
// builds one of kind 1 or above.
void EditFavouriteDialog::setInputParameters(const QVariantMap &strings)
{
    m_inputParameters = strings;
    m_changed = true;
}

void EditFavouriteDialog::applyTypeDefaults()
{
    refreshTypeViews();
    // The result depends on the title and icon now in the form, so both are passed in and both are
    // taken back.
    const FavouriteEditing::TitleAndIcon result = FavouriteEditing::applyTypeDefaults(
        m_type->currentIndex(), {m_title->text(), m_currentIcon});
    m_title->setText(result.title);
    if (result.icon != m_currentIcon)
        setIcon(result.icon);
}

void EditFavouriteDialog::editSelected()
{
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    if (selected.isEmpty() || selected.first().row() >= m_favs.size())
        return;
    const int row = selected.first().row();
    const QVariantMap record = m_favs.at(row);
    m_editingIndex = row;
    m_title->setText(record.value(QStringLiteral("title")).toString());
    const std::optional<qint64> type = SettingsValue::integer(record.value(QStringLiteral("type")));
    // Types 1 to 7 are used as combo box items directly; a missing type or one out of range, such
    // as 9, is treated as 0, an open-list favourite.
    const int kind = type && *type >= 1 && *type <= 7 ? int(*type) : 0;
    m_type->setCurrentIndex(kind);
    refreshTypeViews();
    if (kind == 0) {
        const QString identifier = record.value(QStringLiteral("identifier")).toString();
        for (int i = 0; i < m_lists.size(); ++i) {
            if (m_lists.at(i).identifier == identifier)
                m_list->setCurrentIndex(i);
        }
        // A view value that matches no item leaves the box at its present choice.
        if (const std::optional<int> item =
                FavouriteEditing::itemOfView(record.value(QStringLiteral("view"))))
            m_view->setCurrentIndex(*item);
    } else {
        // The members are set directly, not through setIcon() and setColor(), so that the button
        // is redrawn once after both are known. A record without an icon or colour keeps the
        // form's present one.
        if (const auto icon = SettingsValue::integer(record.value(QStringLiteral("icon"))))
            m_currentIcon = int(*icon);
        const QVariant hash = record.value(QStringLiteral("colorHash"));
        if (SettingsValue::isText(hash))
            m_currentColor = colorFromHex(hash.toString());
        refreshIconImage();
        if (kind == 1) {
            const QVariant parameters = record.value(QStringLiteral("inputParameters"));
            if (SettingsValue::isMap(parameters))
                m_inputParameters = parameters.toMap();
            m_actions->setCurrentIndex(FavouriteEditing::actionItem(m_inputParameters));
            int item = 0;
            const QString listIdentifier =
                m_inputParameters.value(QStringLiteral("listJVIdentifier")).toString();
            const QString listTitle = m_inputParameters.value(QStringLiteral("list")).toString();
            std::optional<calstore::Calendar> calendar;
            // The identifier has priority; the list title is looked up only in presets that carry
            // no identifier.
            if (!listIdentifier.isEmpty())
                calendar = JVDB::shared().calendarForListIdentifier(listIdentifier);
            else if (!listTitle.isEmpty())
                calendar = JVDB::shared().remindersCalendarWithTitle(listTitle);
            // A calendar at index 2 of m_listCalendars selects item 3. One that is not offered
            // gives -1 + 1 = 0, which is "None".
            if (calendar)
                item = int(m_listCalendars.indexOf(calendar->calendarIdentifier)) + 1;
            m_remindersList->setCurrentIndex(item);
        }
    }
    m_addEdit->setText(tr("Edit"));
}

void EditFavouriteDialog::deleteSelected()
{
    const QModelIndexList selected = m_table->selectionModel()->selectedRows();
    // This repeats the condition of the button, so at least one record remains however the method
    // is called.
    if (m_favs.size() < 2 || selected.isEmpty() || selected.first().row() >= m_favs.size())
        return;
    m_favs.removeAt(selected.first().row());
    m_changed = true;
    reload();
    // Removing a record shifts the rows after it, so an index kept from a running edit could point
    // at another favourite.
    leaveEditMode();
}

void EditFavouriteDialog::saveEditedFavorite()
{
    // Saving with an empty title drops the edit and changes no record. Since a successful save
    // clears the title, a second click right after it adds no duplicate.
    if (m_title->text().isEmpty()) {
        leaveEditMode();
        return;
    }
    FavouriteEditing::Form form;
    form.title = m_title->text();
    form.kind = m_type->currentIndex();
    const List *list = nullptr;
    if (form.kind == 0) {
        const int item = m_list->currentIndex();
        if (item < 0 || item >= m_lists.size())
            return;
        form.listIdentifier = *m_lists.at(item).identifier;
        form.viewItem = m_view->currentIndex();
        list = &m_lists.at(item);
    } else {
        if (form.kind == 1) {
            const int item = m_remindersList->currentIndex();
            // This covers "None" and also -1, a box without a current item. For a real item the
            // calendar is turned back into the list identifier, which is what the preset stores.
            if (item <= 0) {
                m_inputParameters.remove(QStringLiteral("listJVIdentifier"));
            } else if (const auto identifier = JVDB::shared().listIdentifierForCalendarIdentifier(
                           m_listCalendars.value(item - 1))) {
                m_inputParameters.insert(QStringLiteral("listJVIdentifier"), *identifier);
            }
            // An action with an empty type is stored as a missing key, not as an empty text.
            const QString type = FavouriteEditing::actionType(m_actions->currentIndex());
            if (type.isEmpty())
                m_inputParameters.remove(QStringLiteral("type"));
            else
                m_inputParameters.insert(QStringLiteral("type"), type);
        }
        form.icon = m_currentIcon;
        form.color = m_currentColor;
        form.inputParameters = m_inputParameters;
    }
    const bool editing = m_editingIndex >= 0 && m_editingIndex < m_favs.size();
    // A new favourite gets a fresh identifier, while an edited one keeps its own as long as that
    // is text, so it remains the same favourite under new contents.
    QString favID = newUuidString();
    if (editing) {
        const QVariant old = m_favs.at(m_editingIndex).value(QStringLiteral("favID"));
        if (SettingsValue::isText(old))
            favID = old.toString();
    }
    const QVariantMap record = FavouriteEditing::record(form, list, favID);
    // The old record is replaced whole and in place, so its position in the list stays the same.
    if (editing)
        m_favs[m_editingIndex] = record;
    else
        m_favs.append(record);
    leaveEditMode();
    reload();
    m_title->clear();
    m_changed = true;
}

// The drop only reports row numbers; the order is changed in m_favs and the table is then rebuilt
// from it, which keeps rows and records in step.
void EditFavouriteDialog::moveRows(const QList<int> &sources, int dropRow)
{
    FavouriteEditing::moveRows(m_favs, sources, dropRow);
    m_changed = true;
    reload();
}

void EditFavouriteDialog::openTaskPreset()
{
    // A small form for the preset's text fields.
    auto *sheet = new QDialog(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setWindowTitle(tr("Task Detail"));
    const QVariantMap typed = Favourites::newTaskPresetDictionary(m_inputParameters);
    auto *form = new QFormLayout(sheet);
    auto *title = new QLineEdit(typed.value(QStringLiteral("taskTitle")).toString(), sheet);
    auto *notes = new QPlainTextEdit(typed.value(QStringLiteral("notes")).toString(), sheet);
    notes->setFixedHeight(60);
    auto *subtasks = new QPlainTextEdit(
        typed.value(QStringLiteral("subtasks")).toStringList().join(QLatin1Char('\n')), sheet);
    subtasks->setFixedHeight(60);
    auto *priority = new QSpinBox(sheet);
    priority->setRange(0, 9);
    priority->setValue(typed.value(QStringLiteral("priority")).toInt());
    form->addRow(tr("Title") + QStringLiteral(":"), title);
    form->addRow(tr("Notes") + QStringLiteral(":"), notes);
    form->addRow(tr("Subtasks") + QStringLiteral(":"), subtasks);
    form->addRow(tr("Priority") + QStringLiteral(":"), priority);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, sheet);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, sheet, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, sheet, &QDialog::reject);
    // The sheet is deleted on close, but that deletion is deferred to the event loop, so its
    // fields can still be read here. Cancel does not reach this code and leaves the parameters
    // alone.
    connect(sheet, &QDialog::accepted, this, [this, title, notes, subtasks, priority, typed] {
        QVariantMap result = typed;
        result.insert(QStringLiteral("taskTitle"), title->text());
        result.insert(QStringLiteral("notes"), notes->toPlainText());
        // Each line that is not empty is one subtask: "a", an empty line and "b" give two. With no
        // lines left the key is removed.
        QStringList lines = subtasks->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (lines.isEmpty())
            result.remove(QStringLiteral("subtasks"));
        else
            result.insert(QStringLiteral("subtasks"), lines);
        result.insert(QStringLiteral("priority"), qint64(priority->value()));
        QVariantMap strings = Favourites::newTaskPresetStrings(result);
        // Keys the form does not show stay as they were.
        for (auto it = m_inputParameters.begin(); it != m_inputParameters.end(); ++it) {
            // Subtasks are the exception to carrying old keys over: their absence means that the
            // user emptied the field, and copying the old value would bring them back.
            if (!strings.contains(it.key()) && it.key() != QStringLiteral("subtasks"))
                strings.insert(it.key(), it.value());
        }
        setInputParameters(strings);
    });
    sheet->open();
}

void EditFavouriteDialog::saveFavoritesAndClose()
{
    // Text still in the form that was not added with the button is not stored. The new value is
    // set before the upload and before the signal, so a receiver that reads JVUser finds the new
    // favourites.
    if (m_changed) {
        JVUser::shared().setValue(SettingsKey::jvFavs, toVariantList(m_favs));
        if (JVUser::shared().boolValue(SettingsKey::v3AutoSync)) {
            JVDB::shared().saveLists();
            SyncWriterServices::shared().uploadLists();
        }
        emit favouritesChanged();
    }
    // The base class is named on purpose: a plain reject() would call the override below, which
    // calls this method again without end.
    QDialog::reject();
}

// QDialog also calls this when the window is closed from its title bar, so that way out stores the
// changes too.
void EditFavouriteDialog::reject()
{
    // Escape closes like Close: there is no cancel.
    saveFavoritesAndClose();
}

} // namespace jv
