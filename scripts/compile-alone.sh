#!/usr/bin/env bash
# The compiler launcher of the target VornOrvelCompileAlone (CMakeLists.txt): given the
# compile command of one source, it only checks the source (-fsyntax-only) and leaves an
# empty object file, so that the build tool sees the step done and compiles the source
# again only when it or a header it reads changes (the dependency file is written as for
# a real compile). The objects are never linked.
set -euo pipefail

args=()
object=""

while [ $# -gt 0 ]; do
    case "$1" in
        -o) object="$2"; shift 2 ;;
        -c) shift ;;
        *) args+=("$1"); shift ;;
    esac
done

if [ -z "$object" ]; then
    echo "compile-alone.sh: no -o in the compile command" >&2
    exit 2
fi

mkdir -p "$(dirname "$object")"
"${args[@]}" -fsyntax-only
: >"$object"
