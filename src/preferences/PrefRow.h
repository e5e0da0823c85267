// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/SettingsKeys.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace jv {

// One stored value a control shows: a setting of the shared suite or of this device (as the
// key's domain says), or one entry of a dictionary setting.
struct PrefKey
{
    SettingsKey key;
    QString entry; // empty: the setting itself
};

enum class PrefControl { PopUp, CheckBox, Segments };

// One control of a pane or sheet, as plain data: what it shows, which keys it stands for and
// how its choices map to their values. Panes and sheets are lists of these; the widgets that
// show them are made from the rows (PrefForm), and the value maps are read without widgets
// (PrefRows).
struct PrefRow
{
    QString name;    // the control's object name
    QString caption; // the label before the control (":" is added); empty for none
    QString section; // a heading shown above the first row of each section
    PrefControl control = PrefControl::PopUp;
    // Pop-up items or segments, in index order. A check box is index 0 off, 1 on.
    QStringList items;
    // The check box's own title; empty: "On" or "Off" following its state.
    QString boxTitle;
    QList<PrefKey> keys;
    // values[index][k] is what choosing `index` writes to keys[k]; an invalid QVariant leaves
    // that key as it is. An index without values writes nothing.
    QList<QVariantList> values;
    // The index the stored values (one per key, invalid when absent) show. Without it: the
    // first index whose values all equal the stored ones, else `fallback`.
    std::function<int(const QVariantList &stored)> show;
    int fallback = 0;
    // Runs after each write of an immediate pane, in the pane's order of side effects.
    std::function<void()> afterWrite;
    // Done writes the shown choice also where the stored values show it only as the fallback
    // (a list offered in place of none stored), so the choice the user saw is kept.
    bool storesShownChoice = false;
};

} // namespace jv
