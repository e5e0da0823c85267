// SPDX-License-Identifier: GPL-3.0-or-later

#include "PrefForm.h"

#include "PrefRows.h"

#include "lists/SegmentedControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>

namespace jv {

// Builds a form from a list of row descriptions and moves values between the controls and the
// preferences through PrefRows. The position in m_rows is the key everywhere: m_controls has the
// same order, and the signal handlers capture that number. Each control's state is reduced to one
// int by index and set from one by setIndex. Depending on m_writes, a user change is stored at
// once, or the owner calls writeChanged to store the rows together.
PrefForm::PrefForm(QList<PrefRow> rows, Writes writes, QWidget *parent)
    : QWidget(parent)
    , m_rows(std::move(rows))
    , m_writes(writes)
    , m_layout(new QFormLayout(this))
{
    m_layout->setLabelAlignment(Qt::AlignRight);
    m_layout->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    QString section;
    for (int row = 0; row < m_rows.size(); ++row) {
        const PrefRow &pref = m_rows.at(row);
        // Compares with the row just before only: sections A, A, B give two headings, while A,
        // empty, A gives the heading A twice.
        if (!pref.section.isEmpty() && pref.section != section) {
            auto *heading = new QLabel(pref.section, this);
            QFont font = heading->font();
            font.setBold(true);
            heading->setFont(font);
            m_layout->addRow(heading);
        }
        section = pref.section;
        QWidget *control = makeControl(row);
        m_controls.append(control);
        // The empty label keeps the control in the field column, in line with the others.
        if (pref.caption.isEmpty())
            m_layout->addRow(QString(), control);
        else
            m_layout->addRow(PrefRows::caption(pref.caption), control);
    }
    reload();
}

QWidget *PrefForm::makeControl(int row)
{
    const PrefRow &pref = m_rows.at(row);
    QWidget *control = nullptr;
    switch (pref.control) {
    case PrefControl::PopUp: {
        auto *box = new QComboBox(this);
        box->addItems(pref.items);
        // activated fires for the user's choice only, so filling the form in reload does not write
        // anything back.
        connect(box, &QComboBox::activated, this, [this, row] { changed(row); });
        control = box;
        break;
    }
    case PrefControl::CheckBox: {
        auto *box = new QCheckBox(pref.boxTitle, this);
        connect(box, &QCheckBox::clicked, this, [this, row] { changed(row); });
        control = box;
        break;
    }
    case PrefControl::Segments: {
        auto *segments = new SegmentedControl(pref.items, false, this);
        connect(segments, &SegmentedControl::activated, this, [this, row] { changed(row); });
        control = segments;
        break;
    }
    }
    control->setObjectName(pref.name);
    return control;
}

QWidget *PrefForm::control(const QString &name) const
{
    const int row = rowOf(name);
    return row < 0 ? nullptr : m_controls.at(row);
}

// Names should be unique, because the first match wins; -1 means no such row.
int PrefForm::rowOf(const QString &name) const
{
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row).name == name)
            return row;
    }
    return -1;
}

// A check box counts as 0 or 1. The value lookup yields null for a row out of range, which ends in
// -1.
int PrefForm::index(int row) const
{
    QWidget *control = m_controls.value(row);
    if (auto *box = qobject_cast<QComboBox *>(control))
        return box->currentIndex();
    if (auto *box = qobject_cast<QCheckBox *>(control))
        return box->isChecked() ? 1 : 0;
    if (auto *segments = qobject_cast<SegmentedControl *>(control))
        return segments->selectedSegment();
    return -1;
}

void PrefForm::setIndex(int row, int index)
{
    QWidget *control = m_controls.value(row);
    if (auto *box = qobject_cast<QComboBox *>(control))
        box->setCurrentIndex(index);
    else if (auto *box = qobject_cast<QCheckBox *>(control))
        box->setChecked(index == 1);
    else if (auto *segments = qobject_cast<SegmentedControl *>(control)) {
        // Sets each segment on or off, so an index outside the range leaves none selected.
        for (int segment = 0; segment < segments->count(); ++segment)
            segments->setSelected(segment, segment == index);
    }
    // setChecked emits no clicked signal, so the On or Off text has to be updated here.
    showTitle(row);
}

void PrefForm::showTitle(int row)
{
    // A check box with its own title keeps it; only an untitled one spells out its state.
    if (m_rows.at(row).control != PrefControl::CheckBox || !m_rows.at(row).boxTitle.isEmpty())
        return;
    if (auto *box = qobject_cast<QCheckBox *>(m_controls.value(row)))
        box->setText(box->isChecked() ? tr("On") : tr("Off"));
}

void PrefForm::reload()
{
    for (int row = 0; row < m_rows.size(); ++row)
        setIndex(row, PrefRows::shownIndex(m_rows.at(row)));
}

void PrefForm::changed(int row)
{
    showTitle(row);
    if (m_writes == Writes::Immediately) {
        // Written before afterWrite runs, so that the callback finds the new value stored.
        // afterWrite may be empty and is tested first.
        PrefRows::write(m_rows.at(row), index(row));
        if (m_rows.at(row).afterWrite)
            m_rows.at(row).afterWrite();
    }
    emit rowChanged(row);
}

bool PrefForm::writeChanged()
{
    bool written = false;
    // The call stands left of the ||. The other way round, the first row that was written would
    // stop all later rows from being written.
    for (int row = 0; row < m_rows.size(); ++row)
        written = PrefRows::writeChanged(m_rows.at(row), index(row)) || written;
    return written;
}

} // namespace jv
