# Shared by scripts/run and scripts/test: installs the Debian packages the build needs and builds.
# shellcheck shell=bash

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build}

# The build and its tests need these; scripts/run adds the virtual display. qt6-webengine-dev
# brings the browser engine and its helper process, which only the browser module links.
BUILD_PACKAGES=(
  build-essential cmake
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite
  qt6-webengine-dev
  fonts-dejavu-core
  qt6-translations-l10n fonts-wine
)

# A real X server with a small window manager, for what offscreen cannot show: frames, focus
# after a message box, input queued while the program waits.
X_SESSION_PACKAGES=(xvfb openbox xdotool x11-utils)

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

build() {
  cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" "$@" >/dev/null
  cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}

# Starts Xvfb and openbox on a free display, exports DISPLAY and ends both when the calling
# script exits.
start_x_session() {
  local display=99
  while [ -e "/tmp/.X${display}-lock" ] || [ -e "/tmp/.X11-unix/X${display}" ]; do
    display=$((display + 1))
  done
  Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  X_SERVER_PID=$!
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${display}" ] && break
    sleep 0.1
  done
  export DISPLAY=":$display"
  openbox >/dev/null 2>&1 &
  WINDOW_MANAGER_PID=$!
  trap stop_x_session EXIT
  # The window manager owns the screen before any window appears.
  for _ in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
}

stop_x_session() {
  kill "${WINDOW_MANAGER_PID:-}" "${X_SERVER_PID:-}" 2>/dev/null || true
}
