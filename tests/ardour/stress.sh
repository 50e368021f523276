#!/bin/bash
# Stress Ardour's handling of a VST3 plug-in window under openbox:
#   open the plug-in's window, click into Ardour's editor, close the plug-in's
#   window at once (openbox's close button), repeat; check Ardour after each
#   cycle, restart it after a crash and go on counting.
#
# usage: stress.sh BUNDLE.vst3 [CYCLES]
#
# Environment knobs (defaults in brackets):
#   VARIANT    basic | refocus | clickplugin | inflight | altf4 | direct [basic]
#              basic       open, click editor, click the close button
#              refocus     open, click editor, click plug-in, click editor, close
#              clickplugin open, click into the plug-in, click editor, close
#              inflight    open, press in the editor, hold it JITTER ms, release
#                          and click the close button with no gap at all, so
#                          that the close lands while Ardour still handles
#                          the editor click
#              altf4       open, click editor, click the plug-in's title bar,
#                          Alt+F4 (openbox's Close) at once
#              direct      open, click the close button (no editor click)
#   JITTER_MS  max random delay between the editor click and the close [30]
#   SETTLE_MS  max random delay after the plug-in window shows up [60]
#   PAUSE_MS   pause after each cycle before the liveness check [0]
#   TAIL_MS    how long to watch a cycle's aftermath for a late crash [150;
#              1500 with GDB=1]. A crash noticed later shows up as "open" in
#              crashes.tsv under the next cycle number.
#   SEED       RANDOM seed [pid]
#   LOG_ROOT   where run directories go [${TMPDIR:-/tmp}/vornorvel-ardour-stress]
#   RUN_NAME   name of this run's directory [<date>-<bundle>-<variant>]
#   KEEP_HOME  1 = keep the temporary HOME after the run [0]
#   GDB        1 = run Ardour under gdb and print the stack of a fatal X error [0]
#   FRAME_LOG  1 = log the ids of the plug-in window, its embedded window and
#              openbox's frame around it for every cycle (frames.tsv) [GDB]
set -u
HARNESS_DIR=$(cd "$(dirname "$0")" && pwd)
. "$HARNESS_DIR/lib/common.sh"

BUNDLE=$(bundle_path "${1:?usage: stress.sh BUNDLE.vst3 [CYCLES]}") || exit 2
CYCLES=${2:-300}

VARIANT=${VARIANT:-basic}
JITTER_MS=${JITTER_MS:-30}
SETTLE_MS=${SETTLE_MS:-60}
PAUSE_MS=${PAUSE_MS:-0}
# under gdb the stack printing delays the end of Ardour; wait longer so that
# the crash is still put down to the cycle that caused it
[ "${GDB:-0}" = 1 ] && TAIL_MS=${TAIL_MS:-1500}
TAIL_MS=${TAIL_MS:-150}
FRAME_LOG=${FRAME_LOG:-${GDB:-0}}
SEED=${SEED:-$$}
RANDOM=$SEED
make_run_dir "$VARIANT"
. "$HARNESS_DIR/lib/prepare-home.sh"
. "$HARNESS_DIR/lib/ardour.sh"

ensure_packages

# Offsets inside Ardour's main window (client area), for the layout that
# prepare_home sets up: 1600x1170 main window, editor mixer strip shown.
PROC_DX=${PROC_DX:-49}    # first processor (the plug-in) in the editor mixer strip
PROC_DY=${PROC_DY:-179}
EDIT_DX=${EDIT_DX:-1200}  # empty editor canvas, right of where the plug-in window opens
EDIT_DY=${EDIT_DY:-880}

HARNESS_FAILS=0
RESTARTS=0

cleanup() {
    stop_ardour
    stop_openbox
    stop_jack
    stop_xvfb
    if [ "${KEEP_HOME:-0}" != 1 ] && [ -n "${HOME:-}" ] && [ "$HOME" = "$RUN_DIR/home" ]; then
        rm -rf "$RUN_DIR/home" "$RUN_DIR/pristine"
    fi
}
trap cleanup EXIT
trap 'log "interrupted"; exit 130' INT TERM

harness_fail() {
    local cycle=$1 what=$2
    HARNESS_FAILS=$((HARNESS_FAILS + 1))
    log "harness failure at cycle $cycle: $what"
    screenshot "$RUN_DIR/harness-fail-$HARNESS_FAILS-cycle-$cycle.png"
    printf 'harness\t%s\t%s\t%s\n' "$HARNESS_FAILS" "$cycle" "$what" >>"$RUN_DIR/crashes.tsv"
}

click_at() { xdotool mousemove "$1" "$2" click 1; }

# xdotool's own sleep (seconds) for a delay of $1 ms, used inside one chained
# xdotool call so that no process start-up lies between the steps of a race.
xs() { printf '%d.%03d' $(($1 / 1000)) $(($1 % 1000)); }

# Where openbox's close button of client window $1 is; sets BX BY. The window
# keeps its id and place while Ardour hides and shows it, so the answer is
# kept per window id (and per Ardour instance).
GEOM_FOR=
close_button_xy() {
    if [ "$GEOM_FOR" != "$ARDOUR_INSTANCE:$1" ]; then
        local x y w h top
        read -r x y w h < <(win_geom "$1") || return 1
        top=$(frame_top "$1"); top=${top:-22}
        # openbox's default theme: close button at the right end of the title bar
        BX=$(( x + w - 10 )); BY=$(( y - top / 2 ))
        GEOM_FOR="$ARDOUR_INSTANCE:$1"
    fi
}

# The plug-in's own window inside Ardour's plug-in window $1 (a grandchild:
# Ardour's socket, then the plug-in's editor). Kept per window id.
EMBED_FOR= EMBED_WIN=
embedded_window() {
    if [ "$EMBED_FOR" != "$ARDOUR_INSTANCE:$1" ]; then
        EMBED_WIN=$(xwininfo -id "$1" -tree 2>/dev/null | awk '/^        0x/ {print $1; exit}')
        [ -n "$EMBED_WIN" ] && EMBED_FOR="$ARDOUR_INSTANCE:$1"
    fi
    [ -n "$EMBED_WIN" ]
}

# Wait until the plug-in's editor is shown inside window $1.
wait_plugin_ready() {
    local w=$1 to=${2:-5000} t0
    t0=$(now_ms)
    while :; do
        embedded_window "$w" && xwininfo -id "$EMBED_WIN" 2>/dev/null | grep -q IsViewable && return 0
        EMBED_FOR=
        [ $(( $(now_ms) - t0 )) -ge "$to" ] && return 1
        sleep_ms 10
    done
}

PLUGIN_WIN_RE=
open_plugin_window() {
    xdotool mousemove $((MX + PROC_DX)) $((MY + PROC_DY)) click --repeat 2 --delay 60 1
    PW=$(wait_visible "$PLUGIN_WIN_RE" "${1:-8000}")
    [ -n "$PW" ]
}

# One cycle. Returns 0 = ok, 1 = Ardour died, 2 = harness could not do its job.
run_cycle() {
    local c=$1 t0 t_open t_close j1 j2 ex ey px py
    t0=$(now_ms)
    ex=$((MX + EDIT_DX)); ey=$((MY + EDIT_DY))

    # 1. open the plug-in's window: double-click it in the editor mixer strip
    if ! open_plugin_window 8000; then
        ardour_alive || { CUR_WHERE=open; return 1; }
        # a double-click can get lost (taken as two single clicks): retry once
        open_plugin_window 8000 || { ardour_alive || { CUR_WHERE=open; return 1; }; CUR_WHAT="plug-in window did not open"; return 2; }
    fi
    wait_plugin_ready "$PW" 5000 || { ardour_alive || { CUR_WHERE=open; return 1; }; }
    t_open=$(( $(now_ms) - t0 ))
    close_button_xy "$PW" || { ardour_alive || { CUR_WHERE=open; return 1; }; CUR_WHAT="plug-in window vanished"; return 2; }
    px=$((BX - 400)); py=$((BY + 300))   # a spot inside the plug-in's editor
    if [ "$FRAME_LOG" = 1 ]; then
        # openbox makes a new frame each time the window is shown; knowing
        # its id tells whether the window in a BadWindow error was that frame
        printf '%s\t%s\t%s\t%s\t%s\n' "$c" "$ARDOUR_INSTANCE" "$PW" "$EMBED_WIN" \
            "$(xwininfo -children -id "$PW" 2>/dev/null | awk '/Parent window id/ {print $4}')" >>"$RUN_DIR/frames.tsv"
    fi
    sleep_ms "$(rand_upto "$SETTLE_MS")"

    # 2. click into the editor, 3. close the plug-in's window at once; each
    # variant is a single xdotool call
    j1=$(rand_upto "$JITTER_MS"); j2=$(rand_upto "$JITTER_MS")
    case $VARIANT in
        basic)
            xdotool mousemove "$ex" "$ey" click 1 sleep "$(xs "$j1")" mousemove "$BX" "$BY" click 1 ;;
        refocus)
            xdotool mousemove "$ex" "$ey" click 1 sleep "$(xs "$j2")" \
                    mousemove "$px" "$py" click 1 sleep "$(xs "$j2")" \
                    mousemove "$ex" "$ey" click 1 sleep "$(xs "$j1")" mousemove "$BX" "$BY" click 1 ;;
        clickplugin)
            xdotool mousemove "$px" "$py" click 1 sleep "$(xs "$j2")" \
                    mousemove "$ex" "$ey" click 1 sleep "$(xs "$j1")" mousemove "$BX" "$BY" click 1 ;;
        inflight)
            # press in the editor, then press the close button while the
            # editor click is still being handled; release both afterwards
            xdotool mousemove "$ex" "$ey" mousedown 1 sleep "$(xs "$j1")" mouseup 1 \
                    mousemove "$BX" "$BY" mousedown 1 mouseup 1 ;;
        direct)
            xdotool mousemove "$BX" "$BY" click 1 ;;
        altf4)
            # focus goes to the editor, then back to the plug-in window (title
            # bar click), then openbox's Close key binding
            xdotool mousemove "$ex" "$ey" click 1 sleep "$(xs "$j1")" \
                    mousemove "$((BX - 200))" "$BY" click 1 key alt+F4 ;;
        *) die "unknown VARIANT $VARIANT" ;;
    esac

    wait_gone "$PW" 5000 || { ardour_alive || { CUR_WHERE=close; return 1; }; CUR_WHAT="plug-in window did not close"; return 2; }
    t_close=$(( $(now_ms) - t0 ))

    # 4. is Ardour still there? Give a late error a moment to arrive.
    sleep_ms "$TAIL_MS"
    sleep_ms "$PAUSE_MS"
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$c" "$ARDOUR_INSTANCE" "$t_open" "$t_close" "$j1" "$(( $(now_ms) - t0 ))" >>"$RUN_DIR/cycles.tsv"
    ardour_alive || { CUR_WHERE=after-close; return 1; }
    return 0
}

log "run $RUN_NAME: bundle $BUNDLE, $CYCLES cycles, variant $VARIANT, jitter ${JITTER_MS} ms, settle ${SETTLE_MS} ms, seed $SEED"
{
    echo "bundle: $BUNDLE"
    echo "bundle sha256: $(sha256sum "$BUNDLE"/Contents/*/*.so 2>/dev/null | cut -c1-64 | head -n1)"
    echo "cycles: $CYCLES"; echo "variant: $VARIANT"; echo "jitter_ms: $JITTER_MS"; echo "settle_ms: $SETTLE_MS"
    echo "tail_ms: $TAIL_MS"; echo "seed: $SEED"; echo "gdb: ${GDB:-0}"
    echo "ardour: $(dpkg-query -W -f '${Version}' ardour 2>/dev/null)"
    echo "openbox: $(dpkg-query -W -f '${Version}' openbox 2>/dev/null)"
    echo "jackd2: $(dpkg-query -W -f '${Version}' jackd2 2>/dev/null)"
    echo "xvfb: $(dpkg-query -W -f '${Version}' xvfb 2>/dev/null)"
} >"$RUN_DIR/run-info.txt"
printf 'cycle\tinstance\topen_ms\tclose_ms\tjitter_ms\tcycle_ms\n' >"$RUN_DIR/cycles.tsv"
printf 'kind\tn\tcycle\twhere\texit_status\tlog\tmessage\n' >"$RUN_DIR/crashes.tsv"
[ "$FRAME_LOG" = 1 ] && printf 'cycle\tinstance\tplugin_window\tembedded_window\topenbox_frame\n' >"$RUN_DIR/frames.tsv"

start_xvfb
start_openbox
start_jack
prepare_home
PLUGIN_WIN_RE="^[^ ]*: $PLUGIN_NAME "   # Ardour titles it "TRACK: PLUGIN (by VENDOR) [VST3]"
start_ardour

T_START=$(now_ms)
consecutive_fails=0
c=1
while [ "$c" -le "$CYCLES" ]; do
    CUR_WHERE=; CUR_WHAT=
    run_cycle "$c"; rc=$?
    case $rc in
        0)  consecutive_fails=0 ;;
        1)  record_crash "$c" "$CUR_WHERE"
            RESTARTS=$((RESTARTS + 1)); start_ardour ;;
        2)  harness_fail "$c" "$CUR_WHAT"
            consecutive_fails=$((consecutive_fails + 1))
            # get back to a known state: close a stray plug-in window, then
            # after repeated trouble start Ardour afresh (not counted as a crash)
            for w in $(find_visible "$PLUGIN_WIN_RE"); do
                GEOM_FOR=; close_button_xy "$w" && click_at "$BX" "$BY"
            done
            if [ "$consecutive_fails" -ge 3 ]; then
                log "three harness failures in a row: restarting Ardour (not a crash)"
                stop_ardour; RESTARTS=$((RESTARTS + 1)); start_ardour; consecutive_fails=0
            fi ;;
    esac
    if [ $((c % 50)) -eq 0 ]; then
        log "cycle $c done: $CRASHES crash(es), $HARNESS_FAILS harness failure(s), $(( ($(now_ms) - T_START) / c )) ms/cycle"
    fi
    c=$((c + 1))
done
T_END=$(now_ms)
DONE=$((c - 1))

# A crash that came after the last check.
sleep 1
if ! ardour_alive; then record_crash "$DONE" after-last-cycle; fi

{
    echo "cycles: $DONE"
    echo "cycles completed (window opened and closed): $(($(wc -l <"$RUN_DIR/cycles.tsv") - 1))"
    echo "crashes: $CRASHES"
    echo "crash cycles: $(awk -F'\t' '$1=="crash"{printf "%s ", $3}' "$RUN_DIR/crashes.tsv")"
    echo "harness failures: $HARNESS_FAILS"
    echo "ardour starts: $ARDOUR_INSTANCE"
    echo "wall time: $(( (T_END - T_START) / 1000 )) s"
    echo "mean cycle: $(( (T_END - T_START) / (DONE > 0 ? DONE : 1) )) ms (including Ardour restarts)"
    awk -F'\t' 'NR>1 {n++; s+=$6} END {if (n) printf "mean completed cycle: %d ms over %d cycles\n", s/n, n}' "$RUN_DIR/cycles.tsv"
} | tee "$RUN_DIR/summary.txt" | tee -a "$RUN_DIR/harness.log"

# 0: Ardour never died and the harness always did its job; 1: Ardour died;
# 3: no crash, but the harness failed in some cycles (see crashes.tsv)
[ "$CRASHES" -gt 0 ] && exit 1
[ "$HARNESS_FAILS" -gt 0 ] && exit 3
exit 0
