#include "WindowBarServices.h"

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
    return quickAction.value(QStringLiteral("title")).toString();
}

} // namespace jv
