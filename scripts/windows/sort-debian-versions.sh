#!/usr/bin/env bash
# Writes the Debian package versions it reads, one a line, newest first and each once,
# ordered by Debian's own rules (dpkg --compare-versions): an epoch outranks the rest, the
# upstream version the revision, letters sort before other characters and "~" before
# everything, even the end. sort -V compares the whole strings as they come, and so takes
# 2.0-1 for newer than 1:2.1.5-2, or 1.0-1 for newer than 1.0+dfsg-1:
#
#     apt-cache showsrc <package> | sed -n 's/^Version: //p' | sort-debian-versions.sh
set -euo pipefail

sorted=()
while IFS= read -r version; do
    [ -n "$version" ] || continue

    # Goes before the first one older than it.
    i=0
    while [ $i -lt ${#sorted[@]} ]; do
        [ "$version" != "${sorted[i]}" ] || continue 2
        if dpkg --compare-versions "$version" gt "${sorted[i]}"; then
            break
        fi
        i=$((i + 1))
    done
    sorted=("${sorted[@]:0:i}" "$version" "${sorted[@]:i}")
done

[ ${#sorted[@]} -eq 0 ] || printf '%s\n' "${sorted[@]}"
