#!/usr/bin/env python3
"""Writes the manual page duoscope.1 from what the program and the README say.

The page's frame (description, environment, files, examples) is
packaging/duoscope.1.in; into it go
  - the synopsis, the option list and the exit statuses, from `duoscope --help`;
  - the window's keys and menus, from the two tables under "## Keys and menus"
    in README.md.
So the page says what the program's own help and the README say, and cannot
drift from them.

Usage: make_manpage.py PROGRAM README TEMPLATE CHANGELOG OUTPUT
"""

import os
import re
import subprocess
import sys

# --- troff text ---------------------------------------------------------------

ARGUMENT = re.compile(r"\b[A-Z][A-Z0-9]*\b")


def escape(text):
    """Plain text as troff reads it: backslashes, hyphens as minus signs (so
    options and names such as UTF-8 copy back as typed), no control line."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def prose(text):
    """Help text: a quoted sample line ("0000120  3  41 42 43 | 61 62 63")
    keeps its spacing and stays on one line."""
    parts = text.split('"')
    for i in range(1, len(parts), 2):
        if "  " in parts[i] and i + 1 < len(parts):
            parts[i] = escape(parts[i]).replace(" ", "\\ ")
        else:
            parts[i] = escape(parts[i])
    for i in range(0, len(parts), 2):
        parts[i] = escape(parts[i])
    return '"'.join(parts)


def inline(text):
    """Markdown's `code` in bold; links keep their text."""
    text = re.sub(r"\[([^\]]+)\]\([^)]+\)", r"\1", text)
    parts = text.split("`")
    out = []
    for i, part in enumerate(parts):
        out.append("\\fB" + escape(part) + "\\fR" if i % 2 else escape(part))
    return "".join(out)


def option_term(term):
    """"--color[=WHEN]" -> bold option names, argument words in italics."""
    pieces = []
    for token in term.split(", "):
        m = re.match(r"(-{1,2}[a-z][a-z-]*)(.*)", token)
        name, rest = (m.group(1), m.group(2)) if m else ("", token)
        rest = ARGUMENT.sub(lambda w: "\\fI" + w.group(0) + "\\fR", escape(rest))
        pieces.append("\\fB" + escape(name) + "\\fR" + rest)
    return ", ".join(pieces)


def example(lines):
    """Example command lines, set apart in an indented block."""
    out = [".RS", ".PP", "Example:", ".RS 4", ".nf"]
    out += ["\\fB" + escape(line) + "\\fR" for line in lines]
    return out + [".fi", ".RE", ".RE"]


# --- duoscope --help ----------------------------------------------------------


def sections(help_text):
    """The help's parts: the usage block, the paragraph after it, and the
    lines under each "Heading:" line."""
    lines = help_text.rstrip("\n").split("\n")
    blank = lines.index("")
    head = lines[:blank]
    usage = [l for l in head if l.startswith(("Usage:", "  or:"))]
    intro = [l for l in head if l not in usage]
    parts = {}
    name = None
    for line in lines[blank + 1:]:
        if re.match(r"^[A-Z][A-Za-z ]*:$", line):
            name = line[:-1]
            parts[name] = []
        elif name is not None and line:
            parts[name].append(line)
    return usage, intro, parts


def synopsis(usage):
    """One line per form: the program and its options in bold, the words
    the user fills in in italics."""
    out = []
    for line in usage:
        text = escape(re.sub(r"^(Usage:|  or:)\s*", "", line))
        text = re.sub(r"(?:\\-){1,2}[a-z](?:[a-z]|\\-)*|^duoscope", lambda m: "\\fB" + m.group(0) + "\\fR", text)
        out.append(".br" if out else ".nf")
        out.append(ARGUMENT.sub(lambda m: "\\fI" + m.group(0) + "\\fR", text))
    return out + [".fi"]


def options(lines):
    """Option entries: the option at column 2, its text at column 18 (on the
    option's line or, for a long option, from the next one on), examples
    ("e.g. ...") at column 20."""
    out = []
    text, examples = [], []

    def close():
        if text:
            out.append(prose(" ".join(text)))
        if examples:
            out.extend(example(examples))
        text.clear()
        examples.clear()

    for line in lines:
        if re.match(r"^  -", line):
            close()
            term, _, rest = line[2:].partition("  ")
            out += [".TP", option_term(term.strip())]
            if rest.strip():
                text.append(rest.strip())
        elif line.strip().startswith("e.g. "):
            examples.append(line.strip()[len("e.g. "):])
        else:
            text.append(line.strip())
    close()
    return out


def exit_statuses(lines):
    out = []
    for line in lines:
        m = re.match(r"^  (\d)  (.*)", line)
        if m:
            out += [".TP", ".B " + m.group(1), escape(m.group(2))]
        else:
            out[-1] += " " + escape(line.strip())
    return out


# --- README.md ----------------------------------------------------------------


def readme_tables(readme):
    """The rows of each table under "## Keys and menus", header row first."""
    section = readme.split("\n## Keys and menus\n", 1)[1].split("\n## ", 1)[0]
    tables, rows = [], []
    for line in section.split("\n"):
        if line.startswith("|"):
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if not all(re.match(r"^-+$", c) for c in cells):
                rows.append(cells)
        elif rows:
            tables.append(rows)
            rows = []
    if rows:
        tables.append(rows)
    return tables, section


def window(readme):
    tables, section = readme_tables(readme)
    intro = section.strip().split("\n\n")[0]
    out = [inline(" ".join(intro.split("\n")))]
    for rows in tables:
        out += [".SS " + escape(rows[0][0])]
        for cells in rows[1:]:
            out += [".TP", "\\fB" + escape(cells[0]) + "\\fR", inline(cells[1])]
    after = section.strip().split("\n\n")[-1]
    if not after.startswith("|"):
        out += [".PP", inline(" ".join(after.split("\n")))]
    return out


# --- the page -----------------------------------------------------------------


def page_date(changelog):
    """The top changelog entry's month, so a rebuild writes the same page."""
    months = ["January", "February", "March", "April", "May", "June", "July", "August", "September",
              "October", "November", "December"]
    m = re.search(r"^ -- .*?, (\d+) (\w{3}) (\d{4})", changelog, re.M)
    if not m:
        return ""
    short = [x[:3] for x in months]
    return months[short.index(m.group(2))] + " " + m.group(3)


def main():
    program, readme_path, template_path, changelog_path, output = sys.argv[1:6]
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0", LC_ALL="C")
    help_text = subprocess.run([program, "--help"], check=True, capture_output=True, text=True, env=env).stdout
    version = subprocess.run([program, "--version"], check=True, capture_output=True, text=True,
                             env=env).stdout.split("\n")[0].split(" ")[-1]
    usage, intro, parts = sections(help_text)
    with open(readme_path, encoding="utf-8") as f:
        readme = f.read()
    with open(template_path, encoding="utf-8") as f:
        template = f.read()
    with open(changelog_path, encoding="utf-8") as f:
        changelog = f.read()
    fill = {
        "@VERSION@": escape(version),
        "@DATE@": page_date(changelog),
        "@SYNOPSIS@": "\n".join(synopsis(usage)),
        "@HELP_INTRO@": escape(" ".join(l.strip() for l in intro)),
        "@OPTIONS@": "\n".join(options(parts["Options"])),
        "@EXIT_STATUS@": "\n".join(exit_statuses(parts["Exit status"])),
        "@WINDOW@": "\n".join(window(readme)),
    }
    for key, value in fill.items():
        template = template.replace(key, value)
    leftover = re.findall(r"@[A-Z_]+@", template)
    if leftover:
        sys.exit("make_manpage.py: nothing fills " + ", ".join(leftover))
    with open(output, "w", encoding="utf-8") as f:
        f.write(template)


if __name__ == "__main__":
    main()
