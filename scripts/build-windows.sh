#!/usr/bin/env bash
# Builds the Windows VST3 (a 64-bit DLL) from the same sources with Debian's MinGW-w64
# cross compiler, into build-windows/ (VORNORVEL_WINDOWS_BUILD_DIR names another folder):
#
#   build-windows/VornOrvel_artefacts/Release/VST3/VornOrvel.vst3/Contents/x86_64-win/VornOrvel.vst3
#
# The DLL is built without its debug information and symbols; they are kept beside the
# bundle, in VornOrvel_artefacts/Release/VornOrvel.vst3.debug, which the DLL names (a GNU
# debug link) for a debugger.
#
# With VORNORVEL_WINDOWS_TEST_PROGRAMS=1 it also builds what the tests run under Wine need
# (scripts/test.sh asks for them): the test build of the plug-in that talks to the
# loopback fake chord service and the processor's host-level tests built for Windows.
# Extra arguments go to CMake, as with build-and-install.sh (the service addresses, for
# example).
#
# Debian's JUCE uses the system's zlib, libpng and libjpeg, and our text shaping uses
# HarfBuzz. Debian packages zlib for MinGW-w64; the other three are cross-built from
# Debian's own source packages once per machine and version, into a cache outside the
# build folder (scripts/windows/cross-built-libraries.sh), and copied into
# build-windows/deps once: a later run finds them there.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORNORVEL_WINDOWS_BUILD_DIR:-$root/build-windows}"
jobs="$(nproc)"
prefix="$build/deps/prefix"
toolchain="$root/scripts/windows/MinGW-w64.cmake"
target=x86_64-w64-mingw32

"$root/scripts/install-deps.sh"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

# --- The cross-built libraries -----------------------------------------------------------

# Taken once per build folder, from the machine's cache (built there first if they are
# not in it). Removing build-windows/deps takes them again, in a newer Debian version if
# there is one.
if [ ! -f "$prefix/.from-cache" ]; then
    # The sources, objects and apt state that this script used to keep in the build folder.
    rm -rf "$build/deps/src" "$build/deps/obj" "$build/deps/apt"
    mkdir -p "$build/deps"
    "$root/scripts/windows/cross-built-libraries.sh" "$prefix"
fi

# --- The plug-in ----------------------------------------------------------------------------

export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:/usr/$target/lib/pkgconfig"
unset PKG_CONFIG_PATH

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 \
    -DVORNORVEL_WINDOWS_DEPS_PREFIX="$prefix" \
    -DVORNORVEL_FONT_FROM_TREE="${VORNORVEL_FONT_FROM_TREE:-}" \
    "$@"

if [ "${VORNORVEL_WINDOWS_TEST_PROGRAMS:-0}" = 1 ]; then
    cmake --build "$build" --target windows_test_programs -j "$jobs"
else
    cmake --build "$build" --target VornOrvel_VST3 -j "$jobs"
fi

echo "Built $build/VornOrvel_artefacts/Release/VST3/VornOrvel.vst3"
