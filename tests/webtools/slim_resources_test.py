"""The browser's resource tree: exact WebP pictures, fonts cut to the game's characters, and a
rebuild that leaves unchanged files alone."""

import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from fontTools.ttLib import TTFont
from PIL import Image

TOOL_DIR = Path(os.environ.get("SLIM_TOOL_DIR", Path(__file__).resolve().parents[2] / "tools" / "web"))
sys.path.insert(0, str(TOOL_DIR))

import text_characters  # noqa: E402


def egg_picture() -> Image.Image:
    # Transparent pixels of several colours (blending and scaling can show them), half and nearly
    # transparent ones, and opaque ones, in a pattern that compresses.
    picture = Image.new("RGBA", (32, 24))
    picture.putdata([((x * 8) % 256, (y * 10) % 256, (x * y) % 256, (0, 1, 128, 255)[(x + y) % 4])
                     for y in range(24) for x in range(32)])
    return picture


def run_tool(source: Path, target: Path) -> None:
    subprocess.run([TOOL_DIR / "slim-resources.sh", source, target, "--jobs", "2"], check=True,
                   capture_output=True)


class SlimResourcesTest(unittest.TestCase):
    def setUp(self):
        self._scratch = tempfile.TemporaryDirectory()
        root = Path(self._scratch.name)
        self.source, self.target = root / "resources", root / "web-resources"
        for folder in ("allImages", "texture", "fonts", "icons"):
            (self.source / folder).mkdir(parents=True)
        egg_picture().save(self.source / "allImages" / "egg.png")
        (self.source / "allImages" / "cut.png").write_bytes((self.source / "allImages" / "egg.png").read_bytes()[:60])
        (self.source / "texture" / "eggs.plist").write_text("<plist><dict/></plist>\n")
        (self.source / "fonts" / "README.txt").write_text("names\n")
        egg_picture().save(self.source / "icons" / "ovivolley-192.png")
        egg_picture().save(self.source / "contact_sheet.png")
        run_tool(self.source, self.target)

    def tearDown(self):
        self._scratch.cleanup()

    def test_pictures_become_webp_under_their_names_and_decode_to_the_same_rgba(self):
        shipped = self.target / "allImages" / "egg.png"
        self.assertEqual(shipped.read_bytes()[:4] + shipped.read_bytes()[8:12], b"RIFFWEBP")
        with Image.open(shipped) as webp, Image.open(self.source / "allImages" / "egg.png") as png:
            self.assertEqual(webp.convert("RGBA").tobytes(), png.convert("RGBA").tobytes())
        # A picture that does not convert is shipped as it is.
        self.assertEqual((self.target / "allImages" / "cut.png").read_bytes(),
                         (self.source / "allImages" / "cut.png").read_bytes())
        self.assertEqual((self.target / "texture" / "eggs.plist").read_text(), "<plist><dict/></plist>\n")
        self.assertFalse((self.target / "icons").exists())
        self.assertFalse((self.target / "contact_sheet.png").exists())

    def test_fonts_keep_the_games_characters_glyphs_and_hinting_and_nothing_else(self):
        fonts = sorted(p.name for p in (self.target / "fonts" / "system-fonts").iterdir())
        self.assertEqual(fonts, ["Comfortaa-Bold.ttf", "DejaVuSans.ttf", "Quicksand-Bold.ttf", "Quicksand-Regular.ttf"])
        original = TTFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
        subset = TTFont(self.target / "fonts" / "system-fonts" / "DejaVuSans.ttf")
        cmap = subset.getBestCmap()
        for kept in "Aé€Ưự…Đ":
            self.assertIn(ord(kept), cmap, kept)
        for dropped in "ЖΩ→":  # in the original, drawn by nothing of the game
            self.assertIn(ord(dropped), original.getBestCmap(), dropped)
            self.assertNotIn(ord(dropped), cmap, dropped)
        for letter in "AƯ":  # a plain glyph and one made of components
            name = cmap[ord(letter)]
            self.assertEqual(name, original.getBestCmap()[ord(letter)], "glyph names kept")
            outline = subset["glyf"][name].getCoordinates(subset["glyf"])
            self.assertEqual(outline[0], original["glyf"][name].getCoordinates(original["glyf"])[0], letter)
            self.assertEqual(subset["hmtx"][name], original["hmtx"][name], letter)
        plain = cmap[ord("A")]
        self.assertEqual(subset["glyf"][plain].program.getBytecode(), original["glyf"][plain].program.getBytecode())
        for table in ("fpgm", "prep", "cvt ", "kern"):
            self.assertIn(table, subset, table)

    def test_a_rebuild_rewrites_nothing_that_did_not_change_and_drops_what_went(self):
        times = {p: p.stat().st_mtime_ns for p in [self.target, *self.target.rglob("*")]}
        run_tool(self.source, self.target)
        self.assertEqual({p: p.stat().st_mtime_ns for p in [self.target, *self.target.rglob("*")]}, times)
        (self.source / "allImages" / "cut.png").unlink()
        run_tool(self.source, self.target)
        self.assertFalse((self.target / "allImages" / "cut.png").exists())
        self.assertGreater(self.target.stat().st_mtime_ns, times[self.target], "the tree's time tells the link")


class LiteralCharactersTest(unittest.TestCase):
    def test_only_string_literals_count(self):
        cases = [
            ('label("Đang tải");', "Đang tải"),
            ("// «comment» \"é\"\nx();", ""),
            ("/* «block» */ f(\"ü\");", "ü"),
            ('f(u8"ơ", "\\u1EF9");', "ơỹ"),
            ("f('\"'); // ä", ""),
            ('f(R"(ẞ)");', "ẞ"),
        ]
        for source, expected in cases:
            found = "".join(sorted(chr(c) for c in text_characters.literal_characters(source) if c > 0x7F))
            self.assertEqual(found, "".join(sorted(c for c in expected if ord(c) > 0x7F)), source)


if __name__ == "__main__":
    unittest.main()
