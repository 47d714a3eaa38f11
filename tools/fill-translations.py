#!/usr/bin/env python3
"""Fills unfinished entries of a Qt Linguist file from a table of translations.

usage: tools/fill-translations.py FILE.ts TABLE.tsv [TABLE.tsv ...]

Each table line is: context<TAB>English source<TAB>translation, the texts as the program
writes them (& for accelerators, not &amp;; a line break as \\n). Entries already translated are left alone; the
script prints the unfinished entries it found no line for.
"""
import html
import re
import sys


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    ts_path = sys.argv[1]
    table = {}
    for path in sys.argv[2:]:
        with open(path, encoding="utf-8") as f:
            for number, line in enumerate(f, 1):
                line = line.rstrip("\n")
                if not line.strip():
                    continue
                parts = line.split("\t")
                if len(parts) != 3:
                    print(f"{path}:{number}: expected three columns", file=sys.stderr)
                    return 1
                # A line break inside a text is written \n.
                parts = [part.replace("\\n", "\n") for part in parts]
                table[(parts[0], parts[1])] = parts[2]
    text = open(ts_path, encoding="utf-8").read()
    missing = []

    def fill_context(match):
        context = html.unescape(match.group(1))

        def fill_message(message):
            body = message.group(0)
            if 'type="unfinished"' not in body:
                return body
            source = html.unescape(re.search(r"<source>(.*?)</source>", body, re.S).group(1))
            translation = table.get((context, source))
            if translation is None:
                missing.append((context, source))
                return body
            escaped = html.escape(translation, quote=False)
            return re.sub(r'<translation type="unfinished">.*?</translation>',
                          lambda _: f"<translation>{escaped}</translation>", body, flags=re.S)

        return re.sub(r"<message>.*?</message>", fill_message, match.group(0), flags=re.S)

    text = re.sub(r"<context>\s*<name>(.*?)</name>.*?</context>", fill_context, text, flags=re.S)
    open(ts_path, "w", encoding="utf-8").write(text)
    for context, source in missing:
        print(f"unfinished, no translation given: {context}: {source}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
