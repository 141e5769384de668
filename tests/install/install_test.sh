#!/usr/bin/env bash
# Installs the built library into a scratch prefix and moves the prefix elsewhere, since an
# installed tree must not depend on where it was installed. Then builds a host program against it
# twice, with find_package(Grafel) and with pkg-config, and runs both on the X display with no
# LD_LIBRARY_PATH: the program shows the sample lattice and picks it.
#   install_test.sh BUILD_DIR SOURCE_DIR SCRATCH_DIR
set -euo pipefail
build="$1"; source="$2"; scratch="$3"
unset LD_LIBRARY_PATH
# The X server ctest gave this test, if it ran with a resource file ("id:91,slots:1").
if [[ "${CTEST_RESOURCE_GROUP_0_DISPLAY:-}" =~ id:([0-9]+) ]]; then
  export DISPLAY=":${BASH_REMATCH[1]}"
fi
consumer="$source/tests/install/consumer"

rm -rf "$scratch"
cmake --install "$build" --prefix "$scratch/installed" >/dev/null
mv "$scratch/installed" "$scratch/prefix"
prefix="$scratch/prefix"
pcfile=$(find "$prefix" -name grafel.pc)
libdir=$(dirname "$(dirname "$pcfile")")

# Each library names its major version and looks for the others beside itself.
for name in grafel vorlat tessam; do
  library=$(readlink -f "$libdir/lib$name.so")
  dynamic=$(readelf -d "$library")
  grep -Eq "\(SONAME\) +Library soname: \[lib$name\.so\.[0-9]+\]" <<<"$dynamic" ||
    { echo "lib$name: no versioned soname"; exit 1; }
  grep -Fq '(RUNPATH)            Library runpath: [$ORIGIN]' <<<"$dynamic" ||
    { echo "lib$name: RUNPATH is not \$ORIGIN"; grep -E "RPATH|RUNPATH" <<<"$dynamic" || true; exit 1; }
done

cmake -S "$consumer" -B "$scratch/with-cmake" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$scratch/with-cmake" >/dev/null
"$scratch/with-cmake/consumer"
echo "find_package(Grafel): built and ran"

export PKG_CONFIG_PATH="$(dirname "$pcfile")"
mkdir -p "$scratch/with-pkg-config"
# The host names the library's folder for the loader, as for any library outside the system's.
# shellcheck disable=SC2046
"${CXX:-c++}" -std=c++17 "$consumer/main.cpp" -o "$scratch/with-pkg-config/consumer" \
  $(pkg-config --cflags --libs grafel x11) -Wl,-rpath,"$(realpath "$(pkg-config --variable=libdir grafel)")"
"$scratch/with-pkg-config/consumer"
echo "pkg-config grafel: built and ran"
