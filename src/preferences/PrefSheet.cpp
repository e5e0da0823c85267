// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefSheet.h"

#include "PrefForm.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace jv {

// Builds a sheet from a definition and turns its closing into the definition's callbacks. The rows
// go to a PrefForm that writes on Done, so both buttons decide the fate of the choices made in it.
// Done lets the form write, hands the result to the done callback and accepts. Cancel and Escape
// meet in the rejected signal, whose one handler runs the cancelled callback. The constructor
// reads m_definition throughout, because its parameter has been moved from.
PrefSheet::PrefSheet(PrefSheetDefinition definition, QWidget *parent)
    : QDialog(parent)
    , m_definition(std::move(definition))
{
    setObjectName(m_definition.name);
    setWindowTitle(m_definition.title);
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(m_definition.title, this);
    heading->setObjectName(QStringLiteral("titleLabel"));
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    layout->addWidget(heading);
    if (!m_definition.description.isEmpty()) {
        auto *description = new QLabel(m_definition.description, this);
        description->setObjectName(QStringLiteral("descLabel"));
        description->setWordWrap(true);
        layout->addWidget(description);
    }
    m_form = new PrefForm(m_definition.rows, PrefForm::Writes::OnDone, this);
    layout->addWidget(m_form);
    layout->addStretch();
    auto *buttons = new QDialogButtonBox(this);
    m_cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_done = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    m_done->setObjectName(QStringLiteral("doneButton"));
    m_done->setDefault(true);
    layout->addWidget(buttons);
    connect(m_done, &QPushButton::clicked, this, &PrefSheet::doneButtonAction);
    connect(m_cancel, &QPushButton::clicked, this, &PrefSheet::cancelButtonAction);
    // Escape cancels as the button does.
    connect(this, &QDialog::rejected, this, [this] {
        if (m_definition.cancelled)
            m_definition.cancelled();
    });
}

void PrefSheet::doneButtonAction()
{
    // The write comes first, so the callback can work on the new stored values and learn whether
    // any changed.
    const bool changed = m_form->writeChanged();
    if (m_definition.done)
        m_definition.done(changed);
    accept();
}

void PrefSheet::cancelButtonAction()
{
    // Running the cancelled callback here too would run it twice, as reject() already emits
    // rejected.
    reject();
}

} // namespace jv
