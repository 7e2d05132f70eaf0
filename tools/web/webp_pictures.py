"""PNG pictures as lossless WebP where that is smaller, checked pixel for pixel."""

import hashlib
import subprocess
import tempfile
from pathlib import Path

from PIL import Image

# -exact keeps the colour under transparent pixels, which blending and scaling can show; -z 9 is
# the slowest, smallest lossless effort.
CWEBP = ["cwebp", "-quiet", "-lossless", "-exact", "-z", "9", "-metadata", "none"]
# Changes with the options, so a cache never serves a conversion made another way.
RECIPE = hashlib.sha256(" ".join(CWEBP).encode()).hexdigest()[:12]


def read_pam(data: bytes) -> tuple[int, int, bytes] | None:
    """Width, height and RGBA rows of an 8-bit RGB_ALPHA PAM (what dwebp -pam writes)."""
    end = data.find(b"ENDHDR\n")
    if not data.startswith(b"P7\n") or end < 0:
        return None
    fields = dict(line.split(b" ", 1) for line in data[3:end].splitlines() if b" " in line)
    if fields.get(b"DEPTH") != b"4" or fields.get(b"MAXVAL") != b"255":
        return None
    return int(fields[b"WIDTH"]), int(fields[b"HEIGHT"]), data[end + 7 :]


def png_rgba(path: Path) -> tuple[int, int, bytes] | None:
    try:
        with Image.open(path) as picture:
            if picture.format != "PNG" or getattr(picture, "is_animated", False):
                return None
            return picture.width, picture.height, picture.convert("RGBA").tobytes()
    except OSError:
        return None


def lossless_webp(png: Path, work: Path) -> bytes | None:
    """The WebP of png when it is smaller and decodes to exactly the PNG's RGBA, else None."""
    webp = work / "picture.webp"
    pam = work / "picture.pam"
    if subprocess.run([*CWEBP, str(png), "-o", str(webp)], capture_output=True).returncode != 0:
        return None
    if webp.stat().st_size >= png.stat().st_size:
        return None
    if subprocess.run(["dwebp", "-quiet", "-pam", str(webp), "-o", str(pam)], capture_output=True).returncode != 0:
        return None
    expected = png_rgba(png)
    if expected is None or read_pam(pam.read_bytes()) != expected:
        return None
    return webp.read_bytes()


class PictureCache:
    """Conversions kept by the PNG's content: "<hash>.webp", or "<hash>.png" when the PNG stays."""

    def __init__(self, folder: Path | None):
        self._folder = folder / RECIPE if folder else None
        if self._folder:
            self._folder.mkdir(parents=True, exist_ok=True)

    def converted(self, png: Path) -> bytes:
        """The bytes to ship for png: its WebP or the PNG itself."""
        data = png.read_bytes()
        key = hashlib.sha256(data).hexdigest()
        if self._folder:
            for kept in (self._folder / f"{key}.webp", self._folder / f"{key}.png"):
                if kept.is_file():
                    return kept.read_bytes() if kept.suffix == ".webp" else data
        with tempfile.TemporaryDirectory(prefix="slim-webp-") as work:
            webp = lossless_webp(png, Path(work))
        if self._folder:
            marker = self._folder / f"{key}.{'webp' if webp else 'png'}"
            with tempfile.NamedTemporaryFile(dir=self._folder, suffix=".partial", delete=False) as partial:
                partial.write(webp or b"")
            Path(partial.name).replace(marker)
        return webp or data
