#!/usr/bin/env bash
# Builds and installs the plug-in, then builds and runs every test.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORNORVEL_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

"$root/scripts/build-and-install.sh"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

cmake --build "$build" -j "$jobs"

cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" --timeout 300
