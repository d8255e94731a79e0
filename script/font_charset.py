#!/usr/bin/env python3
"""Writes the characters the embedded UI font must cover, as UTF-8 text, to OUT.

Usage: font_charset.py OUT [SOURCE...]

The set: every non-ASCII character found in the SOURCE files (every source of the game), all of
printable ASCII, Latin-1 punctuation and signs, general punctuation (dashes, quotes, ellipsis),
CJK symbols and punctuation, and the full-width forms. OUT is only rewritten when the set
changes, so an edit elsewhere in the sources does not rebuild the font.
"""
import sys

RANGES = [
    (0x0020, 0x007E),  # printable ASCII
    (0x00A0, 0x00FF),  # Latin-1 signs (middle dot, multiplication sign, ...)
    (0x2010, 0x2027),  # dashes, curly quotes, ellipsis, bullet
    (0x3000, 0x303F),  # CJK symbols and punctuation
    (0xFF01, 0xFF65),  # full-width forms and half-width CJK punctuation
]
EXTRA = "【】：，。！？（）…“”"


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    chars = set(EXTRA)
    for first, last in RANGES:
        chars.update(chr(c) for c in range(first, last + 1))
    for path in argv[2:]:
        with open(path, encoding="utf-8") as source:
            chars.update(c for c in source.read() if ord(c) > 0x7F and c.isprintable())
    text = "".join(sorted(chars))
    try:
        with open(argv[1], encoding="utf-8") as old:
            if old.read() == text:
                return 0
    except FileNotFoundError:
        pass
    with open(argv[1], "w", encoding="utf-8") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
