#include "compute/ComputeLog.h"

namespace jv {

Q_LOGGING_CATEGORY(lcCompute, "jv.compute")

} // namespace jv
