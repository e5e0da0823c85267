// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>

namespace jv {

// Reads the pane sizes of a layout saved by QSplitter::saveState ("MainSplitView"), so the
// window knows before restoring whether it last closed with the detail pane. QSplitter restores
// the sizes itself, each divider at the sum of the panes before it.
class SplitLayout
{
public:
    // The saved sizes, one per pane from the left (0 for a collapsed pane); empty when the
    // bytes are not a saved splitter layout.
    static QList<int> paneSizes(const QByteArray &state);
    static bool hasDetailPane(const QByteArray &state) { return paneSizes(state).size() > 2; }
};

} // namespace jv
