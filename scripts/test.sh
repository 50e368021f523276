#!/usr/bin/env bash
# Builds and installs the plug-in, then builds and runs every test: the unit tests, the
# host-level tests against the built VST3 bundles, and the unit tests again in a
# ThreadSanitizer build.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORNORVEL_BUILD_DIR:-$root/build}"
tsan_build="${VORNORVEL_TSAN_BUILD_DIR:-$root/build-tsan}"
jobs="$(nproc)"

"$root/scripts/build-and-install.sh"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

cmake -S "$root" -B "$tsan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNORVEL_TSAN=ON
cmake --build "$tsan_build" --target unit_tests -j "$jobs"

cmake -S "$root" -B "$build" -DVORNORVEL_TSAN_UNIT_TESTS="$tsan_build/tests/unit_tests"
cmake --build "$build" -j "$jobs"

cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" --timeout 600
