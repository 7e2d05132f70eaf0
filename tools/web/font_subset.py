"""The font files the browser edition opens, cut down to the characters its labels can show."""

from pathlib import Path

from fontTools import subset

FONT_DIR = Path("/usr/share/fonts/truetype")

# What the engine's alias table makes of the game's font names, under the names the browser's
# font lookup asks for ("<Family>-<Style>.ttf", the regular one also "<Family>.ttf"):
# "fonts/UVNBoQuen.ttf" -> Quicksand bold, "Dimbo.ttf" -> Comfortaa bold, "Noteworthy.ttf" ->
# Quicksand, "Arial" and every unknown name -> DejaVu Sans. "sans-serif-black" (DejaVu Sans bold)
# is named only by media widgets nothing creates, and falls back to DejaVu Sans if ever asked for.
OPENED_FONTS = [
    "quicksand/Quicksand-Bold.ttf",
    "comfortaa/Comfortaa-Bold.ttf",
    "quicksand/Quicksand-Regular.ttf",
    "dejavu/DejaVuSans.ttf",
]


# The browser edition draws text with FreeType and no shaper (SDL_ttf built without harfbuzz): it
# reads the legacy 'kern' table and never the layout tables, nor DejaVu's maths table.
UNREAD_TABLES = ["GSUB", "GPOS", "GDEF", "MATH", "FFTM"]


def subset_options() -> subset.Options:
    # Whatever shapes a kept glyph's pixels stays: outlines, hinting programs, metrics, kerning and
    # the .notdef box that stands for a character a font lacks; glyph names too, so a glyph keeps
    # its identity, and every name record (the licence). Only other characters' glyphs go.
    options = subset.Options()
    options.hinting = True
    options.glyph_names = True
    options.notdef_glyph = True
    options.notdef_outline = True
    options.legacy_kern = True
    options.layout_features = []
    options.drop_tables = [*options.drop_tables, *UNREAD_TABLES]
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.name_legacy = True
    return options


def write_subset(source: Path, target: Path, characters: list[int]) -> None:
    font = subset.load_font(str(source), subset_options())
    subsetter = subset.Subsetter(subset_options())
    subsetter.populate(unicodes=characters)
    subsetter.subset(font)
    target.parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(font, str(target), subset_options())
    font.close()


def write_fonts(target_dir: Path, characters: list[int]) -> list[tuple[Path, Path]]:
    """Subsets every opened font into target_dir; (source, written file) pairs."""
    written = []
    for name in OPENED_FONTS:
        source = FONT_DIR / name
        if not source.is_file():
            raise FileNotFoundError(f"{source} is missing (scripts/install-deps.sh installs the font packages)")
        target = target_dir / source.name
        write_subset(source, target, characters)
        written.append((source, target))
    return written
