// SPDX-License-Identifier: GPL-3.0-or-later

#include "BoardColumnHeader.h"

#include "window/SidebarDropRules.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>

namespace jv {

// Shows a column's title and count in one row and takes task drops. The title stretches and the
// count keeps to the right. A drag is let in by its source and format alone; whether the drop
// itself succeeds is left to the acceptDrop callback.
BoardColumnHeader::BoardColumnHeader(QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
    , m_count(new QLabel(this))
{
    setAcceptDrops(true);
    m_title->setObjectName(QStringLiteral("boardColumnTitle"));
    m_count->setObjectName(QStringLiteral("boardColumnCount"));
    m_title->setTextFormat(Qt::RichText);
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(m_title, 1);
    layout->addWidget(m_count);
}

void BoardColumnHeader::dragEnterEvent(QDragEnterEvent *event)
{
    // source() is null for a drag that comes from another process.
    if (event->source() &&
        event->mimeData()->hasFormat(QString::fromLatin1(SidebarDropRules::kTaskMimeType))) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void BoardColumnHeader::dropEvent(QDropEvent *event)
{
    // With no callback set the drop is refused. The callback's result decides whether the drag's
    // source sees a copy or a refusal.
    if (acceptDrop && acceptDrop(*event->mimeData(), event->source() != nullptr)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace jv
