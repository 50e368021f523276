#!/usr/bin/env bash
# Makes a Wine prefix in FOLDER (empty or missing): a fresh Windows user profile made by
# wineboot, without Wine's .NET and browser installers, and waits until Wine has written
# it out. Programs started later in it take the same WINEPREFIX, WINEDEBUG and
# WINEDLLOVERRIDES as this exports.
#
# Wine now and then fails to start in a new prefix at once, before any program of ours
# runs in it; then this says what Wine printed and starts over in the emptied folder.
# A prefix that cannot be made after three tries fails the run. Making one takes seconds:
# the deadlines of five minutes only catch a hang.
#
#   make-wine-prefix.sh FOLDER
set -uo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 FOLDER" >&2
    exit 2
fi

export WINEPREFIX="$1" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX" || exit 1

for attempt in 1 2 3; do
    output="$(timeout 300 wineboot --init 2>&1)"
    status=$?
    timeout 300 wineserver --wait

    if [ "$status" -eq 0 ] && compgen -G "$WINEPREFIX/drive_c/users/*/AppData/Roaming" >/dev/null; then
        exit 0
    fi

    echo "wineboot could not make the Wine prefix $WINEPREFIX (try $attempt of 3, exit status $status):" >&2
    echo "$output" >&2
    wineserver --kill 2>/dev/null
    timeout 300 wineserver --wait 2>/dev/null
    find "$WINEPREFIX" -mindepth 1 -delete
done

exit 1
