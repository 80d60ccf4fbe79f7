#!/usr/bin/env python3
"""Runs the built quorlstat --html and reads its page as a reader would: an
HTML parser checks that the page is only its own markup and fetches nothing,
and that its figures are those of quorlstat --json; headless Chromium, with
scripts off, shows it and gives back the document it built.

usage: quorlstat_page_test.py QUORLSTAT DATA_DIR [TEST ...]

Exits 77 when every test that ran was skipped (no browser), after saying why.
"""

import html.parser
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

QUORLSTAT = ""
DATA = ""
AS_OF = "2026-12-14"

# The elements and attributes a page may have: nothing that loads, links,
# runs or submits.
ELEMENTS = {"html", "head", "meta", "title", "style", "body", "header", "h1", "h2", "p", "main",
            "section", "div", "table", "caption", "thead", "tbody", "tr", "th", "td", "details",
            "summary", "svg", "g", "rect", "line", "text"}
ATTRIBUTES = {"lang", "charset", "name", "content", "http-equiv", "class", "id", "viewbox",
              "width", "height", "font-size", "role", "aria-labelledby", "x", "y", "x1", "x2", "y1",
              "y2", "text-anchor"}

# The pictures of the VGA font for the control bytes the hostile names hold.
PICTURES = {0x01: "\u263a", 0x07: "\u2022", 0x1B: "\u2190", 0x7F: "\u2302"}


def board_text(cp437):
    """A board text (code page 437 bytes) as the page shows it."""
    return "".join(PICTURES.get(b) or bytes([b]).decode("cp437") for b in cp437)


def quorlstat(directory, *args):
    done = subprocess.run([QUORLSTAT, *args, "--as-of", AS_OF], cwd=directory,
                          capture_output=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError(f"quorlstat {args}: {done.returncode} {done.stderr!r}")
    return done.stdout


def write_board(directory, doors, log):
    """A board of `doors` (name, uses, last user; code page 437 bytes) and a
    history log of `log` lines (UTF-8)."""
    def lines(items):
        return b"".join(item + b"\r\n" for item in items)
    with open(os.path.join(directory, "QUORL.CFG"), "wb") as f:
        f.write(lines([b"a hostile board", b"BBS", b"%d " % len(doors)] +
                      [name for name, _, _ in doors]))
    with open(os.path.join(directory, "QUORL.STA"), "wb") as f:
        f.write(lines(sum(([name, user, b"12-14-2026", b" %d " % uses]
                           for name, uses, user in doors), [])))
    with open(os.path.join(directory, "QUORL.LOG"), "wb") as f:
        f.write(b"time,node,door,name,caller\n" + b"".join(line + b"\n" for line in log))


def csv_field(text):
    return b'"' + text.replace(b'"', b'""') + b'"'


def log_name(door):
    """Door door + 1's name as the log holds it (UTF-8), as a CSV field."""
    return csv_field(board_text(HOSTILE_DOORS[door][0]).encode())


class PageReader(html.parser.HTMLParser):
    """A page's elements, its tables by section, its bars and its text."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = []  # (tag, attributes)
        self.others = []  # comments, declarations, processing instructions
        self.open = []
        self.section = None
        self.tables = {}  # section id -> rows of cell texts
        self.row = None
        self.cell = None
        self.bars = {}  # svg id -> the number of its bars
        self.svg = None
        self.text = []  # the text outside <style> and <title>
        self.style = ""
        self.title = ""

    def handle_starttag(self, tag, attrs):
        self.tags.append((tag, attrs))
        attributes = dict(attrs)
        if tag == "meta":
            return
        self.open.append(tag)
        if tag == "section":
            self.section = attributes.get("id")
        elif tag == "svg":
            self.svg = attributes.get("id")
            self.bars[self.svg] = 0
        elif tag == "rect" and attributes.get("class") in ("bar", "column"):
            self.bars[self.svg] += 1
        elif tag == "tr":
            self.row = []
        elif tag in ("td", "th"):
            self.cell = ""

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag != "meta":
            self.handle_endtag(tag)

    def handle_endtag(self, tag):
        if not self.open or self.open[-1] != tag:
            self.others.append(f"unexpected </{tag}> in {self.open}")
            return
        self.open.pop()
        if tag in ("td", "th"):
            self.row.append(self.cell)
            self.cell = None
        elif tag == "tr":
            self.tables.setdefault(self.section, []).append(self.row)
            self.row = None

    def handle_data(self, data):
        if self.open and self.open[-1] == "style":
            self.style += data
        elif "title" in self.open and "svg" not in self.open:
            self.title += data
        else:
            self.text.append(data)
            if self.cell is not None:
                self.cell += data

    def handle_comment(self, data):
        self.others.append(f"comment {data!r}")

    def handle_decl(self, decl):
        if decl.lower() != "doctype html":
            self.others.append(f"declaration {decl!r}")

    def handle_pi(self, data):
        self.others.append(f"processing instruction {data!r}")

    def unknown_decl(self, data):
        self.others.append(f"declaration {data!r}")

    def rows(self, section):
        """The rows of a section's tables, without their heads."""
        return [row for row in self.tables.get(section, []) if row and row[0] not in ("Rank",
                                                                                      "Time",
                                                                                      "Day",
                                                                                      "Hour",
                                                                                      "Month")]


def read_page(test, page, browser_dom=False):
    """The page read, after checking that it is only its own markup and asks
    for nothing from anywhere."""
    text = page.decode("utf-8")  # fails on anything but UTF-8
    for c in text:
        test.assertFalse(ord(c) < 0x20 and c != "\n" or 0x7F <= ord(c) < 0xA0,
                         f"control character {ord(c):#x} in the page")
    reader = PageReader()
    reader.feed(text)
    reader.close()
    test.assertEqual(reader.others, [])
    test.assertEqual(reader.open, [])
    for tag, attrs in reader.tags:
        test.assertIn(tag, ELEMENTS)
        for name, value in attrs:
            test.assertIn(name, ATTRIBUTES, f"<{tag} {name}={value!r}>")
            test.assertNotIn("url(", value or "")
    for fetch in ("url(", "@import", "@font-face", "//"):
        test.assertNotIn(fetch, reader.style)
    if not browser_dom:
        policy = [dict(attrs)["content"] for tag, attrs in reader.tags
                  if tag == "meta" and dict(attrs).get("http-equiv") == "Content-Security-Policy"]
        test.assertEqual(len(policy), 1)
        test.assertIn("default-src 'none'", policy[0])
    return reader


HOSTILE_DOORS = [
    (b"<script>alert(1)</script>", 30, b"<b>Bold</b> & co"),
    (b"\"'><img src=x onerror=alert(1)>", 20, b"Jane \x01\x1b[2J\x07"),
    (b"Caf\x82 & \xb0\xb1\xb2 \xc9\xcd\xbb", 10, b"&amp; &lt;"),
    (b"</title></style><svg onload=alert(1)>", 5, b"\x7fDEL"),
    (b"Nobody plays this", 0, b"MIRROWEN SOFTWARE"),
]
HOSTILE_CALLERS = ["<iframe src=//evil.example/>", "\u202eevil\u202c & \"quotes\"",
                   "</td></tr></table><form action=x>"]


class HtmlPage(unittest.TestCase):
    """The page is only its own markup, its figures are quorlstat's."""

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def test_figures_are_those_of_the_json(self):
        board = os.path.join(self.dir, "board")
        shutil.copytree(os.path.join(DATA, "history_board"), board)
        data = json.loads(quorlstat(board, "--json"))
        for period in ("today", "7d", "30d", "month", "year", "all"):
            with self.subTest(period=period):
                page = read_page(self, quorlstat(board, "--html", "-", "--period", period))
                uses = {door["door"]: (door["uses"] if period == "all"
                                       else door["period_uses"][period])
                        for door in data["doors"]}
                total = sum(uses.values())
                ranked = sorted((door for door in data["doors"] if uses[door["door"]] > 0),
                                key=lambda door: -uses[door["door"]])
                expected = [[str(rank), str(door["door"]), door["name"], str(uses[door["door"]]),
                             "%.1f%%" % (uses[door["door"]] * 100 / total), door["last_user"],
                             door["last_date"]] for rank, door in enumerate(ranked, 1)]
                self.assertEqual(page.rows("doors"), expected)
                self.assertEqual(page.bars.get("uses", 0), len(ranked))
                over_time = page.rows("over-time")
                self.assertEqual(page.bars["time"], len(over_time))
                if period != "all":
                    self.assertEqual(sum(int(uses) for _, uses in over_time), total)
                recent = [[play["time"][:19].replace("T", " "),
                           "" if play["node"] is None else str(play["node"]), str(play["door"]),
                           play["name"], play["caller"]] for play in data["recent"]]
                self.assertEqual(page.rows("recent"), recent)
                history = data["history"]
                self.assertIn(f"History: {history['entries']} entries from "
                              f"{history['first'][:19].replace('T', ' ')}", "".join(page.text))

    def test_hostile_names_stay_text(self):
        log = [b"2026-12-14T10:00:00+01:00,1,%d,%s,%s" % (door + 1, log_name(door),
                                                         csv_field(caller.encode()))
               for door, caller in enumerate(HOSTILE_CALLERS)]
        write_board(self.dir, HOSTILE_DOORS, log)
        page = read_page(self, quorlstat(self.dir, "--html", "-"))
        names = [board_text(name) for name, uses, _ in HOSTILE_DOORS if uses > 0]
        self.assertEqual([row[2] for row in page.rows("doors")], names)
        self.assertEqual([row[5] for row in page.rows("doors")],
                         [board_text(user) for _, uses, user in HOSTILE_DOORS if uses > 0])
        self.assertEqual([row[4] for row in page.rows("recent")],
                         [caller.replace("\u202e", "\ufffd").replace("\u202c", "\ufffd")
                          for caller in reversed(HOSTILE_CALLERS)])
        self.assertEqual(page.bars["uses"], 4)


def read_png(path):
    """Width, height and a function (x, y) -> (r, g, b) for an 8-bit RGB or
    RGBA PNG that is not interlaced, as Chromium writes its screenshots."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour_type in (2, 6) and interlace == 0, path
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 3 if colour_type == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc
                                      else corner)) & 0xFF
        rows.append(bytes(line))
        previous = line

    def pixel(x, y):
        at = x * channels
        return tuple(rows[y][at:at + 3])
    return width, height, pixel


class Browser(unittest.TestCase):
    """The page in headless Chromium: the document it builds has a bar for
    each door used and the names as text, the screen shows those bars on a
    wide screen and on a phone's, and the page's own policy keeps any script
    that got into it from running."""

    BAR = (0, 170, 170)

    def setUp(self):
        self.chromium = shutil.which("chromium")
        if not self.chromium:
            self.skipTest("no browser: apt-get install chromium")
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)
        self.runs = 0

    def chromium_run(self, *args):
        self.runs += 1
        profile = os.path.join(self.dir, f"profile{self.runs}")
        os.mkdir(profile)
        return subprocess.run(
            [self.chromium, "--headless", "--no-sandbox", "--disable-gpu", "--disable-quic",
             "--no-first-run", "--disable-background-networking", "--disable-component-update",
             "--disable-sync", "--user-data-dir=" + profile, "--hide-scrollbars", "--force-device-scale-factor=1",
             *args],
            capture_output=True, timeout=120, check=True).stdout

    def bar_rows(self, picture):
        """How many separate bands of rows hold the bars' colour."""
        width, height, pixel = read_png(picture)
        bands, inside = 0, False
        for y in range(height):
            has_bar = any(pixel(x, y) == self.BAR for x in range(0, width, 2))
            bands += has_bar and not inside
            inside = has_bar
        return bands

    def test_page_in_the_browser(self):
        log = [b"2026-12-1%dT10:00:00+01:00,1,%d,%s,%s" % (day, door + 1, log_name(door),
                                                          csv_field(caller.encode()))
               for day, (door, caller) in enumerate(zip((0, 1, 0), HOSTILE_CALLERS))]
        write_board(self.dir, HOSTILE_DOORS, log)
        path = os.path.join(self.dir, "doors.html")
        quorlstat(self.dir, "--html", path)
        used = [(board_text(name), uses) for name, uses, _ in HOSTILE_DOORS if uses > 0]

        dom = read_page(self, self.chromium_run("--dump-dom", "file://" + path), True)
        self.assertEqual(dom.bars["uses"], len(used))
        self.assertEqual(dom.bars["top-callers"], len(HOSTILE_CALLERS[:3]))
        text = "".join(dom.text)
        for name, uses in used:
            self.assertIn(name, text)
            self.assertIn(f"{uses} \u00b7 ", text)
        for caller in HOSTILE_CALLERS[:1] + HOSTILE_CALLERS[2:]:
            self.assertIn(caller, text)
        self.assertNotIn("Nobody plays this", text)

        # Had a script got in, the page's policy would keep it from running.
        with open(path, encoding="utf-8") as f:
            page = f.read()
        planted = os.path.join(self.dir, "planted.html")
        with open(planted, "w", encoding="utf-8") as f:
            f.write(page.replace("</main>", "<p id=\"planted\">not run</p><script>document."
                                 "getElementById('planted').textContent='ran'</script></main>"))
        self.assertIn('<p id="planted">not run</p>',
                      self.chromium_run("--dump-dom", "file://" + planted).decode())

        for size in ("1700,900", "390,1400"):
            with self.subTest(window=size):
                shot = os.path.join(self.dir, f"shot-{size.replace(',', 'x')}.png")
                self.chromium_run(f"--window-size={size}", "--screenshot=" + shot,
                                  "file://" + path)
                if os.environ.get("QUORLSTAT_KEEP_SCREENSHOTS"):
                    shutil.copy(shot, os.environ["QUORLSTAT_KEEP_SCREENSHOTS"])
                # The doors' bars and, in a chart of their own, the callers'.
                self.assertEqual(self.bar_rows(shot), len(used) + dom.bars["top-callers"])

    def hidden(self, path, width):
        """What the page hides laid out `width` px wide (the browser's own
        window cannot be as narrow as a phone; a frame can): its figures
        opened, and without its policy, so that the measuring script runs."""
        with open(path, encoding="utf-8") as f:
            page = f.read()
        page = re.sub(r'<meta http-equiv="Content-Security-Policy"[^>]*>', "", page, 1)
        page = page.replace("<details>", "<details open>")
        with open(os.path.join(self.dir, "measured.html"), "w", encoding="utf-8") as f:
            f.write(page.replace("</body>", "<script>" + MEASURE + "</script></body>"))
        frame = os.path.join(self.dir, "frame.html")
        with open(frame, "w", encoding="utf-8") as f:
            f.write(FRAME % width)
        dom = self.chromium_run("--window-size=1200,900", "--virtual-time-budget=10000",
                                "--dump-dom", "file://" + frame).decode()
        found = re.search(r'<pre id="measured">(.*?)</pre>', dom, re.S)
        self.assertIsNotNone(found, "the measuring script gave nothing")
        lines = html.unescape(found.group(1)).split("\n")
        self.assertEqual(lines[0], f"width {width}")
        return lines[1:]

    def test_no_column_hidden_on_a_phone(self):
        # Every section (time played, callers), and hostile texts: long names,
        # a caller's name of 80 letters without a blank.
        sessions = os.path.join(self.dir, "sessions")
        shutil.copytree(os.path.join(DATA, "session_board"), sessions)
        hostile = os.path.join(self.dir, "hostile")
        os.mkdir(hostile)
        callers = HOSTILE_CALLERS + ["W" * 80]
        log = [b"2026-12-1%dT10:00:00+01:00,1,%d,%s,%s" % (day, door + 1, log_name(door),
                                                          csv_field(caller.encode()))
               for day, (door, caller) in enumerate(zip((0, 1, 0, 2), callers))]
        write_board(hostile, HOSTILE_DOORS, log)
        for board in (sessions, hostile):
            path = os.path.join(self.dir, os.path.basename(board) + ".html")
            quorlstat(board, "--html", path, "--period", "month")
            for width in (390, 600, 1000):
                with self.subTest(board=os.path.basename(board), width=width):
                    self.assertEqual(self.hidden(path, width), [])


# Run in a copy of the page that is framed at a phone's width: every cell of
# every table that the frame's layout puts outside its table's box or the
# screen, or cuts off, and whether the page is wider than the screen; the
# first line is the width the page was laid out at.
MEASURE = """
const width = document.documentElement.clientWidth;
const found = ["width " + width];
if (document.documentElement.scrollWidth > width) {
  found.push("the page is " + document.documentElement.scrollWidth + " px wide");
}
for (const cell of document.querySelectorAll("td, th")) {
  const r = cell.getBoundingClientRect();
  const box = cell.closest("table").parentElement.getBoundingClientRect();
  if (r.width <= 0 || r.left < Math.max(0, box.left) - 0.5 ||
      r.right > Math.min(width, box.right) + 0.5 || cell.scrollWidth > cell.clientWidth + 1) {
    found.push(cell.closest("section").id + ": '" + cell.textContent + "' at " +
               Math.round(r.left) + " to " + Math.round(r.right));
  }
}
parent.postMessage(found.join("\\n"), "*");
"""
FRAME = """<!DOCTYPE html><html><body style="margin:0">
<iframe src="measured.html" width="%d" height="3000" style="border:0;display:block"></iframe>
<script>addEventListener("message", e => { const p = document.createElement("pre");
p.id = "measured"; p.textContent = e.data; document.body.appendChild(p); });</script>
</body></html>"""


def main():
    global QUORLSTAT, DATA
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    QUORLSTAT, DATA = os.path.abspath(sys.argv[1]), sys.argv[2]
    program = unittest.main(argv=[sys.argv[0], "-v", *sys.argv[3:]], exit=False)
    result = program.result
    if not result.wasSuccessful():
        sys.exit(1)
    if result.testsRun > 0 and len(result.skipped) == result.testsRun:
        for _, reason in result.skipped:
            print(f"skipped: {reason}", file=sys.stderr)
        sys.exit(77)


if __name__ == "__main__":
    main()
