// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

class QMimeData;

namespace jv {

// What a drag from another program dropped on the main window makes: one task per dropped
// link (titled with the link's name when the drag carries one, else the file name or the
// address) with the link as its notes, or one task from dropped text (its first line the
// title, the rest the notes). No QWidget: the window asks these rules and creates the tasks.
class MainWindowDropRules
{
public:
    struct DroppedTask
    {
        QString title;
        QString notes;
        friend bool operator==(const DroppedTask &, const DroppedTask &) = default;
    };

    // The MIME type browsers put links with their page titles under: UTF-16 (or UTF-8) text,
    // the address and the title on alternate lines.
    static const QString kMozUrlType;

    // True when the drag carries a link or text the window makes a task of.
    static bool accepts(const QMimeData &data);
    // The tasks the drop makes, in the order of the dropped links; empty when it makes none.
    static QList<DroppedTask> tasksFromDrop(const QMimeData &data);

    // The address and title pairs of a "text/x-moz-url" payload, decoded by its byte order
    // mark or, without one, by the zero bytes UTF-16 puts into ASCII text.
    static QList<DroppedTask> tasksFromMozUrl(const QByteArray &payload);
    static QList<DroppedTask> tasksFromText(const QString &text);
};

} // namespace jv
