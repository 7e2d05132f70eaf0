"""The web root's rename step (tools/web/hash_names.py) on a small web root laid out by hand."""

import hashlib
import json
import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "web"))
import hash_names  # noqa: E402

PAGE = """<!doctype html>
<link rel="icon" href="icon-192.png">
<link rel="manifest" href="ovivolley.webmanifest">
<link rel="stylesheet" href="./page.css">
<meta name="ovivolley-build" content="@BUILD_ID@">
<a href="https://example.org/page.js">elsewhere</a>
<script id="pack-parts" type="application/json">PARTS</script>
<script src="page.js"></script>
<script src="missing.js"></script>
"""
PARTS = {"game.js": {"file": "game.js", "size": 9, "sha256": "ab" * 32},
         "scenes": {"menu": {"file": "menu.data", "size": 4, "sha256": "cd" * 32}}}
MANIFEST = {"name": "Game", "icons": [{"src": "icon-192.png", "sizes": "192x192"}]}
WORKER = 'var BUILD = "@BUILD_ID@";\nvar FILES = @BUILD_FILES@;\n'


def sha(data):
    return hashlib.sha256(data).hexdigest()[:16]


class HashNamesTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        self.files = {
            "index.html": PAGE.replace("PARTS", json.dumps(PARTS)).encode(),
            "ovivolley-sw.js": WORKER.encode(),
            "ovivolley.webmanifest": json.dumps(MANIFEST).encode(),
            "page.js": b"let page;",
            "page.js.gz": b"gzip of page.js",
            "page.js.br": b"brotli of page.js",
            "game.js": b"let game;",
            "menu.data": b"menu",
            "fonts.v2/face.woff2": b"font",  # in a folder whose name has a dot
            "icon-192.png": b"\x89PNG",
            "page.css": b"body { background: url('icon-192.png'); } p { background: url(other.png); }",
        }
        for name, data in self.files.items():
            self.write(name, data)

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, data):
        os.makedirs(os.path.dirname(os.path.join(self.root, name)), exist_ok=True)
        with open(os.path.join(self.root, name), "wb") as file:
            file.write(data)

    def read(self, name):
        with open(os.path.join(self.root, name), encoding="utf-8") as file:
            return file.read()

    def test_every_file_but_the_three_fixed_ones_is_named_for_its_bytes_with_its_copies(self):
        names = hash_names.name_by_content(self.root)
        digest = sha(self.files["page.js"])
        self.assertEqual(names["page.js"], f"page.{digest}.js")
        self.assertEqual(names["menu.data"], f"menu.{sha(b'menu')}.data")
        self.assertEqual(names["fonts.v2/face.woff2"], f"fonts.v2/face.{sha(b'font')}.woff2")
        self.assertTrue(os.path.isfile(os.path.join(self.root, names["fonts.v2/face.woff2"])))
        css = self.files["page.css"].replace(b"icon-192.png", names["icon-192.png"].encode())
        self.assertEqual(names["page.css"], f"page.{sha(css)}.css")  # named after its rewritten bytes
        expected = {"index.html", "ovivolley-sw.js", "ovivolley.webmanifest", f"page.{digest}.js",
                    f"page.{digest}.js.gz", f"page.{digest}.js.br", "fonts.v2"} | {
                        names[n] for n in names if "/" not in n}
        self.assertEqual(set(os.listdir(self.root)), expected)
        with open(os.path.join(self.root, f"page.{digest}.js.gz"), "rb") as file:
            self.assertEqual(file.read(), b"gzip of page.js")

    def test_references_follow_and_the_worker_and_page_share_the_build(self):
        names = hash_names.name_by_content(self.root)
        page = self.read("index.html")
        self.assertIn(f'href="{names["icon-192.png"]}"', page)
        self.assertIn(f'href="./{names["page.css"]}"', page)
        self.assertIn(f'src="{names["page.js"]}"', page)
        self.assertIn('href="ovivolley.webmanifest"', page)
        self.assertIn('src="missing.js"', page)  # names no file here: left as it is
        self.assertIn('href="https://example.org/page.js"', page)
        parts = json.loads(re.search(r'"application/json">(.*?)</script>', page, re.S).group(1))
        self.assertEqual(parts["game.js"]["file"], names["game.js"])
        self.assertEqual(parts["scenes"]["menu"]["file"], names["menu.data"])  # at any depth
        self.assertEqual(parts["game.js"]["sha256"], "ab" * 32)

        manifest = json.loads(self.read("ovivolley.webmanifest"))
        self.assertEqual(manifest["icons"][0]["src"], names["icon-192.png"])
        css = self.read(names["page.css"])
        self.assertIn(f"url('{names['icon-192.png']}')", css)
        self.assertIn("url(other.png)", css)

        build = re.search(r'content="([0-9a-f]{16})"', page).group(1)
        worker = self.read("ovivolley-sw.js")
        self.assertIn(f'var BUILD = "{build}";', worker)
        files = json.loads(re.search(r"var FILES = (.*?);\n", worker, re.S).group(1))
        self.assertEqual(files, ["./"] + sorted(names.values()) + ["ovivolley.webmanifest"])

    def test_another_build_has_another_identity(self):
        hash_names.name_by_content(self.root)
        first = self.read("ovivolley-sw.js")
        self.tearDown()
        self.setUp()
        self.write("game.js", b"let game = 2;")
        hash_names.name_by_content(self.root)
        self.assertNotEqual(self.read("ovivolley-sw.js"), first)

    def test_a_web_root_it_cannot_name_fully_is_refused(self):
        cases = [
            ("ovivolley-sw.js", b"var FILES = @BUILD_FILES@;", "@BUILD_ID@"),
            ("index.html", PAGE.replace("PARTS", "{}").replace("@BUILD_ID@", "x").encode(), "@BUILD_ID@"),
            ("index.html", b"<!doctype html>", "parts list"),
            ("ovivolley.webmanifest", b"{", "not JSON"),
            ("page.css.gz", b"compressed before its names were rewritten", "compress it after"),
            ("LICENSE", b"no extension", "no extension"),
            ("v1.0/LICENSE", b"a dotted folder is no extension", "no extension"),
        ]
        for name, data, says in cases:
            with self.subTest(name=name, says=says):
                self.tearDown()
                self.setUp()
                self.write(name, data)
                with self.assertRaisesRegex(hash_names.BuildError, says):
                    hash_names.name_by_content(self.root)
        os.remove(os.path.join(self.root, "ovivolley.webmanifest"))
        with self.assertRaisesRegex(hash_names.BuildError, "missing"):
            hash_names.name_by_content(self.root)


if __name__ == "__main__":
    unittest.main()
