#!/usr/bin/env bash
# Builds the browser edition's third-party libraries as static WebAssembly archives, from Debian's
# own source packages, into one prefix in a cache outside the checkout, and prints that prefix as
# the last line of standard output (everything else goes to standard error):
#
#   PREFIX=$(web/deps/build-deps.sh | tail -n1)
#
# A prefix is named after a hash of the emscripten version and of every source package's version,
# so it is built once and reused until one of them changes.
#
#   --check    also compile, link and run the smoke program against the prefix
#   --rebuild  build the prefix again even when it is complete
#   --refresh  read Debian's source lists again now (they are otherwise re-read once a day)
set -euo pipefail

# Bump when a build option below changes, so that the prefix gets a new key.
RECIPE=2

# Source package names; main builds them in this order (SDL2_ttf needs freetype and SDL2,
# SDL2_image needs SDL2).
SOURCES=(freetype libsdl2 libsdl2-ttf libsdl2-image libjsoncpp pugixml mpg123 libwebp)

# Everything the builds run: emcc and node, dpkg-source, the two build systems, and autotools-dev
# for a config.sub that knows the wasm32-unknown-emscripten host.
PACKAGES=(emscripten dpkg-dev cmake ninja-build make autotools-dev)

SUITES=(bookworm bookworm-updates bookworm-security)
KEYRING=/usr/share/keyrings/debian-archive-keyring.gpg

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=${OVIVOLLEY_WEB_DEPS:-${XDG_CACHE_HOME:-$HOME/.cache}/ovivolley/web-deps}
JOBS=$(nproc)

check=0 rebuild=0 refresh=0
for arg in "$@"; do
  case $arg in
    --check) check=1 ;;
    --rebuild) rebuild=1 ;;
    --refresh) refresh=1 ;;
    -h|--help) sed -n '2,13s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2; exit 0 ;;
    *) echo "build-deps: unknown option $arg (try --help)" >&2; exit 2 ;;
  esac
done

log() { printf '%s\n' "$*" >&2; }
die() { log "build-deps: $*"; exit 1; }

install_missing() {
  local missing=() p
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local line="apt-get install -y --no-install-recommends ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    log "Missing packages. Run as root:"
    log "  apt-get update && $line"
    exit 1
  fi
  log "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
}

# apt with a configuration of its own: its own sources list, lists, state and download cache, and
# none of the machine's apt.conf.d (whose hooks would run on every update), so the machine's
# /etc/apt is neither read nor written. The lists are checked against Debian's archive keyring.
APTDIR=$ROOT/apt
apt_private() { APT_CONFIG=$APTDIR/apt.conf "$@"; }

setup_apt() {
  mkdir -p "$APTDIR"/{etc/apt.conf.d,etc/preferences.d,etc/sources.list.d,lists/partial,archives/partial,log}
  : >"$APTDIR/status"
  local s
  for s in "${SUITES[@]}"; do
    if [ "$s" = bookworm-security ]; then
      echo "deb-src [signed-by=$KEYRING] http://deb.debian.org/debian-security $s main"
    else
      echo "deb-src [signed-by=$KEYRING] http://deb.debian.org/debian $s main"
    fi
  done >"$APTDIR/etc/sources.list"
  cat >"$APTDIR/apt.conf" <<EOF
Dir::Etc::Main "/dev/null";
Dir::Etc::Parts "$APTDIR/etc/apt.conf.d";
Dir::Etc::SourceList "$APTDIR/etc/sources.list";
Dir::Etc::SourceParts "$APTDIR/etc/sources.list.d";
Dir::Etc::Preferences "$APTDIR/etc/preferences";
Dir::Etc::PreferencesParts "$APTDIR/etc/preferences.d";
Dir::State "$APTDIR";
Dir::State::Lists "$APTDIR/lists";
Dir::State::status "$APTDIR/status";
Dir::Cache "$APTDIR";
Dir::Cache::Archives "$APTDIR/archives";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
Dir::Log "$APTDIR/log";
APT::Sandbox::User "$(id -un)";
EOF
  # Lists read less than a day ago are kept, so that a build that is already done needs no network.
  if [ "$refresh" -eq 1 ] || [ -z "$(find "$APTDIR/lists.stamp" -mmin -1440 -print 2>/dev/null)" ]; then
    log "Reading Debian's source lists (${SUITES[*]})"
    if apt_private apt-get update -q >"$APTDIR/log/update.log" 2>&1; then
      touch "$APTDIR/lists.stamp"
    else
      tail -n 20 "$APTDIR/log/update.log" >&2
      [ -n "$(find "$APTDIR/lists" -maxdepth 1 -name '*_Sources' -print -quit)" ] \
        || die "apt-get update failed and there are no earlier lists"
      log "build-deps: apt-get update failed; using the lists read earlier"
    fi
  fi
}

# The newest version any of the suites offers.
newest_version() {
  local best="" v
  while read -r v; do
    if [ -z "$best" ] || dpkg --compare-versions "$v" gt "$best"; then best=$v; fi
  done < <(apt_private apt-cache showsrc --only-source "$1" 2>/dev/null | awk '/^Version:/ {print $2}')
  [ -n "$best" ] || die "no source package $1 in ${SUITES[*]}"
  echo "$best"
}

# Downloads and unpacks a source package once into $ROOT/src. A version that several suites carry
# is fetched from the first one by default; when that mirror lacks one of its files, the later
# suites are tried for the same version.
src_dir() { echo "$ROOT/src/${1}_${2//:/_}"; }

fetch_source() {
  local pkg=$1 ver=$2 dir wanted tmp
  dir=$(src_dir "$pkg" "$ver")
  [ -f "$dir/.unpacked" ] && return 0
  log "[$pkg] downloading source $ver"
  mkdir -p "$ROOT/src"
  rm -rf "$dir"
  tmp=$(mktemp -d "$ROOT/src/.fetch-$pkg.XXXXXX")
  for wanted in "$pkg=$ver" "$pkg/bookworm-security" "$pkg/bookworm-updates"; do
    find "$tmp" -mindepth 1 -delete
    if (cd "$tmp" && apt_private apt-get source -q --only-source "$wanted") >>"$tmp.log" 2>&1 \
        && [ -f "$tmp/${pkg}_${ver#*:}.dsc" ]; then
      touch "$tmp/.unpacked"
      mv "$tmp.log" "$tmp/fetch.log"
      mv "$tmp" "$dir"
      return 0
    fi
  done
  tail -n 20 "$tmp.log" >&2
  rm -rf "$tmp" "$tmp.log"
  die "could not download the source of $pkg $ver"
}

# The unpacked tree is the one directory dpkg-source made next to the .dsc.
src_tree() { find "$(src_dir "$1" "$2")" -mindepth 1 -maxdepth 1 -type d -print -quit; }

# Runs one step of a package's build with its output in the package's log; on failure shows the
# end of that log.
step() {
  local pkg=$1 what=$2; shift 2
  local logf=$LOGDIR/$pkg.log
  log "[$pkg] $what"
  printf '\n### %s: %s\n' "$what" "$*" >>"$logf"
  local t0=$SECONDS
  if ! "$@" >>"$logf" 2>&1; then
    log "[$pkg] $what failed; the end of $logf:"
    tail -n 40 "$logf" >&2
    exit 1
  fi
  printf '### %s took %d s\n' "$what" $((SECONDS - t0)) >>"$logf"
}

# Every CMake package is configured for the final prefix and installed under $DEST (DESTDIR), so
# the paths written into pkg-config and CMake files are the final ones. Finding an earlier package
# in $DEST works through CMAKE_FIND_ROOT_PATH, which the emscripten toolchain already uses to look
# in its sysroot.
cmake_package() {
  local pkg=$1; shift
  local src build=$WORK/$pkg
  src=$(src_tree "$pkg" "${VERSION[$pkg]}")
  step "$pkg" configure emcmake cmake -G Ninja -S "$src" -B "$build" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_FIND_ROOT_PATH="$DEST" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$NODE;--no-experimental-fetch" \
    -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    "$@"
  step "$pkg" build cmake --build "$build" -j "$JOBS"
  step "$pkg" install env DESTDIR="$DEST" cmake --install "$build"
}

build_freetype() {
  # Only the fonts' own formats: no gzip/bzip2-compressed fonts, no PNG colour glyphs, no
  # harfbuzz auto-hinting help, no WOFF2, so that nothing else has to be built.
  cmake_package freetype \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_libsdl2() {
  # Emscripten's video, audio, events and timer back ends come with the platform. No threads, so
  # the page needs no cross-origin isolation; no SDL2main, which the browser has no use for; no
  # SDL2_test library or test programs.
  cmake_package libsdl2 \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_PTHREADS=OFF \
    -DSDL2_DISABLE_SDL2MAIN=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF
}

# Our SDL2, never the stand-in in emscripten's sysroot that turns SDL2 into -sUSE_SDL=2 (a
# downloaded port).
sdl2_dir() { echo "-DSDL2_DIR=$DEST$PREFIX/lib/cmake/SDL2"; }

build_libsdl2_ttf() {
  # Plain FreeType rendering of UTF-8 text, so no harfbuzz shaping; Debian's source has no vendored
  # copies, and the freetype built above is named outright.
  cmake_package libsdl2-ttf "$(sdl2_dir)" \
    -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
    -DFREETYPE_INCLUDE_DIR_ft2build="$DEST$PREFIX/include/freetype2" \
    -DFREETYPE_INCLUDE_DIR_freetype2="$DEST$PREFIX/include/freetype2" \
    -DFREETYPE_LIBRARY="$DEST$PREFIX/lib/libfreetype.a"
}

build_libsdl2_image() {
  # PNG and JPEG through the bundled stb_image, so neither zlib, libpng nor libjpeg is needed;
  # every other format off, and no saving (the game never writes pictures in the browser).
  local fmt off=()
  for fmt in AVIF BMP GIF JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do
    off+=("-DSDL2IMAGE_$fmt=OFF")
  done
  cmake_package libsdl2-image "$(sdl2_dir)" \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
    -DSDL2IMAGE_PNG_SAVE=OFF -DSDL2IMAGE_JPG_SAVE=OFF "${off[@]}"
}

build_libjsoncpp() {
  # The game catches Json::Exception, which emscripten only lets through code built with
  # -fexceptions. Static only, without the tests and the example.
  cmake_package libjsoncpp \
    -DCMAKE_CXX_FLAGS=-fexceptions \
    -DBUILD_STATIC_LIBS=ON -DBUILD_OBJECT_LIBS=OFF \
    -DJSONCPP_WITH_TESTS=OFF -DJSONCPP_WITH_POST_BUILD_UNITTEST=OFF -DJSONCPP_WITH_EXAMPLE=OFF
}

build_pugixml() {
  # Exceptions as for jsoncpp (its XPath errors throw); static only, no tests.
  cmake_package pugixml -DCMAKE_CXX_FLAGS=-fexceptions -DPUGIXML_BUILD_TESTS=OFF
}

build_libwebp() {
  # The browser edition's pictures are lossless WebP, decoded by libwebpdecoder alone: no encoder,
  # no tools, no mux; plain C without wasm SIMD (not in every browser) or threads (none here).
  cmake_package libwebp \
    -DWEBP_ENABLE_SIMD=OFF -DWEBP_USE_THREAD=OFF -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
    -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
    -DWEBP_BUILD_LIBWEBPMUX=OFF -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_BUILD_WEBP_JS=OFF
}

build_mpg123() {
  local src build=$WORK/mpg123
  src=$(src_tree mpg123 "${VERSION[mpg123]}")
  # Built in a copy: autotools builds in place, and the copy gets Debian's newer config.sub
  # (as dh_update_autotools_config does), since the tarball's own does not know emscripten.
  cp -a "$src" "$build"
  cp /usr/share/misc/config.sub /usr/share/misc/config.guess "$build/build/"
  # libmpg123 alone: the portable floating-point decoder (no x86 assembly in wasm32), static,
  # with no output modules, no network streams and no module loader. CFLAGS without autoconf's
  # default -g, like the CMake Release builds.
  step mpg123 configure env -C "$build" emconfigure ./configure CFLAGS=-O2 \
    --host=wasm32-unknown-emscripten --prefix="$PREFIX" --libdir="$PREFIX/lib" \
    --disable-shared --enable-static --with-cpu=generic_fpu \
    --disable-modules --with-audio=dummy --with-default-audio=dummy \
    --disable-network --disable-ipv6
  step mpg123 build emmake make -C "$build" -j "$JOBS" src/libmpg123/libmpg123.la libmpg123.pc
  # make install would also build libout123, libsyn123 and the programs.
  step mpg123 install install_libmpg123 "$build" "$DEST$PREFIX"
}

# shellcheck disable=SC2317  # run through step
install_libmpg123() {
  install -D -m 644 "$1/src/libmpg123/.libs/libmpg123.a" "$2/lib/libmpg123.a" &&
    install -D -m 644 -t "$2/include" "$1/src/libmpg123/mpg123.h" "$1/src/libmpg123/fmt123.h" &&
    install -D -m 644 -t "$2/lib/pkgconfig" "$1/libmpg123.pc"
}

# SDL's audio calls these JavaScript helpers, which emcc leaves out unless asked (the $ is theirs).
# shellcheck disable=SC2016
AUDIO_FUNCS='-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=["$autoResumeAudioContext","$dynCall"]'

# Links every library by path into the smoke program, runs it under node and checks its verdict.
smoke() {
  local prefix=$1 out
  out=$(mktemp -d "${TMPDIR:-/tmp}/web-deps-smoke.XXXXXX")
  log "Smoke test against $prefix"
  local lib=$prefix/lib
  if ! em++ -std=c++17 -O1 -fexceptions -Wall \
      -I"$prefix/include" -I"$prefix/include/SDL2" \
      "$HERE/smoke/smoke.cpp" \
      "$lib/libSDL2_ttf.a" "$lib/libfreetype.a" "$lib/libSDL2_image.a" "$lib/libSDL2.a" \
      "$lib/libjsoncpp.a" "$lib/libpugixml.a" "$lib/libmpg123.a" "$lib/libwebpdecoder.a" \
      "$AUDIO_FUNCS" \
      -o "$out/smoke.js" >&2; then
    rm -rf "$out"
    die "the smoke program does not build"
  fi
  local said
  said=$(node --no-experimental-fetch "$out/smoke.js" 2>&1) || true
  rm -rf "$out"
  log "$said"
  [[ $(tail -n1 <<<"$said") == "smoke: ok"* ]] || die "the smoke program failed"
}

# emcc's own system libraries: Debian's prebuilt ones copied once into a writable cache, where
# emcc may add the variants Debian did not build (the shipped cache is frozen and root's).
seed_emcache() {
  [ -f "$EM_CACHE/.seeded" ] && return 0
  log "Copying emscripten's system libraries to $EM_CACHE"
  rm -rf "$EM_CACHE"
  local seed
  seed=$(mktemp -d "$ROOT/.emcache.XXXXXX")
  cp -a /usr/share/emscripten/cache/. "$seed/"
  rm -f "$seed/cache.lock"
  touch "$seed/.seeded"
  mv "$seed" "$EM_CACHE"
}

# Moves the finished stage into place; rename(2) cannot replace a folder, so an old prefix is
# moved aside first.
publish() {
  local stage=$1 old
  if [ -e "$PREFIX" ]; then
    old=$(mktemp -d "$ROOT/.old-$KEY.XXXXXX")
    mv "$PREFIX" "$old/"
    mv "$stage" "$PREFIX"
    rm -rf "$old"
  else
    mv "$stage" "$PREFIX"
  fi
}

# A function, so that bash has read all of it before it starts: editing or checking out this
# file during a build cannot change what the running build does.
main() {
  install_missing
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  NODE=$(command -v node)

  mkdir -p "$ROOT"
  exec 9>"$ROOT/.lock"
  flock 9  # one build of the cache at a time
  # Holding the lock, whatever temporary folder is left came from a run that was killed.
  rm -rf "$ROOT"/.build-* "$ROOT"/.old-* "$ROOT"/.emcache.* "$ROOT"/src/.fetch-*

  setup_apt
  declare -gA VERSION
  local pkg emversion manifest
  emversion=$(dpkg-query -W -f='${Version}' emscripten)
  manifest="recipe $RECIPE"$'\n'"emscripten $emversion"
  for pkg in "${SOURCES[@]}"; do
    VERSION[$pkg]=$(newest_version "$pkg")
    manifest+=$'\n'"$pkg ${VERSION[$pkg]}"
  done
  KEY=$(sha256sum <<<"$manifest" | cut -c1-12)
  PREFIX=$ROOT/$KEY
  export EM_CACHE=$ROOT/emcache-${emversion//[:~]/_}
  export EM_FROZEN_CACHE=  # empty means not frozen

  if [ -f "$PREFIX/.complete" ] && [ "$rebuild" -eq 0 ]; then
    log "Up to date: $PREFIX"
    if [ "$check" -eq 1 ]; then seed_emcache; smoke "$PREFIX"; fi
    echo "$PREFIX"
    return 0
  fi
  seed_emcache

  local started=$SECONDS
  log "Building $PREFIX with $JOBS jobs:"
  log "$manifest"
  for pkg in "${SOURCES[@]}"; do
    fetch_source "$pkg" "${VERSION[$pkg]}"
  done

  WORK=$(mktemp -d "$ROOT/.build-$KEY.XXXXXX")
  trap 'rm -rf "$WORK"' EXIT
  DEST=$WORK/dest
  LOGDIR=$ROOT/logs/$KEY
  rm -rf "$LOGDIR"
  mkdir -p "$LOGDIR"

  build_freetype
  build_libsdl2
  build_libsdl2_ttf
  build_libsdl2_image
  build_libjsoncpp
  build_pugixml
  build_mpg123
  build_libwebp

  local stage=$DEST$PREFIX a
  for a in SDL2 SDL2_ttf SDL2_image freetype jsoncpp pugixml mpg123 webpdecoder; do
    [ -f "$stage/lib/lib$a.a" ] || die "lib$a.a was not installed"
  done
  # Dependencies found in $DEST leave that path in a few text files; they must name the final one.
  { grep -rIl --null -F "$DEST" "$stage" || true; } | xargs -0 -r sed -i "s|$DEST||g"
  # libtool archives and the SDL port stand-in must not lead a consumer elsewhere.
  find "$stage" -name '*.la' -delete
  if grep -rIl -e 'USE_SDL' "$stage/lib" >&2; then die "a file above asks for emscripten's SDL port"; fi

  printf '%s\n' "$manifest" >"$stage/manifest.txt"
  smoke "$stage"
  touch "$stage/.complete"  # last: a prefix without it is never taken as built
  publish "$stage"

  log "Built in $((SECONDS - started)) s; logs in $LOGDIR"
  if [ "$check" -eq 1 ]; then smoke "$PREFIX"; fi
  echo "$PREFIX"
}

main "$@"; exit
