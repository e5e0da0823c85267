// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Private to the codec.

#include <memory>
#include <optional>
#include <utility>

namespace jv::calstore::ics {

// An optional value kept on the heap, with the part of std::optional's interface the codec
// uses. Empty it takes one pointer where std::optional takes the whole value's room: a
// component read holds room for a reminder and an event, and the store keeps the reads of the
// event series it expands (whose records moved out) for the session.
template<typename T>
class BoxedOptional
{
public:
    using value_type = T;

    BoxedOptional() = default;
    BoxedOptional(std::nullopt_t) {}
    BoxedOptional(const T &value)
        : m_value(std::make_unique<T>(value))
    {}
    BoxedOptional(T &&value)
        : m_value(std::make_unique<T>(std::move(value)))
    {}
    BoxedOptional(const BoxedOptional &other)
        : m_value(other.m_value ? std::make_unique<T>(*other.m_value) : nullptr)
    {}
    BoxedOptional(BoxedOptional &&) noexcept = default;
    BoxedOptional &operator=(const BoxedOptional &other)
    {
        if (this != &other)
            m_value = other.m_value ? std::make_unique<T>(*other.m_value) : nullptr;
        return *this;
    }
    BoxedOptional &operator=(BoxedOptional &&) noexcept = default;
    BoxedOptional &operator=(std::nullopt_t)
    {
        m_value.reset();
        return *this;
    }
    BoxedOptional &operator=(const T &value)
    {
        m_value = std::make_unique<T>(value);
        return *this;
    }
    BoxedOptional &operator=(T &&value)
    {
        m_value = std::make_unique<T>(std::move(value));
        return *this;
    }

    bool has_value() const { return bool(m_value); }
    explicit operator bool() const { return bool(m_value); }
    T &operator*() { return *m_value; }
    const T &operator*() const { return *m_value; }
    T *operator->() { return m_value.get(); }
    const T *operator->() const { return m_value.get(); }
    void reset() { m_value.reset(); }

private:
    std::unique_ptr<T> m_value;
};

} // namespace jv::calstore::ics
