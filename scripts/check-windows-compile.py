#!/usr/bin/env python3
"""Compiles the plug-in's Windows code with Debian's MinGW-w64 cross compiler.

The plug-in ships for Windows but is built and tested on Linux, so its Windows platform
layer and every other branch for another platform would never meet a compiler here.
This script finds each of the plug-in's own sources (core/, service/, ui/) that holds a
preprocessor branch on the platform, itself or in one of our headers it includes, and
compiles it for 64-bit Windows against the JUCE headers, syntax only, with the flags of
the native build (taken from its compile_commands.json) minus the Linux ones.

    check-windows-compile.py BUILD_DIR SOURCE_ROOT

Exits with 1 when a file does not compile or no cross compiler is installed (see
scripts/install-deps.sh). VORNORVEL_MINGW_CXX names another compiler.
"""

import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

OWN_FOLDERS = ("core", "service", "ui")

PLATFORM_BRANCH = re.compile(
    r"^\s*#\s*(if|ifdef|ifndef|elif)\b.*\b(JUCE_WINDOWS|JUCE_MSVC|JUCE_MINGW|_WIN32|_WIN64|_MSC_VER|"
    r"__MINGW32__|JUCE_LINUX|JUCE_BSD|JUCE_MAC|JUCE_IOS|JUCE_ANDROID|__linux__|__APPLE__)\b",
    re.MULTILINE)

OWN_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def find_compiler():
    for name in (os.environ.get("VORNORVEL_MINGW_CXX"), "x86_64-w64-mingw32-g++-posix", "x86_64-w64-mingw32-g++"):
        if name and shutil.which(name):
            return shutil.which(name)
    return None


def own_headers(path, root):
    """Our own files that `path` includes directly."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()

    for name in OWN_INCLUDE.findall(text):
        for base in (os.path.dirname(path), root):
            candidate = os.path.normpath(os.path.join(base, name))
            if candidate.startswith(root + os.sep) and os.path.isfile(candidate):
                yield candidate
                break


def has_platform_branch(path, root, seen):
    if path in seen:
        return False

    seen.add(path)

    with open(path, encoding="utf-8", errors="replace") as f:
        if PLATFORM_BRANCH.search(f.read()):
            return True

    return any(has_platform_branch(h, root, seen) for h in own_headers(path, root))


def windows_arguments(entry, compiler):
    """The native compile command turned into a syntax-only Windows one."""
    args = shlex.split(entry["command"]) if "command" in entry else list(entry["arguments"])
    out = [compiler, "-fsyntax-only"]
    i = 1

    while i < len(args):
        arg = args[i]
        i += 1

        if arg == "-o":
            i += 1
        elif arg == "-isystem" and i < len(args) and args[i].startswith("/usr/include"):
            i += 1
        elif arg in ("-c", "-DLINUX=1", "-fPIC") or arg == entry["file"] or arg == entry["source"]:
            pass
        elif arg.startswith(("-I/usr/include", "-isystem/usr/include")):
            pass
        else:
            out.append(arg)

    return out + [entry["file"]]


def compile_one(entry, compiler, root):
    result = subprocess.run(windows_arguments(entry, compiler), cwd=entry["directory"],
                            capture_output=True, text=True)
    return os.path.relpath(entry["file"], root), result.returncode, result.stderr


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2

    build_dir, root = (os.path.realpath(a) for a in sys.argv[1:])
    compiler = find_compiler()

    if compiler is None:
        print("No MinGW-w64 cross compiler (x86_64-w64-mingw32-g++-posix); run scripts/install-deps.sh")
        return 1

    with open(os.path.join(build_dir, "compile_commands.json")) as f:
        entries = json.load(f)

    own = {}
    for entry in entries:
        path = os.path.realpath(entry["file"])
        relative = os.path.relpath(path, root)
        if relative.split(os.sep)[0] in OWN_FOLDERS and path not in own:
            entry["source"] = entry["file"]
            entry["file"] = path
            own[path] = entry

    chosen = [e for p, e in sorted(own.items()) if has_platform_branch(p, root, set())]

    if not chosen:
        print("No source with a platform branch found: nothing to compile")
        return 1

    print("Compiling for Windows with %s (syntax only):" % os.path.basename(compiler))
    failed = 0

    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for name, code, errors in pool.map(lambda e: compile_one(e, compiler, root), chosen):
            print("  %s %s" % ("ok    " if code == 0 else "FAILED", name))
            if code != 0:
                failed += 1
                print(errors)

    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
