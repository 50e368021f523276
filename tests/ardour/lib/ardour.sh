# Starting, stopping and watching Ardour. Needs lib/common.sh and
# lib/prepare-home.sh sourced, RUN_DIR set and the session prepared.

ARDOUR_PID=
ARDOUR_INSTANCE=0
MAIN_WIN=
CRASHES=0

ardour_alive() { [ -n "$ARDOUR_PID" ] && kill -0 "$ARDOUR_PID" 2>/dev/null; }

# The X error GDK prints when it ends Ardour, or anything alike.
XERR_RE='X Window System error|BadWindow|BadAtom|BadMatch|BadDrawable|X Error|X_QueryTree|request_code|error_code|Segmentation|terminate called|Aborted'

start_ardour() {
    ARDOUR_INSTANCE=$((ARDOUR_INSTANCE + 1))
    ARDOUR_OUT=$RUN_DIR/ardour-$ARDOUR_INSTANCE.log
    jack_alive || { log "jackd is gone; restarting it"; start_jack; }
    restore_home
    local t0; t0=$(now_ms)
    if [ "${GDB:-0}" = 1 ]; then
        start_ardour_gdb
    else
        (cd "$RUN_DIR" && exec "$ARDOUR_BIN" -n -a "$SESSION_DIR/stress.ardour") >"$ARDOUR_OUT" 2>&1 &
        ARDOUR_PID=$!
    fi
    MAIN_WIN=
    while [ -z "$MAIN_WIN" ]; do
        MAIN_WIN=$(find_visible '^stress - Ardour$' | head -n1)
        [ -n "$MAIN_WIN" ] && break
        if ! ardour_alive || [ $(( $(now_ms) - t0 )) -gt 90000 ]; then
            screenshot "$RUN_DIR/ardour-$ARDOUR_INSTANCE-nostart.png"
            die "Ardour's editor window did not show up (instance $ARDOUR_INSTANCE, see $(basename "$ARDOUR_OUT"))"
        fi
        sleep 0.1
    done
    # Let the session finish loading (the plug-in strip is drawn last).
    sleep 2
    read -r MX MY MW MH < <(win_geom "$MAIN_WIN")
    log "Ardour instance $ARDOUR_INSTANCE up (pid $ARDOUR_PID, window $MAIN_WIN at ${MX},${MY} ${MW}x${MH}) in $(( $(now_ms) - t0 )) ms"
}

# Ardour under gdb, for a stack of the fatal X error: a breakpoint in Xlib's
# _XError for error_code 3 (BadWindow) / request_code 15 (X_QueryTree) and for
# BadAtom (5), printing the stack, then letting Ardour die as it would.
# ARDOUR_PID is then gdb's pid; gdb ends when Ardour does.
start_ardour_gdb() {
    command -v gdb >/dev/null || { DEBIAN_FRONTEND=noninteractive apt-get install -y -qq gdb >/dev/null || die "no gdb"; }
    local bin; bin=$(sed -n 's|^exec \$DEBUGGER \([^ ]*\) .*|\1|p' "$(command -v "$ARDOUR_BIN")")
    [ -x "$bin" ] || die "cannot find Ardour's binary behind $ARDOUR_BIN"
    cat >"$RUN_DIR/gdb-cmds" <<'EOF'
set pagination off
set confirm off
set print thread-events off
handle all nostop noprint pass
handle SIGINT stop print nopass
set breakpoint pending on
break _XError if (*(unsigned char *)($rsi + 1) == 3 && *(unsigned char *)($rsi + 10) == 15) || *(unsigned char *)($rsi + 1) == 5
commands
  printf "\n=== fatal X error: error_code %d request_code %d resource 0x%x, stack of the thread that got it ===\n", *(unsigned char *)($rsi + 1), *(unsigned char *)($rsi + 10), *(unsigned int *)($rsi + 4)
  bt 40
  printf "=== end of stack ===\n\n"
  continue
end
run
EOF
    # the same environment Debian's wrapper script sets up
    (
        cd "$RUN_DIR" || exit 1
        export GTK_PATH=/etc/ardour7:$ARDOUR_LIBDIR LD_LIBRARY_PATH=$ARDOUR_LIBDIR
        export ARDOUR_DATA_PATH=/usr/share/ardour7 ARDOUR_CONFIG_PATH=/etc/ardour7 ARDOUR_DLL_PATH=$ARDOUR_LIBDIR
        export UBUNTU_MENUPROXY="" ARDOUR_SELF=$ARDOUR_BIN VAMP_PATH=$ARDOUR_LIBDIR/vamp
        exec gdb -q -batch -x "$RUN_DIR/gdb-cmds" --args "$bin" -n -a "$SESSION_DIR/stress.ardour"
    ) >"$ARDOUR_OUT" 2>&1 </dev/null &
    ARDOUR_PID=$!
}

stop_ardour() {
    [ -n "$ARDOUR_PID" ] || return 0
    if kill -0 "$ARDOUR_PID" 2>/dev/null; then
        kill "$ARDOUR_PID" 2>/dev/null
        local i
        for i in $(seq 50); do kill -0 "$ARDOUR_PID" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$ARDOUR_PID" 2>/dev/null
    fi
    wait "$ARDOUR_PID" 2>/dev/null
    ARDOUR_PID=
}

# Record a dead Ardour: cycle number, exit status, what it printed.
record_crash() {
    local cycle=$1 where=$2 st
    wait "$ARDOUR_PID" 2>/dev/null; st=$?
    CRASHES=$((CRASHES + 1))
    local msg
    msg=$(grep -E "$XERR_RE" "$ARDOUR_OUT" | head -n 12)
    log "CRASH #$CRASHES at cycle $cycle ($where): Ardour pid $ARDOUR_PID exit status $st"
    [ -n "$msg" ] && printf '%s\n' "$msg" | sed 's/^/    | /' | tee -a "$RUN_DIR/harness.log" >&2
    {
        printf 'crash\t%s\t%s\t%s\t%s\t%s\t' "$CRASHES" "$cycle" "$where" "$st" "$(basename "$ARDOUR_OUT")"
        printf '%s' "$msg" | tr '\n' ' '
        printf '\n'
    } >>"$RUN_DIR/crashes.tsv"
    screenshot "$RUN_DIR/crash-$CRASHES-cycle-$cycle.png"
    ARDOUR_PID=
}

