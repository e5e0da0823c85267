// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefEditQuickActionDialog.h"

#include "PrefEditActionDialog.h"
#include "StepRows.h"

#include "actions/JVQuickAction.h"
#include "actions/QuickActionValues.h"
#include "platform/DateConversion.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

// Edits one quick action, kept as a map in m_quickAction that the dialog changes in place. Adding,
// changing or deleting a step and toggling the check box write to the map first and then redraw
// the widgets from it, so the map and not the widgets holds the state. The title is the exception:
// it stays in its line edit until Done copies it into the map. A caller reads quickAction and
// needSave when quickActionFinished arrives.
PrefEditQuickActionDialog::PrefEditQuickActionDialog(int currentIndex,
                                                     const QVariantMap &quickAction,
                                                     QWidget *parent)
    : QDialog(parent)
    , m_currentIndex(currentIndex)
    , m_quickAction(quickAction)
{
    setObjectName(QStringLiteral("PrefEditQuickActionDialog"));
    setWindowTitle(tr("Quick Action"));
    setWindowModality(Qt::WindowModal);
    // The map decides this, not m_currentIndex: a map with any entry is kept as it came, even if
    // it has no identifier.
    if (m_quickAction.isEmpty())
        m_quickAction = {{QStringLiteral("identifier"), newUuidString()},
                         {QStringLiteral("actions"), QVariantList()}};

    auto *layout = new QVBoxLayout(this);
    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("titleTextField"));
    layout->addWidget(m_title);
    m_table = new QListWidget(this);
    m_table->setObjectName(QStringLiteral("stepTable"));
    layout->addWidget(m_table);
    auto *buttons = new QHBoxLayout;
    m_add = new QPushButton(tr("Add"), this);
    m_add->setObjectName(QStringLiteral("addStepButton"));
    m_delete = new QPushButton(tr("Delete"), this);
    m_edit = new QPushButton(tr("Edit"), this);
    buttons->addWidget(m_add);
    buttons->addWidget(m_delete);
    buttons->addWidget(m_edit);
    buttons->addStretch();
    m_deselect = new QCheckBox(
        tr("Deselect") + QStringLiteral(" (") + tr("End") + QStringLiteral(")"), this);
    buttons->addWidget(m_deselect);
    layout->addLayout(buttons);
    auto *box = new QDialogButtonBox(this);
    QPushButton *cancel = box->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton *done = box->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    done->setObjectName(QStringLiteral("quickActionDoneButton"));
    layout->addWidget(box);
    resize(460, 360);

    const QVariant title = m_quickAction.value(QStringLiteral("title"));
    // A title of another type is not shown. The field then stays empty, and Done removes that
    // entry if there are steps.
    if (title.typeId() == QMetaType::QString)
        m_title->setText(title.toString());

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(done, &QPushButton::clicked, this, &PrefEditQuickActionDialog::editQuickActionDone);
    connect(m_add, &QPushButton::clicked, this, [this] { openStepEditor(-1); });
    connect(m_edit, &QPushButton::clicked, this, [this] {
        // Qt keeps the current row apart from the selection, so a row can be current with nothing
        // selected.
        if (!m_table->selectedItems().isEmpty())
            openStepEditor(m_table->currentRow());
    });
    connect(m_table, &QListWidget::itemDoubleClicked, this, [this] {
        if (!m_table->selectedItems().isEmpty())
            openStepEditor(m_table->currentRow());
    });
    connect(m_delete, &QPushButton::clicked, this, &PrefEditQuickActionDialog::deleteSelectedStep);
    // clicked comes from the user, while toggled would also fire on the setChecked in
    // refreshControls and flip the map again.
    connect(m_deselect, &QCheckBox::clicked, this, &PrefEditQuickActionDialog::toggleDeselect);
    connect(m_table, &QListWidget::itemSelectionChanged, this,
            &PrefEditQuickActionDialog::refreshControls);
    // Has to come last, as it fills the table and sets the state of the buttons, title and check
    // box created above.
    reload();
}

// A step list that stepsOf cannot deliver counts as empty, so callers need no separate check.
QList<QVariantMap> PrefEditQuickActionDialog::steps() const
{
    return QuickActionValues::stepsOf(m_quickAction, "actions").value_or(QList<QVariantMap>());
}

void PrefEditQuickActionDialog::reload()
{
    m_table->clear();
    for (const QVariantMap &step : steps())
        m_table->addItem(JVQuickAction::actionDescription(step, false, nullptr).fullText);
    // Clearing the table dropped the selection, so Edit and Delete go off until a row is picked
    // again. The placeholder and the Add button depend on the steps as well.
    refreshControls();
}

void PrefEditQuickActionDialog::refreshControls()
{
    const bool selected = !m_table->selectedItems().isEmpty();
    m_delete->setEnabled(selected);
    m_edit->setEnabled(selected);
    m_add->setEnabled(StepRows::canAddStep(m_quickAction));
    const QString description =
        JVQuickAction::actionsDescription(m_quickAction, false, nullptr).fullText;
    m_title->setPlaceholderText(description.isEmpty() ? tr("Automatic") : description);
    m_deselect->setChecked(QuickActionValues::boolOf(m_quickAction, "deselect").value_or(false));
}

PrefEditActionDialog *PrefEditQuickActionDialog::openStepEditor(int row)
{
    const QList<QVariantMap> current = steps();
    // A row outside the list means a new step: with three steps, row 2 edits the last one, while 3
    // and -1 both add.
    const int index = row >= 0 && row < current.size() ? row : -1;
    auto *editor = new PrefEditActionDialog(current, index, false, this);
    // The editor deletes itself once closed, so the returned pointer must not be kept beyond that.
    // open() returns at once and the result arrives through the signal.
    editor->setAttribute(Qt::WA_DeleteOnClose);
    connect(editor, &PrefEditActionDialog::stepsFinished, this,
            [this](PrefEditActionDialog *finished) {
                if (!finished->needSave())
                    return;
                // The editor worked on its own list of all the steps, so the whole list is
                // replaced, not just one entry.
                QVariantList list;
                for (const QVariantMap &step : finished->currentActions())
                    list.append(step);
                m_quickAction.insert(QStringLiteral("actions"), list);
                m_needSave = true;
                reload();
            });
    editor->open();
    return editor;
}

void PrefEditQuickActionDialog::deleteSelectedStep()
{
    QList<QVariantMap> current = steps();
    const int row = m_table->currentRow();
    // Checks the row against the list read from the map, since that is what removeAt works on.
    if (m_table->selectedItems().isEmpty() || row < 0 || row >= current.size())
        return;
    current.removeAt(row);
    QVariantList list;
    for (const QVariantMap &step : current)
        list.append(step);
    m_quickAction.insert(QStringLiteral("actions"), list);
    m_needSave = true;
    reload();
}

void PrefEditQuickActionDialog::toggleDeselect()
{
    // Off is stored as a missing key, not as false. The new state comes from the map, and
    // refreshControls then sets the box to match.
    if (QuickActionValues::boolOf(m_quickAction, "deselect").value_or(false))
        m_quickAction.remove(QStringLiteral("deselect"));
    else
        m_quickAction.insert(QStringLiteral("deselect"), true);
    m_needSave = true;
    refreshControls();
}

void PrefEditQuickActionDialog::editQuickActionDone()
{
    if (!steps().isEmpty()) {
        // With steps present Done asks for a save even if nothing was edited.
        m_needSave = true;
        if (m_title->text().isEmpty())
            m_quickAction.remove(QStringLiteral("title"));
        else
            m_quickAction.insert(QStringLiteral("title"), m_title->text());
    } else {
        // Overrides a true left by earlier edits: deleting the last step sets needSave, and Done
        // then turns it off again.
        m_needSave = false;
    }
    // Emitted before accept so that directly connected receivers read the result while the dialog
    // is still open.
    emit quickActionFinished(this);
    accept();
}

} // namespace jv
