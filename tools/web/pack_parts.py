#!/usr/bin/env python3
"""Writes the browser edition's resource pack as one file per part, from the resource tree.

The part map (web/pack-parts.txt) gives, line by line, a pattern and the part its files go to;
the first pattern that takes a file wins, and a file no pattern takes stops the build, so that new
art is placed in a part on purpose. The part "-" leaves files out of every part.

A part file is, all numbers little-endian unsigned 32-bit:
    "OVPK"  magic
    1       version
    N       number of files
    N times: path length L, L bytes of the path (UTF-8, relative to the resource root,
             '/'-separated), offset of the file's bytes from the start of the part file, size
    then the files' bytes, back to back, in index order.

Usage: pack_parts.py --map web/pack-parts.txt --tree DIR[=MOUNT] ... --out DIR [--name ovivolley-%s.pack]
"""
import argparse
import fnmatch
import os
import struct
import sys

MAGIC = b"OVPK"
VERSION = 1
LEFT_OUT = "-"


def read_map(path):
    rules = []
    order = []
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            if len(fields) != 2:
                sys.exit(f"{path}:{number}: want 'PATTERN PART', got {line!r}")
            pattern, part = fields
            rules.append((pattern, part, number))
            if part != LEFT_OUT and part not in order:
                order.append(part)
    return rules, order


def walk(trees):
    """(path in the pack, path on disk) for every file of the trees, sorted by pack path."""
    files = {}
    for tree in trees:
        root, _, mount = tree.partition("=")
        if not os.path.isdir(root):
            sys.exit(f"pack_parts: {root} is not a folder")
        for folder, dirs, names in os.walk(root):
            dirs.sort()
            for name in names:
                disk = os.path.join(folder, name)
                rel = os.path.relpath(disk, root).replace(os.sep, "/")
                packed = f"{mount.strip('/')}/{rel}" if mount else rel
                files[packed] = disk
    return sorted(files.items())


def assign(files, rules):
    parts = {}
    unplaced = []
    used = set()
    for packed, disk in files:
        for pattern, part, number in rules:
            if fnmatch.fnmatchcase(packed, pattern):
                used.add(number)
                if part != LEFT_OUT:
                    parts.setdefault(part, []).append((packed, disk))
                break
        else:
            unplaced.append(packed)
    return parts, unplaced, [rule for rule in rules if rule[2] not in used]


def pack(entries):
    paths = [packed.encode("utf-8") for packed, _ in entries]
    index_size = 12 + sum(12 + len(path) for path in paths)
    index = bytearray(MAGIC + struct.pack("<II", VERSION, len(entries)))
    body = bytearray()
    for path, (_, disk) in zip(paths, entries):
        with open(disk, "rb") as file:
            data = file.read()
        index += struct.pack("<I", len(path)) + path + struct.pack("<II", index_size + len(body), len(data))
        body += data
    return bytes(index + body)


def write_if_changed(path, data):
    # An unchanged part keeps its time stamp, so the link after it does not run again.
    try:
        with open(path, "rb") as file:
            if file.read() == data:
                return
    except FileNotFoundError:
        pass
    temporary = path + ".tmp"
    with open(temporary, "wb") as file:
        file.write(data)
    os.replace(temporary, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--map", required=True)
    parser.add_argument("--tree", action="append", required=True, help="DIR or DIR=MOUNT")
    parser.add_argument("--out", required=True)
    parser.add_argument("--name", default="ovivolley-%s.pack")
    parser.add_argument("--list", action="store_true", help="print each part's files and sizes")
    args = parser.parse_args()

    rules, order = read_map(args.map)
    parts, unplaced, unused = assign(walk(args.tree), rules)
    if unplaced:
        sys.exit("pack_parts: no line of " + args.map + " places these files (add a pattern and a part):\n  " +
                 "\n  ".join(unplaced))
    for pattern, _, number in unused:
        print(f"pack_parts: {args.map}:{number}: {pattern} takes no file", file=sys.stderr)
    os.makedirs(args.out, exist_ok=True)
    for part in order:
        entries = parts.get(part, [])
        data = pack(entries)
        write_if_changed(os.path.join(args.out, args.name % part), data)
        print(f"pack_parts: {part}: {len(entries)} files, {len(data)} bytes", file=sys.stderr)
        if args.list:
            for packed, disk in entries:
                print(f"  {os.path.getsize(disk):9d} {packed}", file=sys.stderr)


if __name__ == "__main__":
    main()
