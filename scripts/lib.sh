# Shared by scripts/demo and scripts/test: installs what is missing, builds, and gives an X display.
# Sourced, not run.

GRAFEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

GRAFEL_PACKAGES=(build-essential cmake libopenscenegraph-dev openscenegraph libx11-dev libxtst-dev libxi-dev
  xvfb xauth libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation clang libclang-rt-14-dev x11-utils pkg-config
  libgtk-3-dev qtbase5-dev openbox)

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

GRAFEL_XVFB_PIDS=()
grafel_stop_displays() {
  [ ${#GRAFEL_XVFB_PIDS[@]} -eq 0 ] || kill "${GRAFEL_XVFB_PIDS[@]}" 2>/dev/null || true
}

# Runs side by side (.ci/run) count their X servers from numbers of their own.
GRAFEL_DISPLAY_BASE="${GRAFEL_DISPLAY_BASE:-90}"

# grafel_start_xvfb FIRST: starts an Xvfb on the first free display number from FIRST on and
# prints that number. The server ends with the calling shell.
grafel_start_xvfb() {
  local n pid
  for n in $(seq "$1" $(($1 + 100))); do
    [ -e "/tmp/.X${n}-lock" ] && continue
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 1 50); do
      # Another run may have taken the number meanwhile: then its server answers, and the lock
      # file names its process, not ours.
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && [ "$(tr -d ' ' <"/tmp/.X${n}-lock" 2>/dev/null)" = "$pid" ]; then
        GRAFEL_XVFB_PIDS+=("$pid")
        trap grafel_stop_displays EXIT
        echo "$n"
        return 0
      fi
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$pid" 2>/dev/null
  done
  echo "Could not start Xvfb" >&2
  return 1
}

# Starts an X server of this shell's own and sets DISPLAY to it.
grafel_own_display() {
  local n
  # Not in a subshell: the server's pid must reach this shell's list.
  grafel_start_xvfb "$GRAFEL_DISPLAY_BASE" >"${TMPDIR:-/tmp}/grafel-display.$$" || return 1
  n=$(cat "${TMPDIR:-/tmp}/grafel-display.$$"); rm -f "${TMPDIR:-/tmp}/grafel-display.$$"
  export DISPLAY=":$n"
}

# Starts Xvfb when there is no display; sets DISPLAY.
grafel_ensure_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  grafel_own_display
}

# grafel_display_resources COUNT FILE: starts COUNT X servers and writes the ctest resource file
# that hands them out, one test per server at a time (ctest --resource-spec-file FILE).
grafel_display_resources() {
  local count="$1" file="$2" i n entries=""
  for i in $(seq 1 "$count"); do
    grafel_start_xvfb "$GRAFEL_DISPLAY_BASE" >"$file.n" || return 1
    n=$(cat "$file.n")
    entries+="${entries:+,}{\"id\":\"$n\",\"slots\":1}"
  done
  rm -f "$file.n"
  printf '{"version":{"major":1,"minor":0},"local":[{"display":[%s]}]}\n' "$entries" >"$file"
}
