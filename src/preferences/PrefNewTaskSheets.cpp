// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefNewTaskSheets.h"

#include "PrefRows.h"

#include "model/JVUser.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

// Provides two sheets of the New Task tab: a dialog for the contextual switches and the definition
// of the Add More check boxes. The dialog reads the stored switches once, when it is built, and
// from then on the boxes hold the state until Done writes them back. Clicks only mark the dialog
// as changed, so Cancel leaves the settings untouched. Add More has no dialog class here; it is
// described as rows bound to settings keys, which a `PrefSheet` presents. Both request an upload
// only after a change.
PrefContextualDialog::PrefContextualDialog(QWidget *parent)
    : QDialog(parent)
    , m_description(new QLabel(this))
    , m_list(new QCheckBox(tr("List"), this))
    , m_date(new QCheckBox(tr("Date"), this))
    , m_time(new QCheckBox(tr("Time"), this))
    , m_smartList(new QCheckBox(tr("Smart List"), this))
{
    setObjectName(QStringLiteral("PrefContextualDialog"));
    setWindowTitle(tr("Contextual"));
    setWindowModality(Qt::WindowModal);
    m_description->setObjectName(QStringLiteral("descriptionLabel"));
    m_description->setWordWrap(true);
    m_description->setText(
        tr("When these are checked, adding new task will follow where you're at rather than "
           "default settings. \n\nList: Current list or the first one will be automatically "
           "selected. Also included text will be added automatically.\n\nDate: Currently "
           "selected date will be automatically set as base date. (If turned off, 'Today' will "
           "be the base date. \n\nTime: If it's today and time has passed, next hour will be "
           "automatically selected.") +
        QStringLiteral("\n\n") +
        tr("Smart List: This option will add tags, priorities or included text automatically "
           "according to current list."));
    m_description->setMinimumWidth(420);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_description);
    const JVUser &user = JVUser::shared();
    const std::pair<QCheckBox *, SettingsKey> boxes[] = {
        {m_list, SettingsKey::v3NewTaskContextualList},
        {m_date, SettingsKey::v3NewTaskContextualDate},
        {m_time, SettingsKey::v3NewTaskContextualTime},
        {m_smartList, SettingsKey::v3NewTaskContextualListSmart},
    };
    // Matched to `boxes` by position, so the two arrays must keep the same order and length.
    const char *names[] = {"listButton", "dateButton", "timeButton", "smartListButton"};
    int n = 0;
    for (const auto &[box, key] : boxes) {
        box->setObjectName(QLatin1String(names[n++]));
        box->setChecked(user.boolValue(key));
        // `clicked` is not emitted by `setChecked`, so loading the stored state above does not
        // count as a change. A box clicked twice still does, although its value is back where it
        // was.
        connect(box, &QCheckBox::clicked, this, [this] { m_changed = true; });
        layout->addWidget(box);
    }
    auto *buttons = new QDialogButtonBox(this);
    m_cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_done = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setDefault(true);
    layout->addWidget(buttons);
    // Done goes through `doneButtonAction`, which saves before it accepts; connecting it straight
    // to `accept` would close the dialog without saving.
    connect(m_done, &QPushButton::clicked, this, &PrefContextualDialog::doneButtonAction);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Writes all four switches together, then uploads once. `saved` is emitted after the writes, so a
// receiver that reads the settings gets the new values. Without a click on any box the dialog just
// closes.
void PrefContextualDialog::doneButtonAction()
{
    if (m_changed) {
        JVUser &user = JVUser::shared();
        user.setValue(SettingsKey::v3NewTaskContextualList, m_list->isChecked());
        user.setValue(SettingsKey::v3NewTaskContextualDate, m_date->isChecked());
        user.setValue(SettingsKey::v3NewTaskContextualTime, m_time->isChecked());
        user.setValue(SettingsKey::v3NewTaskContextualListSmart, m_smartList->isChecked());
        PrefRows::uploadOthers();
        emit saved();
    }
    accept();
}

namespace PrefNewTaskSheets {

PrefSheetDefinition addMore()
{
    // A free function has no `tr` of its own, so this stands in for it with a fixed translation
    // context.
    const auto tr = [](const char *text) {
        return QCoreApplication::translate("PrefNewTaskSheets", text);
    };
    // Builds one check box row bound to a single key, stored as false when cleared and true when
    // checked. The text goes beside the box as `boxTitle`; no caption is set.
    const auto box = [](const char *name, const QString &title, SettingsKey key) {
        PrefRow row;
        row.name = QLatin1String(name);
        row.control = PrefControl::CheckBox;
        row.boxTitle = title;
        row.keys = {{key, {}}};
        row.values = {{false}, {true}};
        return row;
    };
    PrefSheetDefinition definition;
    definition.name = QStringLiteral("PrefAddMoreViewController");
    definition.title = tr("Add More");
    definition.rows = {box("firstCheck", tr("Clear Notes"), SettingsKey::addMoreClearNotes),
                       box("secondCheck", tr("Clear Subtasks"), SettingsKey::addMoreClearSubtasks),
                       box("thirdCheck", tr("Clear Others"), SettingsKey::addMoreClearOthers)};
    // Runs with whether anything was changed, so closing the sheet unchanged requests no upload.
    // It captures nothing and can therefore outlive this call.
    definition.done = [](bool changed) {
        if (changed)
            PrefRows::uploadOthers();
    };
    return definition;
}

} // namespace PrefNewTaskSheets

} // namespace jv
