#!/usr/bin/env bash
# Makes the browser edition's resource tree from the native build's resources folder: only the
# font files the game opens, cut down to the characters it can draw, and every picture as
# lossless WebP where that is smaller (under its own name: the decoders go by content).
#
# Usage: tools/web/slim-resources.sh SRC DST [--cache DIR] [--jobs N]
#   SRC   the native build's resources/ (e.g. build/default/resources)
#   DST   the tree the browser edition packs; files that did not change keep their times
#   --cache DIR  keeps each picture's conversion by content, so a rebuild converts only new art
#   --jobs N     pictures converted at once (default: every core)
set -euo pipefail
# Debian's interpreter, the one python3-fonttools and python3-pil install into; no bytecode
# files left in the checkout.
PYTHONDONTWRITEBYTECODE=1 exec /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/slim_resources.py" "$@"
