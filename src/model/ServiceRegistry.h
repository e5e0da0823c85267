// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

#include <memory>
#include <mutex>

namespace jv {

// The process-wide slot of one replaceable service: the installed object, or a default one
// when nothing is installed. Installing replaces the object for later callers; a reference
// taken earlier stays valid until the next install.
//
// The composition root (src/integration) installs every real service; nothing else installs
// one outside tests. When a caller finds nothing installed, the default answers and the slot
// says so once at debug level in its layer's logging category, which stays off unless a
// developer turns it on (QT_LOGGING_RULES="jv.*.debug=true"): the user never reads it.
template<class Interface, class Default>
class ServiceRegistry
{
public:
    // `category` is the layer's logging category ("jv.itemstore"), `name` the service's.
    ServiceRegistry(const char *category, const char *name)
        : m_category(category, QtInfoMsg)
        , m_name(name)
    {}

    Interface &get()
    {
        std::lock_guard lock(m_mutex);
        if (!m_current) {
            m_current = std::make_shared<Default>();
            if (!m_reported) {
                m_reported = true;
                QMessageLogger().debug(m_category).noquote()
                    << m_name << QLatin1String("is not installed; its default answers");
            }
        }
        return *m_current;
    }

    void install(std::shared_ptr<Interface> service)
    {
        std::lock_guard lock(m_mutex);
        // The previous object is kept alive so that a caller still holding it is not left
        // with a dangling reference during the switch.
        if (m_current)
            m_previous = m_current;
        m_current = std::move(service);
    }

private:
    std::mutex m_mutex;
    std::shared_ptr<Interface> m_current;
    std::shared_ptr<Interface> m_previous;
    QLoggingCategory m_category;
    const char *m_name;
    bool m_reported = false;
};

} // namespace jv
