#!/usr/bin/env bash
# Runs a command on an X display of its own, a new Xvfb (1280 x 1024, 24 bits), so that
# the windows of tests running beside it neither cover its windows nor take its keyboard.
# The display goes when the command ends.
#
#   own-display.sh COMMAND [ARGUMENTS...]
set -euo pipefail

work="$(mktemp -d "${TMPDIR:-/tmp}/vornorvel-display.XXXXXX")"
mkfifo "$work/number"

# Xvfb picks a free display number itself and writes it once it listens.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/number" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

read -r number <"$work/number"
export DISPLAY=":$number"
unset XAUTHORITY

status=0
"$@" || status=$?
exit "$status"
