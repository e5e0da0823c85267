/*
 * Returns the libical version string fixed by the header the code is built with.
 */
#include <libical/ical.h>

namespace jv::calstore {
const char *libicalVersion()
{
    return ICAL_VERSION;
}
} // namespace jv::calstore
