#!/usr/bin/env bash
# Builds and installs the plug-in, then builds and runs every test: the unit tests, the
# host-level tests against the built VST3 bundles, the unit tests again in a
# ThreadSanitizer build and in an AddressSanitizer and UndefinedBehaviorSanitizer build,
# the Windows build (scripts/build-windows.sh) with its tests under Wine, and the
# standard plug-in validators and the window in the VST3 SDK's editor host for Linux when
# their folder is there.
#
# The validators (pluginval and Steinberg's vst3-validator) are looked for in
# VORNORVEL_TOOLS_DIR, else in the folder "shared/tools" beside the clone.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORNORVEL_BUILD_DIR:-$root/build}"
tsan_build="${VORNORVEL_TSAN_BUILD_DIR:-$root/build-tsan}"
asan_build="${VORNORVEL_ASAN_BUILD_DIR:-$root/build-asan}"
tools="${VORNORVEL_TOOLS_DIR:-$root/../shared/tools}"
jobs="$(nproc)"

"$root/scripts/build-and-install.sh"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

# The sanitizer trees take the embedded font the Release tree has just built.
cmake -S "$root" -B "$tsan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNORVEL_TSAN=ON \
    -DVORNORVEL_FONT_FROM_TREE="$build"
cmake --build "$tsan_build" --target thread_sanitizer_programs -j "$jobs"

cmake -S "$root" -B "$asan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNORVEL_ASAN=ON \
    -DVORNORVEL_FONT_FROM_TREE="$build"
cmake --build "$asan_build" --target address_sanitizer_programs -j "$jobs"

if [ -x "$tools/pluginval" ] && [ -x "$tools/vst3-validator" ]; then
    tools="$(cd "$tools" && pwd)"
    echo "Plug-in validators: pluginval and vst3-validator from $tools run as tests (and linux/editorhost, and windows/ under Wine)"
else
    echo "=================================================================================="
    echo "Plug-in validators, the SDK's Linux editor host test and the tests under Wine SKIPPED: no pluginval and vst3-validator in $tools"
    echo "(set VORNORVEL_TOOLS_DIR to the folder that holds them)"
    echo "=================================================================================="
    tools=""
fi

# --- The Windows build (scripts/build-windows.sh), tested under Wine ---------------------
# Built from the same sources with the MinGW-w64 cross compiler, taking the embedded font
# the Release tree has built; the Release tree's tests/wine check it under Wine when the
# validators' folder (which holds the Windows validator and editor host) is there.
windows_build="${VORNORVEL_WINDOWS_BUILD_DIR:-$root/build-windows}"
windows_started=$SECONDS
VORNORVEL_FONT_FROM_TREE="$build" VORNORVEL_WINDOWS_BUILD_DIR="$windows_build" VORNORVEL_WINDOWS_TEST_PROGRAMS=1 \
    "$root/scripts/build-windows.sh"
echo "Windows build: $((SECONDS - windows_started)) s"
windows_options=(-DVORNORVEL_WINDOWS_TREE="$windows_build")
# --- end of the Windows build ----------------------------------------------------------

cmake -S "$root" -B "$build" \
    -DVORNORVEL_TSAN_TREE="$tsan_build" \
    -DVORNORVEL_ASAN_TREE="$asan_build" \
    -DVORNORVEL_VALIDATOR_TOOLS="$tools" \
    "${windows_options[@]}"
cmake --build "$build" -j "$jobs"

cd "$build"
status=0
# Twice as many tests as cores at a time: most of them spend their time waiting (for the
# fake service, for time limits, for timers), not computing.
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$((jobs * 2))" --timeout 900 || status=$?

if [ -z "$tools" ]; then
    echo "Plug-in validators and the SDK's Linux editor host test SKIPPED (no pluginval and vst3-validator in ${VORNORVEL_TOOLS_DIR:-$root/../shared/tools})"
fi

exit "$status"
