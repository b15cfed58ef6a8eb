#!/usr/bin/env bash
# Builds the browser build's libraries (SDL2, freetype, SDL2_ttf, Box2D) for WebAssembly
# from Debian's source packages, at exactly the versions the native build links against.
# The game mixes its own sound and writes its own PNGs (stb's headers, shared with the
# native build), so no sound or image library is built.
#
#   web/deps.sh            prints the prefix folder, building it first if it is missing
#
# The prefix lives outside the source tree, in a folder named after the compiler's and
# every library's version, so a second build (or a second clone) reuses it and a version
# change builds a new one beside it. Nothing is fetched but Debian's source packages.
set -euo pipefail

cache_root=${VELMORA_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/velmora}/web-deps
# JOBS caps the parallel compiles, as for ./dev's own builds.
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# Source package and version of each native development package.
native=(libsdl2-dev libfreetype-dev libsdl2-ttf-dev libbox2d-dev)
sources=()
for p in "${native[@]}"; do
  line=$(dpkg-query -W -f='${source:Package}=${source:Version}' "$p" 2>/dev/null) ||
    { echo "web/deps.sh: $p is not installed (run ./dev build first)" >&2; exit 1; }
  sources+=("$line")
done
emver=$(emcc --version 2>/dev/null | head -1 | sed -E 's/.* ([0-9]+\.[0-9]+\.[0-9]+).*/\1/')
[ -n "$emver" ] || { echo "web/deps.sh: emcc does not run" >&2; exit 1; }
key="emscripten-$emver"
for s in "${sources[@]}"; do key+="_${s//[^A-Za-z0-9.=+-]/}"; done
key=$(printf '%s' "$key" | sed 's/=/-/g')
prefix="$cache_root/$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$prefix.work"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
log="$work/build.log"
echo "web/deps.sh: building the browser libraries into $prefix (log: $log)" >&2

fetch() { # fetch SOURCE=VERSION -> prints the unpacked folder
  local name=${1%%=*} version=${1#*=}
  local upstream=${version#*:}
  upstream=${upstream%-*}
  (cd "$work/src" && apt-get source -qq "$1") >>"$log" 2>&1 ||
    { echo "web/deps.sh: apt-get source $1 failed (is a deb-src entry there? see $log)" >&2; exit 1; }
  echo "$work/src/$name-$upstream"
}

cmake_build() { # cmake_build SRC_DIR NAME [cmake args...]
  local src=$1 name=$2; shift 2
  echo "web/deps.sh: $name" >&2
  {
    emcmake cmake -S "$src" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
      -DBUILD_SHARED_LIBS=OFF "$@" &&
      nice -n 5 cmake --build "$work/build-$name" -j "$jobs" &&
      cmake --install "$work/build-$name"
  } >>"$log" 2>&1 || { echo "web/deps.sh: $name failed to build (see $log)" >&2; tail -30 "$log" >&2; exit 1; }
}

for s in "${sources[@]}"; do
  dir=$(fetch "$s")
  case "${s%%=*}" in
    libsdl2)
      cmake_build "$dir" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON ;;
    freetype)
      cmake_build "$dir" freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
        -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ;;
    libsdl2-ttf)
      cmake_build "$dir" sdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF ;;
    box2d)
      cmake_build "$dir" box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF ;;
  esac
done

printf '%s\n' "${sources[@]}" >"$prefix/versions.txt"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
