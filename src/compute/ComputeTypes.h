// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace jv {

// Section key to the section's items. A key is also the section's title: a day's one-line
// date text, or the localised text of a fixed word ("Overdue", "High Priority", ...).
using SectionMap = QHash<QString, QList<JVItem>>;

// A section with the day it stands for; undated sections ("Overdue", "Completed", ...) have
// no date.
struct SectionDate
{
    QString key;
    std::optional<QDateTime> date;
    friend bool operator==(const SectionDate &, const SectionDate &) = default;
};

// What a section builder gives a view: the sections, their keys in display order and, from the
// date sections only, the keys with their days in date order.
struct Sections
{
    SectionMap sections;
    QStringList sortedSections;
    QList<SectionDate> sortedSectionsWithDate;
};

// The sections while they are built: references to the caller's items, copied once at the
// end. Items are large records; a view of 10,000 tasks would otherwise copy each of them at
// every step.
using ItemRefs = QList<const JVItem *>;

struct SectionRefs
{
    QHash<QString, ItemRefs> sections;
    QStringList sortedSections;
    QList<SectionDate> sortedSectionsWithDate;

    Sections copies() const;
};

// Every field of the two records, those `JVItem::isEqual` leaves out included.
bool sameFields(const JVItem &a, const JVItem &b);
// The two arrays hold items the same in every field, in the same order.
bool sameItems(const QList<JVItem> &a, const QList<JVItem> &b);

// References to the items of a list the caller keeps unchanged while they are used.
ItemRefs refsOf(const QList<JVItem> &items);
QList<JVItem> copiesOf(const ItemRefs &refs);

// Items picked from one array, as their positions in it in the order picked. Rules are
// evaluated on positions, so that "the same item" means the same element of the array (two
// occurrences of a repeating event share their identifier) and nothing is copied until the
// result is taken.
using Selection = QList<qsizetype>;

// Every position of an array, in order.
Selection allPositions(qsizetype size);
// The items at the positions.
QList<JVItem> itemsAt(const ItemArray &items, const Selection &positions);

} // namespace jv
