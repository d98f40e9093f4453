#!/usr/bin/env bash
# Usage: web-libs.sh [--print-prefix]
# Builds the C libraries of the browser build (zlib, libpng, libjpeg-turbo, giflib, FreeType) and
# the OpenCV modules of the feature recogniser as static WebAssembly libraries with Debian's emscripten, from Debian's own source packages, and
# puts them, with the header-only libraries the build uses, into one prefix for CMake.
#
# Everything lives in a cache outside the clone ($ZQ_WEB_CACHE, default
# ${XDG_CACHE_HOME:-~/.cache}/zandor-web), keyed by the emscripten version and each source
# package's version: a second run, or another clone, finds the libraries built and only prints the
# prefix. The source packages come through a private apt configuration in the cache (the machine's
# own archives with deb-src added), so the machine's apt setup is left as it is.
#
# With --print-prefix, the prefix's path is the only line on standard output (the build logs go to
# files in the cache, named on failure).
set -euo pipefail

print_prefix=0
[ "${1:-}" = "--print-prefix" ] && print_prefix=1
say() { if [ $print_prefix = 1 ]; then echo "$@" >&2; else echo "$@"; fi; }

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${ZQ_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zandor-web}"
jobs="${ZQ_LIB_JOBS:-$(bash "$root/scripts/jobs.sh")}"
mkdir -p "$cache"
# emscripten's optimiser loads Debian's node-acorn from there.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

emver="$(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')"
[ -n "$emver" ] || { echo "web-libs: cannot read emscripten's version" >&2; exit 1; }

# --- the private apt configuration: the machine's Debian archives, as deb-src ---
apt_dir="$cache/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources"
srcfile="$apt_dir/sources/debian-src.sources"
tmp_src="$(mktemp)"
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    grep -q 'debian' "$f" || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" >>"$tmp_src"
    echo >>"$tmp_src"
done
if [ -f /etc/apt/sources.list ]; then
    grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$apt_dir/sources/debian-src.list" || true
fi
if [ ! -f "$srcfile" ] || ! cmp -s "$tmp_src" "$srcfile"; then
    mv "$tmp_src" "$srcfile"
    rm -f "$apt_dir/updated"
else
    rm -f "$tmp_src"
fi
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$apt_dir/sources"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache::Archives=$apt_dir/archives"
    -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=" -o "APT::Sandbox::User=root")
apt_ready() {
    [ -f "$apt_dir/updated" ] && return 0
    say "web-libs: reading the source package lists"
    apt-get "${apt_opts[@]}" -qq update >"$apt_dir/update.log" 2>&1 ||
        { echo "web-libs: apt-get update failed (see $apt_dir/update.log)" >&2; exit 1; }
    touch "$apt_dir/updated"
}

# The version of source package $1 to build: the one that built the installed binary package $2
# (the same code as the native build) when the archive still has it, else the archive's newest.
# The lists are read once and kept, so the choice stays put until they are read again.
src_version() {
    local src="$1" bin="$2" mine all
    apt_ready
    mine="$(dpkg-query -W -f='${source:Version}' "$bin" 2>/dev/null || true)"
    all="$(apt-cache "${apt_opts[@]}" showsrc "$src" 2>/dev/null | sed -n 's/^Version: //p' | sort -V)"
    if [ -n "$mine" ] && grep -qxF "$mine" <<<"$all"; then
        echo "$mine"
    else
        tail -n 1 <<<"$all"
    fi
}

# Unpacks the source package $1 at version $2 into $3 (downloaded once into the cache).
fetch_source() {
    local src="$1" ver="$2" dest="$3" dl="$cache/sources/$1_$2"
    if [ ! -f "$dl/.done" ]; then
        apt_ready
        rm -rf "$dl" && mkdir -p "$dl"
        say "web-libs: fetching the source package $src $ver"
        (cd "$dl" && apt-get "${apt_opts[@]}" -qq source --download-only "$src=$ver" >"$dl/fetch.log" 2>&1) ||
            { echo "web-libs: apt-get source $src=$ver failed (see $dl/fetch.log; if the archive has" \
                "moved on, remove $apt_dir/updated to read its lists again)" >&2; exit 1; }
        touch "$dl/.done"
    fi
    rm -rf "$dest"
    dpkg-source --no-check -x "$dl"/*.dsc "$dest" >/dev/null
}

# --- the libraries: each its own prefix, named after its source package's version ---
# With the game's WebAssembly features (cmake/Web.cmake): its own exceptions and setjmp/longjmp
# (code built for emscripten's JavaScript-based ones does not link with them), 128-bit vectors
# and bulk memory. The flags are part of the folder's name, so that libraries built with other
# flags are never mixed in.
common_cflags="-O2 -fwasm-exceptions -sSUPPORT_LONGJMP=wasm -msimd128 -mbulk-memory"
libs="$cache/libs-em$emver-$(md5sum <<<"$common_cflags" | cut -c1-8)"
mkdir -p "$libs"
toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake

# build_lib NAME SRC_PKG BIN_PKG FUNCTION REVISION: runs FUNCTION SRC_DIR PREFIX in a fresh build
# folder unless the prefix is there already. REVISION counts changes to the recipe, so that a
# changed recipe builds anew.
built_prefixes=()
build_lib() {
    local name="$1" src="$2" bin="$3" fn="$4" rev="$5" ver prefix work
    ver="$(src_version "$src" "$bin")"
    [ -n "$ver" ] || { echo "web-libs: the archive has no source package $src" >&2; exit 1; }
    prefix="$libs/${name}_${ver//[:~]/_}_r$rev"
    built_prefixes+=("$prefix")
    [ -f "$prefix/.done" ] && return 0
    work="$(mktemp -d "$cache/build-$name.XXXXXX")"
    say "web-libs: building $name $ver for WebAssembly"
    local start=$SECONDS
    fetch_source "$src" "$ver" "$work/src"
    rm -rf "$prefix"
    set +e
    (set -e; cd "$work"; "$fn" "$work/src" "$prefix") >"$work/build.log" 2>&1
    local rc=$?
    set -e
    if [ $rc != 0 ]; then
        echo "web-libs: building $name failed (see $work/build.log)" >&2
        exit 1
    fi
    touch "$prefix/.done"
    say "web-libs: $name built in $((SECONDS - start)) s"
    rm -rf "$work"
}

cmake_lib() { # SRC PREFIX CMAKE_ARGS...
    local src="$1" prefix="$2"
    shift 2
    emcmake cmake -S "$src" -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DCMAKE_C_FLAGS="$common_cflags" -DBUILD_SHARED_LIBS=OFF "$@"
    cmake --build build -j "$jobs"
    cmake --install build
}

zlib_prefix() { echo "${built_prefixes[0]}"; }

# cc_lib SRC PREFIX LIB HEADERS -- C_FILES: a library that is a handful of C files, compiled directly
# (their own build files make tools and shared libraries too, and Debian's zlib tarball lacks files
# zlib's CMake file names).
cc_lib() {
    local src="$1" prefix="$2" lib="$3" headers="$4" objs=()
    shift 5
    mkdir -p "$prefix/lib" "$prefix/include"
    for c in "$@"; do
        emcc $common_cflags ${cc_defines:-} -c "$src/$c.c" -o "$c.o"
        objs+=("$c.o")
    done
    emar rcs "$prefix/lib/$lib" "${objs[@]}"
    for h in $headers; do cp "$src/$h" "$prefix/include/"; done
}
build_zlib() {
    local cc_defines=-DZ_HAVE_UNISTD_H # what zlib's configure finds on any POSIX system
    cc_lib "$1" "$2" libz.a "zlib.h zconf.h" -- adler32 compress crc32 deflate gzclose gzlib gzread gzwrite \
        infback inffast inflate inftrees trees uncompr zutil
}
build_png() {
    local z
    z="$(zlib_prefix)"
    cmake_lib "$1" "$2" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
        -DZLIB_INCLUDE_DIR="$z/include" -DZLIB_LIBRARY="$z/lib/libz.a" -DPNG_ARM_NEON=off
}
build_jpeg() {
    cmake_lib "$1" "$2" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF \
        -DWITH_JAVA=OFF -DCMAKE_INSTALL_LIBDIR="$2/lib" -DENABLE_TOOLS=OFF \
        -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
    # (a relative library folder would be taken from the working folder; its size checks run programs)
}
build_gif() {
    cc_lib "$1" "$2" libgif.a gif_lib.h -- dgif_lib egif_lib gifalloc gif_err gif_hash openbsd-reallocarray quantize
}
build_freetype() {
    local z
    z="$(zlib_prefix)"
    cmake_lib "$1" "$2" -DFT_REQUIRE_ZLIB=ON -DZLIB_INCLUDE_DIR="$z/include" -DZLIB_LIBRARY="$z/lib/libz.a" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON -DCMAKE_INSTALL_LIBDIR=lib
}
# The recogniser's modules only: no other modules, apps, tests or CPU dispatch, and none of its
# outside libraries but zlib (core's persistence). Its intrinsics are WebAssembly's 128-bit
# vectors (-msimd128 above), which take about a quarter off a detection.
build_opencv() {
    local z
    z="$(zlib_prefix)"
    emcmake cmake -S "$1" -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$2" \
        -DCMAKE_C_FLAGS="$common_cflags" -DCMAKE_CXX_FLAGS="$common_cflags" -DBUILD_SHARED_LIBS=OFF \
        -DBUILD_LIST=core,imgproc,features2d,calib3d,video,flann -DOPENCV_EXTRA_MODULES_PATH= \
        -DBUILD_TESTS=OFF -DBUILD_PERF_TESTS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_opencv_apps=OFF -DBUILD_DOCS=OFF \
        -DBUILD_JAVA=OFF -DBUILD_opencv_python3=OFF -DBUILD_opencv_js=OFF -DBUILD_ZLIB=OFF \
        -DZLIB_INCLUDE_DIR="$z/include" -DZLIB_LIBRARY="$z/lib/libz.a" \
        -DCV_ENABLE_INTRINSICS=ON -DCPU_BASELINE= -DCPU_DISPATCH= -DCV_TRACE=OFF -DENABLE_PIC=OFF \
        -DWITH_PTHREADS_PF=OFF -DWITH_OPENCL=OFF -DWITH_IPP=OFF -DWITH_ITT=OFF -DWITH_EIGEN=OFF \
        -DWITH_LAPACK=OFF -DWITH_PROTOBUF=OFF -DBUILD_PROTOBUF=OFF -DWITH_QUIRC=OFF -DWITH_ADE=OFF \
        -DWITH_OPENEXR=OFF -DWITH_TIFF=OFF -DWITH_WEBP=OFF -DWITH_JPEG=OFF -DWITH_PNG=OFF \
        -DWITH_OPENJPEG=OFF -DWITH_JASPER=OFF -DWITH_GTK=OFF -DWITH_FFMPEG=OFF -DWITH_GSTREAMER=OFF \
        -DWITH_V4L=OFF -DWITH_1394=OFF -DWITH_VA=OFF -DWITH_VTK=OFF -DWITH_TBB=OFF -DWITH_OPENMP=OFF \
        -DWITH_CAROTENE=OFF -DWITH_IMGCODEC_HDR=OFF -DWITH_IMGCODEC_SUNRASTER=OFF -DWITH_IMGCODEC_PXM=OFF \
        -DWITH_IMGCODEC_PFM=OFF -DOPENCV_GENERATE_PKGCONFIG=OFF -DINSTALL_CREATE_DISTRIB=OFF \
        -DOPENCV_LIB_INSTALL_PATH=lib -DOPENCV_3P_LIB_INSTALL_PATH=lib -DOPENCV_INCLUDE_INSTALL_PATH=include
    cmake --build build -j "$jobs"
    cmake --install build
}

command -v emcc >/dev/null || { echo "web-libs: emscripten is not installed (scripts/web-packages.txt)" >&2; exit 1; }
build_lib zlib zlib zlib1g build_zlib 1
build_lib png libpng1.6 libpng16-16 build_png 1
build_lib jpeg libjpeg-turbo libjpeg62-turbo build_jpeg 1
build_lib gif giflib libgif7 build_gif 1
build_lib freetype freetype libfreetype6 build_freetype 2
build_lib opencv opencv libopencv-core406 build_opencv 2

# --- the prefix the build is configured with: all of the above, and Debian's header-only
# libraries (they cannot be reached in /usr/include, which holds the machine's C headers) ---
key="$(printf '%s\n' "${built_prefixes[@]}" "$(dpkg-query -W -f='${Version}' nlohmann-json3-dev libfmt-dev libcurl4-openssl-dev 2>/dev/null)" |
    md5sum | cut -c1-12)"
prefix="$cache/prefix-em$emver-$key"
if [ ! -f "$prefix/.done" ]; then
    rm -rf "$prefix"
    mkdir -p "$prefix/include" "$prefix/lib"
    for p in "${built_prefixes[@]}"; do
        cp -a "$p/include/." "$prefix/include/"
        cp -a "$p/lib/." "$prefix/lib/"
    done
    for h in nlohmann fmt; do
        [ -d "/usr/include/$h" ] || { echo "web-libs: /usr/include/$h is missing (scripts/packages.txt)" >&2; exit 1; }
        cp -a "/usr/include/$h" "$prefix/include/"
    done
    # libcurl's declarations only (the engine binds its URL parser at run time, where it can).
    curl_h="$(dpkg -L libcurl4-openssl-dev 2>/dev/null | grep '/curl/curl\.h$' | head -n 1)"
    [ -n "$curl_h" ] || { echo "web-libs: libcurl4-openssl-dev is missing (scripts/packages.txt)" >&2; exit 1; }
    cp -a "$(dirname "$curl_h")" "$prefix/include/"
    touch "$prefix/.done"
fi
if [ $print_prefix = 1 ]; then
    echo "$prefix"
else
    echo "web-libs: the prefix is $prefix"
fi
