#!/usr/bin/env bash
# Puts the libraries that the Windows plug-in links and Debian does not package for
# MinGW-w64 (HarfBuzz, libjpeg-turbo and libpng) into one prefix for a build folder:
#
#     scripts/windows/cross-built-libraries.sh <prefix>
#
# Each is cross-built from Debian's own source package once per machine and version, into
# a cache outside the build folders, and copied from there:
#
#     ${VORNORVEL_WINDOWS_DEPS_CACHE:-${XDG_CACHE_HOME:-~/.cache}/vorn-orvel/windows-deps}/<package>/<version>-<recipe>
#
# where <recipe> stands for this script, the toolchain file, CMake's version, and the
# Debian packages and versions of the cross compiler, of the MinGW-w64 runtime it
# compiles and links against (headers and libraries, mingw-w64-x86-64-dev) and of the
# zlib that libpng is built on (libz-mingw-w64-dev), so that a change to any of them
# builds the libraries again. The sources come from apt-get source,
# through a deb-src list made from this machine's apt sources and passed as options (the
# machine's apt set-up is left as it is), whose state is kept in the cache too. The
# newest version listed is used (by Debian's rules for versions: sort-debian-versions.sh);
# when a mirror lists a version whose files it lacks, the newest one it has, and one line
# says so.
#
# Two builds may run at once: apt's state is used by one of them at a time, a library by
# one at a time, and a library is built in a folder of its own and renamed into the
# cache only when complete.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 <prefix>" >&2
    exit 2
fi

prefix="$(realpath -m "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
toolchain="$here/MinGW-w64.cmake"
target=x86_64-w64-mingw32
jobs="$(nproc)"
cache="${VORNORVEL_WINDOWS_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vorn-orvel/windows-deps}"
# The compilers give their version as "12-posix" only: their packages' versions tell one
# build of them from another.
recipe="$({
    cat "$here/$(basename "$0")" "$toolchain"
    cmake --version
    dpkg-query -S "$(command -v $target-gcc-posix)" "$(command -v $target-g++-posix)" \
        "/usr/$target/include/_mingw.h" "/usr/$target/include/zlib.h" \
        | cut -d: -f1 | xargs dpkg-query -W -f='${Package} ${Version}\n'
} | sha256sum | cut -c1-12)"

mkdir -p "$cache/tmp"

# --- Debian source packages ------------------------------------------------------------

apt_dir="$cache/apt"
apt_lock="$cache/apt.lock"
apt_options=(
    -o "Dir::Etc::SourceList=/dev/null"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Sandbox::User=root"
)

# Writes a deb-src list from every "deb" source the machine's apt uses and brings the
# package lists up to date. Run under the apt lock.
update_source_lists() {
    mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
    rm -f "$apt_dir/sources.list.d/"*

    local list
    for list in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$list" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$list" >>"$apt_dir/sources.list.d/machine.list"
    done

    local n=0
    for list in /etc/apt/sources.list.d/*.sources; do
        [ -f "$list" ] || continue
        n=$((n + 1))
        sed 's/^Types:.*/Types: deb-src/' "$list" >"$apt_dir/sources.list.d/machine-$n.sources"
    done

    # A source that offers no deb-src, or a network that is down, leaves the lists of the
    # last update; apt-cache then says what it cannot find.
    if ! apt-get "${apt_options[@]}" update -qq >"$apt_dir/update.log" 2>&1; then
        echo "Debian's source lists could not all be updated ($apt_dir/update.log); the last ones are used"
    fi
}

# The versions of a source package in the lists, newest first by Debian's rules, each once.
versions_of() {
    flock "$apt_lock" apt-cache "${apt_options[@]}" showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' \
        | "$here/sort-debian-versions.sh"
}

# Unpacks the source package <package>=<version> into <folder>/src; the output of apt
# goes to <folder>/apt.log.
fetch_source() {
    local package="$1" version="$2" work="$3"
    mkdir -p "$work/download"

    if ! (cd "$work/download" && flock "$apt_lock" apt-get "${apt_options[@]}" source -qq "$package=$version") \
            >"$work/apt.log" 2>&1; then
        return 1
    fi

    local unpacked
    unpacked="$(find "$work/download" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
    [ -n "$unpacked" ] && mv "$unpacked" "$work/src"
}

# --- The cross builds: <source> <work folder> <output prefix> <version> ----------------

# Configures a library's CMake build in <folder>/obj (nothing is installed from it).
cross_cmake() {
    local source="$1" work="$2"
    shift 2
    cmake -S "$source" -B "$work/obj" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$work/install" "$@" >/dev/null
}

# The upstream part of a Debian version: 1:2.1.5-2 gives 2.1.5.
upstream_version() {
    local v="${1#*:}"
    echo "${v%-*}"
}

# A pkg-config file that finds the library in its folder in the cache (and, rewritten,
# in the prefix it is copied into).
write_pc() {
    local out="$1" name="$2" description="$3" version="$4" cflags="$5" libs="$6" requires="${7:-}"
    mkdir -p "$out/lib/pkgconfig"
    {
        echo 'prefix=${pcfiledir}/../..'
        echo "Name: $name"
        echo "Description: $description (cross-built for Windows)"
        echo "Version: $version"
        [ -z "$requires" ] || echo "Requires.private: $requires"
        echo "Cflags: $cflags"
        echo "Libs: $libs"
    } >"$out/lib/pkgconfig/$name.pc"
}

build_harfbuzz() {
    local src="$1" work="$2" out="$3" version="$4"
    mkdir -p "$out/lib" "$out/include/harfbuzz"
    # The whole library is one source file; without FreeType, GLib or ICU it shapes with
    # its own OpenType code and Unicode tables, as our shaping needs. Its warnings are
    # not ours to act on.
    $target-g++-posix -w -O2 -std=c++11 -fno-exceptions -fno-rtti -DHAVE_PTHREAD=1 \
        -c "$src/src/harfbuzz.cc" -o "$work/harfbuzz.o"
    $target-ar rcs "$out/lib/libharfbuzz.a" "$work/harfbuzz.o"
    cp "$src/src/"hb*.h "$out/include/harfbuzz/"
    write_pc "$out" harfbuzz "HarfBuzz text shaping library" "$(upstream_version "$version")" \
        '-I${prefix}/include/harfbuzz' '-L${prefix}/lib -lharfbuzz'
}

build_libjpeg_turbo() {
    local src="$1" work="$2" out="$3" version="$4"
    cross_cmake "$src" "$work" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF
    cmake --build "$work/obj" --target jpeg-static -j "$jobs" >/dev/null
    mkdir -p "$out/lib" "$out/include"
    cp "$work/obj/libjpeg.a" "$out/lib/"
    # JUCE reads the library with JPEG_INTERNALS, which wants jpegint.h too.
    cp "$src/"{jpeglib.h,jmorecfg.h,jerror.h,jpegint.h} "$work/obj/jconfig.h" "$out/include/"
    write_pc "$out" libjpeg "libjpeg-turbo" "$(upstream_version "$version")" '-I${prefix}/include' '-L${prefix}/lib -ljpeg'
}

build_libpng() {
    local src="$1" work="$2" out="$3" version="$4"
    cross_cmake "$src" "$work" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY=/usr/$target/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$target/include
    cmake --build "$work/obj" --target png_static -j "$jobs" >/dev/null
    mkdir -p "$out/lib" "$out/include"
    cp "$src/"{png.h,pngconf.h} "$work/obj/pnglibconf.h" "$out/include/"
    cp "$work/obj/libpng16.a" "$out/lib/"
    write_pc "$out" libpng "libpng" "$(upstream_version "$version")" '-I${prefix}/include' '-L${prefix}/lib -lpng16' zlib
}

# --- The cache -----------------------------------------------------------------------------

entries=()

# Finds the newest version of <package> that is in the cache or can be built, building it
# with <builder> if it is not there, and adds its folder to entries.
provide() {
    local package="$1" builder="$2"
    local versions=() version entry work skipped="" lock_fd

    mkdir -p "$cache/$package"
    exec {lock_fd}>"$cache/$package/.lock"
    flock "$lock_fd"
    # Holding the lock, nobody else is building this package: a folder left in tmp is
    # from a build that was stopped.
    rm -rf "$cache/tmp/$package".??????

    mapfile -t versions < <(versions_of "$package")
    if [ ${#versions[@]} -eq 0 ]; then
        echo "Debian's lists hold no source package $package (see $apt_dir/update.log)" >&2
        exit 1
    fi

    for version in "${versions[@]}"; do
        entry="$cache/$package/$version-$recipe"

        if [ -d "$entry" ]; then
            say "$package" "$version" "$skipped" "taken from the cache, $entry"
            break
        fi

        work="$(mktemp -d "$cache/tmp/$package.XXXXXX")"
        if fetch_source "$package" "$version" "$work"; then
            "$builder" "$work/src" "$work" "$work/prefix" "$version"
            mv -T "$work/prefix" "$entry"
            rm -rf "$work"
            say "$package" "$version" "$skipped" "cross-built into $entry"
            break
        fi

        mv "$work/apt.log" "$cache/tmp/$package-apt.log"
        rm -rf "$work"
        skipped="${skipped:+$skipped, }$version"
        entry=""
    done

    exec {lock_fd}>&-

    if [ -z "$entry" ]; then
        echo "No source of Debian's $package could be downloaded (versions $skipped); apt said:" >&2
        cat "$cache/tmp/$package-apt.log" >&2
        exit 1
    fi

    entries+=("$entry")
}

# One line on which version of a package is used, and why when it is not the newest.
say() {
    local package="$1" version="$2" skipped="$3" how="$4"

    if [ -n "$skipped" ]; then
        echo "$package $version: $how (the newer $skipped is listed, but its source could not be downloaded)"
    else
        echo "$package $version: $how"
    fi
}

(
    flock 9
    update_source_lists
) 9>"$apt_lock"

provide harfbuzz build_harfbuzz
provide libjpeg-turbo build_libjpeg_turbo
provide libpng1.6 build_libpng

# The build folder's prefix, put together from the cached libraries in a folder of its own
# and renamed into place. Copied, not linked: the copies are newer than anything built
# before, so a build folder whose libraries change builds again what uses them.
rm -rf "$prefix.new"
mkdir -p "$prefix.new"
for entry in "${entries[@]}"; do
    cp -R "$entry/." "$prefix.new/"
done
sed -i "s|^prefix=.*|prefix=$prefix|" "$prefix.new/lib/pkgconfig/"*.pc
printf '%s\n' "${entries[@]}" >"$prefix.new/.from-cache"
rm -rf "$prefix"
mv "$prefix.new" "$prefix"
