#pragma once

#include <memory>
#include <mutex>

namespace jv {

// The process-wide slot of one replaceable service: the installed object, or a default one
// when nothing is installed. Installing replaces the object for later callers; a reference
// taken earlier stays valid until the next install.
template<class Interface, class Default>
class ServiceRegistry
{
public:
    Interface &get()
    {
        std::lock_guard lock(m_mutex);
        if (!m_current)
            m_current = std::make_shared<Default>();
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
};

} // namespace jv
