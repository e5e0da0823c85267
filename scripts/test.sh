#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the test tree (Debug, AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors) and runs every test headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/deps.sh

build=${JV_TEST_BUILD_DIR:-$root/build/test}
# JV_JOBS limits the build's parallel jobs and the tests run side by side (every core unless told).
jobs=${JV_JOBS:-$(nproc)}

# Line tables only (-g1): the sanitizers' reports still name each function, file and line,
# and the build writes a fraction of the debug information. The layers' files are compiled in
# groups (JV_UNITY): a clean build takes far less time; JV_UNITY=OFF compiles them one by one.
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1 \
  -DJV_SANITIZE=ON -DJV_WERROR=ON -DJV_BUILD_TESTS=ON -DJV_BUILD_BENCH=ON \
  -DJV_UNITY="${JV_UNITY:-ON}" >/dev/null
cmake --build "$build" -j "$jobs"
# Every source file as clang-format makes it with the committed .clang-format.
cmake --build "$build" --target check-format

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$build"
# D-Bus tests need a session bus of their own; dbus-run-session gives every run a private one.
# Two tests more than cores: many of them spend their time waiting for another process.
exec dbus-run-session -- ctest --output-on-failure -j "$((jobs + 2))" --timeout 600
