#!/usr/bin/env python3
"""Checks language files against the program's text numbers.

Every number the program uses (the built-in text table, the named texts of
src/core/TextId.h, and every number the windows give their captions, tags
and tool tips) must have a built-in text and
a text in each language file; a language file must not hold numbers the
program does not know. Usage: check-language.py SOURCE_ROOT [FILE.lng ...]
(default: every lang/*.lng of the source tree). Exit status 1 on any problem.
"""
import pathlib
import re
import sys


def builtin_numbers(root):
    text = (root / "src/settings/BuiltinTexts.cpp").read_text(encoding="utf-8")
    return {int(n) for n in re.findall(r"\{\s*(\d+),\s*\"", text)}


# Calls in the windows' code that give an element its text number.
UI_PATTERNS = [
    r"\b(?:setTag|checkBox|frame|label|button)\([^;]*?,\s*(\d{3,4})\)",
    r"\badd(?:Entry|Menu)\([^;]*?\"(\d{3,4})\"",
    r"ToolTipNumbers\s*=\s*\"([\d,]+)\"",
    r"\bmessage\((\d{4})\)",
    r"\blanguageText\((\d{3,4})\)",
    r"\bPreviewTexts\{([\d,\s]+)\}",
    r"constexpr int Msg\w+ = (\d{4});",
]


def ui_numbers(root):
    numbers = {}
    for path in sorted((root / "src/ui").rglob("*.cpp")):
        text = path.read_text(encoding="utf-8")
        for pattern in UI_PATTERNS:
            for match in re.findall(pattern, text):
                for n in re.findall(r"\d+", match):
                    numbers.setdefault(int(n), str(path.relative_to(root)))
    return numbers


def text_id_numbers(root):
    text = (root / "src/core/TextId.h").read_text(encoding="utf-8")
    return {int(n): "src/core/TextId.h" for n in re.findall(r"\bX\(\w+,\s*(\d+)\)", text)}


def language_keys(path):
    data = path.read_bytes()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = data.decode("cp1252")
    keys, section = {}, None
    for line in text.splitlines():
        line = line.strip()
        if not line or line.startswith(";"):
            continue
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1].strip().lower()
            continue
        if section == "userlanguage" and "=" in line:
            key, value = line.split("=", 1)
            keys[key.strip()] = value
    return keys


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else ".").resolve()
    files = [pathlib.Path(f) for f in argv[2:]] or sorted((root / "lang").glob("*.lng"))
    problems = []
    builtin = builtin_numbers(root)
    used = ui_numbers(root)
    for n, where in text_id_numbers(root).items():
        used.setdefault(n, where)
    for n, where in sorted(used.items()):
        if n not in builtin and n != 9999:
            problems.append(f"{where}: text number {n} has no built-in text")
    wanted = builtin | {n for n in used if n != 9999}
    if not files:
        problems.append("no language files found")
    for path in files:
        keys = language_keys(path)
        if not keys:
            problems.append(f"{path}: no section [UserLanguage] with texts")
        for n in sorted(wanted):
            value = keys.get(str(n))
            if value is None:
                problems.append(f"{path}: no text for number {n}")
            elif value.strip() == "???":
                problems.append(f"{path}: number {n} asks for the built-in text")
        for key in sorted(keys):
            if not key.isdigit() or int(key) not in wanted:
                problems.append(f"{path}: key {key} is no text number of the program")
    for p in problems:
        print(p)
    print(f"{len(wanted)} text numbers, {len(files)} language file(s), {len(problems)} problem(s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
