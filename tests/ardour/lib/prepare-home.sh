# Builds the temporary HOME for one run: the plug-in bundle in ~/.vst3, Ardour's
# VST3 cache, an Ardour configuration that skips the first-run dialogs and
# starts the JACK backend by itself, and a session with one MIDI track carrying
# the plug-in. A pristine copy of the configuration and the session is kept so
# that every Ardour start (also after a crash) begins from the same state.
#
# Needs: RUN_DIR, BUNDLE, a running X display and JACK server (lib/common.sh).

prepare_home() {
    export HOME=$RUN_DIR/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
    rm -rf "$HOME"
    mkdir -p "$HOME/.vst3" "$XDG_CONFIG_HOME/ardour7" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"

    local bname; bname=$(basename "$BUNDLE")
    # A copy, so that nothing Ardour or the plug-in does can touch the original.
    cp -a "$BUNDLE" "$HOME/.vst3/$bname"
    log "bundle copied to $HOME/.vst3/$bname ($(du -sh "$HOME/.vst3/$bname" | cut -f1))"

    # Index the bundle the way Ardour's own plug-in scan does; the GUI then
    # reads the cache at start-up without scanning.
    LD_LIBRARY_PATH=$ARDOUR_LIBDIR "$ARDOUR_LIBDIR/ardour-vst3-scanner" -f -v "$HOME/.vst3/$bname" \
        >"$RUN_DIR/vst3-scan.log" 2>&1 || die "VST3 scan failed (see vst3-scan.log)"
    PLUGIN_NAME=$(sed -n 's/.*<VST3Info [^>]* name="\([^"]*\)".*/\1/p' "$RUN_DIR/vst3-scan.log" | head -n1)
    [ -n "$PLUGIN_NAME" ] || die "VST3 scan found no plug-in (see vst3-scan.log)"
    log "VST3 scan found '$PLUGIN_NAME'"

    # No "been here before" marker means the new-user wizard; this is it.
    touch "$XDG_CONFIG_HOME/ardour7/.a7"

    # Engine: JACK, started without the Audio/MIDI Setup dialog. Plug-ins:
    # VST3 enabled, no discovery at start-up (the cache above is used).
    cat >"$XDG_CONFIG_HOME/ardour7/config" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="try-autostart-engine" value="1"/>
    <Option name="use-vst3" value="1"/>
    <Option name="discover-plugins-on-start" value="0"/>
    <Option name="use-plugin-own-gui" value="1"/>
    <Option name="new-plugins-active" value="1"/>
    <Option name="plugin-path-vst3" value="$HOME/.vst3"/>
    <Option name="periodic-safety-backups" value="0"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="JACK" driver="" device="" input-device="" output-device="" sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0" lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
EOF
    # Main window at a fixed place and size; the harness clicks at positions
    # relative to this window.
    cat >"$XDG_CONFIG_HOME/ardour7/instant.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<instant>
  <Main x="0" y="0" w="1600" h="1170" current-tab="editor"/>
</instant>
EOF

    SESSION_DIR=$HOME/sessions/stress
    mkdir -p "$HOME/sessions"
    (cd "$RUN_DIR" && "$ARDOUR_LUA" "$LIB_DIR/make-session.lua" "$SESSION_DIR" stress "$PLUGIN_NAME") \
        >"$RUN_DIR/make-session.log" 2>&1
    grep -q '^session saved' "$RUN_DIR/make-session.log" || die "session creation failed (see make-session.log)"
    log "session created: $SESSION_DIR ($(grep '^track' "$RUN_DIR/make-session.log"))"
    # Start with the plug-in's track selected, so that the editor mixer strip
    # shows its processor box.
    TRACK_ID=$(sed -n 's/^track .* id \([0-9]*\) plugin .*/\1/p' "$RUN_DIR/make-session.log")
    sed -i "s|<Selection/>|<Selection><StripableAutomationControl stripable=\"$TRACK_ID\" control=\"0\" order=\"0\"/></Selection>|" \
        "$SESSION_DIR/stress.ardour"
    grep -q "stripable=\"$TRACK_ID\"" "$SESSION_DIR/stress.ardour" || die "could not preselect the track"
    # Editor layout with the editor mixer strip shown. Ardour reads the
    # editor's state from the session's instant.xml (not from the one in the
    # config directory).
    cat >"$SESSION_DIR/instant.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<instant>
  <LastUsedSnapshot name="stress"/>
  <Editor id="52" edit-horizontal-pane-pos="0.9" notebook-shrunk="0" edit-vertical-pane-pos="0.9" mixer-width="Wide" zoom-focus="ZoomFocusPlayhead" zoom="2048" grid-type="GridTypeBeat" snap-mode="SnapOff" edit-point="EditAtMouse" visible-track-count="-1" playhead="0" left-frame="0" y-origin="0" maximised="0" follow-playhead="1" stationary-playhead="0" mouse-mode="MouseObject" join-object-range="0" show-editor-mixer="1" show-editor-list="0" editor-list-page="0" show-marker-lines="0" show-touched-automation="0">
    <Window name="Editor" visible="0" x-off="-1" y-off="-1" x-size="-1" y-size="-1" tabbed="1"/>
  </Editor>
</instant>
EOF

    rm -rf "$RUN_DIR/pristine"; mkdir -p "$RUN_DIR/pristine"
    cp -a "$XDG_CONFIG_HOME/ardour7" "$RUN_DIR/pristine/ardour7-config"
    cp -a "$SESSION_DIR" "$RUN_DIR/pristine/session"
}

# Put configuration and session back to the state prepare_home left them in.
restore_home() {
    rm -rf "$XDG_CONFIG_HOME/ardour7" "$SESSION_DIR"
    cp -a "$RUN_DIR/pristine/ardour7-config" "$XDG_CONFIG_HOME/ardour7"
    cp -a "$RUN_DIR/pristine/session" "$SESSION_DIR"
}
