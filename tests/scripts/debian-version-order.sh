#!/usr/bin/env bash
# Checks the order in which scripts/windows/cross-built-libraries.sh tries the versions of
# a Debian source package (scripts/windows/sort-debian-versions.sh): Debian's, which is
# not that of sort -V. Prints each case it gets wrong and exits with 1 if there is one.
set -euo pipefail

sort_versions="$(dirname "$0")/../../scripts/windows/sort-debian-versions.sh"
failures=0

# <input, one version a line> <expected output, in one line>
expect() {
    local got
    got="$(printf '%b' "$1" | "$sort_versions" | paste -s -d ' ')"
    if [ "$got" != "$2" ]; then
        echo "$(printf '%b' "$1" | paste -s -d ' '): expected \"$2\", got \"$got\""
        failures=$((failures + 1))
    fi
}

# Two versions, the older first; each is given in both orders.
pairs=(
    "2.0-1                1:2.1.5-2"           # an epoch outranks the rest
    "1:9.9-1              2:0.1-1"
    "9:1.0-1              10:0.1-1"            # epochs are numbers
    "1.0-1                1.0+dfsg-1"          # the upstream version before the revision
    "1.0-1                1.0a"
    "1.0~rc1-1            1.0~rc1+dfsg-1"
    "1.0~rc1-1            1.0-1"               # "~" before the end
    "1.0~-10              1.0~rc1-1"
    "1.0-1~bpo12+1        1.0-1"
    "1.0a-1               1.0+b-1"             # letters before other characters
    "2.9-1                2.10-1"              # numbers as numbers
    "1.0-9                1.0-10"
    "1.6.39-2+deb12u5     1.6.39-2+deb12u6"
)

for pair in "${pairs[@]}"; do
    read -r older newer <<<"$pair"
    expect "$older\n$newer\n" "$newer $older"
    expect "$newer\n$older\n" "$newer $older"
done

# A list as apt-cache gives it, a version listed by two sources twice.
expect "1.6.39-2+deb12u5\n1.6.39-2+deb12u6\n1:1.0-1\n1.6.39-2+deb12u5\n1.6.40~rc1-1\n1.6.39-2\n" \
    "1:1.0-1 1.6.40~rc1-1 1.6.39-2+deb12u6 1.6.39-2+deb12u5 1.6.39-2"
expect "" ""

exit $((failures > 0))
