#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Every program answers --help and --version on standard output with status 0, before it opens
# a display, a store or a settings suite, and prints nothing on standard error.
# Usage: help_and_version.sh BINDIR VERSION
bin=$1
version=$2
status=0
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
for program in jorvane jorvane-widgets jorvane-todaywidget jorvane-widgetintents jorvane-share \
  jorvane-appintents jorvane-notifier; do
  for option in --help --version; do
    # No display and an empty home: the answer needs neither.
    if ! env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_DATA_HOME="$home/data" \
      XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home" \
      QT_QPA_PLATFORM= timeout 60 "$bin/$program" "$option" >"$home/out" 2>"$home/err"; then
      echo "$program $option: exit status $?"
      status=1
    fi
    if [ -s "$home/err" ]; then
      echo "$program $option wrote on standard error:"
      cat "$home/err"
      status=1
    fi
    case $option in
    --help) grep -qi "^usage: $program" "$home/out" || { echo "$program --help: no usage"; status=1; } ;;
    --version) [ "$(cat "$home/out")" = "$program $version" ] || {
      echo "$program --version: '$(cat "$home/out")'"
      status=1
    } ;;
    esac
  done
done
[ "$status" = 0 ] && echo "every program answered --help and --version"
exit "$status"
