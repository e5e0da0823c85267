// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "PrefRow.h"

#include <QWidget>

class QFormLayout;

namespace jv {

// The controls of a list of rows in a form: a caption and a control per row, a heading above
// each section. Each control shows what is stored when the form is made. An immediate form
// writes a row the moment its control changes and then runs the row's `afterWrite`; a form of
// a Done/Cancel sheet writes nothing until `writeChanged`.
class PrefForm : public QWidget
{
    Q_OBJECT

public:
    enum class Writes { Immediately, OnDone };
    PrefForm(QList<PrefRow> rows, Writes writes, QWidget *parent = nullptr);

    const QList<PrefRow> &rows() const { return m_rows; }
    QFormLayout *formLayout() const { return m_layout; }
    // The control of the row named `name` (a QComboBox, QCheckBox or SegmentedControl).
    QWidget *control(const QString &name) const;
    int rowOf(const QString &name) const;
    // The index the control of a row shows; -1 when it shows none.
    int index(int row) const;
    // Shows `index` without writing.
    void setIndex(int row, int index);
    // Every control shows what is stored again.
    void reload();
    // Writes each row whose control shows another index than the stored values do, only the
    // keys that differ; true when a key was written.
    bool writeChanged();

signals:
    // A row's control was changed by the user (after the write of an immediate form).
    void rowChanged(int row);

private:
    QWidget *makeControl(int row);
    void changed(int row);
    void showTitle(int row);

    QList<PrefRow> m_rows;
    Writes m_writes;
    QFormLayout *m_layout;
    QList<QWidget *> m_controls;
};

} // namespace jv
