#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package the project needs to build and test, when missing.
# Idempotent: with everything present it only checks and returns.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config ccache git
  # the sources' format, checked by the test command (the check-format target)
  clang-format
  # Qt 6
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-svg-dev
  qml6-module-qtquick qml6-module-qtquick-window qml6-module-qtquick-layouts
  qml6-module-qtquick-controls qml6-module-qtquick-templates qml6-module-qtqml
  qml6-module-qtqml-models qml6-module-qtqml-workerscript
  # attachments' films and sounds; the current location of a location alarm
  qt6-multimedia-dev qt6-positioning-dev
  # the positions of the location alarms' regions (GeoClue) and the NMEA replay of their tests
  libqt6positioning6-plugins
  # the pages of PDF attachments in the preview
  qt6-pdf-dev
  # iCalendar, ICU, SQLite
  libical-dev tzdata libicu-dev libsqlite3-dev
  # translations (lupdate)
  qt6-l10n-tools
  # test runtime
  xvfb xauth dbus fonts-dejavu-core todoman khal
  # the desktop metadata checked by the tests (appstreamcli, desktop-file-validate)
  appstream desktop-file-utils
  # printed pages read back as text (pdftotext)
  poppler-utils
  # the icon themes the bundled symbols come from and the screens are checked under
  # (tools/screenshots --icon-theme breeze | Adwaita | hicolor)
  breeze-icon-theme adwaita-icon-theme
  # the widget host's theme fonts, found through fontconfig
  libfontconfig-dev
  # global hot keys (X11 key grabs) and their end-to-end test
  libxcb1-dev libxcb-keysyms1-dev xdotool
  # the end-to-end tests' desktop: a window manager that maps, focuses and closes the windows
  openbox wmctrl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "deps: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" != 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
