// SPDX-License-Identifier: GPL-3.0-or-later

#include "WindowBarServices.h"

#include "itemstore/QuickActionTitles.h"

#include <QObject>

namespace jv {

namespace {

std::shared_ptr<WindowBarServices> &installed()
{
    static std::shared_ptr<WindowBarServices> services = std::make_shared<WindowBarServices>();
    return services;
}

} // namespace

WindowBarServices &WindowBarServices::shared()
{
    return *installed();
}

void WindowBarServices::install(std::shared_ptr<WindowBarServices> services)
{
    installed() = services ? std::move(services) : std::make_shared<WindowBarServices>();
}

QString WindowBarServices::quickActionTitle(const QVariantMap &quickAction, const JVItem *) const
{
    const QString title = quickAction.value(QStringLiteral("title")).toString();
    if (!title.isEmpty())
        return title;
    // Without a title of its own a quick action reads as the descriptions of its steps.
    const QString steps = QuickActionTitles::shared().stepDescriptions(quickAction);
    return steps.isEmpty() ? QObject::tr("Quick Action") : steps;
}

} // namespace jv
