#!/bin/bash
# Ardour with the plug-in on an X display that has no window manager at all:
# does Ardour survive opening the plug-in's window?
#
# usage: nowm.sh BUNDLE.vst3 [TRIES]
#   Each try starts Ardour afresh, double-clicks the plug-in in the editor
#   mixer strip and watches Ardour for WATCH_S seconds [5]; if it lives, it
#   clicks and types into the plug-in, clicks into the editor and back, and
#   unmaps the plug-in window, watching Ardour after each step.
set -u
HARNESS_DIR=$(cd "$(dirname "$0")" && pwd)
. "$HARNESS_DIR/lib/common.sh"

BUNDLE=$(bundle_path "${1:?usage: nowm.sh BUNDLE.vst3 [TRIES]}") || exit 2
TRIES=${2:-5}
WATCH_S=${WATCH_S:-5}
make_run_dir "nowm"
. "$HARNESS_DIR/lib/prepare-home.sh"
. "$HARNESS_DIR/lib/ardour.sh"
ensure_packages

PROC_DX=${PROC_DX:-49}
PROC_DY=${PROC_DY:-179}

cleanup() {
    stop_ardour; stop_jack; stop_xvfb
    [ "${KEEP_HOME:-0}" = 1 ] || rm -rf "$RUN_DIR/home" "$RUN_DIR/pristine"
}
trap cleanup EXIT
trap 'log "interrupted"; exit 130' INT TERM

printf 'kind\tn\tcycle\twhere\texit_status\tlog\tmessage\n' >"$RUN_DIR/crashes.tsv"
log "run $RUN_NAME: bundle $BUNDLE, no window manager, $TRIES tries"
{
    echo "bundle: $BUNDLE"
    echo "bundle sha256: $(sha256sum "$BUNDLE"/Contents/*/*.so 2>/dev/null | cut -c1-64 | head -n1)"
    echo "window manager: none"
    echo "ardour: $(dpkg-query -W -f '${Version}' ardour 2>/dev/null)"
} >"$RUN_DIR/run-info.txt"

start_xvfb
# no openbox here
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && die "a window manager runs on $DISPLAY"
xlsatoms >"$RUN_DIR/atoms-bare-server.txt" 2>/dev/null
start_jack
prepare_home
PLUGIN_WIN_RE="^[^ ]*: $PLUGIN_NAME "

# Watch Ardour for $1 ms; returns 1 as soon as it is gone.
watch_ardour() {
    local t0; t0=$(now_ms)
    while [ $(( $(now_ms) - t0 )) -lt "$1" ]; do
        ardour_alive || return 1
        sleep 0.05
    done
}

survived=0
for t in $(seq "$TRIES"); do
    start_ardour
    xdotool mousemove $((MX + PROC_DX)) $((MY + PROC_DY)) click --repeat 2 --delay 60 1
    t0=$(now_ms)
    pw=$(wait_visible "$PLUGIN_WIN_RE" 8000)
    if [ -z "$pw" ]; then
        if ardour_alive; then
            log "try $t: no plug-in window and Ardour alive (harness failure)"
            screenshot "$RUN_DIR/try-$t-noopen.png"; stop_ardour; continue
        fi
        record_crash "$t" "open (no WM), $(( $(now_ms) - t0 )) ms after the double-click"; continue
    fi
    log "try $t: plug-in window $pw shown after $(( $(now_ms) - t0 )) ms"
    # which atoms exist on the server once the plug-in's window is up (an
    # atom nobody interned is 0 for a client that only looks it up)
    [ "$t" = 1 ] && xlsatoms >"$RUN_DIR/atoms-plugin-open.txt" 2>/dev/null
    if ! watch_ardour $((WATCH_S * 1000)); then
        record_crash "$t" "plug-in window open (no WM), $(( $(now_ms) - t0 )) ms after the double-click"; continue
    fi
    screenshot "$RUN_DIR/try-$t-open.png"
    # Use the window a little: focus goes into the plug-in (its e-mail field,
    # some typing), back to Ardour's editor, and into the plug-in again.
    read -r px py pw_w pw_h < <(win_geom "$pw")
    xdotool mousemove $((px + pw_w / 2)) $((py + pw_h * 49 / 100)) click 1 type --delay 15 "someone"
    watch_ardour 1000 || { record_crash "$t" "typing into the plug-in (no WM)"; continue; }
    xdotool mousemove $((MX + 1200)) $((MY + 880)) click 1
    watch_ardour 1000 || { record_crash "$t" "click into the editor (no WM)"; continue; }
    xdotool mousemove $((px + pw_w / 2)) $((py + pw_h * 49 / 100)) click 1
    watch_ardour 1000 || { record_crash "$t" "click into the plug-in again (no WM)"; continue; }
    # Without a window manager there is no close button; take the window
    # away as a WM would (unmap), then check once more.
    xdotool windowunmap "$pw"
    watch_ardour 1000 || { record_crash "$t" "plug-in window unmapped (no WM)"; continue; }
    survived=$((survived + 1))
    log "try $t: Ardour survived opening and using the plug-in window"
    stop_ardour
done

{
    echo "tries: $TRIES"
    echo "crashes: $CRASHES"
    echo "tries Ardour survived: $survived"
    [ -s "$RUN_DIR/atoms-plugin-open.txt" ] && for a in _NET_WM_WINDOW_TYPE _NET_WM_STATE _NET_WM_PID _NET_WM_ICON _MOTIF_WM_HINTS XdndAware _NET_FRAME_EXTENTS _NET_ACTIVE_WINDOW; do
        printf 'atom %s: %s\n' "$a" "$(awk -v a="$a" '$2==a {print "interned (" $1 ")"; f=1} END {if (!f) print "not interned"}' "$RUN_DIR/atoms-plugin-open.txt")"
    done
} | tee "$RUN_DIR/summary.txt" | tee -a "$RUN_DIR/harness.log"
