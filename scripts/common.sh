# Shared by scripts/run, scripts/test and scripts/pictures: installs the Debian packages the build
# needs and builds.
# shellcheck shell=bash

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}

# The build and its tests need these; scripts/run adds the virtual display. qt6-webengine-dev
# brings the browser engine and its helper process, which only the browser module links.
# libsqlite3-dev: the data layer interrupts SQLite statements through the library Qt's driver uses.
BUILD_PACKAGES=(
  build-essential cmake
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libsqlite3-dev libpq-dev
  qt6-webengine-dev
  fonts-dejavu-core
  qt6-translations-l10n fonts-wine
)

# scripts/package: dpkg-shlibdeps (dpkg-dev) and file, through which CPack finds the package's
# dependencies; scripts/check-package adds the checkers.
PACKAGE_PACKAGES=(dpkg-dev file)
PACKAGE_CHECK_PACKAGES=(lintian desktop-file-utils)

# A real X server with a small window manager, for what offscreen cannot show: frames, focus
# after a message box, input queued while the program waits.
X_SESSION_PACKAGES=(xvfb openbox xdotool)

ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build [TARGET...]: everything, or only the targets named.
build() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" >/dev/null
  cmake --build "$BUILD_DIR" --parallel "$(nproc)" ${1:+--target "$@"}
}

