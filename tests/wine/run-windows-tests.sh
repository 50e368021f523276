#!/usr/bin/env bash
# Runs a GoogleTest program built for Windows under Wine, each of its tests in a process
# of its own (the plug-in reads its settings once per process), one after the other in a
# Wine prefix made for the run and deleted after it.
#
#   run-windows-tests.sh PROGRAM.exe
set -euo pipefail

program="$1"
export WINEPREFIX="$(mktemp -d "${TMPDIR:-/tmp}/vornorvel-wine.XXXXXX")" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
trap 'wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; rm -rf "$WINEPREFIX"' EXIT
bash "$(dirname "$0")/../../scripts/make-wine-prefix.sh" "$WINEPREFIX"

# "Suite." lines, then "  Test" lines; Wine's console ends lines with CR LF.
tests=()
suite=""
while IFS= read -r line; do
    line="${line%$'\r'}"
    if [[ "$line" =~ ^([A-Za-z0-9_/]+\.) ]]; then
        suite="${BASH_REMATCH[1]}"
    elif [[ "$line" =~ ^\ \ ([A-Za-z0-9_/]+) ]]; then
        tests+=("$suite${BASH_REMATCH[1]}")
    fi
done < <(wine "$program" --gtest_list_tests)

if [ ${#tests[@]} -eq 0 ]; then
    echo "no tests found in $program"
    exit 1
fi

passed=0
failed=0
for test in "${tests[@]}"; do
    if wine "$program" --gtest_filter="$test" 2>&1 | tr -d '\r'; [ "${PIPESTATUS[0]}" -eq 0 ]; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED under Wine: $test"
    fi
done

echo "Windows tests under Wine: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
