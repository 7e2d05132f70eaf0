#!/usr/bin/env bash
# Builds the browser edition in build/web (the WebAssembly libraries once, into a cache outside
# the checkout), puts what a browser fetches into build/web-root, compressed, and with --serve
# starts the web service on it.
#
# Usage: scripts/web.sh [--native DIR] [--serve] [--bind ADDRESS] [--port PORT]
#   The native build (DIR, build/default by default) must exist: its generated resources, slimmed by
#   tools/web/slim-resources.sh, become the resource pack, and its ovivolley-service serves the page.
set -euo pipefail
cd "$(dirname "$0")/.."

native=build/default
serve=0
bind=127.0.0.1
port=8080
while [ $# -gt 0 ]; do
  case "$1" in
    --native) native=${2:?--native wants a build folder}; shift ;;
    --serve) serve=1 ;;
    --bind) bind=${2:?--bind wants an address}; shift ;;
    --port) port=${2:?--port wants a number}; shift ;;
    *) echo "web.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift
done

[ -d "$native/resources/fonts" ] || { echo "web.sh: build the native tree first (make build)" >&2; exit 1; }

prefix=$(web/deps/build-deps.sh | tail -n 1)
[ -d "$prefix/lib" ] || { echo "web.sh: the WebAssembly libraries did not build" >&2; exit 1; }
export NODE_PATH=/usr/share/nodejs  # emcc's JavaScript optimiser needs Debian's acorn
# emcc's system libraries, which the same script put beside the prefix.
em_cache=$(find "$(dirname "$prefix")" -maxdepth 1 -name 'emcache-*' -type d | sort | tail -n 1)
export EM_CACHE=${EM_CACHE:-$em_cache}

# The browser's resources: the fonts the game opens, subset, and pictures as WebP where smaller.
resources=$PWD/build/web/resources
tools/web/slim-resources.sh "$native/resources" "$resources" --cache build/web/slim-cache

emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DOVIVOLLEY_WERROR=ON \
  -DOVIVOLLEY_WEB_DEPS="$prefix" -DOVIVOLLEY_WEB_RESOURCES="$resources" >/dev/null
cmake --build build/web -j "$(nproc)"

# The web root holds only what a browser fetches (never the build tree), with precompressed
# copies beside the big files (gzip, and brotli, a fifth smaller still on the program), which
# the service sends where the browser takes them.
site=build/web-root
staging=$(mktemp -d build/web-root.XXXXXX)
out=build/web/web
page_scripts=(ovivolley-page.js ovivolley-tab.js ovivolley-pack.js ovivolley-saves.js ovivolley-ranked.js
              ovivolley-player.js ovivolley-boards.js ovivolley-watch.js
              ovivolley-keys.js ovivolley-upright.js ovivolley-splash.js)
# The resource pack comes in parts, one file each (web/pack-parts.txt), in the order the page takes them.
parts=(ovivolley.js ovivolley.wasm ovivolley-splash.pack ovivolley-menu.pack ovivolley-play.pack)
for file in index.html ovivolley-page.css "${page_scripts[@]}" "${parts[@]}"; do
  cp "$out/$file" "$staging/"
done
# The page fetches each part from the file named here and checks it against its size and digest.
list=""
for file in "${parts[@]}"; do
  list+="${list:+, }\"$file\": {\"file\": \"$file\", \"size\": $(stat -c %s "$staging/$file"), \"sha256\": \"$(sha256sum "$staging/$file" | cut -d' ' -f1)\"}"
done
sed -i "s|@PACK_PARTS@|{$list}|" "$staging/index.html"
grep -q '"ovivolley-splash.pack": {"file"' "$staging/index.html" || { echo "web.sh: the page did not take its parts' list" >&2; exit 1; }
# The upright cover's title font, the face the game's buttons are in (fetched only when shown),
# cut to the game's characters as the pack's copy is.
cp "$resources/fonts/system-fonts/Quicksand-Bold.ttf" "$staging/ovivolley-title.ttf"
# The program's icon stands for it in the browser's tab; the manifest names these and the
# maskable one for an installed game's launcher.
for icon in ovivolley-192.png ovivolley-512.png ovivolley-maskable-512.png; do
  cp "$native/resources/icons/$icon" "$staging/"
done
for file in "${parts[@]}" "${page_scripts[@]}"; do
  gzip -9 -n -k "$staging/$file"
  brotli -q 11 -k "$staging/$file"
  # A copy no smaller than the file (pictures that are packed already) is not worth keeping.
  for packed in "$staging/$file.gz" "$staging/$file.br"; do
    [ "$(stat -c %s "$packed")" -lt "$(stat -c %s "$staging/$file")" ] || rm "$packed"
  done
done
# Installable and offline: the manifest and the service worker keep their names; every other
# file is named for its content (cached for a year), the references follow, and the worker is
# given this build's list of files.
cp "$out/ovivolley.webmanifest" "$out/ovivolley-sw.js" "$staging/"
python3 tools/web/hash_names.py "$staging"
chmod 755 "$staging"
rm -rf "$site"
mv -T "$staging" "$site"
echo "Browser edition: $PWD/$site" >&2

if [ "$serve" = 1 ]; then
  service_dir=${XDG_DATA_HOME:-$HOME/.local/share}/ovivolley/web-service
  mkdir -p "$service_dir"
  scheme=https
  args=(--bind "$bind" --port "$port" --web-root "$site" --db "$service_dir/service.db")
  # Plain HTTP only ever on loopback; a phone on the network gets the self-signed certificate.
  case "$bind" in 127.*|localhost|::1) scheme=http; args+=(--plain-http) ;; esac
  shown=$bind
  [ "$bind" = 0.0.0.0 ] && shown=$(hostname -I 2>/dev/null | awk '{print $1}')
  echo "Open $scheme://$shown:$port/ in a browser (Ctrl+C stops the service)."
  exec "$native/service/ovivolley-service" "${args[@]}"
fi
