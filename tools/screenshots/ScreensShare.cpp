// SPDX-License-Identifier: GPL-3.0-or-later

// The share sheet of `jorvane-share`, with a shared page and its selection.

#include "ScreenSet.h"
#include "extensions/share/ShareSheet.h"
#include "itemstore/StoreBridge.h"
#include "model/JVUser.h"

namespace {

// Saves the share sheet for a sample page with title, address and selected text. The sheet takes
// the calendar store by reference, so without a store the function returns false before building
// it; otherwise the result is that of the single save.
bool renderShare(screenshots::Shooter &shooter)
{
    jv::calstore::CalendarStore *store = jv::StoreBridge::shared().eventStore();
    if (!store)
        return false;
    jv::ShareInput shared;
    shared.title = QStringLiteral("Sourdough starter basics");
    shared.url = QStringLiteral("https://example.org/baking/sourdough-starter");
    shared.text = QStringLiteral("Feed the starter twice a day with equal weights of flour and "
                                 "water.");
    jv::ShareSheet sheet(shared, *store, jv::JVUser::shared().defaults());
    return shooter.save(sheet, QStringLiteral("share-sheet"));
}

} // namespace

JV_SCREEN_SET(renderShare);
