#!/usr/bin/env python3
"""Writes the list-file fixtures of the tests. Run once from this folder; the files are
committed, so the tests need no Python."""

from pathlib import Path

HERE = Path(__file__).resolve().parent


def write(name: str, data: bytes) -> None:
    (HERE / name).write_bytes(data)


def lines(*items: str) -> str:
    return "".join(item + "\r\n" for item in items)


# A DOS shopping list with a box-drawing frame and the number sign: the Russian letters are
# frequent enough for the letter statistics, the frame must come through unchanged.
CP866_BOX = lines(
    "╔════════════════════════════╗",
    "║ Список покупок на неделю   ║",
    "╚════════════════════════════╝",
    "№1 молоко и белый хлеб",
    "№2 масло, сыр и колбаса",
    "№3 яблоки, груши и апельсины",
    "№4 чай, кофе и сахарный песок",
    "Ёлка на праздник — не забыть!",
)
write("cp866-box.txt", CP866_BOX.replace("—", "-").encode("cp866"))

# UTF-16 little-endian with a mark: Latin, Cyrillic, a letter with an accent that
# Windows-1251 lacks (best fit "e"), and a character no 8-bit code page has.
UTF16 = lines("apple", "Привет, мир", "café", "中文", "")
write("utf16-bom.txt", b"\xff\xfe" + UTF16.encode("utf-16-le"))

# French in the DOS Latin code page CP850: recognised by the letter-pair test where the
# ANSI code page is Windows-1252 and the OEM code page CP850.
CP850 = lines(
    "Les élèves préférés",
    "à la fenêtre du château",
    "garçon très âgé",
    "déjà vu, où es-tu?",
)
write("oem850.txt", CP850.encode("cp850"))

# One short word in CP866: too short for the letter statistics, but the letter-pair test
# of the OEM code page claims it where that code page is CP866.
write("oem866-short.txt", lines("привет").encode("cp866"))
