"""The characters the browser edition's labels can show: what the fonts must keep."""

import re
from pathlib import Path

# Printable ASCII and Latin-1's printable half: any name or number a player types or a service
# answers with, in the languages the game's texts are in.
ASCII_AND_LATIN1 = [*range(0x20, 0x7F), *range(0xA0, 0x100)]

# Text that reaches a label from outside: the service's bonus message (whatever its operator
# writes), promoted apps and pushed messages, which target Vietnamese players too (the fonts were
# chosen for their Vietnamese glyphs). Player names are ASCII (letters, digits, " _-."), covered above.
OUTSIDE_TEXT = [
    *range(0x100, 0x180),  # Latin Extended-A: the rest of Europe's Latin letters
    0x1A0, 0x1A1, 0x1AF, 0x1B0,  # Ơ ơ Ư ư
    0x300, 0x301, 0x303, 0x309, 0x323,  # Vietnamese tone marks, for text typed decomposed
    *range(0x1EA0, 0x1EFA),  # Vietnamese letters with tone marks
    *range(0x2010, 0x2028),  # dashes, quotes, bullets, ellipsis
    0x2030, 0x2039, 0x203A, 0x20AB, 0x20AC, 0x2122,  # per mille, angle quotes, dong, euro, trade mark
    0xFFFD,  # the replacement character a host's malformed text turns into
]

_LITERAL = re.compile(
    r"""//[^\n]*                                  # line comment
      | /\*.*?\*/                                 # block comment
      | (?:u8|[uUL])?R"(?P<delim>[^()\\\s]{0,16})\((?P<raw>.*?)\)(?P=delim)"  # raw string
      | (?:u8|[uUL])?"(?P<text>(?:[^"\\\n]|\\.)*)"  # string
      | '(?:[^'\\\n]|\\.)*'                       # character
    """,
    re.S | re.X,
)
_UNIVERSAL = re.compile(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})")


def literal_characters(source: str) -> set[int]:
    """Code points in the string literals of C++ source (comments skipped, \\u escapes read)."""
    found: set[int] = set()
    for match in _LITERAL.finditer(source):
        text = match.group("raw") if match.group("raw") is not None else match.group("text")
        if text is None:
            continue
        text = _UNIVERSAL.sub(lambda m: chr(int(m.group(1) or m.group(2), 16)), text)
        found.update(ord(c) for c in text if ord(c) >= 0x20)
    return found


def source_characters(folders: list[Path]) -> set[int]:
    found: set[int] = set()
    for folder in folders:
        for path in sorted(folder.rglob("*")):
            if path.suffix in (".cpp", ".h") and path.is_file():
                found |= literal_characters(path.read_text(encoding="utf-8", errors="replace"))
    return found


def kept_characters(folders: list[Path]) -> list[int]:
    """Everything a label may be asked to draw, sorted; the sources' line breaks and tabs aside."""
    kept = set(ASCII_AND_LATIN1) | set(OUTSIDE_TEXT) | source_characters(folders)
    return sorted(c for c in kept if c >= 0x20 and not 0xD800 <= c < 0xE000)
