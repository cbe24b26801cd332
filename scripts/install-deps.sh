#!/usr/bin/env bash
# Installs the Debian packages that building, testing and the demo backend need.
# Does nothing when they are all present.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6svg6 qt6-svg-dev
  libqt6opengl6-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  gstreamer1.0-tools
  pulseaudio pulseaudio-utils
  nginx-light curl perl
  fonts-open-sans fonts-liberation2 libfontconfig-dev
  libsqlite3-dev sqlite3 libbenchmark-dev
  xvfb xdotool imagemagick x11-utils
  sox libsox-fmt-mp3 lame librsvg2-bin
  chromium dbus-daemon python3-icalendar
  at-spi2-core python3-pyatspi
  weston qt6-wayland
  dpkg-dev debhelper lintian appstream desktop-file-utils
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
