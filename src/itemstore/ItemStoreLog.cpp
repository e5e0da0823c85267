#include "ItemStoreLog.h"

Q_LOGGING_CATEGORY(lcItemStore, "jv.itemstore")
