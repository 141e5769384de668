# Shared by scripts/demo and scripts/test: installs what is missing, builds, and gives an X display.
# Sourced, not run.

GRAFEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

GRAFEL_PACKAGES=(build-essential cmake libopenscenegraph-dev openscenegraph libx11-dev libxtst-dev
  xvfb xauth libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation clang libclang-rt-14-dev x11-utils pkg-config)

grafel_install_packages() {
  local missing=()
  for p in "${GRAFEL_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them with: sudo apt-get install ${missing[*]}" >&2
    return 1
  fi
}

# grafel_build DIR [cmake options...]
grafel_build() {
  local dir="$1"; shift
  cmake -S "$GRAFEL_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j"$(nproc)"
}

# grafel_start_xvfb FIRST LAST: starts Xvfb on the first free display of FIRST … LAST and sets
# DISPLAY to it. The server ends with the calling shell.
grafel_start_xvfb() {
  local n
  for n in $(seq "$1" "$2"); do
    [ -e "/tmp/.X${n}-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    GRAFEL_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 1 50); do
      xdpyinfo >/dev/null 2>&1 && { trap 'kill $GRAFEL_XVFB_PID 2>/dev/null' EXIT; return 0; }
      sleep 0.1
    done
    kill "$GRAFEL_XVFB_PID" 2>/dev/null
  done
  echo "Could not start Xvfb" >&2
  return 1
}

# Starts Xvfb when there is no display; sets DISPLAY.
grafel_ensure_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  grafel_start_xvfb 90 140
}
