// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// One reset of every process-wide object, for the fixtures of the tests above the platform
// layer: a test starts from it instead of resetting objects one by one.

namespace jv::test {

// Which services a test runs with once the process state is reset.
enum class Wiring {
    // Every service seam answers with its default: a layer tested on its own.
    Defaults,
    // The item store's services installed through the composition root: the item store and
    // store writer tests.
    ItemStore,
    // Every real service installed through the composition root, as in the application.
    All,
};

// Lets the item store's work finish and destroys its objects and the edit engine (the next
// use makes fresh ones on a fresh store connection with the default options), puts every
// service seam back to its default, the clock back to the system clock, and then installs
// `wiring`. Main thread; before the test's own fakes are installed.
void resetProcessState(Wiring wiring = Wiring::Defaults);

// Installs `wiring` through the composition root without resetting anything first.
void installWiring(Wiring wiring);

// Resets the process state when made (installing `wiring`) and again when destroyed. As a
// fixture's first member it comes before the fixture's own clock and fakes are installed and
// after they are gone.
class ProcessStateGuard
{
public:
    explicit ProcessStateGuard(Wiring wiring = Wiring::Defaults) { resetProcessState(wiring); }
    ~ProcessStateGuard() { resetProcessState(); }
    ProcessStateGuard(const ProcessStateGuard &) = delete;
    ProcessStateGuard &operator=(const ProcessStateGuard &) = delete;
};

} // namespace jv::test
