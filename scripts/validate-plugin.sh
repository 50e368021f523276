#!/usr/bin/env bash
# Runs one of the standard plug-in validators on a built VST3 bundle, headless, with a
# temporary home folder (the plug-in reads and writes its settings file there).
#
#   validate-plugin.sh pluginval TOOLS_DIR BUNDLE   Tracktion's pluginval, strictness 10
#   validate-plugin.sh vst3 TOOLS_DIR BUNDLE        Steinberg's validator, extended mode
#   validate-plugin.sh vst3-wine TOOLS_DIR BUNDLE   the same validator built for Windows
#                                                   (TOOLS_DIR/windows/validator.exe) on the
#                                                   Windows bundle, under Wine in a Wine
#                                                   prefix of its own in the temporary home
#
# Steinberg's validator has one expected failure, "Programlist 000->Program 000: has no
# name", because the plug-in's single program has an empty name; any other failure, a
# crash or a missing summary fails the run.
set -euo pipefail

if [ $# -ne 3 ]; then
    echo "usage: $0 pluginval|vst3|vst3-wine TOOLS_DIR BUNDLE" >&2
    exit 2
fi

kind="$1"
tools="$2"
bundle="$3"

home="$(mktemp -d "${TMPDIR:-/tmp}/vornorvel-validate.XXXXXX")"
trap 'rm -rf "$home"' EXIT
export HOME="$home"
unset XDG_CONFIG_HOME

# Without a display of its own, run in a virtual one.
headless=()
if [ -z "${DISPLAY:-}" ]; then
    headless=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi

log="$home/validator.log"

# Judges a run of Steinberg's validator from its log: passed when the one expected
# failure is the only one.
judge_vst3_validator() {
    local status="$1"
    cat "$log"

    local expected="ERROR: Programlist 000->Program 000: has no name!!!"
    local errors failed_blocks summary
    errors="$(grep '^ERROR:' "$log" || true)"
    failed_blocks="$(grep -c '^\[XXXXXXX Failed\]' "$log" || true)"
    summary="$(grep -E '^Result: [0-9]+ tests passed, [0-9]+ tests failed' "$log" | tail -n 1 || true)"

    echo
    if [ "$errors" = "$expected" ] && [ "$failed_blocks" = "1" ] \
        && [[ "$summary" =~ ^Result:\ [0-9]+\ tests\ passed,\ 1\ tests\ failed ]]; then
        echo "vst3-validator: passed apart from the one expected failure (the single program's empty name); exit status $status"
        exit 0
    fi

    echo "vst3-validator: FAILED (exit status $status)"
    echo "  expected exactly one failure: $expected"
    echo "  errors reported:"
    printf '%s\n' "${errors:-(none)}" | sed 's/^/    /'
    echo "  summary: ${summary:-(none: the validator did not finish)}"
    exit 1
}

case "$kind" in
    pluginval)
        # pluginval gives up after 30 s without output from a test; on a busy machine that
        # is no hang, so only ten minutes of silence count as one.
        exec "${headless[@]}" "$tools/pluginval" --strictness-level 10 --random-seed 0x2a --timeout-ms 600000 \
            --validate "$bundle"
        ;;

    vst3)
        status=0
        "${headless[@]}" "$tools/vst3-validator" -e "$bundle" >"$log" 2>&1 || status=$?
        judge_vst3_validator "$status"
        ;;

    vst3-wine)
        export WINEPREFIX="$home/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
        trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; rm -rf "$home"' EXIT
        bash "$(dirname "$0")/make-wine-prefix.sh" "$WINEPREFIX"
        status=0
        "${headless[@]}" wine "$tools/windows/validator.exe" -e "$(winepath -w "$bundle")" 2>&1 \
            | tr -d '\r' >"$log" || status=$?
        judge_vst3_validator "$status"
        ;;

    *)
        echo "unknown validator: $kind" >&2
        exit 2
        ;;
esac
