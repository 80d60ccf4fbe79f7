"""Finds the command blocks of the documents a sysop reads, and the marks
beside them.

A block is every code block of a Markdown page (fenced, or indented four
columns past its paragraph), every indented block of a plain text page
(two columns past its paragraph), and every .EX/.EE block of a manual
page's EXAMPLES section. Each block is a command block, run as printed,
unless a mark before it says otherwise. A mark is invisible where the
document is read: an HTML comment in Markdown (<!-- docs-test: ... -->), a
roff comment in a manual page (.\\" docs-test: ...), and in a plain text
page a line starting with [docs-test], which scripts/release-windows leaves
out of the zip.

The marks (several may stand before one block):
  text: WHY          the block is no command (a screen, a config form);
                     WHY is shown in the test's output
  file PATH [as USER] [mode MODE]
                     the block is a file the reader saves as PATH
  given: COMMAND     a shell command (run as root) that stands for what the
                     sysop's own board has; run before the block
  pass NAME          the block belongs to one way of installing (cmake, deb)
  silent             the block prints nothing
  prints [date=D]    the block is what the command block before it prints;
                     D, if given, stands for the day of the run
  cron USER          the block is a crontab of USER: its commands are run as
                     cron would run them for USER
  as USER            the block runs as USER (the board's user), not the sysop
  values NAME=VALUE...
                     the block stands for the sysop's own values: the shell
                     variables are set so before it
  last               the block is for later (upgrading, uninstalling): it
                     runs after every other block of the pass
"""

import re
from dataclasses import dataclass, field


@dataclass
class Block:
    doc: str
    line: int  # the document's line number of the block's first line
    lines: list
    marks: list = field(default_factory=list)

    def mark(self, name):
        for m in self.marks:
            if m == name or m.startswith(name + " ") or m.startswith(name + ":"):
                return m
        return None

    def marks_named(self, name):
        return [m for m in self.marks if m == name or m.startswith(name + " ") or m.startswith(name + ":")]

    @property
    def text(self):
        return "\n".join(self.lines) + "\n"


MARKDOWN_MARK = re.compile(r"^\s*<!--\s*docs-test:\s*(.*?)\s*-->\s*$")
TXT_MARK = re.compile(r"^\[docs-test\]\s*(.*?)\s*$")
ROFF_MARK = re.compile(r'^\.\\"\s*docs-test:\s*(.*?)\s*$')
LIST_ITEM = re.compile(r"^(\s*(?:\d+\.|[-*+])\s+)")


def indent_of(line):
    return len(line) - len(line.lstrip(" "))


def content_indent(line):
    m = LIST_ITEM.match(line)
    return len(m.group(1)) if m else indent_of(line)


def indented_blocks(doc, lines, step, mark_re):
    """Blocks of lines indented at least STEP columns past the paragraph
    before them, each after a blank line; blank lines inside a block are
    kept when the block goes on after them."""
    blocks, marks = [], []
    context = 0
    i = 0
    previous_blank = True
    while i < len(lines):
        line = lines[i]
        m = mark_re.match(line)
        if m:
            marks.append(m.group(1))
            i += 1
            continue
        if not line.strip():
            previous_blank = True
            i += 1
            continue
        fence = re.match(r"^(\s*)(```+|~~~+)", line)
        if fence and doc.endswith(".md"):
            pad = len(fence.group(1))
            start = i + 1
            j = start
            while j < len(lines) and not lines[j].strip().startswith(fence.group(2)):
                j += 1
            body = [l[pad:] if l[:pad].strip() == "" else l for l in lines[start:j]]
            blocks.append(Block(doc, start + 1, body, marks))
            marks = []
            i = j + 1
            previous_blank = False
            continue
        if previous_blank and indent_of(line) >= context + step:
            pad = indent_of(line)
            j = i
            body = []
            while j < len(lines):
                if lines[j].strip() == "":
                    k = j
                    while k < len(lines) and lines[k].strip() == "":
                        k += 1
                    if k < len(lines) and indent_of(lines[k]) >= pad and not mark_re.match(lines[k]):
                        body.extend([""] * (k - j))
                        j = k
                        continue
                    break
                if indent_of(lines[j]) < pad:
                    break
                body.append(lines[j][pad:])
                j += 1
            blocks.append(Block(doc, i + 1, body, marks))
            marks = []
            i = j
            previous_blank = False
            continue
        if previous_blank:
            context = content_indent(line)
        previous_blank = False
        i += 1
    if marks:
        raise SystemExit(f"{doc}: marks {marks} stand before no block")
    return blocks


def roff_unescape(line):
    line = line.replace("\\-", "-").replace("\\(aq", "'").replace("\\(dq", '"')
    line = line.replace("\\&", "").replace("\\e", "\\")
    return line


def man_blocks(doc, lines):
    blocks, marks = [], []
    section = None
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith(".SH"):
            section = line[3:].strip().strip('"')
        m = ROFF_MARK.match(line)
        if m and section == "EXAMPLES":
            marks.append(m.group(1))
        if line.startswith(".EX") and section == "EXAMPLES":
            j = i + 1
            body = []
            while j < len(lines) and not lines[j].startswith(".EE"):
                body.append(roff_unescape(lines[j]))
                j += 1
            blocks.append(Block(doc, i + 2, body, marks))
            marks = []
            i = j
        i += 1
    return blocks


def blocks_of(path, name):
    with open(path, encoding="utf-8") as f:
        lines = f.read().replace("\r\n", "\n").split("\n")
    if name.endswith(".md"):
        return indented_blocks(name, lines, 4, MARKDOWN_MARK)
    if name.endswith(".TXT"):
        return indented_blocks(name, lines, 2, TXT_MARK)
    return man_blocks(name, lines)
