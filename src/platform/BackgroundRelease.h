// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Dropping replaced values on a thread of their own.

#include <functional>
#include <memory>
#include <utility>

namespace jv {

namespace BackgroundRelease {

// Runs `job` on the release thread, one job after the other.
void run(std::function<void()> job);

// Destroys `value` on the release thread. The last copy of a replaced item array frees tens
// of thousands of texts: milliseconds a refresh need not spend on the main thread. A value
// still shared elsewhere only drops its reference there.
template<typename T>
void release(T value)
{
    // std::function needs a copyable callable: the value sits behind a shared holder, which
    // the job empties on the release thread.
    auto holder = std::make_shared<T>(std::move(value));
    run([holder] { T dropped = std::move(*holder); });
}

// Puts `value` in `target` and releases what `target` held.
template<typename T>
void replace(T &target, T value)
{
    release(std::exchange(target, std::move(value)));
}

} // namespace BackgroundRelease

} // namespace jv
