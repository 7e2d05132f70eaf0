"""The browser edition's resource tree from the native build's resources (see slim-resources.sh)."""

import argparse
import logging
import os
import shutil
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import font_subset
import text_characters
import webp_pictures

ROOT = Path(__file__).resolve().parents[2]
# Where the texts a label can show are written: the game, and the host services the browser
# edition compiles in (their dialogs and toasts).
TEXT_SOURCES = [ROOT / "game", ROOT / "desktop" / "host", ROOT / "web" / "host"]
# The page fetches the program's icons on its own, and the contact sheet is for developers: the
# game never opens either.
LEFT_OUT = {Path("icons"), Path("contact_sheet.png")}
FONT_FOLDER = Path("fonts") / "system-fonts"


def log(line: str) -> None:
    print(f"slim-resources: {line}", file=sys.stderr, flush=True)


def shipped_files(source: Path) -> list[Path]:
    files = []
    for path in sorted(source.rglob("*")):
        relative = path.relative_to(source)
        if path.is_file() and not any(part in LEFT_OUT for part in [relative, *relative.parents]):
            files.append(relative)
    return files


def convert_pictures(source: Path, stage: Path, files: list[Path], cache, jobs: int) -> None:
    pictures = [f for f in files if f.suffix.lower() == ".png"]
    before = sum((source / f).stat().st_size for f in pictures)
    done = 0

    def convert(relative: Path) -> bytes:
        return cache.converted(source / relative)

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        for relative, data in zip(pictures, pool.map(convert, pictures)):
            (stage / relative).write_bytes(data)
            done += 1
            if done % 20 == 0 or done == len(pictures):
                log(f"pictures {done}/{len(pictures)}")
    after = sum((stage / f).stat().st_size for f in pictures)
    webp = sum(1 for f in pictures if (stage / f).read_bytes()[:4] == b"RIFF")
    log(f"{webp} of {len(pictures)} pictures as WebP: {before} -> {after} bytes")


def stage_tree(source: Path, stage: Path, cache, jobs: int) -> None:
    files = shipped_files(source)
    for relative in files:
        (stage / relative).parent.mkdir(parents=True, exist_ok=True)
        if relative.suffix.lower() != ".png":
            shutil.copyfile(source / relative, stage / relative)
    convert_pictures(source, stage, files, cache, jobs)
    characters = text_characters.kept_characters(TEXT_SOURCES)
    written = font_subset.write_fonts(stage / FONT_FOLDER, characters)
    before = sum(s.stat().st_size for s, _ in written)
    after = sum(t.stat().st_size for _, t in written)
    log(f"{len(written)} fonts, {len(characters)} characters: {before} -> {after} bytes")


def same_file(a: Path, b: Path) -> bool:
    return a.is_file() and b.is_file() and a.stat().st_size == b.stat().st_size and a.read_bytes() == b.read_bytes()


def sync_tree(stage: Path, target: Path) -> None:
    """Makes target hold exactly stage's files, writing only those that differ, and then touches
    target itself: the link that packs it depends on the folder's time, so it runs again when, and
    only when, something changed."""
    target.mkdir(parents=True, exist_ok=True)
    changed = False
    wanted = {p.relative_to(stage) for p in stage.rglob("*") if p.is_file()}
    for old in sorted(target.rglob("*"), reverse=True):
        relative = old.relative_to(target)
        if old.is_file() and relative not in wanted:
            old.unlink()
            changed = True
        elif old.is_dir() and not any(w.is_relative_to(relative) for w in wanted):
            old.rmdir()
            changed = True
    for relative in sorted(wanted):
        if not same_file(stage / relative, target / relative):
            (target / relative).parent.mkdir(parents=True, exist_ok=True)
            shutil.copyfile(stage / relative, target / relative)
            changed = True
    if changed:
        os.utime(target)


def main() -> int:
    parser = argparse.ArgumentParser(prog="slim-resources.sh", description=__doc__)
    parser.add_argument("source", type=Path)
    parser.add_argument("target", type=Path)
    parser.add_argument("--cache", type=Path)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args()
    logging.getLogger("fontTools").setLevel(logging.ERROR)  # its notes on each table it drops
    if not (args.source / "fonts").is_dir():
        log(f"{args.source} is no native build's resources folder (it has no fonts/)")
        return 1
    if args.target.resolve().is_relative_to(args.source.resolve()):
        log("the target must lie outside the source")
        return 1
    args.target.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix=".slim-", dir=args.target.parent) as stage:
        try:
            stage_tree(args.source, Path(stage), webp_pictures.PictureCache(args.cache), max(1, args.jobs))
        except (OSError, ValueError) as error:
            log(f"failed: {error}")
            return 1
        sync_tree(Path(stage), args.target)
    log(f"wrote {args.target}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
