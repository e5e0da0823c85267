// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "model/JVItem.h"
#include "platform/notices/NoticeRequest.h"

#include <QList>
#include <QStringList>

namespace jv {

// A notice already shown, as the clearing pass sees it.
struct DeliveredNotice
{
    QString identifier;
    QVariantMap userInfo;
    NoticeTrigger trigger;
};

// The shown notices that no longer speak of a current task: the task is gone or completed, its
// time alert was moved to a later moment, or (location task) the notice's trigger still lies
// ahead. Notices without a "uuid" text (the day notices) always stay. Every notice is examined.
QStringList staleDeliveredNotices(const QList<DeliveredNotice> &delivered, const ItemArray &tasks,
                                  const QDateTime &now);

} // namespace jv
