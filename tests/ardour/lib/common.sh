# Shared helpers for the Ardour stress harness. Source this file, then call
# make_run_dir: the other helpers write to RUN_DIR.

HARNESS_DIR=${HARNESS_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
LIB_DIR=$HARNESS_DIR/lib

ARDOUR_BIN=${ARDOUR_BIN:-ardour}            # Debian's wrapper for ardour-7.x
ARDOUR_LUA=${ARDOUR_LUA:-ardour7-lua}
ARDOUR_LIBDIR=${ARDOUR_LIBDIR:-/usr/lib/ardour7}
SCREEN_GEOM=${SCREEN_GEOM:-1600x1200x24}

# The bundle named on the command line, as an absolute path; fails when it is no folder.
bundle_path() {
    local path
    path=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    [ -d "$path" ] || { echo "no bundle at $1" >&2; return 1; }
    echo "$path"
}

# Makes the run's folder, a new one, and names it in RUN_DIR: $LOG_ROOT/$RUN_NAME, by
# default a folder under the temporary one, named after the time, the bundle and what
# the run does ($1).
make_run_dir() {
    LOG_ROOT=${LOG_ROOT:-${TMPDIR:-/tmp}/vornorvel-ardour-stress}
    RUN_NAME=${RUN_NAME:-$(date +%Y%m%d-%H%M%S)-$(basename "$BUNDLE" .vst3)-$1}
    RUN_DIR=$LOG_ROOT/$RUN_NAME
    [ -e "$RUN_DIR" ] && [ -n "$(ls -A "$RUN_DIR" 2>/dev/null)" ] && { echo "$RUN_DIR exists; pick another RUN_NAME" >&2; exit 2; }
    mkdir -p "$RUN_DIR"
    RUN_DIR=$(cd "$RUN_DIR" && pwd)
}

log() { printf '%s %s\n' "$(date +%H:%M:%S.%3N)" "$*" | tee -a "$RUN_DIR/harness.log" >&2; }
die() { log "HARNESS ERROR: $*"; exit 2; }

# Millisecond clock and sleeps.
# (bash 5's EPOCHREALTIME avoids a fork per clock reading)
now_ms() { local t=${EPOCHREALTIME/[.,]/}; echo $(( t / 1000 )); }
# Sub-second sleep without forking: a read with a timeout on a pipe that
# never gets data.
exec {SLEEP_FD}<> <(:)
sleep_ms() {
    local m=${1:-0} s
    [ "$m" -gt 0 ] || return 0
    printf -v s '%d.%03d' $((m / 1000)) $((m % 1000))
    read -r -t "$s" -u "$SLEEP_FD" _ || true
}
# Random integer in [0, $1].
rand_upto() { [ "${1:-0}" -gt 0 ] && echo $(( RANDOM % ($1 + 1) )) || echo 0; }

ensure_packages() {
    local need=()
    command -v "$ARDOUR_BIN" >/dev/null || need+=(ardour)
    command -v jackd >/dev/null || need+=(jackd2)
    command -v openbox >/dev/null || need+=(openbox)
    command -v xdotool >/dev/null || need+=(xdotool)
    command -v Xvfb >/dev/null || need+=(xvfb)
    command -v xwininfo >/dev/null || need+=(x11-utils)
    command -v import >/dev/null || need+=(imagemagick)
    if [ ${#need[@]} -gt 0 ]; then
        echo "installing: ${need[*]}" >&2
        # jackd2 asks whether to enable realtime scheduling; answer no.
        echo "jackd2 jackd/tweak_rt_limits boolean false" | debconf-set-selections 2>/dev/null || true
        apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null \
            || { echo "apt-get install failed" >&2; exit 2; }
    fi
}

# Pick a display number nobody uses.
free_display() {
    local n
    for n in $(seq 91 140); do
        [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { echo $n; return; }
    done
    return 1
}

start_xvfb() {
    local n; n=$(free_display) || die "no free X display"
    Xvfb ":$n" -screen 0 "$SCREEN_GEOM" -nolisten tcp -noreset >"$RUN_DIR/xvfb.log" 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    local i
    for i in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && { log "Xvfb up on $DISPLAY (pid $XVFB_PID)"; return 0; }
        sleep 0.05
    done
    die "Xvfb did not come up"
}

start_openbox() {
    openbox --sm-disable >"$RUN_DIR/openbox.log" 2>&1 &
    OPENBOX_PID=$!
    local i
    for i in $(seq 100); do
        # openbox sets _NET_SUPPORTING_WM_CHECK on the root once it manages the screen
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && { log "openbox up (pid $OPENBOX_PID)"; return 0; }
        sleep 0.05
    done
    die "openbox did not come up"
}

stop_openbox() {
    [ -n "${OPENBOX_PID:-}" ] && kill "$OPENBOX_PID" 2>/dev/null && wait "$OPENBOX_PID" 2>/dev/null
    OPENBOX_PID=
}

# JACK dummy backend under a server name of our own, so it cannot clash with
# another JACK server on the machine.
start_jack() {
    export JACK_DEFAULT_SERVER="stress$$"
    export JACK_NO_AUDIO_RESERVATION=1
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 1024 >>"$RUN_DIR/jack.log" 2>&1 &
    JACK_PID=$!
    local i
    for i in $(seq 100); do
        jack_lsp >/dev/null 2>&1 && { log "jackd up as '$JACK_DEFAULT_SERVER' (pid $JACK_PID)"; return 0; }
        kill -0 "$JACK_PID" 2>/dev/null || break
        sleep 0.1
    done
    die "jackd did not come up (see jack.log)"
}

jack_alive() { [ -n "${JACK_PID:-}" ] && kill -0 "$JACK_PID" 2>/dev/null; }

stop_jack() {
    [ -n "${JACK_PID:-}" ] && kill "$JACK_PID" 2>/dev/null && wait "$JACK_PID" 2>/dev/null
    JACK_PID=
}

stop_xvfb() {
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=
}

screenshot() { import -window root "$1" 2>/dev/null || true; }

# Visible (viewable) top-level windows whose name matches $1.
find_visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null; }

# Wait (polling every few ms) for a visible window matching $1; prints its id.
# $2 = timeout in ms.
wait_visible() {
    local pat=$1 to=${2:-10000} t0 w
    t0=$(now_ms)
    while :; do
        w=$(find_visible "$pat" | head -n1)
        [ -n "$w" ] && { echo "$w"; return 0; }
        [ $(( $(now_ms) - t0 )) -ge "$to" ] && return 1
        sleep 0.01
    done
}

# Wait until window $1 is no longer viewable (unmapped or destroyed).
wait_gone() {
    local w=$1 to=${2:-5000} t0
    t0=$(now_ms)
    while :; do
        xwininfo -id "$w" 2>/dev/null | grep -q 'IsViewable' || return 0
        [ $(( $(now_ms) - t0 )) -ge "$to" ] && return 1
        sleep 0.01
    done
}

# Absolute geometry of a client window: prints "X Y W H".
win_geom() {
    xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /^  Width:/ {w=$2} /^  Height:/ {h=$2}
        END { if (w == "") exit 1; print x, y, w, h }'
}

# Top frame extent (title bar height) that the window manager put around $1.
frame_top() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | awk -F'[=,]' 'NF>=5 {gsub(/ /,""); print $4; exit}'
}
