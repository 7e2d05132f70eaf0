#!/usr/bin/env python3
"""Names the files of a browser edition's web root for their content, the last step of its build.

Every file but the page, the service worker and the manifest becomes NAME.HASH.EXT, HASH the
first 16 hex digits of its SHA-256, and its precompressed copies follow it (NAME.HASH.EXT.gz).
Such a name never stands for other bytes, so the service lets browsers keep it for a year, and
a new build is a new set of names. Then every reference is rewritten: the page's src and href
attributes, every "file" of its parts list, the manifest's icons, the stylesheets' url()s, and
the service worker gets the build's file list and identity.

Usage: hash_names.py WEB_ROOT
"""

import hashlib
import json
import os
import re
import sys

PAGE = "index.html"
WORKER = "ovivolley-sw.js"
MANIFEST = "ovivolley.webmanifest"
KEPT_NAMES = (PAGE, WORKER, MANIFEST)  # their addresses are fixed: browsers ask for them by name
PACKED = (".gz", ".br")
HASH_DIGITS = 16

PARTS_LIST = re.compile(r'(<script id="pack-parts" type="application/json">)(.*?)(</script>)', re.S)
ATTRIBUTE = re.compile(r'\b(src|href)="([^"]*)"')
CSS_URL = re.compile(r'url\(\s*(["\']?)([^"\')]+)\1\s*\)')


class BuildError(Exception):
    pass


def digest(path):
    with open(path, "rb") as file:
        return hashlib.sha256(file.read()).hexdigest()


def hashed_name(name, hex_digest):
    folder, slash, base = name.rpartition("/")
    stem, dot, extension = base.rpartition(".")
    if not dot or not stem:
        raise BuildError(f"{name} has no extension to keep after its hash")
    return f"{folder}{slash}{stem}.{hex_digest[:HASH_DIGITS]}.{extension}"


def read_text(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def write_text(path, text):
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)


def renamed(reference, names):
    """The reference with its file's new name, or None when it names no renamed file."""
    path, mark, rest = reference.partition("?")
    plain = path[2:] if path.startswith("./") else path
    if plain not in names:
        return None
    return (path[: len(path) - len(plain)]) + names[plain] + mark + rest


def rewrite_attributes(text, names):
    def replace(match):
        new = renamed(match.group(2), names)
        return match.group(0) if new is None else f'{match.group(1)}="{new}"'

    return ATTRIBUTE.sub(replace, text)


def rewrite_css(text, names):
    def replace(match):
        new = renamed(match.group(2), names)
        return match.group(0) if new is None else f"url({match.group(1)}{new}{match.group(1)})"

    return CSS_URL.sub(replace, text)


def rewrite_json_values(value, key, names):
    """Every string under `key`, at any depth, that names a renamed file; the count changed."""
    changed = 0
    if isinstance(value, dict):
        for name, item in value.items():
            if name == key and isinstance(item, str) and renamed(item, names) is not None:
                value[name] = renamed(item, names)
                changed += 1
            else:
                changed += rewrite_json_values(item, key, names)
    elif isinstance(value, list):
        for item in value:
            changed += rewrite_json_values(item, key, names)
    return changed


def rewrite_parts_list(page, names):
    found = PARTS_LIST.search(page)
    if not found:
        raise BuildError(f"{PAGE} has no parts list to rewrite")
    try:
        parts = json.loads(found.group(2))
    except json.JSONDecodeError as error:
        raise BuildError(f"{PAGE}'s parts list is not JSON: {error}") from error
    rewrite_json_values(parts, "file", names)
    listed = json.dumps(parts, separators=(", ", ": "))
    return page[: found.start(2)] + listed + page[found.end(2) :]


def rename_with_copies(root, name, names):
    new = hashed_name(name, digest(os.path.join(root, name)))
    for suffix in ("",) + PACKED:
        if os.path.exists(os.path.join(root, name + suffix)):
            os.rename(os.path.join(root, name + suffix), os.path.join(root, new + suffix))
    names[name] = new


def plain_files(root):
    files = []
    for folder, _, entries in os.walk(root):
        for entry in entries:
            relative = os.path.relpath(os.path.join(folder, entry), root).replace(os.sep, "/")
            if relative in KEPT_NAMES or relative.endswith(PACKED):
                continue
            files.append(relative)
    return sorted(files)


def build_identity(names, manifest_text):
    summary = hashlib.sha256()
    for name in sorted(names.values()):
        summary.update(name.encode() + b"\n")
    summary.update(manifest_text.encode())
    return summary.hexdigest()[:HASH_DIGITS]


def name_by_content(root):
    """Renames and rewrites the web root in place; gives the old name → new name map."""
    for name in KEPT_NAMES:
        if not os.path.isfile(os.path.join(root, name)):
            raise BuildError(f"{name} is missing from {root}")
    names = {}
    files = plain_files(root)
    stylesheets = [name for name in files if name.endswith(".css")]
    # A stylesheet's bytes change with the names it refers to: it is named after them.
    for name in [name for name in files if name not in stylesheets]:
        rename_with_copies(root, name, names)
    for name in stylesheets:
        path = os.path.join(root, name)
        text = read_text(path)
        rewritten = rewrite_css(text, names)
        if rewritten != text:
            if any(os.path.exists(path + suffix) for suffix in PACKED):
                raise BuildError(f"{name} refers to other files: compress it after this step")
            write_text(path, rewritten)
        rename_with_copies(root, name, names)

    manifest_path = os.path.join(root, MANIFEST)
    try:
        manifest = json.loads(read_text(manifest_path))
    except json.JSONDecodeError as error:
        raise BuildError(f"{MANIFEST} is not JSON: {error}") from error
    rewrite_json_values(manifest, "src", names)
    manifest_text = json.dumps(manifest, indent=2) + "\n"
    write_text(manifest_path, manifest_text)

    build = build_identity(names, manifest_text)
    page_path = os.path.join(root, PAGE)
    page = rewrite_parts_list(rewrite_attributes(read_text(page_path), names), names)
    if "@BUILD_ID@" not in page:
        raise BuildError(f"{PAGE} lacks the @BUILD_ID@ its service worker checks")
    write_text(page_path, page.replace("@BUILD_ID@", build))

    # The page first: the worker keeps it under the address it is started from.
    kept = ["./"] + sorted(names.values()) + [MANIFEST]
    worker_path = os.path.join(root, WORKER)
    worker = read_text(worker_path)
    for placeholder in ("@BUILD_ID@", "@BUILD_FILES@"):
        if placeholder not in worker:
            raise BuildError(f"{WORKER} lacks its {placeholder}")
    worker = worker.replace("@BUILD_FILES@", json.dumps(kept, indent=2)).replace("@BUILD_ID@", build)
    write_text(worker_path, worker)
    return names


def main(argv):
    if len(argv) != 2 or not os.path.isdir(argv[1]):
        print(__doc__.strip().splitlines()[-1], file=sys.stderr)
        return 2
    try:
        names = name_by_content(argv[1])
    except (BuildError, OSError) as error:
        print(f"hash_names.py: {error}", file=sys.stderr)
        return 1
    print(f"hash_names.py: {len(names)} files named for their content", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
