#!/usr/bin/env bash
# Installs what is missing, builds the plug-in in Release and installs the VST3 bundle
# into ~/.vst3.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORNORVEL_BUILD_DIR:-$root/build}"
jobs="$(nproc)"

"$root/scripts/install-deps.sh"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release "$@"
cmake --build "$build" --target VornOrvel_VST3 -j "$jobs"

bundle="$build/VornOrvel_artefacts/Release/VST3/VornOrvel.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/VornOrvel.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/VornOrvel.vst3"
