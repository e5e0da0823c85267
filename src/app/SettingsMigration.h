// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>

#include <functional>

namespace jv {

class Defaults;

// Brings the settings of an older installation up to this build, keyed by "currentVersion" in
// the standard defaults (absent reads as 0). A stored version from 101 to 759 runs every step
// from the first one whose bound is not below it; nothing else runs a step. Afterwards the key
// holds 764, unless it already held more: a newer build ran here before, and lowering the
// number would make its next launch run the steps again.
class SettingsMigration
{
public:
    // The steps, numbered 1 to 8 in the order they run, with the highest version each
    // applies to.
    static const QList<int> &bounds();
    // The steps a stored version runs, in order.
    static QList<int> stepsFor(qint64 version);

    // Runs the migration on `standard`, each step through `runStep` (by default the step
    // itself: `runStep(step)`).
    static void run(Defaults &standard, const std::function<void(int)> &runStep = {});
    // One step on the real stores.
    static void runStep(int step);
};

} // namespace jv
