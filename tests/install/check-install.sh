#!/usr/bin/env bash
# Installs a build into a scratch prefix, checks what a Linux desktop reads from it, then runs the
# program from a copy of that prefix somewhere else, with nothing telling it where its resources are.
# Usage: check-install.sh CMAKE BUILD_DIR VERSION APP_ID "ICON SIZES"
set -euo pipefail
cmake=$1 build=$2 version=$3 app_id=$4 sizes=$5

scratch=$(mktemp -d "${TMPDIR:-/tmp}/ovivolley-install.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

prefix=$scratch/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" || {
  cat "$scratch/install.log" >&2
  echo "FAIL: cmake --install did not finish" >&2
  exit 1
}

# Width and height from a PNG's header, e.g. "48x48"; nothing for another file.
png_size() {
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || return 0
  od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'
}

expected=(bin/ovivolley bin/ovivolley-service
          "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml")
for folder in allImages background texture common sound fonts icons; do
  expected+=("share/ovivolley/$folder")
done
for size in $sizes; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
for path in "${expected[@]}"; do
  [ -e "$prefix/$path" ] || fail "$path is not installed"
done
for program in ovivolley ovivolley-service; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is not executable"
done
for size in $sizes; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [ -f "$icon" ] || continue
  got=$(png_size "$icon")
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is ${got:-not a PNG}"
done

# Only the programs and their data: no tests, tools, libraries or headers, no contact sheet.
unexpected=$(cd "$prefix" && find . -type f ! -path './share/ovivolley/*' ! -path './share/icons/hicolor/*' \
  ! -path ./bin/ovivolley ! -path ./bin/ovivolley-service ! -path "./share/applications/$app_id.desktop" \
  ! -path "./share/metainfo/$app_id.metainfo.xml")
[ -z "$unexpected" ] || fail "installed besides the program: $unexpected"
stray=$(cd "$prefix/share/ovivolley" && find . -maxdepth 1 -mindepth 1 ! -name allImages ! -name background \
  ! -name texture ! -name common ! -name sound ! -name fonts ! -name icons)
[ -z "$stray" ] || fail "share/ovivolley holds more than the resource folders: $stray"

validate() {  # TOOL PACKAGE ARGUMENTS...
  local tool=$1 package=$2
  shift 2
  if ! command -v "$tool" >/dev/null; then
    fail "$tool is missing: install the Debian package $package (scripts/install-deps.sh does)"
    return
  fi
  "$tool" "$@" >"$scratch/validate.log" 2>&1 || { cat "$scratch/validate.log" >&2; fail "$tool $*"; }
}
validate desktop-file-validate desktop-file-utils "$prefix/share/applications/$app_id.desktop"
validate appstreamcli appstream validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
grep -q "<release version=\"$version\"" "$prefix/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo has no release $version"

# A prefix copied elsewhere still runs, from another working folder, without --resources.
moved=$scratch/elsewhere/ovivolley
mkdir -p "$(dirname "$moved")"
mv "$prefix" "$moved"
mkdir -p "$scratch/cwd"
(cd "$scratch/cwd" && env -u OVIVOLLEY_RESOURCES "$moved/bin/ovivolley" --headless --frames 120 \
  --data-dir "$scratch/data" --log-level info >"$scratch/stdout" 2>"$scratch/stderr") || {
  cat "$scratch/stderr" >&2
  fail "the moved program did not exit 0"
}
[ ! -s "$scratch/stdout" ] || fail "the moved program printed on standard output: $(head -c 400 "$scratch/stdout")"
grep -qF "resources: $moved/share/ovivolley (beside the program)" "$scratch/stderr" || {
  cat "$scratch/stderr" >&2
  fail "the moved program did not take the resources beside it"
}
shown=$(env -u OVIVOLLEY_RESOURCES "$moved/bin/ovivolley" --version) || fail "--version did not exit 0"
case $shown in *"$version"*) ;; *) fail "--version printed '$shown', not $version" ;; esac
shown=$("$moved/bin/ovivolley-service" --version) || fail "ovivolley-service --version did not exit 0"
case $shown in *"$version"*) ;; *) fail "ovivolley-service --version printed '$shown', not $version" ;; esac

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) of the installed program failed" >&2
  exit 1
fi
echo "installed program: every check passed"
