#include "storewriter/StoreWriterLog.h"

namespace jv {

Q_LOGGING_CATEGORY(lcStoreWriter, "jv.storewriter")

} // namespace jv
