#!/usr/bin/env python3
"""Turns the program's translation file into the message table the code looks messages up in.

The translation file is a gettext catalogue: each message's English text is its msgid, its
Simplified Chinese text its msgstr, and its msgctxt the name the code knows it by. The table
holds both texts of every message, so the program switches language without files beside it,
and a program without Qt reads it as well as the windows do.

The build stops, naming the message, when a message has no Chinese text, is marked fuzzy, has
no name or a name given twice, or when its two texts do not take the same placeholders (%1 to
%9) or do not end alike in a line break.

Usage: po-table.py MESSAGES.po OUT.h OUT.cpp
"""

import re
import sys

PLACEHOLDER = re.compile(r"%([1-9])")
NAME = re.compile(r"[A-Z][A-Za-z0-9]*$")


def unquote(text, where):
    if not (len(text) >= 2 and text.startswith('"') and text.endswith('"')):
        raise ValueError(f"{where}: expected a quoted string, found {text!r}")
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\"}
    result, i, body = [], 0, text[1:-1]
    while i < len(body):
        if body[i] == "\\":
            if i + 1 >= len(body) or body[i + 1] not in escapes:
                raise ValueError(f"{where}: unknown escape in {text!r}")
            result.append(escapes[body[i + 1]])
            i += 2
        else:
            result.append(body[i])
            i += 1
    return "".join(result)


def entries(path):
    """Yields (line, flags, fields) for each entry of the catalogue."""
    entry, flags, start, field = {}, set(), 0, None
    with open(path, encoding="utf-8") as source:
        lines = list(source)
    for number, raw in enumerate(lines + [""], start=1):
        line = raw.strip()
        where = f"{path}:{number}"
        if not line:
            if entry:
                yield start, flags, entry
            entry, flags, field = {}, set(), None
            continue
        if line.startswith("#,"):
            flags |= {flag.strip() for flag in line[2:].split(",")}
            continue
        if line.startswith("#"):
            continue
        if not entry:
            start = number
        if line.startswith('"'):
            if field is None:
                raise ValueError(f"{where}: a continued string without a keyword")
            entry[field] += unquote(line, where)
            continue
        keyword, _, value = line.partition(" ")
        if keyword not in ("msgctxt", "msgid", "msgstr"):
            raise ValueError(f"{where}: {keyword} is not supported here")
        if keyword in entry:
            raise ValueError(f"{where}: {keyword} given twice in one entry")
        field = keyword
        entry[field] = unquote(value.strip(), where)


def check(path):
    messages, names = [], set()
    for line, flags, entry in entries(path):
        where = f"{path}:{line}"
        english, chinese = entry.get("msgid"), entry.get("msgstr")
        if english is None or chinese is None:
            raise ValueError(f"{where}: an entry needs a msgid and a msgstr")
        if english == "":
            continue  # the catalogue's header
        name = entry.get("msgctxt")
        if name is None or not NAME.match(name):
            raise ValueError(f"{where}: the message needs a msgctxt naming it in CamelCase")
        if name in names:
            raise ValueError(f"{where}: the name {name} is given twice")
        if "fuzzy" in flags:
            raise ValueError(f"{where}: {name} is marked fuzzy: its Chinese text needs review")
        if chinese == "":
            raise ValueError(f"{where}: {name} has no Chinese text")
        if sorted(set(PLACEHOLDER.findall(english))) != sorted(set(PLACEHOLDER.findall(chinese))):
            raise ValueError(f"{where}: {name} takes other placeholders in Chinese than in English")
        if english.endswith("\n") != chinese.endswith("\n"):
            raise ValueError(f"{where}: only one of the texts of {name} ends in a line break")
        names.add(name)
        messages.append((name, english, chinese))
    if not messages:
        raise ValueError(f"{path}: no messages")
    return messages


def literal(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n")
    return f'"{escaped}"'


def write(messages, header_path, source_path):
    header = [
        "// Made by po-table.py from the translation file; edit that file instead.",
        "#pragma once",
        "",
        "#include <cstddef>",
        "",
        "// Every message the program shows or prints, by the name the translation file gives it.",
        "enum class MessageId : std::size_t",
        "{",
    ]
    header += [f"    {name}," for name, _, _ in messages]
    header += ["};", "", f"inline constexpr std::size_t messageCount = {len(messages)};", ""]
    source = [
        "// Made by po-table.py from the translation file; edit that file instead.",
        '#include "MessageCatalog.h"',
        "",
        "const MessageTexts messageCatalog[messageCount] = {",
    ]
    for name, english, chinese in messages:
        source.append(f"    {{{literal(name)}, {literal(english)}, {literal(chinese)}}},")
    source += ["};", ""]
    for path, lines in ((header_path, header), (source_path, source)):
        with open(path, "w", encoding="utf-8", newline="\n") as out:
            out.write("\n".join(lines))


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    try:
        messages = check(sys.argv[1])
    except (OSError, ValueError) as error:
        sys.exit(f"po-table.py: {error}")
    write(messages, sys.argv[2], sys.argv[3])


if __name__ == "__main__":
    main()
