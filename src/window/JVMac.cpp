/*
 * Checks raw focus values before casting them, and keeps the process-wide instance with its reset.
 */
#include "JVMac.h"

namespace jv {

std::optional<JVMac::FocusOnType> JVMac::focusOnFromRaw(int raw)
{
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return static_cast<FocusOnType>(raw);
}

JVMac &JVMac::shared()
{
    static JVMac instance;
    return instance;
}

void JVMac::reset()
{
    *this = JVMac();
}

} // namespace jv
