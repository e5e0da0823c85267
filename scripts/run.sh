#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds Release into build/release and starts `jorvane` with the
# arguments given. The calendar store is $XDG_DATA_HOME/jorvane/calendars unless
# JORVANE_CALENDAR_ROOT names another folder (an existing vdir).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/deps.sh

build=${JV_RUN_BUILD_DIR:-$root/build/release}
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DJV_SANITIZE=OFF -DJV_WERROR=ON \
  -DJV_BUILD_TESTS=OFF -DJV_BUILD_BENCH=OFF >/dev/null
# JV_JOBS limits the build's parallel jobs (every core unless told).
cmake --build "$build" --target jorvane -j "${JV_JOBS:-$(nproc)}"

exec "$build/bin/jorvane" "$@"
