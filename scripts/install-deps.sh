#!/usr/bin/env bash
# Installs the Debian packages the project builds and runs with, when any is missing.
# As root it installs them with apt; otherwise it prints the exact command and stops.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ clang libclang-rt-dev pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libpugixml-dev libjsoncpp-dev libcurl4-openssl-dev libsqlite3-dev libssl-dev libcpp-httplib-dev libboost1.81-dev
  libpq-dev postgresql zlib1g-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libmpg123-dev libpng-dev libjpeg-dev libx11-dev
  libfontconfig-dev libcairo2-dev libmp3lame-dev
  fonts-comfortaa fonts-quicksand fonts-dejavu-core
  xvfb xauth
  desktop-file-utils appstream
  default-jdk-headless
  nodejs chromium brotli
  webp libwebp-dev python3-fonttools python3-pil
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:" >&2
  echo "  apt-get update && $line" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
