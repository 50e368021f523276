#!/usr/bin/env bash
# Builds the Windows VST3 (a 64-bit DLL) from the same sources with Debian's MinGW-w64
# cross compiler, into build-windows/ (VORNORVEL_WINDOWS_BUILD_DIR names another folder):
#
#   build-windows/VornOrvel_artefacts/Release/VST3/VornOrvel.vst3/Contents/x86_64-win/VornOrvel.vst3
#
# and beside it the builds that the tests run under Wine need (the test build of the
# plug-in that talks to the loopback fake chord service). Extra arguments go to CMake, as
# with build-and-install.sh (the service addresses, for example).
#
# Debian's JUCE uses the system's zlib, libpng and libjpeg, and our text shaping uses
# HarfBuzz. Debian packages zlib for MinGW-w64; the other three are cross-built here from
# Debian's own source packages (apt-get source, through a deb-src list made from this
# machine's apt sources and passed as options, so the machine's apt set-up is left as it
# is) into build-windows/deps, once: a later run finds them there.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${VORNORVEL_WINDOWS_BUILD_DIR:-$root/build-windows}"
jobs="$(nproc)"
deps="$build/deps"
prefix="$deps/prefix"
toolchain="$root/scripts/windows/MinGW-w64.cmake"
target=x86_64-w64-mingw32

"$root/scripts/install-deps.sh"

export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1

mkdir -p "$deps"

# --- Debian source packages ------------------------------------------------------------

apt_dir="$deps/apt"
apt_options=()

# Writes a deb-src list beside the build from every "deb" source the machine's apt uses.
make_source_list() {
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

    apt_options=(
        -o "Dir::Etc::SourceList=/dev/null"
        -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
        -o "Dir::State::Lists=$apt_dir/lists"
        -o "Dir::Cache=$apt_dir/cache"
        -o "APT::Sandbox::User=root"
    )
    # A source that offers no deb-src is reported and left out; apt-get source says what
    # it cannot find.
    apt-get "${apt_options[@]}" update -qq || true
}

# Unpacks a Debian source package into $deps/src/<package> (once).
fetch_source() {
    local package="$1"
    local into="$deps/src/$package"

    if [ -d "$into" ]; then
        return
    fi

    if [ ${#apt_options[@]} -eq 0 ]; then
        make_source_list
    fi

    # The newest version first; an older one when a mirror lacks the newest's files.
    local work="$deps/src/.fetch-$package" version fetched=""
    for version in $(apt-cache "${apt_options[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -V -r -u); do
        rm -rf "$work"
        mkdir -p "$work"
        if (cd "$work" && apt-get "${apt_options[@]}" source -qq "$package=$version"); then
            fetched="$version"
            break
        fi
    done

    if [ -z "$fetched" ]; then
        echo "Could not get Debian's source package $package" >&2
        exit 1
    fi

    local unpacked
    unpacked="$(find "$work" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
    mv "$unpacked" "$into"
    rm -rf "$work"
}

cross_cmake() {
    local source="$1" binary="$2"
    shift 2
    cmake -S "$source" -B "$binary" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_C_COMPILER_LAUNCHER=ccache "$@" >/dev/null
}

# --- The cross-built libraries -----------------------------------------------------------

if [ ! -f "$prefix/lib/libharfbuzz.a" ]; then
    echo "Cross-building HarfBuzz"
    fetch_source harfbuzz
    mkdir -p "$prefix/lib/pkgconfig" "$prefix/include/harfbuzz" "$deps/obj/harfbuzz"
    # The whole library is one source file; without FreeType, GLib or ICU it shapes with
    # its own OpenType code and Unicode tables, as our shaping needs.
    ccache $target-g++-posix -O2 -std=c++11 -fno-exceptions -fno-rtti -DHAVE_PTHREAD=1 \
        -c "$deps/src/harfbuzz/src/harfbuzz.cc" -o "$deps/obj/harfbuzz/harfbuzz.o"
    rm -f "$prefix/lib/libharfbuzz.a"
    $target-ar rcs "$prefix/lib/libharfbuzz.a" "$deps/obj/harfbuzz/harfbuzz.o"
    cp "$deps/src/harfbuzz/src/"hb*.h "$prefix/include/harfbuzz/"
    cat >"$prefix/lib/pkgconfig/harfbuzz.pc" <<EOF
prefix=$prefix
Name: harfbuzz
Description: HarfBuzz text shaping library (cross-built)
Version: $(sed -n 's/^#define HB_VERSION_STRING "\(.*\)"/\1/p' "$deps/src/harfbuzz/src/hb-version.h")
Cflags: -I\${prefix}/include/harfbuzz
Libs: -L\${prefix}/lib -lharfbuzz
EOF
fi

if [ ! -f "$prefix/lib/libjpeg.a" ]; then
    echo "Cross-building libjpeg-turbo"
    fetch_source libjpeg-turbo
    cross_cmake "$deps/src/libjpeg-turbo" "$deps/obj/libjpeg-turbo" \
        -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF
    cmake --build "$deps/obj/libjpeg-turbo" --target jpeg-static -j "$jobs" >/dev/null
    mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
    cp "$deps/obj/libjpeg-turbo/libjpeg.a" "$prefix/lib/"
    # JUCE reads the library with JPEG_INTERNALS, which wants jpegint.h too.
    cp "$deps/src/libjpeg-turbo/"{jpeglib.h,jmorecfg.h,jerror.h,jpegint.h} "$deps/obj/libjpeg-turbo/jconfig.h" "$prefix/include/"
    cat >"$prefix/lib/pkgconfig/libjpeg.pc" <<EOF
prefix=$prefix
Name: libjpeg
Description: libjpeg-turbo (cross-built)
Version: 2
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -ljpeg
EOF
fi

if [ ! -f "$prefix/lib/libpng16.a" ]; then
    echo "Cross-building libpng"
    fetch_source libpng1.6
    cross_cmake "$deps/src/libpng1.6" "$deps/obj/libpng" \
        -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY=/usr/$target/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$target/include
    cmake --build "$deps/obj/libpng" --target png_static -j "$jobs" >/dev/null
    mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
    cp "$deps/src/libpng1.6/"{png.h,pngconf.h} "$deps/obj/libpng/pnglibconf.h" "$prefix/include/"
    cp "$deps/obj/libpng/libpng16.a" "$prefix/lib/"
    cat >"$prefix/lib/pkgconfig/libpng.pc" <<EOF
prefix=$prefix
Name: libpng
Description: libpng (cross-built)
Version: 1.6
Requires.private: zlib
Cflags: -I\${prefix}/include
Libs: -L\${prefix}/lib -lpng16
EOF
fi

# --- The plug-in ----------------------------------------------------------------------------

export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:/usr/$target/lib/pkgconfig"
unset PKG_CONFIG_PATH

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 \
    -DVORNORVEL_WINDOWS_DEPS_PREFIX="$prefix" \
    -DVORNORVEL_FONT_FROM_TREE="${VORNORVEL_FONT_FROM_TREE:-}" \
    "$@"
cmake --build "$build" --target windows_test_programs -j "$jobs"

echo "Built $build/VornOrvel_artefacts/Release/VST3/VornOrvel.vst3"
